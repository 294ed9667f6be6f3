// The channel store's rules: each row stores a channel (or not), applies one update from the
// session and checks the stored flag word, the sink's calls in order and the updates sent.
#include <gtest/gtest.h>

#include "Common/apppdu/CBrenAVCPduVideoParamInit.h"
#include "support/VideoManagerFixture.h"

namespace {

using namespace videotest;

// Flag words are 32 bits wide and widened to long long, so -1 cannot be mistaken for a stored
// word.
constexpr long long kAbsent = -1;

// One case of the table: the first fields set up the manager, type and incoming describe the
// single update applied, and the last three hold what must be seen afterwards.
struct Row {
    const char* name;
    Sync sync;
    bool localOwner;
    bool withSink;
    bool otherMustChannel;  // a second, must-subscribe channel of the other user is stored
    long long stored;       // the word the channel's add leaves; kAbsent: not stored
    CUpdateType type;
    // The rows show the bits in use: 1 subscribed, 2 must subscribe, 4 paused, 16 close request,
    // 128 full screen, 1024 live. The manager may store a different word from the one that comes
    // in.
    uint32_t incoming;
    long long expected;
    // Calls are separated by a space and compared as one text, so a changed order or an extra call
    // fails the row.
    const char* sinkCalls;
    // The type is the number of the update: 0 add, 1 remove, 2 modify, 3 subscribe, 4 unsubscribe.
    // So "4:0" is an unsubscribe that carries an empty flag word.
    const char* updates;  // "type:word" of each channel update sent
};

// The last number tells an added channel (0) from a removed one (1), as the remove rows show.
const char kRemoteAdded[] = "DeviceUpdate(7400200,7500300,0)";

// Incoming bits are filtered differently by case. An add of 16 | 64 | 128 stores 64, yet a modify
// of 2 | 128 stores both bits. A close request of 1 | 16 closes the picture but leaves 1 stored.
// Under the own sync a modify of 3 stores only 1. For the own channel the local camera decides the
// paused bit: an incoming 4 while the camera is open is stored as 0 and answered with the modify
// "2:0".
const Row kRows[] = {
    // Adds.
    {"add remote plain", Sync::kNone, false, true, false, kAbsent, UPDATE_TYPE_ADD, 0, 0,
     kRemoteAdded, ""},
    {"add remote must and subscribed", Sync::kNone, false, true, false, kAbsent, UPDATE_TYPE_ADD, 3,
     3, "DeviceUpdate(7400200,7500300,0) NewVideo(7400200,7500300)", ""},
    {"add remote subscribed only", Sync::kNone, false, true, false, kAbsent, UPDATE_TYPE_ADD, 1, 1,
     kRemoteAdded, ""},
    {"add remote subscribed under another's sync", Sync::kOtherOn, false, true, false, kAbsent,
     UPDATE_TYPE_ADD, 1, 1, "DeviceUpdate(7400200,7500300,0) NewVideo(7400200,7500300)", ""},
    {"add must and subscribed under another's sync off", Sync::kOtherOff, false, true, false,
     kAbsent, UPDATE_TYPE_ADD, 3, 3, "DeviceUpdate(7400200,7500300,0) NewVideo(7400200,7500300)",
     ""},
    {"add local shows the own picture", Sync::kNone, true, true, false, kAbsent, UPDATE_TYPE_ADD, 0,
     0, "DeviceUpdate(7400100,7500300,0) NewVideo(7400100,7500300)", ""},
    {"add keeps 64 and drops 16 and 128", Sync::kNone, false, true, false, kAbsent, UPDATE_TYPE_ADD,
     16 | 64 | 128, 64, kRemoteAdded, ""},
    {"add under own sync copies paused subscribed live", Sync::kSelfOn, false, true, false, kAbsent,
     UPDATE_TYPE_ADD, 1 | 4 | 1024, 1 | 4 | 1024,
     "DeviceUpdate(7400200,7500300,0) PauseUpdate(7500300,1)", ""},
    {"add of a closed camera says so", Sync::kNone, false, true, false, kAbsent, UPDATE_TYPE_ADD, 4,
     4, "DeviceUpdate(7400200,7500300,0) PauseUpdate(7500300,1)", ""},
    {"add of the own channel takes the camera as it stands", Sync::kNone, true, true, false,
     kAbsent, UPDATE_TYPE_ADD, 4, 0, "DeviceUpdate(7400100,7500300,0) NewVideo(7400100,7500300)",
     "2:0"},
    {"add without sink", Sync::kNone, false, false, false, kAbsent, UPDATE_TYPE_ADD, 3, 3, "", ""},
    // Modifies.
    {"modify forces a remote channel", Sync::kNone, false, true, false, 0, UPDATE_TYPE_MODIFY, 3, 3,
     "NewVideo(7400200,7500300)", ""},
    {"modify must and full screen without subscribed", Sync::kNone, false, true, false, 0,
     UPDATE_TYPE_MODIFY, 2 | 128, 2 | 128, "", ""},
    {"modify lifts the force of a remote channel", Sync::kNone, false, true, false, 2,
     UPDATE_TYPE_MODIFY, 0, 0, "VideoClose(7500300)", "4:0"},
    {"modify lifts the force of the local channel", Sync::kNone, true, true, false, 2,
     UPDATE_TYPE_MODIFY, 0, 0, "VideoClose(7500300)", ""},
    {"modify subscribed while another channel is forced", Sync::kNone, false, true, true, 0,
     UPDATE_TYPE_MODIFY, 1, 1, "VideoClose(7500300)", "4:0"},
    {"modify close request under another's sync", Sync::kOtherOn, false, true, false, 1,
     UPDATE_TYPE_MODIFY, 1 | 16, 1, "VideoClose(7500300)", ""},
    {"modify subscribed under another's sync shows", Sync::kOtherOn, false, true, false, 0,
     UPDATE_TYPE_MODIFY, 1, 1, "NewVideo(7400200,7500300)", ""},
    {"modify unsubscribed under another's sync closes", Sync::kOtherOn, false, true, false, 1,
     UPDATE_TYPE_MODIFY, 0, 0, "VideoClose(7500300)", "4:0"},
    {"modify unsubscribed local under another's sync", Sync::kOtherOn, true, true, false, 1,
     UPDATE_TYPE_MODIFY, 0, 0, "VideoClose(7500300)", ""},
    {"modify under own sync only merges", Sync::kSelfOn, false, true, false, 0, UPDATE_TYPE_MODIFY,
     3, 1, "", ""},
    {"modify goes live", Sync::kNone, false, true, false, 0, UPDATE_TYPE_MODIFY, 1024, 1024,
     "LiveUpdate(7500300,1)", ""},
    {"modify stops live", Sync::kNone, false, true, false, 1024, UPDATE_TYPE_MODIFY, 0, 0,
     "LiveUpdate(7500300,0)", ""},
    {"modify pauses", Sync::kNone, false, true, false, 0, UPDATE_TYPE_MODIFY, 4, 4,
     "PauseUpdate(7500300,1)", ""},
    {"modify clears paused and subscribed", Sync::kNone, false, true, false, 1 | 4,
     UPDATE_TYPE_MODIFY, 0, 0, "PauseUpdate(7500300,0)", ""},
    {"modify of a paused camera that stays paused", Sync::kNone, false, true, false, 4,
     UPDATE_TYPE_MODIFY, 4 | 1024, 4 | 1024, "LiveUpdate(7500300,1)", ""},
    {"modify of the own channel gets the camera back as its owner has it", Sync::kNone, true, true,
     false, 0, UPDATE_TYPE_MODIFY, 4, 0, "", "2:0"},
    {"modify of the own channel that agrees is not answered", Sync::kNone, true, true, false, 0,
     UPDATE_TYPE_MODIFY, 0, 0, "", ""},
    {"modify without sink", Sync::kNone, false, false, false, 0, UPDATE_TYPE_MODIFY, 3, 3, "", ""},
    {"modify of no channel", Sync::kNone, false, true, false, kAbsent, UPDATE_TYPE_MODIFY, 3,
     kAbsent, "", ""},
    // Removes.
    {"remove closes and forgets", Sync::kNone, false, true, false, 1, UPDATE_TYPE_DELETE, 0,
     kAbsent, "VideoClose(7500300) DeviceUpdate(7400200,7500300,1)", "4:0"},
    {"remove of no channel still reports", Sync::kNone, false, true, false, kAbsent,
     UPDATE_TYPE_DELETE, 0, kAbsent, "DeviceUpdate(7400200,7500300,1)", ""},
    // Subscriptions of other users.
    {"subscribe to the local channel", Sync::kNone, true, true, false, 0, UPDATE_TYPE_SUBSCRIBE, 0,
     0, "OpenVideo(1)", ""},
    {"subscribe to a remote channel", Sync::kNone, false, true, false, 0, UPDATE_TYPE_SUBSCRIBE, 0,
     0, "", ""},
    {"subscribe without sink", Sync::kNone, true, false, false, 0, UPDATE_TYPE_SUBSCRIBE, 0, 0, "",
     ""},
    {"unsubscribe of nobody", Sync::kNone, true, true, false, 0, UPDATE_TYPE_UNSUBSCRIBE, 0, 0, "",
     ""},
    {"unknown update type", Sync::kNone, false, true, false, 1, static_cast<CUpdateType>(7), 0, 1,
     "", ""},
};

// Each row runs as a test of its own with a fresh manager, so no row depends on what another one
// left behind.
class ChannelRules : public ::testing::TestWithParam<Row> {};

TEST_P(ChannelRules, LeaveTheWordTheSinkCallsAndTheUpdates) {
    const Row& row = GetParam();
    EnrolledManager m(row.withSink);
    // Sync is set before any channel is added, because it changes what an add does: a remote add
    // with word 1 shows the picture under another's sync but not without sync.
    m.SetSync(row.sync);
    const unsigned owner = row.localOwner ? kOwn : kOther;
    // This channel must be in the store before the update is applied, since a forced channel
    // elsewhere makes a plain subscribed one close.
    if (row.otherMustChannel) m.Add(kSecondChannel, kOther, 2);
    if (row.stored != kAbsent) {
        m.Add(kChannel, owner, static_cast<uint32_t>(row.stored));
        // An add can drop bits, so this confirms that the row really starts from the word it
        // names.
        ASSERT_EQ(row.stored, m.Word(kChannel)) << "the add left another word";
    }
    // Drops the calls and updates recorded during the setup, so that the checks below see only the
    // effects of the update under test. The stored channels stay.
    m.Forget();

    m.Apply(EnrolledManager::Update(row.type, kChannel, owner, row.incoming));

    EXPECT_EQ(row.expected, m.Word(kChannel));
    EXPECT_EQ(row.sinkCalls, m.sink.Calls());
    EXPECT_EQ(row.updates, m.session.Updates());
}

INSTANTIATE_TEST_SUITE_P(Table, ChannelRules, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& aInfo) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, and each name must be unique. Two rows that differ
                             // only in punctuation would therefore collide.
                             std::string name = aInfo.param.name;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(CVideoManagerChannels, OpenVideoSubscribesEveryChannelOfTheNodeAndCloseUndoesIt) {
    EnrolledManager m;
    m.Add(kChannel, kOther, 0);
    m.Forget();

    m.manager.OpenVideo(kChannel | 0x01);  // an id with an index byte names no node
    EXPECT_EQ("", m.session.Updates());

    m.manager.SetHardDecoder(kChannel, false);
    m.manager.OpenVideo(kChannel);
    // The subscribe already carries the new word 1, and the stored word changes at once, without
    // waiting for an answer from the session.
    EXPECT_EQ("3:1", m.session.Updates());
    EXPECT_EQ(1, m.Word(kChannel));
    // Opening only subscribes. The sink is not told of a new picture here, unlike a modify that
    // forces the channel.
    EXPECT_EQ("", m.sink.Calls());

    m.session.Forget();
    m.manager.CloseVideo(kChannel);
    EXPECT_EQ("4:0", m.session.Updates());
    EXPECT_EQ(0, m.Word(kChannel));
}

TEST(CVideoManagerChannels, OpenVideoWhileDrivingSyncAlsoSendsTheRecordAsItStoodBefore) {
    EnrolledManager m;
    m.SetSync(Sync::kSelfOn);
    m.Add(kChannel, kOther, 0);
    m.Forget();
    m.manager.OpenVideo(kChannel);
    // The subscribe carries the new word 1, and the modify after it still carries the word 0 from
    // before the call.
    EXPECT_EQ("3:1 2:0", m.session.Updates());
}

TEST(CVideoManagerChannels, EachSubscriberOpensTheLocalVideoAndTheLastOneGoneClosesIt) {
    EnrolledManager m;
    // The size and frame rate must be known before anyone subscribes, as they go into the
    // parameters sent to each subscriber below.
    m.manager.InitializeMyVideo(640, 480, 30);
    m.Add(kChannel, kOwn, 0);
    m.Forget();

    // Two display widgets of one viewer subscribe twice.
    const CUpdateChannel subscribe =
        EnrolledManager::Update(UPDATE_TYPE_SUBSCRIBE, kChannel, kOwn, 0, 5, kOther);
    m.Apply(subscribe);
    m.Apply(subscribe);
    // Subscriptions are counted, not merged by user: the same user subscribing twice makes two
    // entries and two calls.
    EXPECT_EQ("OpenVideo(1) OpenVideo(1)", m.sink.Calls());
    EXPECT_TRUE(m.manager.IsSending());

    // The initial parameters go to the subscriber: 640 x 480 is size type 4, nearest index 3.
    const std::vector<RecordingSessionClient::Sent> sent = m.session.SentData();
    ASSERT_EQ(2u, sent.size());
    // The expected bytes come from encoding the same message class, so this checks the field
    // values that the manager fills in, not the wire format itself.
    CBrenAVCPduVideoParamInit expected(CBrenSID(kOwn), CBrenSID(kChannel), 4, 0, 30, 0, 0, 0, 0, 0,
                                       4, 0);
    CRtMessageBlock block(expected.GetLength());
    ASSERT_EQ(0, expected.Encode(block));
    EXPECT_EQ(block.FlattenChained(), sent[0].bytes);
    EXPECT_EQ(kOther, sent[0].destination.GetBuffer());
    EXPECT_EQ(1u, sent[0].flag);
    EXPECT_EQ(DP_HIGH, sent[0].priority);

    const CUpdateChannel unsubscribe =
        EnrolledManager::Update(UPDATE_TYPE_UNSUBSCRIBE, kChannel, kOwn, 0, 5, kOther);
    m.sink.Forget();
    m.Apply(unsubscribe);
    EXPECT_EQ("", m.sink.Calls());
    // The first unsubscribe takes the count from 2 to 1 and leaves the camera alone. Only the step
    // from 1 to 0 closes it.
    EXPECT_EQ(1u, m.manager.SubscriberCount());
    m.Apply(unsubscribe);
    EXPECT_EQ("OpenVideo(0)", m.sink.Calls());
    EXPECT_FALSE(m.manager.IsSending());
}

TEST(CVideoManagerChannels, WhileDrivingSyncUnsubscribesOfOthersChangeNothing) {
    EnrolledManager m;
    m.SetSync(Sync::kSelfOn);
    m.Add(kChannel, kOwn, 0);
    m.Apply(EnrolledManager::Update(UPDATE_TYPE_SUBSCRIBE, kChannel, kOwn, 0, 5, kOther));
    m.Forget();
    m.Apply(EnrolledManager::Update(UPDATE_TYPE_UNSUBSCRIBE, kChannel, kOwn, 0, 5, kOther));
    EXPECT_EQ("", m.sink.Calls());
    // The other user's unsubscribe was ignored, so the subscription made above still counts.
    EXPECT_EQ(1u, m.manager.SubscriberCount());
    // The sync owner's own unsubscribe, with the keep bit clear, stops the sending.
    m.Apply(EnrolledManager::Update(UPDATE_TYPE_UNSUBSCRIBE, kChannel, kOwn, 0, 5, kOwn));
    EXPECT_EQ("OpenVideo(0)", m.sink.Calls());
    // The count falls to 0 although the remaining subscription belonged to the other user: the own
    // unsubscribe ends sending for everyone.
    EXPECT_EQ(0u, m.manager.SubscriberCount());
}

// Creating and removing the local channel only sends requests. The store changes when the matching
// update comes back from the session, which the test plays by calling Add.
TEST(CVideoManagerChannels, TheLocalChannelIsAskedForWithAGrowingMarkAndRemovedOnlyWhenLocal) {
    EnrolledManager m;
    m.manager.CreateLocalChannel(1);
    m.manager.CreateLocalChannel(1);
    ASSERT_EQ(2u, m.session.channelUpdates.size());
    EXPECT_EQ(UPDATE_TYPE_ADD, m.session.channelUpdates[0].type);
    // The mark grows by one byte with each request, so two requests for the same user can be told
    // apart.
    EXPECT_EQ(std::string("\x01"), m.session.channelUpdates[0].channel.m_data);
    EXPECT_EQ(std::string("\x01\x01"), m.session.channelUpdates[1].channel.m_data);
    EXPECT_EQ(kOwn, m.session.channelUpdates[0].channel.m_ownerId.GetBuffer());
    EXPECT_EQ(5, m.session.channelUpdates[0].channel.m_type);

    m.Add(kChannel, kOwn, 0);
    m.Add(kSecondChannel, kOther, 0);
    // Two channels are stored, and the one owned by the enrolled user is picked.
    EXPECT_EQ(kChannel, m.manager.LocalChannelID());
    m.Forget();
    // Neither id may lead to a request: the first belongs to another user and the second is not in
    // the store.
    m.manager.RemoveLocalChannel(kSecondChannel);
    m.manager.RemoveLocalChannel(0x07500900);
    EXPECT_EQ("", m.session.Updates());
    m.manager.RemoveLocalChannel(kChannel);
    EXPECT_EQ("1:0", m.session.Updates());
    EXPECT_EQ(0, m.Word(kChannel));  // removed only by the remove update
}

TEST(CVideoManagerChannels, DroppingTheSinkClosesEveryRemoteChannelAndReportsNothing) {
    EnrolledManager m;
    m.Add(kChannel, kOther, 1);
    m.Add(kSecondChannel, kOwn, 0);
    m.Forget();
    m.manager.SetSink(nullptr);
    // Two channels are stored but only one update goes out, the unsubscribe for the remote
    // channel. The local channel gets none.
    EXPECT_EQ("4:0", m.session.Updates());
    EXPECT_EQ("", m.sink.Calls());
}

TEST(CVideoManagerChannels, EnrolmentReportsAndAFailedOneDetaches) {
    // The manager is declared last and so is destroyed first, while the session and sink it was
    // given still exist.
    RecordingVideoSession session;
    RecordingVideoSink sink;
    CVideoManager manager;
    manager.SetSink(&sink);
    // A missing session is refused with an error code, and the manager can still be attached to a
    // real one afterwards.
    EXPECT_EQ(10005, manager.Attach(nullptr));
    ASSERT_EQ(0, manager.Attach(&session));
    ASSERT_EQ(1u, session.enrolments.size());
    EXPECT_EQ(17u, session.enrolments[0].flag);
    EXPECT_EQ(0u, session.enrolments[0].resources);
    EXPECT_EQ(CVideoManager::kEnrolRequested, manager.EnrolmentState());
    EXPECT_EQ(&manager, static_cast<CVideoManager*>(session.sink));

    manager.OnEnrollConfirm(0, CBrenSID(kOwn), CBrenSID(kServer), CBrenSID(kServer));
    EXPECT_EQ("EnrollComplete", sink.Calls());
    EXPECT_TRUE(manager.HasUserEnrolled());

    // A non-zero result undoes even an enrolment that had succeeded: the session loses its pointer
    // to the manager and the manager gives up its reference to the session.
    manager.OnEnrollConfirm(40112, CBrenSID(kOwn), CBrenSID(kServer), CBrenSID(kServer));
    EXPECT_EQ(CVideoManager::kNotEnrolled, manager.EnrolmentState());
    EXPECT_EQ(nullptr, session.sink);
    EXPECT_FALSE(manager.HasUserEnrolled());
    EXPECT_EQ(0u, session.references);
}

}  // namespace

