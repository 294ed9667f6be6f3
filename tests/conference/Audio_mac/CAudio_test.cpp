/*
 * Exercises CAudio with a fake voice engine on one side and a recording session on the other, so a
 * test feeds input at one end and reads the outcome at the other. Voice to send enters through the
 * engine's sink and appears in the session's sent list; received packets and commands enter
 * through OnReceiveData or OnReceiveAudio and appear as calls the engine recorded. Tests usually
 * run Enrol and then AddChannels, because floor requests wait for the command channel. Received
 * audio is played on the main thread, so tests either deliver it there or queue a task behind it
 * before checking.
 */
#include "conference/Audio_mac/CAudio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/BrenSessionCommon/CUpdateChannel.h"
#include "Common/BrenSessionCommon/CUpdateSessRoster.h"
#include "Common/apppdu/CBrenAVCPduPassOrBackMicro.h"
#include "conference/VoiceEngine/AudioDeviceFactory.h"
#include "conference/VoiceEngine/NullAudioDevice.h"
#include "conference/VoiceEngine/RealTimePacer.h"
#include "support/FakeClock.h"
#include "support/HttpTimerQueueScope.h"
#include "support/LogCapture.h"
#include "support/RecordingSessionClient.h"
#include "support/ThreadTestUtil.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtMessageBlock.h"

namespace {

// An engine that records what the component asks of it.
class FakeEngine : public IBVKVoiceEngine {
public:
    // Holds a copy of the packet, so a test can compare the bytes after the component's call has
    // returned.
    struct Played {
        int channel;
        std::vector<unsigned char> bytes;
    };
    bool Init(IBVKVoiceEngineSink* sink) override {
        this->sink = sink;
        return true;
    }
    void UnInit() override {}
    bool GetRecordDeviceNum(int& count) override {
        count = 2;
        return true;
    }
    // Copies without knowing the buffer's size, so the caller must provide room for the name and
    // its terminator; the device test passes 128 bytes.
    bool GetRecordDeviceName(int, char* name) override {
        strcpy(name, "mic");
        return true;
    }
    // Accepts a single index, so a test can see both that the index arrives and that a refusal is
    // passed back: 1 succeeds and 0 fails.
    bool SetRecordDevice(int index) override { return index == 1; }
    bool GetPlayoutDeviceNum(int& count) override {
        count = 3;
        return true;
    }
    bool GetPlayoutDeviceName(int, char* name) override {
        strcpy(name, "speaker");
        return true;
    }
    bool SetPlayoutDevice(int index) override { return index == 2; }
    bool StartSend(BVKVoeCodec codec, int, bool drop) override {
        sendCodec = codec;
        dropComfortNoise = drop;
        return true;
    }
    // Zero doubles as "not sending", which lets a test read the sending state from sendCodec
    // alone.
    void StopSend() override { sendCodec = 0; }
    // Ids count up from 0 in the order channels are made. They therefore show which play slot was
    // used first, not which slot number it has.
    bool CreatePlayChannel(int& channel) override {
        channel = nextChannel++;
        return true;
    }
    // Besides the bytes, notes the calling thread, which is how a test proves that playback
    // happens on the main thread.
    bool ReceivedRTPPacket(int channel, unsigned char* rtp, int length) override {
        playThread = pthread_self();
        played.push_back({channel, std::vector<unsigned char>(rtp, rtp + length)});
        return true;
    }
    void DestroyPlayChannel(int channel) override { destroyed.push_back(channel); }
    bool StartPlay(int channel) override {
        starts.push_back(channel);
        return true;
    }
    void StopPlay(int channel) override { stops.push_back(channel); }
    bool SetVolume(bool microphone, int volume) override {
        (microphone ? micVolume : speakerVolume) = volume;
        return true;
    }
    bool GetVolume(bool microphone, int& volume) override {
        volume = microphone ? micVolume : speakerVolume;
        return true;
    }
    // Packs type and switch into one number so that a whole sequence compares as a list of ints:
    // type 3 switched off gives 30, type 1 switched on gives 11.
    bool SetAudioProcessStatus(BVKVoeAudioProcessType type, bool enable) override {
        processing.push_back(type * 10 + enable);
        return true;
    }
    bool GetAudioProcessStatus(BVKVoeAudioProcessType, bool&) override { return false; }

