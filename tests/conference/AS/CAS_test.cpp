// The sharing component over a recorded session, driven as the session drives it: received
// PDUs in, the sink's calls and the sent PDUs out.
#include "conference/AS/CAS.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "conference/AS/AsBrowserThread.h"
#include "conference/AS/CASBrowser.h"
#include "conference/AS/CASSharer.h"
#include "conference/AS/CAsActionPdu.h"
#include "conference/AS/CAsBase.h"
#include "conference/AS/CAsControlPdu.h"
#include "conference/AS/CAsFlashData264Pdu.h"
#include "conference/AS/CAsFlashHead264Pdu.h"
#include "conference/AS/CAsGrantCtrlPdu.h"
#include "conference/AS/CAsJoinChannelPdu.h"
#include "conference/AS/CAsNotifyPdu.h"
#include "conference/AS/CAsShareInfoPdu.h"
#include "conference/AS/CRtCodecQueue.h"
#include "conference/AS/CRtH264Codec.h"
#include "support/H264TestCodec.h"
#include "support/RecordingAsSink.h"
#include "support/RecordingSessionClient.h"
#include "support/ThreadTestUtil.h"
#include "support/VideoPictures.h"

namespace {

using std::chrono::milliseconds;

// Ids built here differ only in the node; the other fields are the same for each participant, so a
// test tells people apart by node alone.
CBrenSID User(unsigned int aNode) { return CBrenSID(CBrenSID::TYPE_NONE, 7, aNode, 5, 0); }

const CBrenSID kSelf = User(0x10);
const CBrenSID kSharer = User(0x20);
const CBrenSID kViewer = User(0x30);
const CBrenSID kOther = User(0x40);
// The session's own node is node 0 with the last two fields zero. The two channels are ids of the
// same form, set apart by their node values, so they can be compared with a PDU's destination
// through GetBuffer().
const CBrenSID kServer(CBrenSID::TYPE_NONE, 7, 0, 0, 0);
const CBrenSID kAllChannel(CBrenSID::TYPE_NONE, 7, 0x801, 0, 0);
const CBrenSID kAsChannel(CBrenSID::TYPE_NONE, 7, 0x802, 0, 0);

// Turns a PDU into its wire bytes. A failed encode is recorded as a test failure, but the bytes
// are still returned and the test runs on.
template <typename Pdu>
CRtString Encoded(const Pdu& aPdu) {
    CRtString bytes;
    EXPECT_TRUE(aPdu.Encode(bytes));
    return bytes;
}

// Builds a control PDU of which just the command and the parameter vary; the remaining fields are
// fixed, since the tests check none of them on the receiving side.
CRtString Control(unsigned char aCommand, unsigned int aParameter = 0) {
    return Encoded(CAsControlPdu(aCommand, aParameter, 1, CRtString(), 0, 0));
}

// Drives one CAS through recorders on both sides. The test plays the session by calling
// session.sink, and plays the application by calling `as` directly; the results are read from
// session.sent and from the calls kept by `sink`. SetUp leaves a joined session with no share
// running, from which the Start helpers move on to sharing or viewing.
class CASTest : public testing::Test {
protected:
    void SetUp() override {
        // The frame assembly, the queue and the codec are shared by the whole process, so what one
        // test leaves in them would reach the next. The codec's memory of a key frame even
        // survives a new Initialize, hence its own reset.
        CASBrowser::ResetFrameAssemblyForTest();
        CRtCodecQueue::GetInstance()->Reset();
        CRtH264Codec::GetInstance()->ResetKeyFrameSeenForTest();
        as.SetSink(&sink);
        CBrenRosterInfo own;
        own.SetUserId(kSelf);
        as.SetUserInfo(own);
        ASSERT_EQ(0, as.Attach(&session));
        // session.sink is used from here on, so a missing enrolment has to end the set-up; a fatal
        // failure in SetUp also keeps the test body from running.
        ASSERT_EQ(1u, session.enrolments.size());
        EXPECT_EQ(17u, session.enrolments[0].flag);
        session.sink->OnEnrollConfirm(0, kSelf, kServer, kServer);
        // Shares and admission changes are announced on the first of these channels, so the tests
        // look for kAllChannel as the destination of those PDUs.
        const CUpdateChannel channels[] = {
            CUpdateChannel(CBrenChannel(kAllChannel, kServer, 30, "def_channel_all", 0),
                           UPDATE_TYPE_ADD),
            CUpdateChannel(CBrenChannel(kAsChannel, kServer, 13, "as", 0), UPDATE_TYPE_ADD)};
        session.sink->OnChannelUpdate(2, channels);
        // The roster holds three people, the own user included. kOther is left out on purpose of
        // the counts: one departure leaves 2 users, and a message to each participant means 3
        // PDUs.
        const CUpdateSessRoster roster[] = {
            CUpdateSessRoster(UPDATE_TYPE_ADD, CSessRosterInfo(kSelf, 0, CRtString())),
            CUpdateSessRoster(UPDATE_TYPE_ADD, CSessRosterInfo(kSharer, 0, CRtString())),
            CUpdateSessRoster(UPDATE_TYPE_ADD, CSessRosterInfo(kViewer, 0, CRtString()))};
        session.sink->OnRosterUpdate(3, roster);
    }
    // Runs after a test that has already detached as well, so a second Detach has to be harmless.
    void TearDown() override { as.Detach(0); }

