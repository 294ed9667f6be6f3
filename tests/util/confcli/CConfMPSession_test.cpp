/*
 * Drives an enrolled media-play session through a joined test conference and reads the outcome off
 * the fake command connection. While that connection refuses, I- and P-frame packets wait in one
 * stream buffer shared by all destinations; once it takes data again, they leave in the order they
 * were sent. Every packet carries an ordinal, which the fixture reads back from the wire as
 * strings such as "1A", ordinal plus destination, so one comparison checks order, loss and
 * addressing. Channel updates delivered as server PDUs, and a detach, are the events the tests use
 * to empty the buffer.
 */
#include "util/confcli/CConfMPSession.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Common/BrenSessionCommon/CBrenSvrUpdateSessChannelIndicationPdu.h"
#include "support/ShareDataFixture.h"

namespace {

using H = ConferenceHarness;
const CSessionKey kAudio(RT_SESS_TYPE_VOIP_PC, 1);
const CSessionKey kPlay(RT_SESS_TYPE_AV_SHARE, 3);
const CBrenSID kPlayUser(CBrenSID::IType(2), 5, 10, 3, 0);
const CBrenSID kChannelA(CBrenSID::IType(2), 5, 200, 1, 0);
const CBrenSID kChannelB(CBrenSID::IType(2), 5, 201, 1, 0);
const unsigned kIFrame = CConfMPSession::DATA_FLAG_MP_IFRAME;
const unsigned kPFrame = CConfMPSession::DATA_FLAG_MP_PFRAME;

// Least significant byte first: 258 becomes the bytes 2, 1, 0, 0. Nothing checks the length, so
// aBytes must already hold four bytes from aAt on.
void Put32(std::string& aBytes, size_t aAt, uint32_t aValue) {
    for (int i = 0; i < 4; ++i) aBytes[aAt + i] = static_cast<char>((aValue >> (8 * i)) & 0xFF);
}

// A one-package frame as the player writes it: frame id, index 0, the closing mark, and the
// test's ordinal in the last word.
std::string Payload(uint32_t aOrdinal) {
    // Sent() counts only payloads of exactly 36 bytes and reads the ordinal at offset 32, so a
    // change of layout here needs the same change there. The ordinal doubles as the frame id at
    // offset 8, which makes each packet a frame of its own.
    std::string bytes(36, '\0');
    Put32(bytes, 8, aOrdinal);
    Put32(bytes, 24, 0);
    Put32(bytes, 28, 1);
    Put32(bytes, 32, aOrdinal);
    return bytes;
}

// An enrolled media-play session on a conference whose audio session asked for the data
// connection, so that media may be sent on the command connection, which refuses while the
// test says so.
class MPSessionTest : public ::testing::Test {
protected:
    MPSessionTest() {
        service.answerWithinCall = true;
        h.JoinToEnrolled();
        ISessionClient* audio = sdtest::Announce(h, kAudio);
        h.Run([&] {
            audio->OpenWith(&audioSink);
            audio->Enroll(0, nullptr, CSessRosterInfo(), 0);
        });
        play = sdtest::Announce(h, kPlay);
        sdtest::AskToEnroll(h, play, &playSink, &shareSink);
        sdtest::AnswerEnroll(h, kPlay, kPlayUser);
    }

