/*
 * Drives the Speex packetiser block by block and checks the packets it builds, the samples it
 * gives back and the input it refuses. Most tests go through Pack, which encodes one block into an
 * RTP packet, reads the header fields and takes the coded bytes out again. Where silence matters,
 * ScriptedVoiceSpeex replaces the voice decision, so the outcome hangs on a script and not on the
 * sound. A packetiser remembers earlier blocks, so each scripted case starts with a new one. The
 * refusal tests call EncodeData and DecodeData directly, without a packet.
 */
#include "conference/rtppac/CAudioPktAndroidSpeex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "conference/rtppac/RTPPacket.h"
#include "support/AudioPacketFields.h"
#include "support/LogCapture.h"
#include "support/RawAudioFiles.h"

namespace {

// A block is 640 samples, which is 40 ms at 16 kHz.
const int kBlock = CAudioPktAndroidSpeex::BLOCK_SAMPLES;
const int kSampleRate = 16000;

// Speex packets whose voice decision follows a script, one answer per block; speech once the
// script has run out.
class ScriptedVoiceSpeex : public CAudioPktAndroidSpeex {
public:
    explicit ScriptedVoiceSpeex(std::deque<bool> voice) : m_voice(std::move(voice)) {}

protected:
    // The samples are ignored and each call uses up one answer, so a script stays in step with its
    // blocks only if the decision is asked for once per block.
    bool IsVoice(const short*) override {
        if (m_voice.empty()) return true;
        bool voice = m_voice.front();
        m_voice.pop_front();
        return voice;
    }

private:
    std::deque<bool> m_voice;
};

// What came of one block. The result is 16 header bytes plus the coded length, or 0 when there is
// nothing to send, and then coded stays empty.
struct Packed {
    int result;
    unsigned payloadType;
    bool marker;
    unsigned length;
    unsigned level;
    std::vector<char> coded;
};

Packed Pack(IBrnAudioPkt& packetiser, const short* block) {
    // One byte per sample after the 16 header bytes is ample room, so a scripted block never fails
    // here for want of space.
    RTPPacket packet(16 + kBlock);
    Packed packed;
    packed.result = packetiser.PackEncode(block, kBlock, 42, &packet);
    AudioPacketFields fields(packet);
    packed.payloadType = fields.PayloadType();
    packed.marker = fields.Marker();
    packed.length = fields.Length();
    packed.level = fields.Level();
    if (packed.result > 0) {
        packed.coded.resize(kBlock);
        int length = packetiser.UnPackData(&packet, 0, packed.coded.data());
        // The buffer is first made as large as a block and then cut to what UnPackData reports; a
        // negative report leaves it empty.
        packed.coded.resize(length > 0 ? length : 0);
    }
    return packed;
}

// A tone made by sox: 16-bit mono at 16 kHz.
std::vector<short> Tone(int hertz, double seconds, double volume) {
    // The name depends on the frequency alone, so the two tests that ask for 440 Hz write the same
    // file, each just before reading it.
    const std::string path = ScratchPath("tone" + std::to_string(hertz) + ".raw");
    const std::string command = "sox -R -n -r 16000 -b 16 -c 1 -e signed-integer -t raw " + path +
                                " synth " + std::to_string(seconds) + " sine " +
                                std::to_string(hertz) + " vol " + std::to_string(volume);
    // A failed command gives an empty vector, which the callers' size checks turn into a failure
    // before any sample is used.
    if (!RunTool(command)) return {};
    return ReadS16le(path);
}

double Rms(const short* samples, size_t count) {
    // The sum is kept in double because a single square can reach 2^30, and a few of those would
    // overflow an int. A count of 0 would divide by zero, so callers pass at least one sample.
    double sum = 0;
    for (size_t i = 0; i < count; ++i) sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / count);
}