    // Delivers bytes as if they came from aSrc, on the calling thread. The bytes are taken by
    // value because the sink wants a writable pointer, so a caller can send the same buffer again
    // unchanged.
    void Receive(const CBrenSID& aSrc, CRtString aBytes, unsigned int aFlag = 2) {
        session.sink->OnReceiveData(aSrc, kSelf, DP_LOW, aFlag,
                                    static_cast<unsigned int>(aBytes.size()),
                                    reinterpret_cast<unsigned char*>(&aBytes[0]));
    }
    // The PDU types sent from `aFrom` on, with their destinations.
    std::vector<std::pair<unsigned int, unsigned int>> SentSince(size_t aFrom) {
        // Passing session.sent.size() - 1 yields just the last PDU, which needs at least one to
        // have been sent; passing 0 yields the whole history since the fixture was built.
        std::vector<std::pair<unsigned int, unsigned int>> out;
        for (size_t i = aFrom; i < session.sent.size(); ++i) {
            const std::string& b = session.sent[i].bytes;
            out.push_back({CAsPduBase::TestType(reinterpret_cast<const unsigned char*>(b.data()),
                                                static_cast<unsigned int>(b.size())),
                           session.sent[i].destination.GetBuffer()});
        }
        return out;
    }
    // The own share granted by the session's node: state 23.
    void StartOwnShare() {
        // The request alone starts nothing: the state changes when the session's node answers with
        // 2.
        as.StartDesktopShare(static_cast<SHARE_MODE>(18));
        Receive(kServer, Encoded(CAsShareInfoPdu(kServer.GetBuffer(), 2)));
        ASSERT_EQ(AS_SHARER_SHARING, as.Mgr().GetCurState());
    }
    // A viewer granted control of the own share.
    void GrantControlTo(const CBrenSID& aViewer) {
        // Needs a running own share. The request first surfaces at the sink, as it would for a
        // user to decide, and ApplyControlRsp then plays the user's yes, which makes aViewer the
        // controller.
        Receive(aViewer, Control(APPLY_CTRL));
        ASSERT_TRUE(sink.Has("control request " + std::to_string(aViewer.GetBuffer())));
        as.ApplyControlRsp(aViewer.GetBuffer(), true);
    }
    void StartViewing() {
        // A notice with 0 as its first argument announces a share and starts the view; the same
        // PDU with 1 ends it. The decoding thread is running once this returns.
        Receive(kSharer, Encoded(CAsNotifyPdu(0, kSharer, 18)));
        ASSERT_EQ(AS_BROWSER_BROWSING, as.Mgr().GetCurState());
    }
    // Splits a frame into aPackets numbered from 0, all with the same frame number and flag, and
    // delivers them in order. The count and the index travel as single bytes, so a frame can have
    // at most 255 packets.
    void SendFramePackets(const std::vector<uint8_t>& aFrame, unsigned int aNumber, int aPackets,
                          unsigned int aFlag) {
        // Rounded up, so that the packets cover the whole frame: 10 bytes in 2 packets gives steps
        // of 5, and 7 bytes in 3 packets gives 3, 3 and 1.
        const size_t step = (aFrame.size() + aPackets - 1) / aPackets;
        for (int i = 0; i < aPackets; ++i) {
            // Rounding up can use the bytes up early. With 5 bytes in 4 packets the step is 2 and
            // the last offset would be 6; held at 5 it gives an empty packet, where 5 - 6 would
            // wrap to a huge length.
            const size_t at = std::min(aFrame.size(), i * step);
            const size_t n = std::min(step, aFrame.size() - at);
            Receive(kSharer,
                    Encoded(CAsFlashData264Pdu(aFrame.data() + at, static_cast<unsigned int>(n),
                                               aNumber, static_cast<unsigned char>(aPackets),
                                               static_cast<unsigned char>(i))),
                    aFlag);
        }
    }

