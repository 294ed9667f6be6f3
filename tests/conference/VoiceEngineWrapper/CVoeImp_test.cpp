/*
 * Runs CVoeImp with the engine behind it and watches it through a recording sink, which receives
 * its packets and log lines. Captured sound comes from a silent device that moves when StepCapture
 * steps the pacer. Tests also call the engine-facing methods directly: Process measures a level
 * from captured blocks, SendRtp filters outgoing packets and hands the level along with voice, and
 * Print turns trace text into log lines. Init comes first: before it StartSend and the volume,
 * processing and device calls tested here return false.
 */
#include "conference/VoiceEngineWrapper/CVoeImp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "conference/VoiceEngine/AudioDeviceFactory.h"
#include "conference/VoiceEngine/NullAudioDevice.h"
#include "support/RecordingVoiceSink.h"
#include "support/SteppedPacer.h"

namespace {

// Every engine of these tests has a silent device whose capture the test steps.
class VoeImpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda keeps its own shared pointer rather than `this`, so a device can hold on to
        // the pacer independently of the fixture.
        std::shared_ptr<SteppedPacer> pacer = m_pacer;
        voe::AudioDeviceFactory::SetMaker([pacer] {
            return std::make_unique<voe::NullAudioDevice>(std::make_unique<SharedPacer>(pacer));
        });
    }
    // The maker is set through a static call and would otherwise stay in force for tests that
    // follow.
    void TearDown() override { voe::AudioDeviceFactory::SetMaker(nullptr); }

    // Advances capture by 10 ms a block. A failed step ends this helper but not the test that
    // called it; the message tells how far it got.
    void StepCapture(int blocks) {
        for (int i = 0; i < blocks; ++i)
            ASSERT_TRUE(m_pacer->Step(voe::BlockPacer::kCapture)) << "block " << i;
    }

    // Builds a version 2 packet without marker, filled with 0x11. The length must be at least 2,
    // as the first two bytes are written unconditionally.
    static std::vector<unsigned char> Packet(int payloadType, size_t length) {
        std::vector<unsigned char> packet(length, 0x11);
        packet[0] = 0x80;
        packet[1] = static_cast<unsigned char>(payloadType);
        return packet;
    }

    // Hands Process one loud block whose sample at `samples - 1` is `last`, the one the level is
    // taken from. Channel -2 stands for the send channel; -1 would not do, being what SendChannel
    // returns before Init.
    static void Block(CVoeImp& voe, int16_t last, int rate = 16000, size_t samples = 160,
                      bool stereo = false, int channel = -2) {
        // `samples` counts per channel, so a stereo block holds twice as many values.
        std::vector<int16_t> audio(samples * (stereo ? 2 : 1), 20000);
        audio[samples - 1] = last;
        voe.Process(channel == -2 ? voe.SendChannel() : channel, voe::kRecordingPerChannel,
                    audio.data(), samples, rate, stereo);
    }

    std::shared_ptr<SteppedPacer> m_pacer = std::make_shared<SteppedPacer>();
    // A fixture member, so it outlives the CVoeImp objects local to the tests, which are given its
    // address.
    RecordingVoiceSink m_sink;
};

TEST_F(VoeImpTest, CreateRefusesATargetThatIsSetAndDestroyIgnoresNull) {
    IBVKVoiceEngine* engine = nullptr;
    ASSERT_TRUE(CreateBVKVoiceEngine(engine));
    ASSERT_NE(engine, nullptr);
    IBVKVoiceEngine* kept = engine;
    // Refusing a pointer that is already set keeps the engine it holds from being overwritten and
    // lost.
    EXPECT_FALSE(CreateBVKVoiceEngine(engine));
    EXPECT_EQ(engine, kept);
    DestroyBVKVoiceEngine(engine);
    DestroyBVKVoiceEngine(nullptr);
}

TEST_F(VoeImpTest, InitRefusesANullSinkAndASecondInitAndWorksAgainAfterUnInit) {
    CVoeImp voe;
    EXPECT_FALSE(voe.Init(nullptr));
    ASSERT_TRUE(voe.Init(&m_sink));
    EXPECT_GE(voe.SendChannel(), 0);
    // Still initialised, so a second Init is refused even with the same sink.
    EXPECT_FALSE(voe.Init(&m_sink));
    voe.UnInit();
    EXPECT_EQ(voe.SendChannel(), -1);
    // A repeated UnInit has nothing left to undo and must do no harm; the Init after it shows that
    // the object can be used again.
    voe.UnInit();
    EXPECT_TRUE(voe.Init(&m_sink));
}