    // Set by Init, and used by tests to play the engine's part by calling OnSendPacket on the
    // component. It is null until the component has initialised the engine.
    IBVKVoiceEngineSink* sink = nullptr;
    BVKVoeCodec sendCodec = 0;
    pthread_t playThread{};
    // Starts as true so that a later false can only come from a StartSend call that passed false.
    bool dropComfortNoise = true;
    int nextChannel = 0;
    std::vector<Played> played;
    std::vector<int> destroyed, starts, stops, processing;
    int micVolume = 0, speakerVolume = 0;
};

// The session, also recording the announced statuses.
class StatusSession : public RecordingSessionClient {
public:
    struct Status {
        unsigned oldStatus, newStatus;
        CBrenSID node, channel;
    };
    int SetUseStatus(unsigned int aOld, unsigned int aNew, const CBrenSID& aNode,
                     const CBrenSID& aChannel) override {
        statuses.push_back({aOld, aNew, aNode, aChannel});
        return 0;
    }
    // Copies each update, because the array belongs to the caller.
    int UpdateChannel(unsigned int aCount, const CUpdateChannel* aUpdates) override {
        for (unsigned i = 0; i < aCount; ++i) channelUpdates.push_back(aUpdates[i]);
        return 0;
    }
    std::vector<Status> statuses;
    std::vector<CUpdateChannel> channelUpdates;
};

// The low byte of a node id is zero and a user id fills it in, so kOwnUser is 0x01002305. Checks
// that expect the bare node prove that the component masked that byte off.
const unsigned kOwnNode = 0x01002300;
const CBrenSID kOwnUser(kOwnNode | 0x05);
const unsigned kOtherNode = 0x01004500;
const CBrenSID kCommandChannel(0x01009904);
const CBrenSID kAllChannel(0x01009901);

// Flattens the encoded message into one contiguous string, which serves as the input that Answer
// hands to the component.
std::string Pdu18(const CBrenSID& aRequester, const CBrenSID& aTarget, int aPass) {
    CBrenAVCPduPassOrBackMicro pdu(aRequester, aTarget, aPass);
    CRtMessageBlock block(pdu.GetLength());
    EXPECT_EQ(RT_OK, pdu.Encode(block));
    return block.FlattenChained();
}

struct Floor {
    unsigned requester, target;
    int pass;
};
// The reverse of Pdu18, for messages the component sent. A message that does not decode, or has
// another type, yields pass -1, which matches neither 0 nor 1 and so fails the caller's
// comparison.
Floor ReadPdu18(const std::string& aBytes) {
    CRtMessageBlock block(static_cast<unsigned>(aBytes.size()), aBytes.data(), 0,
                          static_cast<unsigned>(aBytes.size()));
    CBrenAVCPduBase* pdu = nullptr;
    EXPECT_EQ(RT_OK, CBrenAVCPduBase::DecodePDU(block, pdu));
    if (!pdu || pdu->GetType() != 18) return {0, 0, -1};
    CBrenAVCPduPassOrBackMicro* floor = static_cast<CBrenAVCPduPassOrBackMicro*>(pdu);
    // The fields are copied out before the reference is released, since floor points at the same
    // object as pdu.
    Floor read{floor->GetRqstId().GetBuffer(), floor->GetDstId().GetBuffer(), floor->IsPassMicro()};
    pdu->ReleaseReference();
    return read;
}

// A packet as the server forwards it: header, word with the slot in the top bits, payload.
std::vector<unsigned char> Forwarded(unsigned aSsrc, int aSlot, int aPayload, int aWordLength) {
    // Bytes not overwritten below stay 0x33, the payload included, so a test can recognise payload
    // that was moved or cleared.
    std::vector<unsigned char> packet(16 + aPayload, 0x33);
    // 0x90 is the plain RTP first byte 0x80 with the extension bit 0x10 set. The component is
    // expected to clear that bit again before playing.
    packet[0] = 0x90;
    packet[1] = 120;
    // Writes the SSRC most significant byte first, with shifts of 24, 16, 8 and 0.
    for (int i = 0; i < 4; ++i) packet[8 + i] = static_cast<unsigned char>(aSsrc >> (24 - 8 * i));
    // Slot and length share 16 bits: slot 2 with length 40 gives 0x2028, stored as 0x20 then 0x28.
    // The mask keeps an oversized length from spilling into the slot bits. The length is a
    // separate argument from the payload size so that tests can make the two disagree.
    const unsigned word = (static_cast<unsigned>(aSlot) << 12) | (aWordLength & 0xFFF);
    packet[12] = static_cast<unsigned char>(word >> 8);
    packet[13] = static_cast<unsigned char>(word);
    packet[14] = 0;
    packet[15] = 7;
    return packet;
}

class AudioSinkRecorder : public IAudioSink {
public:
    struct Device {
        unsigned long user;
        bool hasDevice, open;
    };
    void OnOpenAudioConfirm(bool) override {}
    void OnUpdateDeviceStatus(unsigned long user, bool hasDevice, bool open) override {
        devices.push_back({user, hasDevice, open});
    }
    void OnSyncVoipCodec(int) override {}
    void OnAudioParamChanged(int, short, short, short) override {}
    std::vector<Device> devices;
};

// Gives each test a fresh component wired to the fakes. The destructor detaches while session and
// sink still exist; a test may already have detached, so Detach has to tolerate a second call.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() : engine(new FakeEngine), audio(engine) { audio.SetSink(&sink); }
    ~AudioTest() override { audio.Detach(0); }