    // Declared before `as`, so they are destroyed after it: the component holds pointers to both
    // for as long as it lives.
    RecordingSessionClient session;
    RecordingAsSink sink;
    CAS as;
};

// A new encoder has no earlier picture to refer to, so its first frame stands alone. The red value
// of 220 is what the viewing test looks for after decoding.
std::vector<uint8_t> KeyFrame(int aWidth, int aHeight) {
    CBrenH264Encoder encoder;
    EXPECT_EQ(0, encoder.Initialize(h264test::Params(aWidth, aHeight, VIDEO_FORMAT_RGB24), 1));
    return h264test::Encode(encoder, videotest::SolidPacked(aWidth, aHeight, 220, 30, 60)).Stream();
}

}  // namespace

TEST_F(CASTest, IsOfTypeTwoAndSendsNothingWithoutASession) {
    EXPECT_EQ(2, as.GetComponentType());
    as.Detach(0);
    // Counted after Detach, so anything sent during set-up or detaching stays out of the
    // comparison. The share mode is still remembered without a session; just the request is not
    // sent.
    const size_t before = session.sent.size();
    as.StartDesktopShare(static_cast<SHARE_MODE>(16));
    EXPECT_EQ(16, static_cast<int>(as.Mgr().GetShareMode()));
    EXPECT_EQ(before, session.sent.size());
    CAS bare;
    EXPECT_EQ(10005, bare.Attach(nullptr));
}

TEST_F(CASTest, OwnDataIsDroppedAndUnknownTypesIgnored) {
    // The same notice from kSharer would start a view, as StartViewing shows; coming from the own
    // user it must leave no trace.
    Receive(kSelf, Encoded(CAsNotifyPdu(0, kSelf, 18)));
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    Receive(kSharer, CRtString("\x6e\x00\x00\x00", 4));
    Receive(kSharer, CRtString("ab", 2));
    EXPECT_TRUE(sink.Calls().empty());
    EXPECT_EQ(AS_STATE_NONE, as.Mgr().GetCurState());
}

TEST_F(CASTest, AShareAnswerCountsOnlyFromTheSessionNode) {
    as.StartDesktopShare(static_cast<SHARE_MODE>(18));
    ASSERT_EQ((std::vector<std::pair<unsigned int, unsigned int>>{{103, kAllChannel.GetBuffer()}}),
              SentSince(0));
    // This answer differs from the accepted one below just in who sends it and names itself in it,
    // so the sender is what decides.
    Receive(kViewer, Encoded(CAsShareInfoPdu(kViewer.GetBuffer(), 2)));
    EXPECT_EQ(AS_STATE_NONE, as.Mgr().GetCurState());
    EXPECT_EQ(nullptr, as.Mgr().GetSharer()->GetRunner());
    Receive(kServer, Encoded(CAsShareInfoPdu(kServer.GetBuffer(), 2)));
    EXPECT_EQ(AS_SHARER_SHARING, as.Mgr().GetCurState());
    // The notice with the share mode, then the sharer's own.
    EXPECT_EQ((std::vector<std::pair<unsigned int, unsigned int>>{{103, kAllChannel.GetBuffer()},
                                                                  {108, kAllChannel.GetBuffer()},
                                                                  {108, kAllChannel.GetBuffer()}}),
              SentSince(0));
    // Asserted because the runner is used further down without another check.
    ASSERT_NE(nullptr, as.Mgr().GetSharer()->GetRunner());
    as.PauseDesktopShare();
    EXPECT_EQ(AS_SHARER_PAUSED, as.Mgr().GetSharer()->GetState());
    as.StopDesktopShare();
    EXPECT_EQ(AS_SHARER_STOPPED, as.Mgr().GetSharer()->GetState());
    // Stopping ends the runner's thread but keeps the runner itself, which is why it can still be
    // asked here.
    EXPECT_EQ(nullptr, static_cast<CAsBase*>(as.Mgr().GetSharer()->GetRunner())->GetThread());
    // An answer of 3 in place of 2 takes the state back to idle and is reported to the sink as
    // failure 1, even though the sharer has already been stopped.
    Receive(kServer, Encoded(CAsShareInfoPdu(kServer.GetBuffer(), 3)));
    EXPECT_EQ(AS_STATE_IDLE, as.Mgr().GetCurState());
    EXPECT_TRUE(sink.Has("failure 1"));
}