    // The result is the session's own. The bytes die when this returns, so a frame that has to
    // wait cannot lean on the pointer passed here.
    int Send(const CBrenSID& aDest, unsigned aFlag, uint32_t aOrdinal) {
        std::string bytes = Payload(aOrdinal);
        return h.Get<int>([&] {
            return play->SendData(aDest, DP_NORMAL, aFlag, static_cast<unsigned>(bytes.size()),
                                  reinterpret_cast<unsigned char*>(&bytes[0]));
        });
    }
    void Refuse() { h.command.sendResult = RT_ERROR_FAILURE; }
    // The result changes before the signal: the waiting frames are sent from within CanSendAgain()
    // and would be refused once more the other way round.
    void Accept() {
        h.command.sendResult = RT_OK;
        h.Run([&] { h.command.CanSendAgain(); });
    }
    // Goes in as an encoded server PDU rather than a direct call, so the conference decodes it and
    // finds the session as it would for a real update.
    void Update(const CBrenSID& aChannel, CUpdateType aAction) {
        CUpdateChannel update(CBrenChannel(aChannel, kPlayUser, 1, "play", 0), aAction);
        h.Deliver(TestConfServerPdu::Encode(
            CBrenSvrUpdateSessChannelIndicationPdu(H::Server(), kPlayUser, 1, &update)));
    }
    // The ordinals of the media packets on the wire, in order, with their destinations.
    std::vector<std::string> Sent() {
        std::vector<std::string> sent;
        for (const conftest::SentBlock& block : h.command.Sent()) {
            CBrenSID src, dst;
            unsigned flag = 0;
            CRtString payload;
            // The order of the tests matters: flag and payload mean something only after the parse
            // has filled them. Other traffic of the conference, and session data with other flags,
            // is skipped.
            if (block.Type() != 209 ||
                !TestConfServerPdu::ParseApplicationData(block.bytes, src, dst, flag, payload) ||
                (flag != kIFrame && flag != kPFrame) || payload.size() != 36)
                continue;
            uint32_t ordinal = 0;
            // From offset 35 down to 32, the reverse of Put32: the bytes 2, 1, 0, 0 give 258. The
            // cast to unsigned char keeps a byte of 0x80 or more from being sign-extended.
            for (int i = 3; i >= 0; --i)
                ordinal = (ordinal << 8) | static_cast<unsigned char>(payload[32 + i]);
            // Any destination but kChannelA reads as "B", so a test should send to no third
            // channel.
            sent.push_back(std::to_string(ordinal) + (dst == kChannelA ? "A" : "B"));
        }
        return sent;
    }

    // All before the conference, whose teardown still reaches them.
    FakeSDService service;
    conftest::RecordingSessionSink audioSink;
    conftest::RecordingSessionSink playSink;
    sdtest::RecordingShareSink shareSink;
    H h;
    ISessionClient* play = nullptr;
};

TEST_F(MPSessionTest, RefusedFramesWaitAndGoOutOldestFirstOnceTheConnectionTakesDataAgain) {
    Refuse();
    EXPECT_EQ(Send(kChannelA, kIFrame, 1), 0);
    EXPECT_EQ(Send(kChannelA, kPFrame, 2), 0);
    EXPECT_EQ(Send(kChannelB, kPFrame, 3), 0) << "another destination shares the buffer";
    // Other data is not buffered: its refusal is the caller's.
    EXPECT_EQ(Send(kChannelA, 13, 9), RT_ERROR_INVALID_STATE);
    EXPECT_TRUE(Sent().empty());
    Accept();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"1A", "2A", "3B"}))
        << "the stream's tail leaves without a further send";
    EXPECT_EQ(Send(kChannelA, kPFrame, 4), 0);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"1A", "2A", "3B", "4A"}));
    EXPECT_EQ(Send(kChannelB, 1, 5), 0);
    // This counts packets whatever their flag: four media frames and the one just sent make five,
    // so the refused packet with flag 13 never went out later.
    EXPECT_EQ(h.command.CountOfType(209), 5u);
}

