/*
 * Checks what the client sends to its conference and its participant store when the application
 * gives it a command, and what it passes on for phone and recording notices. The fixture class
 * joins a conference and fills the fake store with a host, an attendee and a telephone
 * participant; a test then calls the client inside Run and compares the text lines recorded by the
 * fakes. Simple commands go through one table, and the later tests change the starting conditions,
 * such as no host or no conference. The lines are compared in order, so a swapped pair of calls
 * fails too.
 */
#include <gtest/gtest.h>

#include "support/ConfClientFixture.h"

namespace {

using confclienttest::Hex;
using confclienttest::Lines;

class CConfClientCommands : public ConfClientFixture {
protected:
    void SetUp() override {
        ConfClientFixture::SetUp();
        Joined(P("ConfRights", "5"));
        // 0xD0000100 is the host bit 0x80000000, the presenter bit 0x40000000 and the participant
        // bit 0x10000000, plus 0x100. The attendee has the participant bit and 0x100; the
        // telephone has 0x8 and carries its number as user data.
        confData.Put(Record(Host(), 0xD0000100u));
        confData.Put(Record(Attendee(), 0x10000100u));
        confData.Put(Record(Phone(), 0x8u, "5550100"));
        // Drops what the join and the seeding recorded, so the expected store lines begin with the
        // command under test.
        confData.calls.clear();
    }
    // Node numbers appear in hexadecimal in the recorded lines: Node(20, 1) is 0x5201401, where
    // 0x14 is 20 and the last byte is the second argument. Store lines show the same participant
    // with that byte zero, 0x5201400.
    static CBrenSID Host() { return Node(20, 1); }
    static CBrenSID Attendee() { return Node(21, 1); }
    static CBrenSID Phone() { return Node(22, 0); }
    static CBrenRosterInfo Record(const CBrenSID& aNode, unsigned aRole,
                                  const char* aUserData = "") {
        return CBrenRosterInfo(aNode, CCmUserID(), CRtString("N\0", 2), aRole, 0, aUserData);
    }
};

struct CommandCase {
    const char* name;
    // Takes the client as an argument because the table is built before a test's SetUp has a
    // client to offer.
    std::function<void(CConfClient&)> command;
    Lines conference;
    Lines store;
};

class CommandTable : public CConfClientCommands,
                     public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandTable, CommandMakesItsConferenceCall) {
    Run([&] { GetParam().command(*client); });
    // Both lists are compared whole, so an empty list in a row asserts that the command makes no
    // such call.
    EXPECT_EQ(GetParam().conference, conference.calls);
    EXPECT_EQ(GetParam().store, confData.calls);
}

unsigned Id(const CBrenSID& aNode) { return aNode.GetBuffer(); }