TEST_F(VoeImpTest, InitLogsTheEngineCodecList) {
    CVoeImp voe;
    ASSERT_TRUE(voe.Init(&m_sink));
    // The same line opens and closes the list.
    const std::string dashes =
        "TbVoe:------------------Codec Supported--------------------------------\r\n";
    std::vector<std::string> logs = m_sink.Logs();
    std::vector<std::string> expected = {
        dashes,
        "TbVoe:pltype = 0, plname = PCMU, freq = 8000, pacsize = 160, channel = 1, rate = "
        "64000\r\n",
        "TbVoe:pltype = 8, plname = PCMA, freq = 8000, pacsize = 160, channel = 1, rate = "
        "64000\r\n",
        "TbVoe:pltype = 108, plname = L16, freq = 16000, pacsize = 160, channel = 1, rate = "
        "256000\r\n",
        "TbVoe:pltype = 103, plname = ISAC, freq = 16000, pacsize = 480, channel = 1, rate = "
        "32000\r\n",
        "TbVoe:pltype = 102, plname = ILBC, freq = 8000, pacsize = 240, channel = 1, rate = "
        "13300\r\n",
        "TbVoe:pltype = 120, plname = opus, freq = 48000, pacsize = 960, channel = 2, rate = "
        "64000\r\n",
        "TbVoe:pltype = 13, plname = CN, freq = 8000, pacsize = 240, channel = 1, rate = 0\r\n",
        "TbVoe:pltype = 98, plname = CN, freq = 16000, pacsize = 480, channel = 1, rate = 0\r\n",
        "TbVoe:pltype = 99, plname = CN, freq = 32000, pacsize = 960, channel = 1, rate = 0\r\n",
        "TbVoe:pltype = 100, plname = CN, freq = 48000, pacsize = 1440, channel = 1, rate = 0\r\n",
        dashes};
    // Must be an ASSERT: with fewer lines, the iterator in the next statement would run past the
    // end of `logs`.
    ASSERT_GE(logs.size(), expected.size());
    // Compares just the leading lines, so Init may log more after the list.
    EXPECT_EQ(std::vector<std::string>(logs.begin(), logs.begin() + expected.size()), expected);
}

TEST_F(VoeImpTest, StartSendBeforeInitFailsAndRecordsNothing) {
    CVoeImp voe;
    EXPECT_FALSE(voe.StartSend(3, 0, false));
    // Codec 3 was asked for, yet the record still reads 0.
    EXPECT_EQ(voe.SendCodec(), 0);
}

// What one codec number should lead to, from the log line down to the packets. The packet count
// follows from the codec's block size: ISAC's 480 samples at 16 kHz are 30 ms, so 120 ms of
// capture make 4 packets.
struct CodecRow {
    BVKVoeCodec codec;
    bool starts;
    const char* appointed;   // the log's codec fields, when it starts
    int wireType;            // payload type of what reaches the sink
    size_t packets;          // in twelve 10 ms blocks
    uint32_t timestampStep;  // from one packet to the next, at the codec's clock
    size_t maxPayload;       // bytes behind the RTP header
};

