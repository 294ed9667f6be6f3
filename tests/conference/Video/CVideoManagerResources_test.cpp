// The resources that steer video (22 send to the gateway, 24 video sync, 33 live video) as
// resource updates change them, and the operations that drive sync and live video.
#include <gtest/gtest.h>

#include <vector>

#include "support/VideoManagerFixture.h"

namespace {

using namespace videotest;

// Checks how the manager reacts to resource updates through a table, and its sync and live
// operations through separate tests. Each table row builds a fresh enrolled manager, replays
// earlier updates, clears the recordings and applies the one update under test. The outcome is
// read from three places: the manager's kept copy of the resource, the calls at the sink and the
// channel updates sent to the session. The separate tests compare the channel word the manager
// stores with the word it sends, since the two can differ.
constexpr long long kNotKept = -1;

struct Item {
    CUpdateType type;
    unsigned resourceType, value, owner, last;
};

// One scenario of the table. The expectations cover the last update alone, because whatever the
// earlier ones caused is forgotten first.
struct Row {
    const char* name;
    std::vector<Item> before;
    Item update;
    // Wider than the unsigned resource value, so -1 cannot be mistaken for a real one; 0 is a
    // valid kept value, as after sync is switched off.
    long long keptValue;  // kNotKept: no copy of the type afterwards
    unsigned keptLast;
    // Calls in the order made, so order is part of the check: moving the gateway away from the
    // local channel must switch the own video off before the remote channel is switched on.
    const char* sinkCalls;
    // Channel updates in order, the number after the colon being the channel word sent. Sync
    // switched on by the local user gives "2:0 2:1": the local word 0 stays 0, and the other
    // channel's 7 loses bits 2 and 4 and becomes 1.
    const char* updates;
};

// Every row runs with the local channel kChannel and the other user's kSecondChannel stored,
// the latter forced, paused and subscribed.
const Row kRows[] = {
    {"gateway add naming the local channel",
     {},
     {UPDATE_TYPE_ADD, 22, kChannel, kOther, 0},
     kChannel,
     0,
     "SendMyVideoTo323(1)",
     ""},
    {"gateway add naming a remote channel",
     {},
     {UPDATE_TYPE_ADD, 22, kSecondChannel, kOther, 0},
     kSecondChannel,
     0,
     "SendTo323Channel(7500400,1)",
     ""},
    {"gateway remove keeps the copy",
     {{UPDATE_TYPE_ADD, 22, kSecondChannel, kOther, 0}},
     {UPDATE_TYPE_DELETE, 22, kSecondChannel, kOther, 0},
     kSecondChannel,
     0,
     "",
     ""},
    {"gateway modify to the kept value reports nothing",
     {{UPDATE_TYPE_ADD, 22, kSecondChannel, kOther, 0}},
     {UPDATE_TYPE_MODIFY, 22, kSecondChannel, kOther, 0},
     kSecondChannel,
     0,
     "",
     ""},
    {"gateway modify to the local channel",
     {{UPDATE_TYPE_ADD, 22, kSecondChannel, kOther, 0}},
     {UPDATE_TYPE_MODIFY, 22, kChannel, kOther, 0},
     kChannel,
     0,
     "SendMyVideoTo323(1)",
     ""},
    {"gateway modify away from the local channel",
     {{UPDATE_TYPE_ADD, 22, kChannel, kOther, 0}},
     {UPDATE_TYPE_MODIFY, 22, kSecondChannel, kOther, 0},
     kSecondChannel,
     0,
     "SendMyVideoTo323(0) SendTo323Channel(7500400,1)",
     ""},
    {"gateway modify before any add",
     {},
     {UPDATE_TYPE_MODIFY, 22, kChannel, kOther, 0},
     kNotKept,
     0,
     "",
     ""},
    {"sync on by the local user frees every channel",
     {},
     {UPDATE_TYPE_ADD, 24, 8, kOwn, 0},
     8,
     0,
     "",
     "2:0 2:1"},
    {"sync add by another changes nothing", {}, {UPDATE_TYPE_ADD, 24, 8, kOther, 0}, 8, 0, "", ""},
    {"sync modify off by another closes the remote channels",
     {{UPDATE_TYPE_ADD, 24, 8, kOther, 0}},
     {UPDATE_TYPE_MODIFY, 24, 0, kOther, 0},
     0,
     0,
     "VideoClose(7500300) VideoClose(7500400)",
     "4:6"},
    {"sync modify on by the local user",
     {{UPDATE_TYPE_ADD, 24, 0, kOther, 0}},
     {UPDATE_TYPE_MODIFY, 24, 8, kOwn, 0},
     8,
     0,
     "",
     "2:0 2:1"},
    {"sync remove",
     {{UPDATE_TYPE_ADD, 24, 8, kOther, 0}},
     {UPDATE_TYPE_DELETE, 24, 0, kOther, 0},
     kNotKept,
     0,
     "",
     ""},
    {"sync modify before any add", {}, {UPDATE_TYPE_MODIFY, 24, 8, kOwn, 0}, kNotKept, 0, "", ""},
    {"live add", {}, {UPDATE_TYPE_ADD, 33, kChannel, kOther, 0}, kChannel, 0, "", ""},
    {"live modify not live keeps the copy",
     {{UPDATE_TYPE_ADD, 33, kChannel, kOther, 1}},
     {UPDATE_TYPE_MODIFY, 33, kSecondChannel, kOther, 0},
     kChannel,
     1,
     "",
     ""},
    {"live modify live copies",
     {{UPDATE_TYPE_ADD, 33, kChannel, kOther, 0}},
     {UPDATE_TYPE_MODIFY, 33, kSecondChannel, kOther, 1},
     kSecondChannel,
     1,
     "",
     ""},
    {"live remove",
     {{UPDATE_TYPE_ADD, 33, kChannel, kOther, 1}},
     {UPDATE_TYPE_DELETE, 33, kChannel, kOther, 1},
     kNotKept,
     0,
     "",
     ""},
    {"live modify before any add",
     {},
     {UPDATE_TYPE_MODIFY, 33, kChannel, kOther, 1},
     kNotKept,
     0,
     "",
     ""},
};

class ResourceRules : public ::testing::TestWithParam<Row> {};

TEST_P(ResourceRules, KeepTheCopyAndReport) {
    const Row& row = GetParam();
    EnrolledManager m;
    m.Add(kChannel, kOwn, 0);
    m.Add(kSecondChannel, kOther, 2 | 4 | 1);
    // Guards the setup: 7 & 6 is 6, so bits 2 and 4 really were stored. Without them a row that
    // expects these bits to be cleared would prove nothing.
    ASSERT_EQ(6, m.Word(kSecondChannel) & 6);
    auto apply = [&](const Item& aItem) {
        m.UpdateResource(aItem.type, EnrolledManager::Resource(aItem.resourceType, aItem.value,
                                                               aItem.owner, aItem.last));
    };
    for (const Item& item : row.before) apply(item);
    // Drops what adding the channels and replaying the earlier updates recorded, so that a row
    // with empty expectations means the update itself was silent.
    m.Forget();

    apply(row.update);

    CBrenResource kept;
    // Asks by resource type, not by value, so the row sees whichever copy is held after the
    // update, be it the old or the new one.
    const bool isKept = m.manager.KeptResource(row.update.resourceType, kept);
    EXPECT_EQ(row.keptValue, isKept ? static_cast<long long>(kept.GetValue()) : kNotKept);
    if (isKept) {
        EXPECT_EQ(row.keptLast, kept.m_value2);
    }
    EXPECT_EQ(row.sinkCalls, m.sink.Calls());
    EXPECT_EQ(row.updates, m.session.Updates());
}

INSTANTIATE_TEST_SUITE_P(Table, ResourceRules, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& aInfo) {
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names and needs them unique, so two row names must not
                             // differ merely in punctuation or spaces.
                             std::string name = aInfo.param.name;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(CVideoManagerSync, ForcingARemoteChannelSendsTheMustBitOnlyInTheUpdate) {
    EnrolledManager m;
    m.Add(kChannel, kOther, 0);
    m.Add(kSecondChannel, kOther, 1);
    m.Forget();
    m.manager.SetVideoSync(kChannel, 1);
    // The forced channel with bit 2, then every other subscribed one offered without bit 1.
    EXPECT_EQ("2:2 2:0", m.session.Updates());
    // Forcing a remote channel on leaves the stored words alone: 0 was sent as 2 and 1 was sent as
    // 0, yet the manager still holds 0 and 1.
    EXPECT_EQ(0, m.Word(kChannel));
    EXPECT_EQ(1, m.Word(kSecondChannel));

    m.Forget();
    m.manager.SetVideoSync(kSecondChannel, 0);
    EXPECT_EQ("2:0", m.session.Updates());
    // Releasing does change the stored word, unlike forcing above: the subscribed channel goes
    // from 1 to 0.
    EXPECT_EQ(0, m.Word(kSecondChannel));

    m.Forget();
    // This id was never added, so there is no channel to update and nothing may be sent.
    m.manager.SetVideoSync(0x07500900, 1);
    EXPECT_EQ("", m.session.Updates());
}

TEST(CVideoManagerSync, ForcingTheLocalChannelSubscribesItAndRestartsTheOwnVideo) {
    EnrolledManager m;
    m.Add(kChannel, kOwn, 0);
    // Closing the own video first makes the restart visible in the pause and reinitialise checks
    // at the end.
    m.manager.CloseMyVideo();
    m.Forget();
    m.manager.SetVideoSync(kChannel, 1);
    // Two updates in this order: the subscription takes the word from 0 to 1, then bit 2 is added
    // for sending, 1 | 2 = 3. The stored word stays 1.
    EXPECT_EQ("3:1 2:3", m.session.Updates());
    EXPECT_EQ(1, m.Word(kChannel));
    EXPECT_FALSE(m.manager.IsPaused());
    EXPECT_TRUE(m.manager.NeedsReinitialise());
}

TEST(CVideoManagerLive, WorksOnlyWhileRecordingAndPublishesTheResource) {
    EnrolledManager m;
    m.Add(kChannel, kOther, 0);
    m.Forget();
    m.manager.SetLiveVideo(kChannel, 1);
    EXPECT_EQ("", m.session.Updates());
    EXPECT_EQ(0, m.Word(kChannel));

    m.manager.BeginRecord(true);
    m.manager.SetLiveVideo(kChannel, 1);
    // 1024 is the live bit set on a word that was 0. The same request before BeginRecord left both
    // the word and the session untouched.
    EXPECT_EQ("2:1024", m.session.Updates());
    EXPECT_EQ("LiveUpdate(7500300,1)", m.sink.Calls());
    ASSERT_EQ(1u, m.session.resourceUpdates.size());
    const CUpdateResource& added = m.session.resourceUpdates[0];
    EXPECT_EQ(UPDATE_TYPE_ADD, added.m_action);
    EXPECT_EQ(33u, static_cast<unsigned>(added.m_record.m_type));
    EXPECT_EQ(kChannel, added.m_record.GetValue());
    EXPECT_EQ(kOwn, added.m_record.m_ownerId);
    EXPECT_EQ(1u, added.m_record.m_value2);

    m.manager.SetLiveVideo(kChannel, 0);
    ASSERT_EQ(2u, m.session.resourceUpdates.size());
    // The first publication adds the resource; switching off modifies it, with m_value2 going from
    // 1 to 0, and does not delete it.
    EXPECT_EQ(UPDATE_TYPE_MODIFY, m.session.resourceUpdates[1].m_action);
    EXPECT_EQ(0u, m.session.resourceUpdates[1].m_record.m_value2);
}

TEST(CVideoManagerLive, AFailedChannelUpdateStopsButKeepsTheBit) {
    EnrolledManager m;
    m.Add(kChannel, kOther, 0);
    m.manager.BeginRecord(true);
    m.Forget();
    m.session.channelResult = 10015;
    m.manager.SetLiveVideo(kChannel, 1);
    // The bit is set before the session is asked and is not rolled back when the update fails. The
    // sink call and the resource publication come after that step, so neither happens.
    EXPECT_EQ(1024, m.Word(kChannel));
    EXPECT_EQ("", m.sink.Calls());
    EXPECT_TRUE(m.session.resourceUpdates.empty());
}

}  // namespace