// Each row: the update the bound stream's channel (or the other one) gets while two frames
// wait, and whether they are dropped.
TEST_F(MPSessionTest, RemovingOrUnsubscribingTheBoundChannelClearsTheStream) {
    struct Row {
        const char* name;
        CBrenSID channel;
        CUpdateType action;
        bool cleared;
    };
    const Row rows[] = {
        {"remove bound", kChannelA, UPDATE_TYPE_DELETE, true},
        {"unsubscribe bound", kChannelA, UPDATE_TYPE_UNSUBSCRIBE, true},
        {"add bound", kChannelA, UPDATE_TYPE_ADD, false},
        {"modify bound", kChannelA, UPDATE_TYPE_MODIFY, false},
        {"subscribe bound", kChannelA, UPDATE_TYPE_SUBSCRIBE, false},
        {"remove other", kChannelB, UPDATE_TYPE_DELETE, false},
        {"unsubscribe other", kChannelB, UPDATE_TYPE_UNSUBSCRIBE, false},
    };
    // Runs on across the rows, so no string repeats. The first row uses 1 to 3 and expects only
    // "3A"; the third uses 7 to 9 and expects "7A", "8B", "9A".
    uint32_t ordinal = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        size_t before = Sent().size();
        Refuse();
        uint32_t first = ++ordinal;
        // The first waiting packet binds the stream to its destination, A. The second goes to B
        // but waits in the same stream, so losing A drops both, while losing B drops neither.
        Send(kChannelA, kIFrame, first);
        uint32_t second = ++ordinal;
        Send(kChannelB, kPFrame, second);
        Update(row.channel, row.action);
        Accept();
        uint32_t next = ++ordinal;
        Send(kChannelA, kIFrame, next);
        std::vector<std::string> all = Sent();
        std::vector<std::string> now(all.begin() + static_cast<long>(before), all.end());
        std::vector<std::string> expected;
        if (!row.cleared) {
            expected.push_back(std::to_string(first) + "A");
            expected.push_back(std::to_string(second) + "B");
        }
        expected.push_back(std::to_string(next) + "A");
        EXPECT_EQ(now, expected);
    }
    EXPECT_FALSE(playSink.Events().empty()) << "the component still hears its channel updates";
}

TEST_F(MPSessionTest, AfterItsChannelGoesTheNextPacketBindsTheStreamAnew) {
    Refuse();
    Send(kChannelA, kIFrame, 1);
    // Drops packet 1 and leaves the stream unbound, so the destination of the next packet decides
    // which channel it follows.
    Update(kChannelA, UPDATE_TYPE_DELETE);
    Send(kChannelB, kIFrame, 2);  // binds B
    Send(kChannelA, kPFrame, 3);
    Update(kChannelA, UPDATE_TYPE_DELETE);  // no longer the stream's channel
    Accept();
    Send(kChannelB, kPFrame, 4);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"2B", "3A", "4B"}));
    Refuse();
    Send(kChannelB, kIFrame, 5);
    Update(kChannelB, UPDATE_TYPE_UNSUBSCRIBE);
    Accept();
    Send(kChannelA, kIFrame, 6);
    // Packet 5 is missing because the stream was still bound to B when B was unsubscribed.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"2B", "3A", "4B", "6A"}));
}

TEST_F(MPSessionTest, ClearingEmptiesTheStreamButKeepsTheShareSinkAndCipherSwitch) {
    h.Run([&] {
        int one = 1;
        EXPECT_EQ(play->SetOption(CConfSDSession::OPT_SHARE_DATA_ENCRYPT, &one), 0);
    });
    Refuse();
    Send(kChannelA, kIFrame, 1);
    // An unchecked downcast: it holds only while the conference creates a CConfMPSession for the
    // type in kPlay.
    auto* session = static_cast<CConfMPSession*>(play);
    h.Run([&] {
        // The test's own reference keeps the session usable across Detach() and the second
        // enrollment; the release at the end balances it.
        play->AddReference();
        EXPECT_EQ(play->Detach(0), 0);
        session->OnSendShareDataConfirm(100, 1, 0);
        // Starts at a value the option was never set to, so a GetOption() that leaves it untouched
        // fails the check.
        int value = -1;
        play->GetOption(CConfSDSession::OPT_SHARE_DATA_ENCRYPT, &value);
        EXPECT_EQ(value, 1);
    });
    EXPECT_EQ(shareSink.Whats(), std::vector<std::string>{"Share(100,1,0)"});
    // Enrolled again, the stream starts empty.
    Accept();
    // The connection takes data again by now, so a packet 1 that had survived the detach would
    // have a way out and show up before "2A".
    h.Run([&] { EXPECT_EQ(play->Enroll(0, nullptr, CSessRosterInfo(), 0), 0); });
    sdtest::AnswerEnroll(h, kPlay, kPlayUser);
    Send(kChannelA, kIFrame, 2);
    EXPECT_EQ(Sent(), std::vector<std::string>{"2A"});
    h.Run([&] { play->ReleaseReference(); });
}

}  // namespace