    // Takes the component through a whole successful join. The roster entry carries the bare node
    // id while the confirmation carries the full user id, so tests can tell which of the two ends
    // up in a message.
    void Enrol(unsigned aRole = 0) {
        CBrenRosterInfo own;
        own.SetUserId(CBrenSID(kOwnNode));
        own.SetRole(aRole);
        audio.SetUserInfo(own);
        ASSERT_EQ(0, audio.Attach(&session));
        audio.OnEnrollConfirm(0, kOwnUser, CBrenSID(1), CBrenSID(2));
    }
    void AddChannels() { AddChannelsTo(audio); }
    static void AddChannelsTo(CAudio& aAudio) {
        CUpdateChannel updates[] = {
            CUpdateChannel(CBrenChannel(kAllChannel, CBrenSID(), 1, "def_channel_all", 0),
                           UPDATE_TYPE_ADD),
            CUpdateChannel(CBrenChannel(kCommandChannel, CBrenSID(), 4, "command", 0),
                           UPDATE_TYPE_ADD),
        };
        aAudio.OnChannelUpdate(2, updates);
    }
    // Plays the reply to a floor request: flag 1 marks the data as a command, and aPass 1 grants
    // the microphone while 0 takes it back.
    void Answer(int aPass) {
        std::string bytes = Pdu18(CBrenSID(0x01000000), kOwnUser, aPass);
        audio.OnReceiveData(CBrenSID(0x01000000), kOwnUser, DP_HIGH, 1,
                            static_cast<unsigned>(bytes.size()),
                            reinterpret_cast<unsigned char*>(&bytes[0]));
    }
    // As the session hands it over on the library's main thread.
    void Receive(std::vector<unsigned char> aPacket) {
        // The lambda refers to this function's parameter, so it relies on RunOn not returning
        // until the task has run.
        threadtest::RunOn(MainQueue(), [&] { ReceiveHere(aPacket); });
    }
    // Delivers on the calling thread, with flag 3 and the speaker channel marking the data as
    // audio. Called off the main thread, this exercises the component's hand-over to it.
    void ReceiveHere(std::vector<unsigned char>& aPacket) {
        audio.OnReceiveData(CBrenSID(kOtherNode), voip_Speaker_Channel_id, DP_HIGH, 3,
                            static_cast<unsigned>(aPacket.size()), aPacket.data());
    }
    static IRtEventQueue* MainQueue() {
        return CRtThreadManager::Instance()->GetThreadEventQueue(CRtThreadManager::TT_MAIN);
    }
    // Picks out the commands by flag 1, leaving out audio, which is sent with flag 3. It returns
    // copies, so a result does not grow when more is sent.
    std::vector<RecordingSessionClient::Sent> FloorRequests() {
        std::vector<RecordingSessionClient::Sent> found;
        for (const auto& sent : session.sent)
            if (sent.flag == 1) found.push_back(sent);
        return found;
    }

    // Declaration order matters here: engine is initialised before audio, which receives it in its
    // constructor, and session and sink are destroyed after audio, which holds pointers to them.
    FakeEngine* engine;  // owned by the component
    StatusSession session;
    AudioSinkRecorder sink;
    CAudio audio;
};

TEST_F(AudioTest, AttachEnrolsAndTheConfirmationTurnsTheSessionsEncryptionOff) {
    EXPECT_EQ(10005, audio.Attach(nullptr));
    // Read with the fake's packing, this is type 0 on, type 1 on, type 3 off and type 2 on, in
    // that order. It is in place before any session has been attached.
    EXPECT_EQ((std::vector<int>{1, 11, 30, 21}), engine->processing);
    Enrol();
    EXPECT_EQ(&audio, static_cast<CAudio*>(session.sink));
    ASSERT_EQ(1u, session.enrolments.size());
    EXPECT_EQ(17u, session.enrolments[0].flag);
    EXPECT_EQ(0u, session.enrolments[0].resources);
    ASSERT_EQ(1u, session.options.count(4355));
    EXPECT_EQ(0, session.options[4355]);
    EXPECT_EQ(9, audio.GetComponentType());

    // A non-zero result in the confirmation means the join failed: the component then lets go of
    // the session, clearing its sink and dropping its reference.
    audio.OnEnrollConfirm(5, kOwnUser, CBrenSID(), CBrenSID());
    EXPECT_EQ(nullptr, session.sink);
    EXPECT_EQ(0u, session.references);
}