TEST_F(VoeImpTest, CodecSelectionTable) {
    // Opus shows the clock at work: 960 samples at 48 kHz are 20 ms, hence 6 packets stepping by
    // 960. Codec 7 runs the engine on L16, and the transcoder joins two 10 ms packets into one
    // speex packet, so 12 become 6 and type 108 becomes 110.
    const CodecRow rows[] = {
        {0, false, nullptr, -1, 0, 0, 0},
        {1, true, "pltype = 0, plname = PCMU, freq = 8000, pacsize = 160, channel = 1", 0, 6, 160,
         160},
        {2, true, "pltype = 8, plname = PCMA, freq = 8000, pacsize = 160, channel = 1", 8, 6, 160,
         160},
        {3, true, "pltype = 108, plname = L16, freq = 16000, pacsize = 160, channel = 1", 108, 12,
         160, 320},
        {4, true, "pltype = 103, plname = ISAC, freq = 16000, pacsize = 480, channel = 1", 103, 4,
         480, 120},
        {5, true, "pltype = 102, plname = ILBC, freq = 8000, pacsize = 240, channel = 1", 102, 4,
         240, 50},
        {6, true, "pltype = 120, plname = opus, freq = 48000, pacsize = 960, channel = 2", 120, 6,
         960, 160},
        // The speex transcoder steps its own timestamp by 20 a packet.
        {7, true, "pltype = 108, plname = L16, freq = 16000, pacsize = 160, channel = 1", 110, 6,
         20, 70},
    };
    for (const CodecRow& row : rows) {
        SCOPED_TRACE("codec " + std::to_string(row.codec));
        // Declared before `voe`, so it is destroyed after it.
        RecordingVoiceSink sink;
        CVoeImp voe;
        ASSERT_TRUE(voe.Init(&sink));
        EXPECT_EQ(voe.StartSend(row.codec, 0, false), row.starts);
        EXPECT_EQ(voe.SendCodec(), row.codec);  // recorded even when it fails
        if (!row.starts) continue;
        // The rate at the end of the line is left out of the comparison; exactly one such line may
        // appear.
        EXPECT_EQ(sink.CountLogsContaining(std::string("Get Appointed Codec : ") + row.appointed),
                  1u);
        StepCapture(12);
        std::vector<RecordingVoiceSink::Packet> packets = sink.TakePackets();
        ASSERT_EQ(packets.size(), row.packets);
        for (size_t i = 0; i < packets.size(); ++i) {
            const std::vector<unsigned char>& bytes = packets[i].bytes;
            // Guards the header reads below and keeps `size() - 12` from wrapping around.
            ASSERT_GT(bytes.size(), 12u);
            EXPECT_EQ(bytes[1] & 0x7F, row.wireType);
            EXPECT_LE(bytes.size() - 12, row.maxPayload);
            // The first packet has no predecessor to measure a step from.
            if (i == 0) continue;
            const std::vector<unsigned char>& before = packets[i - 1].bytes;
            auto timestamp = [](const std::vector<unsigned char>& p) {
                return uint32_t(p[4]) << 24 | uint32_t(p[5]) << 16 | uint32_t(p[6]) << 8 | p[7];
            };
            // Unsigned subtraction gives the right step even if the timestamp wraps between the
            // two packets.
            EXPECT_EQ(timestamp(bytes) - timestamp(before), row.timestampStep) << i;
        }
        voe.StopSend();
    }
}

TEST_F(VoeImpTest, SendRtpFiltersShortPacketsAndComfortNoise) {
    struct Row {
        bool drop;
        int payloadType;
        size_t length;
        bool forwarded;
        unsigned short level;  // handed with it; the block before measured 100
        unsigned short levelAfter;
    };
    // A packet needs more than its 12 header bytes to go out. Types 13, 98 and 100 are comfort
    // noise, which `drop` holds back; voice ignores that flag. Voice takes the measured level with
    // it, while noise goes out with 0. Either one resets the level, but a packet held back leaves
    // it at 100.
    const Row rows[] = {
        {false, 108, 12, false, 0, 100}, {false, 108, 13, true, 100, 0},
        {false, 13, 13, true, 0, 0},     {true, 13, 13, false, 0, 100},
        {true, 98, 40, false, 0, 100},   {false, 100, 40, true, 0, 0},
        {true, 0, 172, true, 100, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("type " + std::to_string(row.payloadType) + " length " +
                     std::to_string(row.length) + " drop " + std::to_string(row.drop));
        RecordingVoiceSink sink;
        CVoeImp voe;
        ASSERT_TRUE(voe.Init(&sink));
        ASSERT_TRUE(voe.StartSend(3, 0, row.drop));
        // A last sample of 2000 gives 2000 / 20 = 100.
        Block(voe, 2000);
        ASSERT_EQ(voe.Level(), 100);
        std::vector<unsigned char> packet = Packet(row.payloadType, row.length);
        // The answer is true for packets held back as well, so the engine does not take the filter
        // for a send error.
        EXPECT_TRUE(voe.SendRtp(packet.data(), packet.size(), voe::PacketOptions()));
        std::vector<RecordingVoiceSink::Packet> sent = sink.TakePackets();
        ASSERT_EQ(sent.size(), row.forwarded ? 1u : 0u);
        if (row.forwarded) {
            EXPECT_EQ(sent[0].bytes, packet);
            EXPECT_EQ(sent[0].level, row.level);
        }
        EXPECT_EQ(voe.Level(), row.levelAfter);
        // A null packet is passed over in spite of its stated length, and nothing reaches the
        // sink.
        EXPECT_TRUE(voe.SendRtp(nullptr, 100, voe::PacketOptions()));
        EXPECT_TRUE(sink.TakePackets().empty());
    }
}

TEST_F(VoeImpTest, LevelIsTheLastSampleOverTwentyAndOnlyForMonoTenMillisecondBlocks) {
    struct Row {
        const char* what;
        int16_t last;
        int rate;
        size_t samples;
        bool stereo;
        bool sendChannel;
        unsigned short level;  // the level before was 10
    };
    // The sign is dropped and the division truncates: 32768 / 20 = 1638.4 becomes 1638, and 39 /
    // 20 becomes 1. The rows that expect 10 are blocks Process must ignore, each for a single
    // reason such as rate, length, stereo or channel.
    const Row rows[] = {
        {"most negative sample", -32768, 16000, 160, false, true, 1638},
        {"largest sample", 32767, 16000, 160, false, true, 1638},
        {"silent last sample of a loud block", 0, 16000, 160, false, true, 0},
        {"truncated", 39, 16000, 160, false, true, 1},
        {"8 kHz block", 20000, 8000, 80, false, true, 10},
        {"48 kHz block", 20000, 48000, 480, false, true, 10},
        {"16 kHz block of 20 ms", 20000, 16000, 320, false, true, 10},
        {"stereo block", 20000, 16000, 160, true, true, 10},
        {"another channel", 20000, 16000, 160, false, false, 10},
    };
    CVoeImp voe;
    ASSERT_TRUE(voe.Init(&m_sink));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Sets the level to 200 / 20 = 10 anew in each row, so an ignored block is told apart from
        // one that measured 0.
        Block(voe, 200);
        ASSERT_EQ(voe.Level(), 10);
        Block(voe, row.last, row.rate, row.samples, row.stereo,
              row.sendChannel ? voe.SendChannel() : voe.SendChannel() + 1);
        EXPECT_EQ(voe.Level(), row.level);
    }
}

