/*
 * Checks a document session between a recording client below it and a recording sink above it,
 * with no conference running. The tests attach the client, play the conference's part by calling
 * OnEnrollConfirm and OnDetach themselves, and then read what the session left in the client's
 * options and in the sink's fields. The last participant id is shared by session objects, so the
 * first test clears it before it starts. The final test drives CDs directly and checks which
 * channel updates give it a destination.
 */
#include "conference/Ds/Component/CDsSession.h"

#include <gtest/gtest.h>

#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "Common/BrenSessionCommon/CUpdateChannel.h"
#include "conference/Ds/Component/CDs.h"
#include "conference/Ds/Component/IDSSessionSink.h"
#include "support/RecordingSessionClient.h"

namespace {

// The component's face as the session sees it, recording what reaches it.
class SessionSink : public IDSSessionSink {
public:
    CBrenRosterInfo* GetRosterInfo() override { return withRoster ? &roster : nullptr; }
    void OnDetachNotify(int reason) override { detached.push_back(reason); }
    void DsEnrolled(int flag) override { enrolled = flag; }
    int DsEnrolled() override { return enrolled; }
    void SetDsChanTopServer(unsigned id) override { topServer = id; }
    void OnEnrollConfirm(int result) override { confirmed.push_back(result); }
    int SetDefChannel(unsigned, const CUpdateChannel*) override { return 0; }
    int OnReceiveData(const CBrenSID&, const CBrenSID&, DATA_Priority, unsigned, unsigned,
                      unsigned char*) override {
        return 0;
    }
    void OnRetrieveShareDataConfirm(unsigned, unsigned, unsigned, unsigned char*) override {}

    bool withRoster = true;
    CBrenRosterInfo roster;
    int enrolled = 0;
    unsigned topServer = 0;
    std::vector<int> detached;
    std::vector<int> confirmed;
};

TEST(CDsSession, EnrolsOnceAndRemembersTheLastParticipantAcrossConferences) {
    CDsSession::ResetOldUserID();
    SessionSink sink;
    sink.roster.SetUserId(CBrenSID(0x10000));
    {
        CDsSession session;
        session.OpenWith(&sink);
        RecordingSessionClient client;
        EXPECT_EQ(0, session.Attach(&client));
        EXPECT_EQ(0, session.Attach(&client));  // already attached
        ASSERT_EQ(1u, client.enrolments.size());
        EXPECT_EQ(0x10000u, static_cast<unsigned>(client.enrolments[0].id));
        // The session goes by this option when the enrolment is confirmed: with 0 it leaves
        // kOptionEncryptShareData unset, and with 1, as in the second conference below, it sets
        // that option to 1.
        client.options[CDsSession::kOptionSecurity] = 0;
        session.OnEnrollConfirm(0, CBrenSID(0x10000), CBrenSID(0x9000), CBrenSID(0x9001));
        EXPECT_EQ(0u, client.options.count(CDsSession::kOptionPreviousUser));  // the first
        EXPECT_EQ(0u, client.options.count(CDsSession::kOptionEncryptShareData));
        EXPECT_EQ(1, sink.enrolled);
        EXPECT_EQ(0x9000u, sink.topServer);
        session.OnDetach(3);
        EXPECT_EQ(std::vector<int>{3}, sink.detached);
        EXPECT_EQ(-1, session.Detach(0));  // the conference detached it already
    }
    CDsSession next;
    next.OpenWith(&sink);
    RecordingSessionClient client;
    client.options[CDsSession::kOptionSecurity] = 1;
    next.Attach(&client);
    // The sink is shared with the first conference, so its flag is put to a known 0 before the
    // refusal is checked.
    sink.enrolled = 0;
    next.OnEnrollConfirm(5, CBrenSID(0x20000), CBrenSID(0x9000), CBrenSID(0x9001));
    EXPECT_EQ(0x10000, client.options[CDsSession::kOptionPreviousUser]);
    EXPECT_EQ(0, sink.enrolled);  // a refusal is remembered but not enrolled
    next.OnEnrollConfirm(0, CBrenSID(0x30000), CBrenSID(0x9000), CBrenSID(0x9001));
    // The refused attempt's id, 0x20000, is now the previous user: a failed confirmation moves the
    // memory on just as a successful one does.
    EXPECT_EQ(0x20000, client.options[CDsSession::kOptionPreviousUser]);
    EXPECT_EQ(1, client.options[CDsSession::kOptionEncryptShareData]);
    EXPECT_EQ((std::vector<int>{0, 0}), sink.confirmed);  // the refusal is not passed on
}

TEST(CDsSession, AttachWithoutARosterRecordDoesNotEnrol) {
    SessionSink sink;
    sink.withRoster = false;
    CDsSession session;
    session.OpenWith(&sink);
    RecordingSessionClient client;
    EXPECT_EQ(-1, session.Attach(&client));
    // The first call returned -1 for want of a roster record but kept the client, so this one
    // finds the session attached and returns 0 without enrolling.
    EXPECT_EQ(0, session.Attach(&client));
    EXPECT_TRUE(client.enrolments.empty());
    unsigned file = 0;
    EXPECT_EQ(0, session.AllocFileHandle(file, CRtString(), 1, 0));  // attached all the same
    CDsSession idle;
    EXPECT_EQ(-1, idle.SendData(CBrenSID(1), static_cast<DATA_Priority>(0), 1, 0, nullptr));
    EXPECT_EQ(-1, idle.RetrieveShareData(1, 1, 1, 0, 0));
}

TEST(CDsSession, OnlyAddedDefaultChannelsNameTheDestination) {
    CDs ds;
    struct Case {
        CUpdateType action;
        unsigned char type;
        const char* name;
        unsigned all, allUser;
    } cases[] = {
        {UPDATE_TYPE_DELETE, 30, "def_channel_all", 0, 0},
        {UPDATE_TYPE_ADD, 13, "def_channel_all", 0, 0},
        {UPDATE_TYPE_ADD, 30, "def_channel_alluser", 0, 0x7002},
        {UPDATE_TYPE_ADD, 30, "def_channel_all", 0x7001, 0x7002},
    };
    // One CDs object goes through the rows in order, so expectations add up: the last row still
    // expects 0x7002 from the row before it. The first row fails on its action and the second on
    // its type 13, and both leave the ids at 0.
    for (const Case& c : cases) {
        CUpdateChannel update;
        update.m_action = c.action;
        update.m_channel.m_type = c.type;
        update.m_channel.m_data = c.name;
        // Gives 0x7002 just for the "def_channel_alluser" row, where allUser is set and all is 0;
        // the other rows carry 0x7001.
        update.m_channel.m_channelId = CBrenSID(c.allUser && !c.all ? 0x7002 : 0x7001);
        ds.SetDefChannel(1, &update);
        EXPECT_EQ(c.all, ds.GetDsChanUserTop()) << c.name;
        EXPECT_EQ(c.all, ds.GetDsChanAll()) << c.name;
        EXPECT_EQ(c.allUser, ds.GetDsChanUserOnly()) << c.name;
    }
    ds.SetDsChanTopServer(0x9000);
    // Dropping the enrolment clears the user channels, while the top server's channel set just
    // before survives it.
    ds.DsEnrolled(0);
    EXPECT_EQ(0u, ds.GetDsChanUserTop());
    EXPECT_EQ(0u, ds.GetDsChanUserOnly());
    EXPECT_EQ(0x9000u, ds.GetDsChanTopServer());
}

}  // namespace