// The frequency, in 5 Hz steps from 100 Hz to 4 kHz, at which the signal is strongest.
int DominantFrequency(const short* samples, size_t count) {
    // Correlates the signal with a cosine and a sine at each trial frequency and adds the squares
    // of the two sums. That total does not depend on phase, so the delay a coder adds does no
    // harm. 440 Hz lies exactly on the grid, at 100 + 68 x 5.
    int best = 0;
    // Starting below zero lets the first trial win even with no power at all, so pure silence
    // gives 100 and not 0.
    double bestPower = -1;
    for (int hertz = 100; hertz <= 4000; hertz += 5) {
        double re = 0, im = 0, w = 2 * M_PI * hertz / kSampleRate;
        for (size_t i = 0; i < count; ++i) {
            re += samples[i] * std::cos(w * i);
            im += samples[i] * std::sin(w * i);
        }
        double power = re * re + im * im;
        if (power > bestPower) {
            bestPower = power;
            best = hertz;
        }
    }
    return best;
}

}  // namespace

TEST(CAudioPktAndroidSpeex, AToneComesBackWithItsFrequencyAndLevel) {
    ASSERT_TRUE(HasTool("sox")) << "the sox command is missing: run scripts/setup.sh";
    const std::vector<short> tone = Tone(440, 1.0, 0.25);
    ASSERT_EQ(16000u, tone.size());
    IBrnAudioPkt* created = nullptr;
    ASSERT_EQ(0, IBrnAudioPkt::CreateInstance(42, created));
    std::unique_ptr<IBrnAudioPkt> packetiser(created);

    std::vector<short> decoded;
    // 16000 samples make 25 whole blocks. One packetiser handles them all in order, because Speex
    // carries coder state from one frame to the next.
    const int blocks = static_cast<int>(tone.size()) / kBlock;
    for (int i = 0; i < blocks; ++i) {
        Packed packed = Pack(*packetiser, tone.data() + i * kBlock);
        // Comfort noise is 13 bytes, so more than 30 after the header means the block was really
        // coded as speech.
        ASSERT_GT(packed.result, 16 + 30) << "block " << i;
        std::vector<short> out(kBlock);
        ASSERT_EQ(kBlock, packetiser->UnPackDecode(static_cast<int>(packed.coded.size()),
                                                   packed.coded.data(), kBlock, out.data()));
        decoded.insert(decoded.end(), out.begin(), out.end());
    }
    // Past the coder's start-up.
    const size_t from = 2 * kBlock;
    // This leaves 14720 of the 16000 samples. The levels below are compared over the same stretch,
    // and the tone is steady, so a small delay between the two signals hardly matters.
    const size_t count = decoded.size() - from;
    EXPECT_EQ(440, DominantFrequency(decoded.data() + from, count));
    double ratio = Rms(decoded.data() + from, count) / Rms(tone.data() + from, count);
    // The two limits are about each other's reciprocal, so the level may fall or rise by the same
    // factor, a third at most upwards.
    EXPECT_GT(ratio, 0.75);
    EXPECT_LT(ratio, 1.33);
}

TEST(CAudioPktAndroidSpeex, WithoutAVoiceDecisionEveryBlockIsCodedSpeech) {
    ASSERT_TRUE(HasTool("sox")) << "the sox command is missing: run scripts/setup.sh";
    std::vector<short> blocks = Tone(440, 0.4, 0.25);  // 10 blocks of tone
    ASSERT_EQ(10u * kBlock, blocks.size());
    blocks.insert(blocks.end(), 10 * kBlock, 0);  // then 10 of digital silence
    // The class is used as it is here, without a script, so even the ten blocks of zeros must come
    // out as speech frames with no marker.
    CAudioPktAndroidSpeex packetiser;
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        Packed packed = Pack(packetiser, blocks.data() + i * kBlock);
        EXPECT_GT(packed.length, 30u);
        EXPECT_EQ(16 + static_cast<int>(packed.length), packed.result);
        EXPECT_EQ(42u, packed.payloadType);
        EXPECT_FALSE(packed.marker);
    }
}