TEST_F(CASTest, ActionsReachTheSinkOnlyFromTheControllerAndOnlyWhileSharing) {
    // 54 bytes hold two whole records of 24 and a remainder of 6. The sink should get the two
    // records one by one, and the remainder is dropped.
    const CRtString actions(std::string(24, 'A') + std::string(24, 'B') + std::string(6, 'C'));
    // Sent before any share exists, then again while sharing but before control is granted; both
    // have to be ignored for the emptiness check to pass.
    Receive(kViewer, Encoded(CAsActionPdu(actions)));
    StartOwnShare();
    Receive(kViewer, Encoded(CAsActionPdu(actions)));
    EXPECT_TRUE(sink.Actions().empty());  // nobody holds control yet

    GrantControlTo(kViewer);
    // The last PDU sent is the answer to the request: it goes to the viewer alone, not to a
    // channel.
    const auto sent = SentSince(session.sent.size() - 1);
    EXPECT_EQ(107u, sent[0].first);
    EXPECT_EQ(kViewer.GetBuffer(), sent[0].second);
    Receive(kOther, Encoded(CAsActionPdu(actions)));
    EXPECT_TRUE(sink.Actions().empty());
    Receive(kViewer, Encoded(CAsActionPdu(actions)));
    EXPECT_EQ((std::vector<std::string>{std::string(24, 'A'), std::string(24, 'B')}),
              sink.Actions());
}

TEST_F(CASTest, ASecondRequestIsRefusedAndOnlyTheControllerCancels) {
    StartOwnShare();
    GrantControlTo(kViewer);
    // Taken after the grant, so that the one PDU expected next can just be the refusal.
    const size_t before = session.sent.size();
    Receive(kOther, Control(APPLY_CTRL));
    // While someone holds control the refusal is sent by the component itself, without asking the
    // application.
    EXPECT_FALSE(sink.Has("control request " + std::to_string(kOther.GetBuffer())));
    ASSERT_EQ(before + 1, session.sent.size());
    CAsControlPdu refusal;
    const std::string& bytes = session.sent.back().bytes;
    ASSERT_TRUE(refusal.Decode(reinterpret_cast<const unsigned char*>(bytes.data()),
                               static_cast<unsigned int>(bytes.size())));
    EXPECT_EQ(APPLY_CTRL_RSP, refusal.GetCommand());
    EXPECT_EQ(0u, refusal.GetParameter());
    EXPECT_EQ(kOther.GetBuffer(), session.sent.back().destination.GetBuffer());

    // Both ways to cancel, withdrawing a request and giving up control, must fail for someone who
    // isn't the controller.
    for (unsigned char command : {APPLY_CTRL_CANCEL, CANCEL_CTRL})
        Receive(kOther, Control(command));
    EXPECT_FALSE(sink.Has("control cancelled"));
    // The value runs against its name: 0 while a viewer holds control and 1 when the share is
    // free. The controller's id goes back to zero along with it.
    EXPECT_EQ(0, as.Mgr().GetBCtrled());
    Receive(kViewer, Control(CANCEL_CTRL));
    EXPECT_TRUE(sink.Has("control cancelled"));
    EXPECT_EQ(1, as.Mgr().GetBCtrled());
    EXPECT_EQ(0u, as.Mgr().GetMasterID()->GetBuffer());
}

TEST_F(CASTest, TheControllerLeavingFreesTheShare) {
    StartOwnShare();
    GrantControlTo(kViewer);
    const CUpdateSessRoster leave[] = {
        CUpdateSessRoster(UPDATE_TYPE_DELETE, CSessRosterInfo(kViewer, 0, CRtString()))};
    // A departure is handled as a cancel plus a failure report. Three people were in the roster,
    // so two remain.
    session.sink->OnRosterUpdate(1, leave);
    EXPECT_TRUE(sink.Has("control cancelled"));
    EXPECT_TRUE(sink.Has("failure 3"));
    EXPECT_EQ(1, as.Mgr().GetBCtrled());
    EXPECT_EQ(2u, as.Data().GetUserCount());
}