// UserRole2Host sends the old host's step down to 0x10000100 before the new host's rise, so the
// sent order at no point has two hosts. SetUserRole sends the roles it was given and leaves the
// store alone. SetUserPriviledge is given 0x5201501, yet the request names the own node 0x5200A01
// with 0x0 as the old word.
INSTANTIATE_TEST_SUITE_P(
    CConfClient, CommandTable,
    ::testing::Values(
        CommandCase{"KickUserEjectsTheParticipant",
                    [](CConfClient& c) { c.KickUser(0x5201501u); },
                    {"Eject node=0x5201501"},
                    {}},
        CommandCase{"UserRole2HostStepsTheOldHostDownFirst",
                    [](CConfClient& c) { c.UserRole2Host(0x5201501u); },
                    {"Role 0xD0000100->0x10000100 node=0x5201401 flag=0",
                     "Role 0x10000100->0xD0000100 node=0x5201501 flag=0"},
                    {"Update 2 node=0x5201400 role=0x10000100 pri=0x0 status=0x0",
                     "Update 2 node=0x5201500 role=0xD0000100 pri=0x0 status=0x0"}},
        CommandCase{"UserRole2HostOfTheHostDoesNothing",
                    [](CConfClient& c) { c.UserRole2Host(0x5201401u); },
                    {},
                    {}},
        CommandCase{"UserRole2AttendeeKeepsOnlyTheParticipantBit",
                    [](CConfClient& c) { c.UserRole2Attendee(0x5201401u); },
                    {"Role 0xD0000100->0x10000100 node=0x5201401 flag=0"},
                    {"Update 2 node=0x5201400 role=0x10000100 pri=0x0 status=0x0"}},
        CommandCase{"SetUserRolePassesTheRoles",
                    [](CConfClient& c) { c.SetUserRole(0x5201501u, 1, 2); },
                    {"Role 0x1->0x2 node=0x5201501 flag=0"},
                    {}},
        CommandCase{"SetUserPriviledgeConcernsTheLocalParticipant",
                    [](CConfClient& c) { c.SetUserPriviledge(0x5201501u, 0x400000u); },
                    {"Priviledge 0x0->0x400000 node=0x5200A01"},
                    {}},
        CommandCase{"SetUserNameStoresAndSendsTheRecord",
                    [](CConfClient& c) {
                        // A writable array, and the length 2 leaves out the terminator.
                        char name[] = "Bo";
                        c.SetUserName(0x5201501u, name, 2);
                    },
                    {"Roster node=0x5201501 name=Bo"},
                    {"Update 2 node=0x5201500 role=0x10000100 pri=0x0 status=0x0"}},
        CommandCase{"KickUserOfATelephoneParticipantEjectsThePhone",
                    [](CConfClient& c) { c.KickUser(0x5201600u); },
                    {"EjectPhone id=0x5201600 no=5550100 name=4E00 role=0x8"},
                    {}},
        CommandCase{"InvitePhonesSendsOneInvitedTelephoneRecord",
                    [](CConfClient& c) {
                        // Without a name the invitation still goes out, with an empty name and id
                        // 0. Its role 0x48000008 is the telephone bit 0x8 with 0x48000000 added.
                        char number[] = "01234567890";
                        c.InvitePhones(number, 11, nullptr, 0);
                    },
                    {"InvitePhone no=01234567890 name= id=0x0 role=0x48000008 status=0"},
                    {}},
        CommandCase{"CancelInvitePhoneStopsAtTheZeroByteWithinTheLength",
                    [](CConfClient& c) {
                        // Two ways to end the number: the first stops at the zero byte after seven
                        // characters although the length says 12, the second has no zero byte and
                        // is cut to five of its seven characters, giving 55501.
                        char number[] = "5550100\0junk";
                        char unterminated[] = {'5', '5', '5', '0', '1', '9', '9'};
                        c.CancelInvitePhone(number, 12);
                        c.CancelInvitePhone(unterminated, 5);
                    },
                    {"CancelPhone no=5550100", "CancelPhone no=55501"},
                    {}},
        CommandCase{"InviteH323UserSendsTheNameWithItsZeroUnit",
                    [](CConfClient& c) {
                        // The last argument is the type, not a length, so the end of the name is
                        // found by its zero unit. The three units arrive as the little-endian
                        // bytes 41 00, 2D 4E and 00 00.
                        const unsigned short name[] = {'A', 0x4E2D, 0};
                        EXPECT_EQ(0, c.InviteH323User("10.1.1.1", "10.1.1.2", name, 2));
                    },
                    {"InviteH323 gw=10.1.1.1 mcu=10.1.1.2 name=41002D4E0000 type=2"},
                    {}},
        CommandCase{"BeginRecord", [](CConfClient& c) { c.BeginRecord(true); },
                    {"BeginRecord 1"},
                    {}},
        CommandCase{"EndRecord", [](CConfClient& c) { c.BeginRecord(false); },
                    {"BeginRecord 0"},
                    {}}),
    [](const ::testing::TestParamInfo<CommandCase>& aInfo) {
        return std::string(aInfo.param.name);
    });

TEST_F(CConfClientCommands, NewHostInheritsTheOldHostsPresenterBit) {
    // Replaces the seeded host by one without the participant bit. The new host still gets
    // 0x10000100 with 0x80000000 and 0x40000000 added, which is 0xD0000100.
    confData.Put(Record(Host(), 0xC0000100u));
    Run([&] { client->UserRole2Host(Id(Attendee())); });
    EXPECT_EQ((Lines{"Role 0xC0000100->0x10000100 node=0x5201401 flag=0",
                     "Role 0x10000100->0xD0000100 node=0x5201501 flag=0"}),
              conference.calls);
}

TEST_F(CConfClientCommands, UserRole2HostWithoutAHostSendsOneChange) {
    // The fake store is keyed by the node without its last byte, hence the conversion. With no
    // host to step down there is no presenter bit to take over, and the attendee gains just
    // 0x80000000.
    confData.records.erase(confclienttest::FakeConfData::Node(Id(Host())));
    Run([&] { client->UserRole2Host(Id(Attendee())); });
    EXPECT_EQ(Lines{"Role 0x10000100->0x90000100 node=0x5201501 flag=0"}, conference.calls);
}

TEST_F(CConfClientCommands, InviteH323UserReturnsTheConferencesResult) {
    conference.h323Result = 10015;
    const unsigned short name[] = {0};
    int result = 0;
    Run([&] { result = client->InviteH323User("gw", "mcu", name, 1); });
    EXPECT_EQ(10015, result);
    EXPECT_EQ(Lines{"InviteH323 gw=gw mcu=mcu name=0000 type=1"}, conference.calls);
}