// One letter per block. Script: 's' silent, 'v' voice. Expected: 'c' coded speech, 'M' coded
// speech with the marker, 'N' the comfort-noise frame, '-' nothing to send.
TEST(CAudioPktAndroidSpeex, SilentBlocksFollowTheComfortNoiseSchedule) {
    // In the first script the three opening silent blocks still go out as speech. The fourth
    // becomes comfort noise, the next four send nothing, and the ninth is noise again, so noise
    // falls on silent blocks 4, 9 and 14. Speech after at least three silent blocks carries the
    // marker, even if no noise was sent yet, as "sssv" shows.
    struct Case {
        const char* script;
        const char* expected;
    } cases[] = {
        {"sssssssssvv", "cccN----NMc"},
        {"ssssssssssssss", "cccN----N----N"},
        {"ssv", "ccc"},  // two silent blocks do not end a talk spurt
        {"sssv", "cccM"},
        {"ssssvssssv", "cccNMcccNM"},  // speech restarts the comfort-noise count
        {"vsvssvsssv", "cccccccccM"},
    };
    // Every block has the same samples, so a change from speech to noise can come only from the
    // script.
    const std::vector<short> block(kBlock, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::deque<bool> script;
        for (const char* p = c.script; *p; ++p) script.push_back(*p == 'v');
        ScriptedVoiceSpeex packetiser(script);
        std::string packets;
        for (size_t i = 0; i < script.size(); ++i) {
            SCOPED_TRACE(i);
            Packed packed = Pack(packetiser, block.data());
            // With nothing sent there are no header fields or coded bytes worth checking, so the
            // block only adds its letter.
            if (packed.result == 0) {
                packets += '-';
                continue;
            }
            EXPECT_EQ(42u, packed.payloadType);  // comfort noise too
            EXPECT_EQ(16 + static_cast<int>(packed.length), packed.result);
            // Length tells the two kinds apart: the noise frame is 13 bytes and a speech frame
            // must exceed 30. The noise bytes are then compared as well, so a short speech frame
            // cannot pass for noise.
            if (packed.length == sizeof(CAudioPktAndroidSpeex::CNG_DATA16K)) {
                EXPECT_EQ(0, memcmp(CAudioPktAndroidSpeex::CNG_DATA16K, packed.coded.data(), 13));
                EXPECT_FALSE(packed.marker);
                packets += 'N';
            } else {
                EXPECT_GT(packed.length, 30u);
                packets += packed.marker ? 'M' : 'c';
            }
        }
        EXPECT_EQ(c.expected, packets);
    }
}