TEST_F(CASTest, ViewingJoinsShowsDecodedPicturesAndLeaves) {
    // Switched off before viewing starts, so that frames go through the codec and arrive as RGB
    // rather than as the raw stream.
    as.SetHardDecodeSuport(false);
    StartViewing();
    EXPECT_EQ((std::vector<std::pair<unsigned int, unsigned int>>{{109, kServer.GetBuffer()}}),
              SentSince(0));
    ASSERT_NE(nullptr, as.Mgr().GetBrowser()->GetDecodeThread());
    // Sharers may repeat their notice; a view that is already running must not join again or start
    // over.
    Receive(kSharer, Encoded(CAsNotifyPdu(0, kSharer, 18)));
    EXPECT_EQ(1u, SentSince(0).size());  // no second join

    // The header has to come before the frame, since it sets the picture size the codec is
    // initialized with. A width of 66 is no multiple of four, so the rows carry padding.
    Receive(kSharer, Encoded(CAsFlashHead264Pdu(0, 0, 66, 48, 0, CRtString())));
    SendFramePackets(KeyFrame(66, 48), 1, 3, AS_DATA_FLAG_KEY_FRAME);
    // Decoding happens on the view's own thread, so the picture arrives some time after the last
    // packet and has to be waited for.
    ASSERT_TRUE(threadtest::WaitUntil([&] { return sink.Pictures() >= 1; }, milliseconds(10000)));
    // 66 pixels take 198 bytes and are 2 short of a multiple of four, so a row has 200 bytes and
    // the picture 200 * 48 = 9600.
    const int rowBytes = CRtH264Codec::RowBytes(66);
    EXPECT_EQ((std::vector<std::string>{"start", "initialize 66x48", "decode mode rgb",
                                        "picture " + std::to_string(rowBytes * 48) + " type 2"}),
              sink.Calls());
    const std::string picture = sink.LastPicture();
    // Byte 30 of row 10 is the first colour byte of pixel 10. The tolerance of 20 allows for what
    // lossy coding and the colour conversion change.
    EXPECT_NEAR(220, static_cast<unsigned char>(picture[10 * rowBytes + 30]), 20);

    // The control request goes to the sharer being viewed.
    as.StartApplyControl();
    EXPECT_EQ(107u, SentSince(session.sent.size() - 1)[0].first);
    EXPECT_EQ(kSharer.GetBuffer(), session.sent.back().destination.GetBuffer());

    Receive(kSharer, Encoded(CAsNotifyPdu(1, kSharer, 0)));
    const auto last = SentSince(session.sent.size() - 1);
    // Leaving uses the same PDU type as joining, so the type alone proves nothing; the join field
    // has to be decoded and be 0.
    EXPECT_EQ(109u, last[0].first);
    CAsJoinChannelPdu leave;
    ASSERT_TRUE(
        leave.Decode(reinterpret_cast<const unsigned char*>(session.sent.back().bytes.data()), 17));
    EXPECT_EQ(0, leave.GetJoin());
    EXPECT_EQ(nullptr, as.Mgr().GetBrowser()->GetDecodeThread());
    EXPECT_EQ("stop", sink.Calls().back());
    EXPECT_EQ(AS_BROWSER_STOPPED, as.Mgr().GetCurState());
}

TEST_F(CASTest, WithHardwareDecodingTheRawFrameIsHandedOn) {
    // The decoding mode is left as it is after construction: hardware decoding counts as available
    // unless SetHardDecodeSuport(false) is called.
    StartViewing();
    Receive(kSharer, Encoded(CAsFlashHead264Pdu(0, 0, 64, 48, 0, CRtString())));
    const std::vector<uint8_t> frame = KeyFrame(64, 48);
    SendFramePackets(frame, 4, 1, AS_DATA_FLAG_KEY_FRAME);
    ASSERT_TRUE(threadtest::WaitUntil([&] { return sink.Pictures() >= 1; }, milliseconds(10000)));
    EXPECT_FALSE(sink.Has("decode mode rgb"));
    // Compared byte for byte, since the four packets must be put together into exactly the encoded
    // frame, with nothing decoded or added.
    EXPECT_EQ(std::string(frame.begin(), frame.end()), sink.LastPicture());
}