TEST_F(CConfClientCommands, CommandsWithoutAConferenceDoNothing) {
    Run([&] {
        client->LeaveConference(1);
        // 40207 is a final join result, on which the client releases its conference; the commands
        // below then find none.
        client->OnConferenceJoinConfirm(40207, Own(), CBrenSID(), CBrenSID(), 0, "", "", "");
    });
    Forget();
    Run([&] {
        char name[] = "Bo";
        client->KickUser(Id(Attendee()));
        client->UserRole2Host(Id(Attendee()));
        client->UserRole2Attendee(Id(Host()));
        client->SetUserRole(1, 2, 3);
        client->SetUserPriviledge(0, 1);
        client->SetUserName(Id(Attendee()), name, 2);
        client->BeginRecord(true);
        char number[] = "5550100";
        const unsigned short user[] = {'A', 0};
        client->InvitePhones(number, 7, number, 7);
        client->CancelInvitePhone(number, 7);
        // The one command here whose result is checked: without a conference it returns -1 instead
        // of a conference result.
        EXPECT_EQ(-1, client->InviteH323User("gw", "mcu", user, 1));
        client->CallRespose(true, 0, Id(Host()));
    });
    EXPECT_TRUE(conference.calls.empty());
}

TEST_F(CConfClientCommands, TelephoneParticipantsEnterAndLeaveTheRoster) {
    CPhoneInfo phone;
    phone.m_phoneId = Node(40);
    phone.m_phoneNumber = "5550199";
    phone.m_name = CRtString("P\0", 2);
    Run([&] { client->OnConferencePhone(UPDATE_TYPE_ADD, {phone}); });
    EXPECT_EQ("5550199", confData.records[confclienttest::FakeConfData::Node(Id(Node(40)))].GetUserData());
    // A status of 0x1 is stored as 0x40000001, while the untouched status of the first notice is
    // stored as 0x48000000. The second add of the same phone is reported as an add again.
    phone.m_status = 0x1u;
    Run([&] { client->OnConferencePhone(UPDATE_TYPE_ADD, {phone}); });
    Run([&] { client->OnConferencePhone(UPDATE_TYPE_DELETE, {phone}); });
    // Neither a modify nor an empty list leaves a trace: the five notices give three store lines
    // and three sink lines.
    Run([&] { client->OnConferencePhone(UPDATE_TYPE_MODIFY, {phone}); });
    Run([&] { client->OnConferencePhone(UPDATE_TYPE_ADD, {}); });
    EXPECT_EQ((Lines{"Update 0 node=0x5202800 role=0x8 pri=0x0 status=0x48000000",
                     "Update 0 node=0x5202800 role=0x8 pri=0x0 status=0x40000001",
                     "Update 1 node=0x5202800 role=0x8 pri=0x0 status=0x0"}),
              confData.calls);
    EXPECT_EQ((Lines{"OnRosterInfoUpdate 0 0x5202800 name=2 kinds=0x8000",
                     "OnRosterInfoUpdate 0 0x5202800 name=2 kinds=0x8000",
                     "OnRosterInfoUpdate 1 0x5202800 name=2 kinds=0x8000"}),
              sink.calls);
}

TEST_F(CConfClientCommands, RecordingNoticesReachTheSinkAndTheVideo) {
    Run([&] {
        client->OnRecordNotify(true);
        client->OnRecordNotify(false);
        client->OnBeginRecordFailed(true);
        client->OnBeginRecordFailed(false);
    });
    EXPECT_EQ((Lines{"OnRecordNotify 1", "OnRecordNotify 0", "OnBeginRecordFailed 1",
                     "OnBeginRecordFailed 0"}),
              sink.calls);
    // Four notices give three calls to component 8, so one of the two failure notices adds a call
    // with 0 and the other adds none. The sink gets all four.
    EXPECT_EQ((Lines{"8 BeginRecord 1", "8 BeginRecord 0", "8 BeginRecord 0"}), trace);
}

TEST_F(CConfClientCommands, PhoneInvitationResultReachesTheSink) {
    Run([&] {
        client->OnInvitePhoneConfirm(0, "5550100");
        client->OnInvitePhoneConfirm(3, "5550101");
    });
    // The result code becomes a success flag behind the number: 0 is reported as 1, and 3 as 0.
    EXPECT_EQ((Lines{"OnInvitePhoneConfirm 5550100 1", "OnInvitePhoneConfirm 5550101 0"}),
              sink.calls);
}

}  // namespace