TEST_F(VoeImpTest, TheTapSeesSixteenKilohertzBlocksForEveryCodec) {
    for (BVKVoeCodec codec : {1, 2, 3, 4, 5, 6, 7}) {
        SCOPED_TRACE("codec " + std::to_string(codec));
        std::shared_ptr<SteppedPacer> pacer = m_pacer;
        voe::AudioDeviceFactory::SetMaker([pacer] {
            return std::make_unique<voe::NullAudioDevice>(std::make_unique<SharedPacer>(pacer));
        });
        RecordingVoiceSink sink;
        CVoeImp voe;
        ASSERT_TRUE(voe.Init(&sink));
        ASSERT_TRUE(voe.StartSend(codec, 0, false));
        Block(voe, 200);  // a level the silent device's blocks must overwrite
        StepCapture(1);
        // The silent block ends in 0. Had the tap received it at the codec's own rate, such as 8
        // or 48 kHz, the block would be ignored and the level would stay 10.
        EXPECT_EQ(voe.Level(), 0);
        voe.StopSend();
    }
}

TEST_F(VoeImpTest, SendChannelGuards) {
    CVoeImp voe;
    ASSERT_TRUE(voe.Init(&m_sink));
    int send = voe.SendChannel();
    // The send channel cannot be used as a play channel, and -1 is no channel at all.
    EXPECT_FALSE(voe.StartPlay(send));
    EXPECT_FALSE(voe.StartPlay(-1));
    // These two return nothing, so the sending below has to show that they left the channel alone.
    voe.StopPlay(send);
    voe.DestroyPlayChannel(send);
    // The engine channel is still there: sending on it works.
    EXPECT_TRUE(voe.StartSend(3, 0, false));
    StepCapture(1);
    // Codec 3 sends one packet per 10 ms block.
    EXPECT_EQ(m_sink.TakePackets().size(), 1u);
    voe.StopSend();

    int play = -1;
    ASSERT_TRUE(voe.CreatePlayChannel(play));
    EXPECT_NE(play, send);
    EXPECT_TRUE(voe.StartPlay(play));
    voe.StopPlay(play);
    unsigned char packet[20] = {0x80, 0};
    // A channel that does not exist is no error here: the call answers true, as it does again
    // below once the play channel has been destroyed.
    EXPECT_TRUE(voe.ReceivedRTPPacket(play + 100, packet, sizeof(packet)));
    EXPECT_TRUE(voe.ReceivedRTPPacket(play, packet, sizeof(packet)));
    voe.DestroyPlayChannel(play);
    EXPECT_TRUE(voe.ReceivedRTPPacket(play, packet, sizeof(packet)));
}