TEST_F(CASTest, PacketsBreakingABoundDropTheirFrame) {
    StartViewing();
    Receive(kSharer, Encoded(CAsFlashHead264Pdu(0, 0, 64, 48, 0, CRtString())));
    CRtCodecQueue* queue = CRtCodecQueue::GetInstance();
    // After Abort reads fail while writes still go in, so the decoding thread takes nothing and
    // the node count shows exactly which frames were accepted.
    queue->Abort();  // keep what is queued in view
    // A declared length beyond the bytes received.
    CRtString lying =
        Encoded(CAsFlashData264Pdu(reinterpret_cast<const unsigned char*>("abcd"), 4, 1, 1, 0));
    // Changes the length field from 4 to a larger value while just four data bytes follow.
    lying[10] = 100;
    Receive(kSharer, lying, AS_DATA_FLAG_KEY_FRAME);
    EXPECT_EQ(0, queue->GetNodeNum());
    // A frame adding up to more than the frame buffer: its last packet queues nothing.
    std::vector<uint8_t> large(600 * 1024, 7);
    // One packet of 614,400 bytes still fits and is queued, so the count of 1 below is the base
    // for the next checks.
    SendFramePackets(large, 2, 1, AS_DATA_FLAG_KEY_FRAME);
    EXPECT_EQ(1, queue->GetNodeNum());
    const CRtString half(reinterpret_cast<const char*>(large.data()), large.size());
    // Each packet carries all 614,400 bytes, so the three would add up to 1,843,200. Each is fine
    // alone; it is the sum that breaks the bound.
    for (unsigned char index = 0; index < 3; ++index)
        Receive(kSharer,
                Encoded(CAsFlashData264Pdu(large.data(), static_cast<unsigned int>(large.size()), 3,
                                           3, index)),
                AS_DATA_FLAG_FRAME);
    EXPECT_EQ(1, queue->GetNodeNum());
    // A repeated last packet of the frame just queued is dropped too; a new frame goes on.
    SendFramePackets(large, 2, 1, AS_DATA_FLAG_FRAME);
    EXPECT_EQ(1, queue->GetNodeNum());
    // Two packets of 5 bytes raise the count by one: a node is a whole frame, not a packet.
    SendFramePackets(std::vector<uint8_t>(10, 1), 4, 2, AS_DATA_FLAG_FRAME);
    EXPECT_EQ(2, queue->GetNodeNum());
    // A key frame empties the queue before it is queued.
    SendFramePackets(std::vector<uint8_t>(10, 1), 5, 1, AS_DATA_FLAG_KEY_FRAME);
    EXPECT_EQ(1, queue->GetNodeNum());
    // Frames are dropped while reads are still held back; starting first would let the decoding
    // thread take the filler bytes left in the queue.
    queue->Reset();
    queue->Start();
}

TEST_F(CASTest, TheViewedSharerLeavingStopsTheViewFailureFirst) {
    StartViewing();
    const CUpdateSessRoster leave[] = {
        CUpdateSessRoster(UPDATE_TYPE_DELETE, CSessRosterInfo(kSharer, 0, CRtString()))};
    session.sink->OnRosterUpdate(1, leave);
    // The full list is compared because the order matters: the reason reaches the application
    // before the view is stopped.
    EXPECT_EQ((std::vector<std::string>{"start", "failure 2", "stop"}), sink.Calls());
    EXPECT_EQ(nullptr, as.Mgr().GetBrowser()->GetDecodeThread());
}

TEST_F(CASTest, AdmissionAndCommentsAreAnnounced) {
    // The argument is turned round on the wire: 0 is announced as 1, and a nonzero value such as 5
    // as 0.
    as.AdmissionControl(0);
    CAsGrantCtrlPdu grant;
    ASSERT_TRUE(
        grant.Decode(reinterpret_cast<const unsigned char*>(session.sent.back().bytes.data()), 20));
    EXPECT_EQ(1u, grant.GetValue());
    EXPECT_EQ(kAllChannel.GetBuffer(), session.sent.back().destination.GetBuffer());
    as.AdmissionControl(5);
    ASSERT_TRUE(
        grant.Decode(reinterpret_cast<const unsigned char*>(session.sent.back().bytes.data()), 20));
    EXPECT_EQ(0u, grant.GetValue());
    const size_t before = session.sent.size();
    as.AllowOthersComment(true);
    // One per participant, addressed by node key.
    ASSERT_EQ(before + 3, session.sent.size());
    for (size_t i = before; i < session.sent.size(); ++i)
        EXPECT_EQ(0u, session.sent[i].destination.GetBuffer() & 0xFF);
    // On the receiving side the value is passed to the sink as it came, without being turned round
    // again.
    Receive(kSharer, Encoded(CAsGrantCtrlPdu(1, kSharer)));
    EXPECT_TRUE(sink.Has("admission 1"));
}