// The owner's closed camera travels in its channel's record: in the add as the camera stands,
// then in a modify of the stored record at each change; others' managers report it.
TEST(CVideoManagerChannels, TheOwnCameraClosedAndOpenedTravelsInTheChannelRecord) {
    EnrolledManager m;
    m.manager.SetLocalChannelPaused(true);  // no channel yet: kept for the add
    EXPECT_EQ("", m.session.Updates());
    m.manager.CreateLocalChannel(1);
    // The paused state set before the channel existed travels in the add request as word 4.
    EXPECT_EQ("0:4", m.session.Updates());
    // The session's add agrees with the closed camera, so 4 stays stored. With an open camera the
    // same add would be stored as 0 and answered.
    m.Add(kChannel, kOwn, 4);
    m.Forget();

    m.manager.SetLocalChannelPaused(true);
    // The stored word is already 4, so repeating the same state sends nothing.
    EXPECT_EQ("", m.session.Updates());
    m.manager.SetLocalChannelPaused(false);
    EXPECT_EQ("2:0", m.session.Updates());
    EXPECT_EQ(0, m.Word(kChannel));
    // Clears the "2:0" just seen, so that the update examined below is the first and only one in
    // the list.
    m.session.Forget();
    m.manager.SetLocalChannelPaused(true);
    EXPECT_EQ("2:4", m.session.Updates());
    EXPECT_EQ(4, m.Word(kChannel));
    ASSERT_EQ(1u, m.session.channelUpdates.size());
    // The modify repeats the id, owner and type of the stored record, and only the flag word
    // differs.
    EXPECT_EQ(kChannel, m.session.channelUpdates[0].channel.m_channelId.GetBuffer());
    EXPECT_EQ(kOwn, m.session.channelUpdates[0].channel.m_ownerId.GetBuffer());
    EXPECT_EQ(5, m.session.channelUpdates[0].channel.m_type);
    EXPECT_EQ("", m.sink.Calls());  // the own window knows its camera
}