TEST_F(AudioTest, APendingRequestGoesOutWhenTheCommandChannelArrives) {
    // Succeeds with no session attached, because the wish is only remembered. Enrolling does not
    // send it either; the command channel's arrival does.
    EXPECT_EQ(0, audio.OpenAudio(1));
    Enrol();
    EXPECT_TRUE(FloorRequests().empty());
    AddChannels();
    ASSERT_EQ(1u, FloorRequests().size());
    // Copied by value because the vector FloorRequests returns is gone at the end of this
    // statement.
    const RecordingSessionClient::Sent request = FloorRequests()[0];
    EXPECT_EQ(kCommandChannel, request.destination);
    EXPECT_EQ(DP_HIGH, request.priority);
    Floor floor = ReadPdu18(request.bytes);
    // The requester is the bare node 0x01002300, while the target is the full user id 0x01002305.
    EXPECT_EQ(kOwnNode, floor.requester);
    EXPECT_EQ(kOwnUser.GetBuffer(), floor.target);
    EXPECT_EQ(1, floor.pass);
    // The local status is announced on the new all-channel.
    ASSERT_FALSE(session.statuses.empty());
    EXPECT_EQ(kAllChannel, session.statuses[0].channel);

    // With the command channel known, the request goes out at once, and giving the floor back uses
    // the same message with pass 0.
    audio.OpenAudio(0);
    ASSERT_EQ(2u, FloorRequests().size());
    EXPECT_EQ(0, ReadPdu18(FloorRequests()[1].bytes).pass);
}

// A participant who asks once enrolled but before the command channel has come (a starved
// process does) is asked for when it comes, not sent to no channel.
TEST_F(AudioTest, ARequestBeforeTheCommandChannelIsKnownGoesOutWhenItArrives) {
    Enrol();
    EXPECT_EQ(0, audio.OpenAudio(1));
    EXPECT_TRUE(FloorRequests().empty());
    AddChannels();
    ASSERT_EQ(1u, FloorRequests().size());
    EXPECT_EQ(kCommandChannel, FloorRequests()[0].destination);
    EXPECT_EQ(1, ReadPdu18(FloorRequests()[0].bytes).pass);
    // The request is served: another command channel does not ask again.
    AddChannels();
    EXPECT_EQ(1u, FloorRequests().size());
}

TEST_F(AudioTest, OpenAudioZeroBeforeAttachClearsThePendingRequest) {
    // Both calls come before Attach. The second must erase what the first one left pending, or
    // AddChannels would send a request the caller has withdrawn.
    audio.OpenAudio(1);
    audio.OpenAudio(0);
    Enrol();
    AddChannels();
    EXPECT_TRUE(FloorRequests().empty());
}

// The host's first request waits 3 s and then asks for what the host asked for, never more.
TEST_F(AudioTest, TheHostsDelayedFirstRequestCarriesTheCallersFlag) {
    // Trying 0 as well as 1 shows that the delayed request keeps the caller's value instead of
    // always asking for the floor.
    for (int asked : {0, 1}) {
        SCOPED_TRACE(asked);
        // The clock and timer scope are made anew in each round, ahead of the host, so that the
        // host's timer runs on fake time and nothing carries over from the round before.
        FakeClock clock;
        HttpTimerQueueScope timers;
        StatusSession hostSession;
        CAudio host(new FakeEngine);
        CBrenRosterInfo own;
        own.SetUserId(CBrenSID(kOwnNode));
        own.SetRole(CBrenRosterInfo::ROLE_HOST);
        host.SetUserInfo(own);
        host.Attach(&hostSession);
        host.OnEnrollConfirm(0, kOwnUser, CBrenSID(), CBrenSID());
        AddChannelsTo(host);
        EXPECT_EQ(0, host.OpenAudio(asked));
        EXPECT_TRUE(hostSession.sent.empty());
        // The two steps straddle the 3 s wait: nothing may be sent at 2.9 s, and one request must
        // be out at 3.1 s. Flush runs the timers that have become due after the clock has moved.
        clock.Advance(CRtTimeValue(2, 900000));
        timers.Flush();
        EXPECT_TRUE(hostSession.sent.empty());
        clock.Advance(CRtTimeValue(0, 200000));
        timers.Flush();
        ASSERT_EQ(1u, hostSession.sent.size());
        EXPECT_EQ(kCommandChannel, hostSession.sent[0].destination);
        EXPECT_EQ(asked, ReadPdu18(hostSession.sent[0].bytes).pass);
        // Only the first call waits.
        host.OpenAudio(1);
        ASSERT_EQ(2u, hostSession.sent.size());
        EXPECT_EQ(1, ReadPdu18(hostSession.sent[1].bytes).pass);
        // A further 10 s shows that the timer fires once and that the immediate second call did
        // not start another.
        clock.Advance(CRtTimeValue(10, 0));
        timers.Flush();
        EXPECT_EQ(2u, hostSession.sent.size());
        host.Detach(0);
    }
}