namespace {

// A sink that holds the decoding thread inside its first picture until it is let go, then
// reads the picture again: the bytes must not have changed under it.
class HoldingSink : public RecordingAsSink {
public:
    // Atomic because the decoding thread and the test thread both use them. `unchanged` starts as
    // false, so a picture that was never compared fails the test.
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
    std::atomic<bool> unchanged{false};
    void OnRecieveData_Browser(void* aData, int aLength, SendDataType aType) override {
        if (!entered) {
            // The copy is made before `entered` is set, because the test sends the new header as
            // soon as it sees that flag.
            const std::string before(static_cast<const char*>(aData), aLength);
            entered = true;
            // The time limit keeps the decoding thread from being held for good when a test gives
            // up early.
            threadtest::WaitUntil([&] { return release.load(); }, milliseconds(10000));
            unchanged = before == std::string(static_cast<const char*>(aData), aLength);
        }
        // Recorded after the hold, so Pictures() stays at 0 meanwhile; a test must wait on
        // `entered` instead.
        RecordingAsSink::OnRecieveData_Browser(aData, aLength, aType);
    }
};

// The state letter of a thread of this process ('S' while it sleeps, on a lock for one).
char ThreadState(pid_t aTid) {
    std::ifstream stat("/proc/self/task/" + std::to_string(aTid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The name in parentheses may itself contain spaces or a ')', so the last one is searched for.
    // In "12 (a) b) S 1" the letter is two places after it. A thread that is gone leaves the text
    // empty and gives '?'.
    const size_t close = all.rfind(')');
    return close != std::string::npos && close + 2 < all.size() ? all[close + 2] : '?';
}

}  // namespace

// A new stream header re-sizes the codec's picture buffer: it waits for the picture the sink
// is reading rather than free it under the sink.
TEST_F(CASTest, ANewHeaderWaitsForThePictureTheSinkIsReading) {
    HoldingSink holding;
    as.SetSink(&holding);
    as.SetHardDecodeSuport(false);
    StartViewing();
    Receive(kSharer, Encoded(CAsFlashHead264Pdu(0, 0, 66, 48, 0, CRtString())));
    SendFramePackets(KeyFrame(66, 48), 1, 1, AS_DATA_FLAG_KEY_FRAME);
    ASSERT_TRUE(threadtest::WaitUntil([&] { return holding.entered.load(); }, milliseconds(10000)));

    // 0 means the helper thread has not yet stored its id, so its state is not looked up before
    // then.
    std::atomic<pid_t> header{0};
    std::atomic<bool> done{false};
    // The header comes while the sink still reads; this thread stands in for the main thread,
    // which the test thread leaves alone until it is done.
    std::thread main([&] {
        header = threadtest::KernelThreadId();
        Receive(kSharer, Encoded(CAsFlashHead264Pdu(0, 0, 130, 100, 0, CRtString())));
        done = true;
    });
    // Ends on either outcome: the header was handled at once, or its thread sleeps. Waiting for
    // the sleep shows that it is really blocked, where a fixed delay could just be too short.
    ASSERT_TRUE(threadtest::WaitUntil(
        [&] { return header != 0 && (done || ThreadState(header) == 'S'); }, milliseconds(10000)));
    EXPECT_FALSE(done);
    // Released before the join, since the helper can't finish until the sink lets go of the
    // picture.
    holding.release = true;
    main.join();
    EXPECT_TRUE(done);
    EXPECT_TRUE(holding.unchanged);
    EXPECT_TRUE(holding.Has("initialize 130x100"));
    // `holding` is gone when TearDown detaches the component, so the fixture's sink has to be back
    // in place by then.
    as.SetSink(&sink);
}