TEST_F(VoeImpTest, VolumesRunFromZeroTo255) {
    CVoeImp voe;
    // An unusual starting value, to show that a failed GetVolume leaves the argument untouched.
    int volume = 77;
    EXPECT_FALSE(voe.GetVolume(true, volume));
    EXPECT_FALSE(voe.SetVolume(true, 100));
    EXPECT_EQ(volume, 77);
    ASSERT_TRUE(voe.Init(&m_sink));
    struct Row {
        bool microphone;
        int set;
        bool accepted;
        int read;
    };
    // Microphone and speaker keep separate values that last from row to row, so the order matters.
    // A refused 256 or -1 must read back what was there before: the second row finds the speaker
    // at 255 without an earlier set, and the fourth finds the microphone's 255 from the first.
    const Row rows[] = {{true, 255, true, 255}, {false, 256, false, 255}, {false, 0, true, 0},
                        {true, -1, false, 255}, {true, 128, true, 128},   {false, 255, true, 255}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.set));
        EXPECT_EQ(voe.SetVolume(row.microphone, row.set), row.accepted);
        ASSERT_TRUE(voe.GetVolume(row.microphone, volume));
        EXPECT_EQ(volume, row.read);
    }
}

TEST_F(VoeImpTest, AudioProcessSwitchesRoundTripAndTypeFourIsRefused) {
    CVoeImp voe;
    bool enabled = true;
    EXPECT_FALSE(voe.SetAudioProcessStatus(0, true));
    ASSERT_TRUE(voe.Init(&m_sink));
    for (BVKVoeAudioProcessType type : {0, 1, 2, 3}) {
        SCOPED_TRACE(type);
        // Setting both states and reading each back makes the check independent of how a switch
        // starts out.
        for (bool on : {true, false}) {
            EXPECT_TRUE(voe.SetAudioProcessStatus(type, on));
            EXPECT_TRUE(voe.GetAudioProcessStatus(type, enabled));
            EXPECT_EQ(enabled, on);
        }
    }
    // 4 and -1 lie just outside the accepted types 0 to 3.
    EXPECT_FALSE(voe.SetAudioProcessStatus(4, true));
    EXPECT_FALSE(voe.GetAudioProcessStatus(4, enabled));
    EXPECT_FALSE(voe.SetAudioProcessStatus(-1, true));
}

TEST_F(VoeImpTest, DeviceListsAndNames) {
    CVoeImp voe;
    int count = -1;
    EXPECT_FALSE(voe.GetRecordDeviceNum(count));
    ASSERT_TRUE(voe.Init(&m_sink));
    ASSERT_TRUE(voe.GetRecordDeviceNum(count));
    EXPECT_EQ(count, 1);
    ASSERT_TRUE(voe.GetPlayoutDeviceNum(count));
    EXPECT_EQ(count, 1);
    // The name calls take no size, so the caller's buffer has to be large enough.
    char name[128];
    ASSERT_TRUE(voe.GetRecordDeviceName(0, name));
    EXPECT_STREQ(name, "Null microphone");
    ASSERT_TRUE(voe.GetPlayoutDeviceName(0, name));
    EXPECT_STREQ(name, "Null speaker");
    // With a count of 1 the only valid index is 0.
    EXPECT_FALSE(voe.GetPlayoutDeviceName(1, name));
    EXPECT_TRUE(voe.SetRecordDevice(0));
    EXPECT_FALSE(voe.SetRecordDevice(3));
    EXPECT_TRUE(voe.SetPlayoutDevice(0));
}

TEST_F(VoeImpTest, TraceTextReachesTheLogUnformattedAndLongLinesAreCut) {
    CVoeImp voe;
    ASSERT_TRUE(voe.Init(&m_sink));
    // Used as a format string this would make printf look for arguments that are not there, and %n
    // would even write to memory. It must arrive as plain text. The 18 passed below is its exact
    // length.
    const char* text = "50% of %s and %d%n";
    voe.Print(voe::kTraceWarning, text, 18);
    EXPECT_EQ(m_sink.CountLogsContaining(std::string(text) + "\r\n"), 1u);
    std::string longText(3000, 'x');
    voe.Print(voe::kTraceError, longText.c_str(), 3000);
    std::vector<std::string> logs = m_sink.Logs();
    // The text is cut to 1021 characters, not the line end: with CR and LF the line comes to 1023.
    EXPECT_EQ(logs.back(), std::string(1021, 'x') + "\r\n");
}

}  // namespace