TEST_F(AudioTest, PassStartsOpusSendingAndBackStopsItEachAnnounced) {
    Enrol();
    AddChannels();
    // Joining and adding channels already announced statuses; they are dropped so that the counts
    // below cover only the answers.
    session.statuses.clear();
    Answer(1);
    EXPECT_EQ(4, engine->sendCodec);
    EXPECT_FALSE(engine->dropComfortNoise);
    // The granted floor adds bit 0x08000000 to the idle value 0x40000000, and taking the floor
    // back removes it again.
    EXPECT_EQ(0x48000000u, audio.MicroStatus());
    ASSERT_EQ(1u, session.statuses.size());
    EXPECT_EQ(0x48000000u, session.statuses[0].newStatus);
    EXPECT_EQ(kOwnNode, session.statuses[0].node.GetBuffer());
    Answer(1);  // the same status again is not announced
    EXPECT_EQ(1u, session.statuses.size());
    Answer(0);
    EXPECT_EQ(0, engine->sendCodec);
    EXPECT_EQ(0x40000000u, audio.MicroStatus());
    ASSERT_EQ(2u, session.statuses.size());
    EXPECT_EQ(0x48000000u, session.statuses[1].oldStatus);
}

TEST_F(AudioTest, AnEnginePacketLeavesWithTheSsrcWordAndExtensionBit) {
    Enrol();
    // A 12-byte RTP header plus 160 bytes of payload. Filling it with its own indexes makes any
    // shifted or lost byte visible in the comparisons.
    std::vector<unsigned char> rtp(172);
    for (size_t i = 0; i < rtp.size(); ++i) rtp[i] = static_cast<unsigned char>(i);
    rtp[0] = 0x80;
    engine->sink->OnSendPacket(rtp.data(), 172, 0x1234);
    ASSERT_EQ(1u, session.sent.size());
    const RecordingSessionClient::Sent& sent = session.sent[0];
    EXPECT_EQ(voip_Speaker_Channel_id, sent.destination);
    EXPECT_EQ(3u, sent.flag);
    EXPECT_EQ(DP_HIGH, sent.priority);
    // The packet grows by the 4-byte word inserted after the header: 172 + 4 = 176.
    ASSERT_EQ(176u, sent.bytes.size());
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(sent.bytes.data());
    EXPECT_EQ(0x90, bytes[0]);
    EXPECT_EQ(std::vector<unsigned char>(rtp.begin() + 1, rtp.begin() + 8),
              std::vector<unsigned char>(bytes + 1, bytes + 8));
    // The first four bytes are the full user id 0x01002305, replacing the engine's SSRC. Next
    // comes the length word 0x00A0, which is 160 payload bytes with the slot bits left at 0, and
    // then the value 0x1234 passed to OnSendPacket.
    EXPECT_EQ((std::vector<unsigned char>{0x01, 0x00, 0x23, 0x05, 0x00, 0xA0, 0x12, 0x34}),
              std::vector<unsigned char>(bytes + 8, bytes + 16));
    EXPECT_EQ(std::vector<unsigned char>(rtp.begin() + 12, rtp.end()),
              std::vector<unsigned char>(bytes + 16, bytes + 176));
    // Packets that would not fit the send buffer with the word, and runts, stay home.
    std::vector<unsigned char> big(1149, 0x80);
    engine->sink->OnSendPacket(big.data(), 1149, 0);
    // Eleven bytes is one short of an RTP header, so there would be no complete SSRC to replace.
    engine->sink->OnSendPacket(rtp.data(), 11, 0);
    EXPECT_EQ(1u, session.sent.size());
    audio.Detach(0);
    // The engine outlives Detach and may still deliver a packet; without a session it must be
    // dropped quietly.
    engine->sink->OnSendPacket(rtp.data(), 172, 0);
    EXPECT_EQ(1u, session.sent.size());
}