TEST(CAudioPktAndroidSpeex, QuietSpeechIsSentWithLevelZeroButComfortNoiseKeepsItsLevel) {
    // Speech below level 8 is sent as level 0: a sample of 8 measures 7.2 and gives 0, while 9
    // measures 8.05 and gives 8. Comfort noise of level 4 is under the same limit but keeps its 4.
    struct Case {
        const char* name;
        short sample;
        int silentBlocks;  // the packet looked at comes after these
        unsigned length;   // 0: coded speech
        unsigned level;
    } cases[] = {
        // 320 samples of a measure a x sqrt(320) x 0.05: 7.2 for 8, 8.05 for 9, 4.5 for 5.
        {"speech of level 7", 8, 0, 0, 0},
        {"speech of level 8", 9, 0, 0, 8},
        {"comfort noise of level 4", 5, 3, 13, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three silent blocks give a script of four times false, so the block looked at is the
        // fourth, the first noise frame. With none the script is a single true, and that block is
        // speech.
        ScriptedVoiceSpeex packetiser(std::deque<bool>(c.silentBlocks + 1, c.silentBlocks == 0));
        const std::vector<short> block(kBlock, c.sample);
        for (int i = 0; i < c.silentBlocks; ++i) Pack(packetiser, block.data());
        Packed packed = Pack(packetiser, block.data());
        if (c.length) {
            EXPECT_EQ(c.length, packed.length);
        } else {
            EXPECT_GT(packed.length, 30u);
        }
        EXPECT_EQ(c.level, packed.level);
    }
}

TEST(CAudioPktAndroidSpeex, EncodeDataRefusesTooFewSamplesAndTooLittleRoom) {
    const std::vector<short> block(kBlock, 1000);
    std::vector<char> out(kBlock);
    // Three silent blocks bring the packetiser to the point where the next frame is comfort noise.
    // Its 13 bytes miss a capacity of 12 by one, which proves that the noise path checks the room
    // too.
    struct Case {
        const char* name;
        int silentBlocks;
        const short* samples;
        int count;
        int capacity;
        char* out;
    } cases[] = {
        {"speech into 10 bytes", 0, block.data(), kBlock, 10, out.data()},
        {"comfort noise into 12 bytes", 3, block.data(), kBlock, 12, out.data()},
        {"639 samples", 0, block.data(), kBlock - 1, kBlock, out.data()},
        {"no samples", 0, nullptr, kBlock, kBlock, out.data()},
        {"no room", 0, block.data(), kBlock, kBlock, nullptr},
        {"a negative capacity", 0, block.data(), kBlock, -1, out.data()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedVoiceSpeex packetiser(std::deque<bool>(c.silentBlocks + 1, c.silentBlocks == 0));
        for (int i = 0; i < c.silentBlocks; ++i) {
            ASSERT_GT(packetiser.EncodeData(block.data(), kBlock, kBlock, out.data()), 30);
        }
        // Capturing starts after the preparing blocks, so the line looked for must come from the
        // refused call.
        LogCapture log;
        EXPECT_EQ(-2, packetiser.EncodeData(c.samples, c.count, c.capacity, c.out));
        EXPECT_TRUE(log.InfoHas("CAudioPktAndroidSpeex::EncodeData, ")) << log.Info();
    }
}

TEST(CAudioPktAndroidSpeex, DecodeDataTakesAtMost1024BytesAndNeedsRoomFor640Samples) {
    const std::vector<char> coded(1025, 0x5A);
    std::vector<short> out(kBlock);
    // An accepted call returns 640 whatever the coded length, even for no bytes at all. Refusal is
    // -2, from one byte over the limit or one sample short of room.
    struct Case {
        const char* name;
        const char* data;
        int length;
        int capacity;
        short* out;
        int result;
    } cases[] = {
        {"1024 bytes", coded.data(), 1024, kBlock, out.data(), kBlock},
        {"no bytes", coded.data(), 0, kBlock, out.data(), kBlock},
        {"1025 bytes", coded.data(), 1025, kBlock, out.data(), -2},
        {"room for 639 samples", coded.data(), 80, kBlock - 1, out.data(), -2},
        {"no data", nullptr, 80, kBlock, out.data(), -2},
        {"no room", coded.data(), 80, kBlock, nullptr, -2},
        {"a negative length", coded.data(), -1, kBlock, out.data(), -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAudioPktAndroidSpeex packetiser;
        EXPECT_EQ(c.result, packetiser.DecodeData(c.data, c.length, c.capacity, c.out));
    }
}

TEST(CAudioPktAndroidSpeex, RandomBytesDecodeToOneBlockOfSamples) {
    // The same packetiser takes all 1000 rounds, so each decode also starts from the state that
    // earlier random bytes left behind.
    CAudioPktAndroidSpeex packetiser;
    // The fixed seed repeats the same lengths and bytes on every run, so the round named in a
    // failure can be reached again.
    std::mt19937 random(20251231);
    std::uniform_int_distribution<int> lengths(0, CAudioPktAndroidSpeex::MAX_CODED_BYTES);
    std::uniform_int_distribution<int> bytes(0, 255);
    for (int round = 0; round < 1000; ++round) {
        // Exact sizes, so that ASan sees a read or write past either buffer.
        const int length = lengths(random);
        // A length of 0 still gives a non-null pointer, so an empty packet is not mistaken for
        // missing data, which DecodeData refuses.
        std::unique_ptr<char[]> data(new char[length]);
        for (int i = 0; i < length; ++i) data[i] = static_cast<char>(bytes(random));
        std::unique_ptr<short[]> out(new short[kBlock]);
        ASSERT_EQ(kBlock, packetiser.DecodeData(data.get(), length, kBlock, out.get()))
            << "round " << round;
    }
}
