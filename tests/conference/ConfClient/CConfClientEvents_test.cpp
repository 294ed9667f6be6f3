/*
 * Checks how the client handles what a joined conference reports: created sessions, roster
 * entries, resources, privileges, roles and roll-call messages. The helpers of the fixture class
 * build one notice and hand it to the client inside Run. The effects are read from four
 * recordings: the store's calls, the sink's calls, the conference's requests, and the trace, in
 * which calls to the session components start with the component's number. Several tests send a
 * series of notices, because the client keeps resources, a timer and an applied flag between them,
 * so the order of the steps matters.
 */
#include <gtest/gtest.h>

#include "Common/apppdu/CBrenConfMsg.h"
#include "support/ConfClientFixture.h"
#include "support/LogCapture.h"

namespace {

using confclienttest::Hex;
using confclienttest::Lines;

// Gives the encoded bytes of a message. It is a free function because the table of dropped calls,
// outside the test class, needs it as well. The block is sized by GetLength before Encode writes
// into it.
std::string Msg(unsigned char aType, const std::string& aText) {
    CBrenConfMsg message(aType, 0, aText);
    CRtMessageBlock block(message.GetLength());
    EXPECT_EQ(0, message.Encode(block));
    return block.FlattenChained();
}

class CConfClientEvents : public ConfClientFixture {
protected:
    // The name is four bytes with zeros inside, so its length must be passed; the sink lines show
    // it as name=4.
    static CBrenRosterInfo Record(const CBrenSID& aNode, unsigned aRole, unsigned aUser = 0,
                                  unsigned aPri = 0) {
        return CBrenRosterInfo(aNode, CCmUserID(aUser, 1), CRtString("N\0a\0", 4), aRole, aPri,
                               CRtString());
    }
    void Roster(std::vector<CUpdateRoster> aUpdates) {
        Run([&] { client->OnRosterUpdate(static_cast<unsigned>(aUpdates.size()), aUpdates.data()); });
    }
    // Takes the type as a number so that types given here as plain numbers, such as 31, can be
    // sent like the named ones.
    void Resource(CUpdateType aAction, unsigned aType, unsigned aValue) {
        CBrenResource resource;
        resource.Reset(static_cast<RESOURCE_TYPE>(aType), CRtString(), aValue, 0, 0);
        CUpdateResource update(aAction, resource);
        Run([&] { client->OnResourceUpdate(1, &update); });
    }
    static std::string ConfMsg(unsigned char aType, const std::string& aText) {
        return Msg(aType, aText);
    }
    void Receive(const CBrenSID& aFrom, unsigned aFlag, const std::string& aBytes,
                 bool aNullData = false) {
        // A local copy gives the callback a writable buffer. For an empty string &bytes[0] is
        // still a valid pointer, so that case arrives as a length of zero, while aNullData passes
        // null together with the full length.
        std::string bytes = aBytes;
        Run([&] {
            client->OnReceiveData(Own(), aFrom, DP_HIGH, aFlag, static_cast<unsigned>(bytes.size()),
                                  aNullData ? nullptr
                                            : reinterpret_cast<unsigned char*>(&bytes[0]));
        });
    }
    // A marker that stands for a session: the components only pass it on.
    ISessionClient* Session() { return reinterpret_cast<ISessionClient*>(&m_sessionToken); }

private:
    int m_sessionToken = 0;
};

// One session type and the calls its component should get. "Attach" is a short form that the test
// completes with the session's address. Rows with an empty list expect no calls, so their
// component number does not enter the comparison.
struct SessionCase {
    unsigned short type;
    int component;
    Lines calls;
};

class SessionTable : public CConfClientEvents,
                     public ::testing::WithParamInterface<SessionCase> {};

TEST_P(SessionTable, EachSessionTypeReachesItsComponentInTheTablesOrder) {
    Joined(P("UserRole", "attendee"));
    std::string session = Hex(reinterpret_cast<uintptr_t>(Session()));
    Lines expected;
    for (const std::string& call : GetParam().calls) {
        // For type 4 this gives "4 Attach" followed by the session in hexadecimal, then "4
        // SetUserInfo role=0x10000100".
        expected.push_back(std::to_string(GetParam().component) + " " +
                           (call == "Attach" ? call + " " + session : call));
    }
    // Runs the same check for a session the client asked for and for one announced by another
    // node; both must give the same calls in the same order. Clearing the trace first keeps the
    // rounds apart.
    for (int indicated = 0; indicated < 2; ++indicated) {
        trace.clear();
        Run([&] {
            CSessionKey key(GetParam().type, 1);
            if (indicated) {
                client->OnSessionCreateIndication(Node(30), key, "", Session());
            } else {
                client->OnSessionCreateConfirm(0, key, "", Session());
            }
        });
        EXPECT_EQ(expected, trace) << (indicated ? "indication" : "confirmation");
        EXPECT_EQ(CConfClient::STATE_SESSIONS_READY, client->GetClientState());
    }
}

const char* kUserInfo = "SetUserInfo role=0x10000100";
// The order differs by component: types 2048, 4 and 8 attach the session before the user
// information is set, while types 256, 16 and 32 get the user information first. The last four
// types reach no component.
INSTANTIATE_TEST_SUITE_P(
    CConfClient, SessionTable,
    ::testing::Values(SessionCase{2048, 2, {"Attach", kUserInfo}},
                      SessionCase{4, 4, {"Attach", kUserInfo}},
                      SessionCase{256, 3, {kUserInfo, "Attach"}},
                      SessionCase{8, 7, {"Attach", kUserInfo}},
                      SessionCase{16, 9, {kUserInfo, "Attach"}},
                      SessionCase{32, 8, {kUserInfo, "Attach"}}, SessionCase{4096, 5, {}},
                      SessionCase{16384, 6, {}}, SessionCase{512, 12, {}},
                      SessionCase{64, 0, {}}),
    [](const ::testing::TestParamInfo<SessionCase>& aInfo) {
        return "Type" + std::to_string(aInfo.param.type);
    });

// A refused create carries no session: nothing is handed to the component.
TEST_F(CConfClientEvents, RefusedOrEmptySessionCreateAttachesNothing) {
    Joined();
    LogCapture log;
    // Three ways to arrive without a session: an error code, success with a null session, and an
    // indication with a null session. A refusal is logged with its type and code, and it does not
    // set the client's state back.
    Run([&] {
        client->OnSessionCreateConfirm(40300, CSessionKey(RT_SESS_TYPE_CHAT, 1), "", nullptr);
        client->OnSessionCreateConfirm(0, CSessionKey(RT_SESS_TYPE_CHAT, 1), "", nullptr);
        client->OnSessionCreateIndication(Node(30), CSessionKey(RT_SESS_TYPE_CHAT, 1), "", nullptr);
    });
    EXPECT_TRUE(trace.empty());
    // Either log level will do; the test fixes the text, not the severity.
    EXPECT_TRUE(log.InfoHas("CConfClient::OnSessionCreateConfirm, session type 4 refused: 40300") ||
                log.ErrorHas("CConfClient::OnSessionCreateConfirm, session type 4 refused: 40300"));
    EXPECT_EQ(CConfClient::STATE_SESSIONS_READY, client->GetClientState());
}

TEST_F(CConfClientEvents, SessionIndicationReportsTheOwnPrivileges) {
    // 2147483648 is 0x80000000, the bit behind report 3, so that report is 1 and the other seven
    // are 0.
    Joined(P("ConfRights", "2147483648"));
    Run([&] { client->OnSessionCreateIndication(Node(30), CSessionKey(RT_SESS_TYPE_CHAT, 1), "", Session()); });
    EXPECT_EQ((Lines{"OnUpdateUserPriviledge 3 1", "OnUpdateUserPriviledge 5 0",
                     "OnUpdateUserPriviledge 1 0", "OnUpdateUserPriviledge 2 0",
                     "OnUpdateUserPriviledge 4 0", "OnUpdateUserPriviledge 6 0",
                     "OnUpdateUserPriviledge 9 0", "OnUpdateUserPriviledge 10 0"}),
              sink.calls);
}

// One roster entry with the line it should cause in the store and at the sink. The kinds are bits
// the client derives from the role.
struct RosterCase {
    const char* name;
    unsigned role;
    CUpdateType action;
    const char* store;  // null: no store call
    const char* report; // null: no sink call
};

class RosterTable : public CConfClientEvents,
                    public ::testing::WithParamInterface<RosterCase> {};

TEST_P(RosterTable, EntryReachesTheStoreAndTheSinkWithItsKinds) {
    Joined();
    const RosterCase& c = GetParam();
    // The last byte 3 of the node tells the two outputs apart: the store is addressed by
    // 0x5201400, the sink gets the full 0x5201403.
    Roster({CUpdateRoster(c.action, Record(Node(20, 3), c.role))});
    EXPECT_EQ(c.store ? Lines{c.store} : Lines{}, confData.calls);
    EXPECT_EQ(c.report ? Lines{c.report} : Lines{}, sink.calls);
}

// Of the leading bits the highest decides: 0xD0000100 holds host and presenter but gives kind 0x1,
// and 0x60000000 gives 0x2, not 0x6. Device kinds are added to that, so 0x100 makes the host 0x201
// and 0x8 makes the assistant 0x8004. Bit 0x800 hides an entry from both store and sink, even for
// a host.
INSTANTIATE_TEST_SUITE_P(
    CConfClient, RosterTable,
    ::testing::Values(
        RosterCase{"HostJoinedByParameters", 0xD0000100u, UPDATE_TYPE_ADD,
                   "Update 0 node=0x5201400 role=0xD0000100 pri=0x0 status=0x0",
                   "OnRosterInfoUpdate 0 0x5201403 name=4 kinds=0x201"},
        RosterCase{"PresenterLeaves", 0x40000000u, UPDATE_TYPE_DELETE,
                   "Update 1 node=0x5201400 role=0x40000000 pri=0x0 status=0x0",
                   "OnRosterInfoUpdate 1 0x5201403 name=4 kinds=0x2"},
        RosterCase{"AssistantOnThePhoneChanges", 0x20000008u, UPDATE_TYPE_MODIFY,
                   "Update 2 node=0x5201400 role=0x20000008 pri=0x0 status=0x0",
                   "OnRosterInfoUpdate 2 0x5201403 name=4 kinds=0x8004"},
        RosterCase{"FirstDeviceBitWinsAndBit40AddsItsKind", 0x10000000u | 0x80u | 0x40u,
                   UPDATE_TYPE_ADD, "Update 0 node=0x5201400 role=0x100000C0 pri=0x0 status=0x0",
                   "OnRosterInfoUpdate 0 0x5201403 name=4 kinds=0x40100"},
        RosterCase{"PresenterAndAssistantBitsCountAsPresenter", 0x60000000u, UPDATE_TYPE_ADD,
                   "Update 0 node=0x5201400 role=0x60000000 pri=0x0 status=0x0",
                   "OnRosterInfoUpdate 0 0x5201403 name=4 kinds=0x2"},
        RosterCase{"HiddenEntryIsSkipped", 0xD0000800u, UPDATE_TYPE_ADD, nullptr, nullptr},
        RosterCase{"UnknownActionIsSkipped", 0x10000000u, UPDATE_TYPE_SUBSCRIBE, nullptr,
                   nullptr}),
    [](const ::testing::TestParamInfo<RosterCase>& aInfo) { return std::string(aInfo.param.name); });

TEST_F(CConfClientEvents, RosterWithoutAStoreStillReachesTheSink) {
    Joined();
    // Takes the store away after the join; the sink's report must not depend on it.
    Run([&] { client->SetConfdata(nullptr); });
    Roster({CUpdateRoster(UPDATE_TYPE_ADD, Record(Node(20), 0x10000000u))});
    EXPECT_EQ(1u, sink.calls.size());
}

TEST_F(CConfClientEvents, RosterNameOfOddLengthIsPassedAsItCame) {
    Joined();
    // Three bytes cannot be whole two-byte units, yet the name must neither be cut nor padded.
    CBrenRosterInfo odd(Node(20), CCmUserID(), CRtString("abc", 3), 0x10000000u, 0, CRtString());
    Roster({CUpdateRoster(UPDATE_TYPE_ADD, odd)});
    EXPECT_EQ("abc", sink.lastName);
}

TEST_F(CConfClientEvents, ApplicationSharingLearnsWhetherAnH323TerminalIsInside) {
    Joined();
    confData.haveH323 = true;
    Roster({CUpdateRoster(UPDATE_TYPE_ADD, Record(Node(20), 0x10000000u))});
    // Component 2 is told the store's answer when a roster entry arrives, even though this entry
    // itself is not such a terminal.
    EXPECT_EQ(Lines{"2 SetH323UserInside 1"}, trace);
}

// The own entry starts the privilege timer once; its tick reports the own privileges.
TEST_F(CConfClientEvents, OwnEntryStartsThePrivilegeTimerOnce) {
    Joined(P("ConfRights", "4194304"));
    Roster({CUpdateRoster(UPDATE_TYPE_ADD, Record(Own(), 0x10000000u))});
    // The second own entry comes one second after the first. The tick is expected two seconds
    // after the first entry, at 1 s plus 0.999999 s plus one microsecond; if the second entry
    // restarted the timer, it would come at three seconds.
    Advance(CRtTimeValue(1, 0));
    Roster({CUpdateRoster(UPDATE_TYPE_ADD, Record(Own(), 0x10000000u))});
    // Drops the reports of the two roster entries themselves, leaving just those of the timer.
    sink.calls.clear();
    Advance(CRtTimeValue(0, 999999));
    EXPECT_TRUE(sink.calls.empty());
    Advance(CRtTimeValue(0, 1));
    ASSERT_EQ(8u, sink.calls.size());
    // 4194304 is 0x400000, the bit behind report 1, which stands third in the fixed order 3, 5, 1,
    // 2, 4, 6, 9, 10.
    EXPECT_EQ("OnUpdateUserPriviledge 1 1", sink.calls[2]);
    sink.calls.clear();
    Advance(CRtTimeValue(10, 0));
    EXPECT_TRUE(sink.calls.empty()) << "one tick only";
}

TEST_F(CConfClientEvents, OwnPrivilegeWordGivesEightReportsInTableOrder) {
    Joined();
    CUpdatePriviledge update;
    // Sets the two bits 0x80000000 and 0x400000, so reports 3 and 1 are 1 and the rest 0. Rights
    // that are not held are reported as well, so the sink can switch them off.
    update.m_newPriviledge = 0x80400000u;
    update.m_userNodeId = Own();
    Run([&] { client->OnUserPriviledge(Node(1), 1, &update); });
    EXPECT_EQ((Lines{"OnUpdateUserPriviledge 3 1", "OnUpdateUserPriviledge 5 0",
                     "OnUpdateUserPriviledge 1 1", "OnUpdateUserPriviledge 2 0",
                     "OnUpdateUserPriviledge 4 0", "OnUpdateUserPriviledge 6 0",
                     "OnUpdateUserPriviledge 9 0", "OnUpdateUserPriviledge 10 0"}),
              sink.calls);
    EXPECT_EQ(Lines{"Update 2 node=0x5200A00 role=0x0 pri=0x80400000 status=0x0"}, confData.calls);
}

TEST_F(CConfClientEvents, OtherParticipantsPrivilegeOnlyUpdatesTheStore) {
    Joined();
    confData.Put(Record(Node(20), 0x10000000u));
    CUpdatePriviledge update;
    update.m_newPriviledge = 0x4u;
    // The last byte 2 differs from the stored node's 0, and the record is still found. Its role is
    // kept and just the privilege word changes.
    update.m_userNodeId = Node(20, 2);
    Run([&] { client->OnUserPriviledge(Node(1), 1, &update); });
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_EQ(Lines{"Update 2 node=0x5201400 role=0x10000000 pri=0x4 status=0x0"}, confData.calls);
}

TEST_F(CConfClientEvents, SharerLeavingPublishesThatNobodyShares) {
    Joined();
    // The resource holds the user id of the one who shares. User 76 leaving does not match 77 and
    // changes nothing; when 77 leaves, the client publishes a modify, action 2, with the value 0.
    Resource(UPDATE_TYPE_ADD, RESOURCE_AS_USER, 77);
    Roster({CUpdateRoster(UPDATE_TYPE_DELETE, Record(Node(21), 0x10000000u, 76))});
    EXPECT_TRUE(conference.Only("Resource").empty());
    Roster({CUpdateRoster(UPDATE_TYPE_DELETE, Record(Node(20), 0x10000000u, 77))});
    EXPECT_EQ(Lines{"Resource action=2 type=8 value=0"}, conference.Only("Resource"));
}

TEST_F(CConfClientEvents, DuplicateResourceTypesAreLookedUpByTheFirst) {
    Joined();
    // The list keeps both entries, 77 before 78, and a lookup by type takes the first. User 78
    // leaving is therefore no match until the first entry is gone.
    Resource(UPDATE_TYPE_ADD, RESOURCE_AS_USER, 77);
    Resource(UPDATE_TYPE_ADD, RESOURCE_AS_USER, 78);
    Roster({CUpdateRoster(UPDATE_TYPE_DELETE, Record(Node(20), 0x10000000u, 78))});
    EXPECT_TRUE(conference.Only("Resource").empty());
    // The delete carries the value 0, which neither entry has: it removes by type, and the first
    // entry goes. 78 is then the one found.
    Resource(UPDATE_TYPE_DELETE, RESOURCE_AS_USER, 0);
    Roster({CUpdateRoster(UPDATE_TYPE_DELETE, Record(Node(20), 0x10000000u, 78))});
    EXPECT_EQ(Lines{"Resource action=2 type=8 value=0"}, conference.Only("Resource"));
}

TEST_F(CConfClientEvents, HostKeyResourceSetsTheHostKey) {
    Joined();
    CBrenResource key;
    key.m_type = static_cast<RESOURCE_TYPE>(3);
    memcpy(key.m_value, "new-key", 7);
    CUpdateResource update(UPDATE_TYPE_ADD, key);
    Run([&] { client->OnResourceUpdate(1, &update); });
    // The key is published only when the list lacks it, so a fresh list shows what was kept.
    Run([&] {
        // An update of zero entries comes with a null array. JoinConference(2) then joins from the
        // records kept in the client without new parameters, so the key shown below has to be the
        // one the notice stored.
        client->OnResourceUpdate(0, nullptr);
        client->JoinConference(2);
    });
    Forget();
    Confirm(0);
    EXPECT_EQ(Lines{"Resource action=0 type=3 value=new-key"}, conference.Only("Resource"));
}

// What the list holds under type 31 when the client becomes host, and the conference calls that
// should follow. The own privilege word is 5 in each row.
struct NormalPriviledgeCase {
    const char* name;
    int resource31;  // -1: none held
    Lines calls;
};

class BecomingHostTable : public CConfClientEvents,
                          public ::testing::WithParamInterface<NormalPriviledgeCase> {};

TEST_P(BecomingHostTable, BecomingHostPublishesOrRequestsTheNormalPrivilege) {
    Joined(P("ConfRights", "5"));
    if (GetParam().resource31 >= 0) Resource(UPDATE_TYPE_ADD, 31, GetParam().resource31);
    // Adding a type 31 resource can itself trigger a request, so its calls are dropped before the
    // role change.
    conference.calls.clear();
    Run([&] { client->OnUserRole(Node(1), Own(), 0x10000000u, 0x90000000u); });
    EXPECT_EQ(GetParam().calls, conference.calls);
    EXPECT_EQ(Lines{"OnUserRoleUpdate 0x5200A00 1"}, sink.calls);
}

// With nothing held, the new host publishes its own word 5 for the others. A held 5 equals its own
// word and needs no call. A held 9 differs, so the client asks to change its own word from 0x5 to
// 0x9 and leaves the resource as it is.
INSTANTIATE_TEST_SUITE_P(
    CConfClient, BecomingHostTable,
    ::testing::Values(
        NormalPriviledgeCase{"NoneHeldIsPublished", -1, {"Resource action=0 type=31 value=5"}},
        NormalPriviledgeCase{"EqualIsLeft", 5, {}},
        NormalPriviledgeCase{"OtherIsRequested", 9, {"Priviledge 0x5->0x9 node=0x5200A01"}}),
    [](const ::testing::TestParamInfo<NormalPriviledgeCase>& aInfo) {
        return std::string(aInfo.param.name);
    });

TEST_F(CConfClientEvents, NormalPrivilegeResourceIsAppliedOnce) {
    Joined(P("ConfRights", "5"));
    Resource(UPDATE_TYPE_ADD, 31, 9);
    EXPECT_EQ(Lines{"Priviledge 0x5->0x9 node=0x5200A01"}, conference.calls);
    // The first value was requested successfully, so a later 12 is not requested. The word held by
    // the resource is applied once per join, not followed.
    Resource(UPDATE_TYPE_MODIFY, 31, 12);
    EXPECT_EQ(1u, conference.calls.size()) << "applied already";
}

TEST_F(CConfClientEvents, NormalPrivilegeIsRetriedWhileTheRequestFails) {
    Joined(P("ConfRights", "5"));
    // The request counts as applied only when it succeeds. With an error result the second notice
    // asks again, even with the same value 9.
    conference.priviledgeResult = 10015;
    Resource(UPDATE_TYPE_ADD, 31, 9);
    Resource(UPDATE_TYPE_MODIFY, 31, 9);
    EXPECT_EQ(2u, conference.Only("Priviledge").size());
}

TEST_F(CConfClientEvents, LosingHostRequestsTheSavedPrivilege) {
    Joined(P("ConfRights", "5"));
    // Becoming host comes first, as the word to go back to is the one saved from before. The call
    // made here is the publishing of type 31, which is cleared.
    Run([&] { client->OnUserRole(Node(1), Own(), 0x10000000u, 0x90000000u); });
    conference.calls.clear();
    Run([&] { client->OnUserRole(Node(1), Own(), 0x90000000u, 0x10000000u); });
    // The request goes out although old and new word are both 5.
    EXPECT_EQ(Lines{"Priviledge 0x5->0x5 node=0x5200A01"}, conference.calls);
}

TEST_F(CConfClientEvents, RoleChangeOfAnotherParticipant) {
    Joined();
    confData.Put(Record(Node(20), 0x10000000u));
    Run([&] { client->OnUserRole(Node(1), Node(20, 4), 0x10000000u, 0x40000000u); });
    // Old and new role are equal here, so this second notice adds no line to the store or the
    // sink.
    Run([&] { client->OnUserRole(Node(1), Node(20, 4), 0x40000000u, 0x40000000u); });
    EXPECT_EQ(Lines{"Update 2 node=0x5201400 role=0x40000000 pri=0x0 status=0x0"}, confData.calls);
    EXPECT_EQ(Lines{"OnUserRoleUpdate 0x5201400 2"}, sink.calls);
    // Another participant's role concerns the store and the sink; the session components hear of
    // the own role alone.
    EXPECT_TRUE(trace.empty());
}

TEST_F(CConfClientEvents, OwnRoleChangeReachesDocumentSharing) {
    Joined();
    Run([&] { client->OnUserRole(Node(1), Own(), 0x10000100u, 0x20000100u); });
    EXPECT_EQ(Lines{"3 SetUserInfo role=0x20000100"}, trace);
    // The reported number is the same as in the roster kinds: 1 for host, 2 for presenter, 4 for
    // assistant.
    EXPECT_EQ(Lines{"OnUserRoleUpdate 0x5200A00 4"}, sink.calls);
}

TEST_F(CConfClientEvents, StatusChangeUpdatesTheStoreOnly) {
    Joined();
    confData.Put(Record(Node(20), 0x10000000u));
    Run([&] { client->OnUserStatus(Node(1), Node(20), 1, 0x40000000u); });
    EXPECT_EQ(Lines{"Update 2 node=0x5201400 role=0x10000000 pri=0x0 status=0x40000000"},
              confData.calls);
    EXPECT_TRUE(sink.calls.empty());
}

TEST_F(CConfClientEvents, HostsRollCallReachesTheSink) {
    Joined();
    CBrenSID host(CBrenSID::IType(2), 5, 20, 1, 0x1234);
    confData.Put(Record(host, 0x90000000u));
    // The text is two fields of ten digits: 0000000001 becomes the flag 1 and 0000000060 the
    // number 60. Type 10 is the call and type 11, with an empty text, the response to it.
    Receive(host, 1, ConfMsg(10, "00000000010000000060"));
    Receive(host, 1, ConfMsg(10, "00000000000000000000"));
    Receive(host, 1, ConfMsg(11, ""));
    EXPECT_EQ((Lines{"OnCallAtt 1 60 " + Hex(host.GetBuffer()), "OnCallAtt 0 0 " + Hex(host.GetBuffer()),
                     "OnCallingResponseAtt " + Hex(host.GetBuffer())}),
              sink.calls);
}

struct DroppedCallCase {
    const char* name;
    unsigned senderRole;
    unsigned flag;
    std::string bytes;
    bool nullData;
};

class DroppedCallTable : public CConfClientEvents,
                         public ::testing::WithParamInterface<DroppedCallCase> {};

// The rows start from a call that would be accepted and spoil one thing in it: the sender's role,
// the data flag, the bytes or the pointer. A row that spoiled two could not tell which check
// dropped it.
TEST_P(DroppedCallTable, RollCallIsDropped) {
    Joined();
    CBrenSID caller = Node(20, 1);
    confData.Put(Record(caller, GetParam().senderRole));
    Receive(caller, GetParam().flag, GetParam().bytes, GetParam().nullData);
    EXPECT_TRUE(sink.calls.empty());
}

const std::string kCall = Msg(10, "00000000010000000060");

// The sender must hold a leading role, here 0x80000000; the unknown participant is played by a
// record with role 0. The short text has 19 digits, and the one with the x has the right 20 bytes.
// Raw messages pass their length, since std::string would otherwise end them at a zero byte.
INSTANTIATE_TEST_SUITE_P(
    CConfClient, DroppedCallTable,
    ::testing::Values(
        DroppedCallCase{"FromAnAttendee", 0x10000100u, 1, kCall, false},
        DroppedCallCase{"FromAnUnknownParticipant", 0, 1, kCall, false},
        DroppedCallCase{"OtherDataFlag", 0x80000000u, 2, kCall, false},
        DroppedCallCase{"NullDataWithALength", 0x80000000u, 1, kCall, true},
        DroppedCallCase{"NoData", 0x80000000u, 1, "", false},
        DroppedCallCase{"TextUnderTwentyBytes", 0x80000000u, 1,
                        Msg(10, "0000000001000000006"), false},
        DroppedCallCase{"TextWithNonDigits", 0x80000000u, 1,
                        Msg(10, "000000000x0000000060"), false},
        DroppedCallCase{"UndecodablePdu", 0x80000000u, 1, std::string("\x12\x0A", 2), false},
        DroppedCallCase{"UnknownPduType", 0x80000000u, 1, std::string("\x63\x01\x02", 3), false}),
    [](const ::testing::TestParamInfo<DroppedCallCase>& aInfo) {
        return std::string(aInfo.param.name);
    });

TEST_F(CConfClientEvents, CallResponseGoesToTheCallerAtItsVirtualAddress) {
    Joined();
    // This node has a virtual address, 0x1234, besides its id. CallRespose gets the id alone, so
    // the address in the expected line has to come from what the client already knows about the
    // caller.
    CBrenSID host(CBrenSID::IType(2), 5, 20, 1, 0x1234);
    confData.Put(Record(host, 0x40000000u));
    Receive(host, 1, ConfMsg(10, "00000000010000000060"));
    Run([&] { client->CallRespose(true, 0, host.GetBuffer()); });
    EXPECT_EQ(Lines{"SendData dest=" + Hex(host.GetBuffer()) + " vip=0x1234 priority=1 flag=1"},
              conference.calls);
    EXPECT_EQ(ConfMsg(11, ""), conference.sent);
    std::string first = conference.sent;
    conference.calls.clear();
    // The other answer and number must not show in the message: the bytes equal those of the first
    // response, type 11 with an empty text.
    Run([&] { client->CallRespose(false, 5, host.GetBuffer()); });
    EXPECT_EQ(first, conference.sent);
}

TEST_F(CConfClientEvents, HostKeyNeverReachesTheLog) {
    LogCapture log;
    Join(P("HostKey", "hk-secret"));
    Confirm(0, 1);
    // The log line for the key shows asterisks while the conference receives the real value. Both
    // log levels are searched, as a key written at either one would leak.
    EXPECT_TRUE(log.InfoHas("SetConferenceResource value = ******"));
    EXPECT_EQ(Lines{"Resource action=0 type=3 value=hk-secret"},
              conference.Only("Resource action=0 type=3"));
    EXPECT_EQ(std::string::npos, (log.Info() + log.Error()).find("hk-secret"));
}

}  // namespace