TEST_F(AudioTest, ReceivedPacketsPlayOnTheSlotTheirWordNamesOrAreDropped) {
    // Each row is one packet and its fate. A packet with a wrong length or too much payload is
    // dropped but still claims its slot, so slotTaken can be true where playedChannel is -1. A
    // false slotTaken is simply not checked.
    struct Case {
        const char* what;
        unsigned ssrc;
        int slot, payload, wordLength;
        int playedChannel;  // -1: dropped
        bool slotTaken;
    } cases[] = {
        {"slot 2 plays on the second slot", kOtherNode | 7, 2, 40, 40, 0, true},
        {"slot 1", kOtherNode, 1, 40, 40, 1, true},
        {"slot 3", kOtherNode, 3, 20, 20, 1, true},
        {"slot 0", kOtherNode, 0, 40, 40, -1, false},
        {"slot 4", kOtherNode, 4, 40, 40, -1, false},
        {"slot 15", kOtherNode, 15, 40, 40, -1, false},
        {"length word short of the packet", kOtherNode, 2, 40, 39, -1, true},
        {"length word beyond the packet", kOtherNode, 2, 40, 4095, -1, true},
        {"own voice", kOwnUser.GetBuffer(), 2, 40, 40, -1, false},
        {"beyond the receive buffer", kOtherNode, 1, 1200, 1200, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new component per row keeps slots and channel ids from leaking between cases. Its own
        // id comes from OnEnrollConfirm alone, since no roster information is set, and the
        // own-voice row depends on that.
        FakeEngine* fresh = new FakeEngine;
        StatusSession freshSession;
        CAudio component(fresh);
        component.Attach(&freshSession);
        component.OnEnrollConfirm(0, kOwnUser, CBrenSID(), CBrenSID());
        // Slot 2 made first, so that each slot has its own channel id in these cases.
        if (c.slot != 2) {
            // The warm-up packet makes slot 2 take channel 0, so a packet for slot 1 or 3 must
            // then open channel 1. Its record is cleared so that the packet under test is the only
            // one counted.
            std::vector<unsigned char> warm = Forwarded(0x02000000, 2, 4, 4);
            component.OnReceiveAudio(static_cast<unsigned>(warm.size()), warm.data());
            fresh->played.clear();
        }
        std::vector<unsigned char> packet = Forwarded(c.ssrc, c.slot, c.payload, c.wordLength);
        component.OnReceiveAudio(static_cast<unsigned>(packet.size()), packet.data());
        if (c.playedChannel < 0) {
            EXPECT_TRUE(fresh->played.empty());
        } else {
            ASSERT_EQ(1u, fresh->played.size());
            EXPECT_EQ(c.playedChannel, fresh->played[0].channel);
            // What the engine should get is the packet without its 4-byte word: 12 header bytes
            // followed by everything from offset 16, so a 40-byte payload arrives as 52 bytes.
            std::vector<unsigned char> expected(packet.begin(), packet.begin() + 12);
            expected[0] = 0x80;  // extension bit cleared
            expected.insert(expected.end(), packet.begin() + 16, packet.end());
            EXPECT_EQ(expected, fresh->played[0].bytes);
        }
        if (c.slotTaken) {
            // Slots count from 1 in the packet but from 0 in PlaySlot, and the owner is stored as
            // a node: SSRC 0x01004507 in slot 2 appears as 0x01004500 at index 1.
            EXPECT_EQ(c.ssrc & ~0xFFu, component.PlaySlot(c.slot - 1).m_user.GetBuffer());
        }
        component.Detach(0);
    }
}

TEST_F(AudioTest, ShortPacketsAreDroppedBeforeAnythingIsRead) {
    Enrol();
    // Exactly the 16 bytes of header and word, so 15 is the longest length that must still be
    // refused.
    std::vector<unsigned char> packet = Forwarded(kOtherNode, 1, 0, 0);
    for (unsigned length : {0u, 1u, 12u, 15u})
        Receive(std::vector<unsigned char>(packet.begin(), packet.begin() + length));
    EXPECT_TRUE(engine->played.empty());
    EXPECT_TRUE(engine->starts.empty());
    Receive(packet);  // the 16-byte packet with an empty payload is well formed
    EXPECT_EQ(1u, engine->played.size());
}

TEST_F(AudioTest, TwoSendersOnOneSlotShareItsChannelAndStatusReleasesIt) {
    Enrol();
    Receive(Forwarded(kOtherNode, 1, 20, 20));
    Receive(Forwarded(0x01006600, 1, 20, 20));
    ASSERT_EQ(2u, engine->played.size());
    EXPECT_EQ(engine->played[0].channel, engine->played[1].channel);
    EXPECT_EQ(std::vector<int>{0}, engine->starts);
    // The slot belongs to whoever sent last, and the status updates below act on it through that
    // owner. Their id ends in 03, yet it matches because only the node counts.
    EXPECT_EQ(0x01006600u, audio.PlaySlot(0).m_user.GetBuffer());
    // The open bit of a status update keeps it; the other one counts as open too.
    audio.OnUserStatus(CBrenSID(), CBrenSID(0x01006603), 0, 0x42000000);
    EXPECT_TRUE(audio.PlaySlot(0).m_playing);
    audio.OnUserStatus(CBrenSID(), CBrenSID(0x01006603), 0, 0x40000000);
    EXPECT_FALSE(audio.PlaySlot(0).m_playing);
    EXPECT_EQ(std::vector<int>{0}, engine->stops);
    // One notice for each of the two status updates, with the user given as a bare node; the
    // second reports a device that is present but closed.
    ASSERT_EQ(2u, sink.devices.size());
    EXPECT_EQ(0x01006600u, sink.devices[1].user);
    EXPECT_TRUE(sink.devices[1].hasDevice);
    EXPECT_FALSE(sink.devices[1].open);
    // The next packet starts the stopped slot again on the same channel.
    Receive(Forwarded(kOtherNode, 1, 20, 20));
    EXPECT_EQ((std::vector<int>{0, 0}), engine->starts);
    audio.Detach(0);
    // Stopping kept the channel, so it was made once and is destroyed once, on Detach. The id then
    // returns to -1, which marks the slot as having none.
    EXPECT_EQ((std::vector<int>{0}), engine->destroyed);
    EXPECT_EQ(-1, audio.PlaySlot(0).m_channelId);
}

TEST_F(AudioTest, AudioArrivingOffTheMainThreadIsPlayedThere) {
    Enrol();
    std::vector<unsigned char> packet = Forwarded(kOtherNode, 1, 20, 20);
    ReceiveHere(packet);              // the test's thread is not the main thread
    packet.assign(packet.size(), 0);  // the event carries its own copy
    // An empty task queued behind the packet's event: once it has run, the packet has been handled
    // and the checks can read the engine's records.
    threadtest::RunOn(MainQueue(), [] {});
    ASSERT_EQ(1u, engine->played.size());
    EXPECT_EQ(0x33, engine->played[0].bytes.back());
    EXPECT_TRUE(pthread_equal(
        engine->playThread,
        CRtThreadManager::Instance()->GetThread(CRtThreadManager::TT_MAIN)->GetThreadId()));
}

// Components of several participants share the main thread: one may go there while packets
// for it still wait in the queue behind its end, and those must not reach it.
TEST(AudioComponentEnd, PacketsQueuedBehindTheComponentsEndOnTheMainThreadAreDropped) {
    threadtest::TaskThread main;  // the component's main thread is the one that makes it
    FakeEngine* engine = new FakeEngine;
    StatusSession session;
    CAudio* audio = nullptr;
    main.Run([&] {
        audio = new CAudio(engine);
        CBrenRosterInfo own;
        own.SetUserId(CBrenSID(kOwnNode));
        audio->SetUserInfo(own);
        ASSERT_EQ(0, audio->Attach(&session));
        audio->OnEnrollConfirm(0, kOwnUser, CBrenSID(1), CBrenSID(2));
    });

    IRtEventQueue* queue = main.Get()->GetEventQueue();
    // The latch holds the main thread so that the order in its queue is certain: wait, end of the
    // component, packet. Both sides share ownership of it, so it lives until the last one is done.
    auto release = std::make_shared<threadtest::Latch>();
    ASSERT_EQ(RT_OK, queue->PostEvent(threadtest::MakeEvent([release] { release->Wait(); })));
    ASSERT_EQ(RT_OK, queue->PostEvent(threadtest::MakeEvent([audio] {
        audio->Detach(0);
        delete audio;
    })));
    std::vector<unsigned char> packet = Forwarded(kOtherNode, 1, 20, 20);
    // The component still exists at this point only because its ending is queued behind the closed
    // latch. After Open it may be deleted at any moment and must not be touched from here.
    audio->OnReceiveData(CBrenSID(kOtherNode), voip_Speaker_Channel_id, DP_HIGH, 3,
                         static_cast<unsigned>(packet.size()), packet.data());
    release->Open();
    // The packet's event has run by now; AddressSanitizer reports it if it reached the
    // component.
    ASSERT_EQ(RT_OK, main.Run([] {}));
}

// The real engine's start writes its codec table and its device's notes through the sink: they
// belong in the library's log, and a program linking the library keeps a quiet console.
TEST(AudioEngineLines, GoToTheLogAndNotToStandardOutput) {
    // The real engine gets a device that needs no sound hardware, so the test can run on a machine
    // without any.
    voe::AudioDeviceFactory::SetMaker([] {
        return std::make_unique<voe::NullAudioDevice>(std::make_unique<voe::RealTimePacer>());
    });
    LogCapture log;
    // The component has to be made and destroyed between starting and ending the capture, since
    // its lines are written while the engine starts.
    testing::internal::CaptureStdout();
    { CAudio audio; }
    const std::string console = testing::internal::GetCapturedStdout();
    // The maker is set through a static call and would outlast this test, so it is taken back
    // here.
    voe::AudioDeviceFactory::SetMaker(nullptr);
    EXPECT_EQ(std::string::npos, console.find("Audio:")) << console;
    EXPECT_TRUE(log.InfoHas("CAudio::OnLogCallBack, TbVoe:------------------Codec Supported"))
        << log.Info();
    EXPECT_TRUE(log.InfoHas("CAudio::OnLogCallBack, TbVoe:pltype = 0, plname = PCMU"))
        << log.Info();
}

// Stored under the node id, and removed under it whatever the identifier's index byte.
TEST_F(AudioTest, TheRosterIsKeyedByNodeOnAddAndRemove) {
    Enrol();
    // The id 0x01004509 carries index byte 09, yet the roster and the notice to the sink must use
    // 0x01004500. The status 0x48000000 reads as a device that is present and open.
    CUpdateSessRoster add(UPDATE_TYPE_ADD,
                          CSessRosterInfo(CBrenSID(kOtherNode | 0x09), 0x48000000, ""));
    audio.OnRosterUpdate(1, &add);
    EXPECT_EQ(1u, audio.RosterSize());
    ASSERT_EQ(1u, sink.devices.size());
    EXPECT_EQ(kOtherNode, sink.devices[0].user);
    EXPECT_TRUE(sink.devices[0].hasDevice);
    EXPECT_TRUE(sink.devices[0].open);
    audio.OnRosterUpdate(1, &add);  // the same node again replaces its entry
    EXPECT_EQ(1u, audio.RosterSize());
    Receive(Forwarded(kOtherNode | 0x09, 3, 20, 20));
    EXPECT_TRUE(audio.PlaySlot(2).m_playing);
    EXPECT_EQ(0, audio.SendPassOrBackMicroPdu(CBrenSID(kOtherNode), 0));
    // The lookup uses the bare node, but the message carries the full id kept in the roster entry.
    // A node that is not in the roster gives 10001 instead.
    EXPECT_EQ(kOtherNode | 0x09, ReadPdu18(session.sent.back().bytes).target);
    EXPECT_EQ(10001, audio.SendPassOrBackMicroPdu(CBrenSID(0x01007700), 0));

    CUpdateSessRoster remove(UPDATE_TYPE_DELETE,
                             CSessRosterInfo(CBrenSID(kOtherNode | 0x09), 0, ""));
    // Removing the user also frees the slot it was playing on: playback stops and the owner goes
    // back to 0.
    audio.OnRosterUpdate(1, &remove);
    EXPECT_EQ(0u, audio.RosterSize());
    EXPECT_FALSE(audio.PlaySlot(2).m_playing);
    EXPECT_EQ(0u, audio.PlaySlot(2).m_user.GetBuffer());
}

TEST_F(AudioTest, DevicesAndVolumesReachTheEngineAndFailWithoutOne) {
    // The fake reports 2 recording and 3 playback devices, so mixing up the two directions would
    // show.
    int count = 0;
    char name[128] = {};
    EXPECT_TRUE(audio.GetRecordDeviceNum(count));
    EXPECT_EQ(2, count);
    EXPECT_TRUE(audio.GetPlayoutDeviceNum(count));
    EXPECT_EQ(3, count);
    EXPECT_TRUE(audio.GetRecordDeviceName(0, name));
    EXPECT_STREQ("mic", name);
    EXPECT_TRUE(audio.GetPlayoutDeviceName(0, name));
    EXPECT_STREQ("speaker", name);
    EXPECT_TRUE(audio.SetRecordDevice(1));
    EXPECT_FALSE(audio.SetRecordDevice(0));
    EXPECT_TRUE(audio.SetPlayoutDevice(2));
    EXPECT_TRUE(audio.SetRecordVolume(255));
    EXPECT_EQ(255, engine->micVolume);
    EXPECT_EQ(255, audio.GetRecordVolume());
    EXPECT_TRUE(audio.SetPlayoutVolume(128));
    EXPECT_EQ(128, audio.GetPlayoutVolume());

    // With no engine, the calls must fail cleanly: the bool ones return false and a volume reads
    // as 0.
    CAudio none(nullptr);
    EXPECT_FALSE(none.GetRecordDeviceNum(count));
    EXPECT_FALSE(none.GetPlayoutDeviceName(0, name));
    EXPECT_FALSE(none.SetPlayoutVolume(10));
    EXPECT_EQ(0, none.GetRecordVolume());
}

TEST_F(AudioTest, BadCommandsAndUnknownFlagsAreLoggedAndIgnored) {
    Enrol();
    // Three inputs the component must survive: a command too short to decode, an unknown flag 7,
    // and a command of length zero. Afterwards nothing is being sent and the microphone status
    // still has its idle value.
    unsigned char junk[] = {18, 1, 2};
    audio.OnReceiveData(CBrenSID(), CBrenSID(), DP_HIGH, 1, sizeof(junk), junk);
    audio.OnReceiveData(CBrenSID(), CBrenSID(), DP_HIGH, 7, sizeof(junk), junk);
    audio.OnReceiveData(CBrenSID(), CBrenSID(), DP_HIGH, 1, 0, junk);
    EXPECT_EQ(0, engine->sendCodec);
    EXPECT_EQ(0x40000000u, audio.MicroStatus());
}

}  // namespace
