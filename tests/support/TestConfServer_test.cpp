// The test conference server against raw clients over the project's connection provider and
// PDU classes, on 127.0.0.1: what it answers, relays, refuses and counts.
#include "support/TestConfServer.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <map>
#include <memory>
#include <set>

#include "Common/BrenSessionCommon/CAppDataBetweenClientAndTCS.h"
#include "Common/BrenSessionCommon/CBrenSvrAudioCombineData.h"
#include "Common/BrenSessionCommon/CBrenSvrAudioDataPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrConfApplicationData.h"
#include "Common/BrenSessionCommon/CBrenSvrEnrollConfRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrEnrollConfRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrEnrollSessionRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrEnrollSessionRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrInviteH323UserRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrInviteH323UserRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrJoinConfRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrJoinConfRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrKickUserOutRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrLeaveConfRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrLeaveNotifyPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrNotifyUserDisconnectPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrPduUserBeginRecordRqst.h"
#include "Common/BrenSessionCommon/CBrenSvrPduUserBeginRecordRspn.h"
#include "Common/BrenSessionCommon/CBrenSvrPduUserEndRecordRqst.h"
#include "Common/BrenSessionCommon/CBrenSvrPduUserEndRecordRspn.h"
#include "Common/BrenSessionCommon/CBrenSvrQueryUserIdRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrQueryUserIdRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionClosedRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionCreateIndicatePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionCreateRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionCreateRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfChannelIndicationPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfResourceIndicationPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfStatusPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfUserStatusPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdatePriviledgePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateRolePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateRosterPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessChannelIndicationPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessChannelPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessResourcePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessRosterPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessUserStatusPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSubConferencePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUserBindDataChannelRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUserBindDataChannelRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUserDetachRqstPdu.h"
#include "Common/BrenSessionCommon/CCancelInviteTelUserPdu.h"
#include "Common/BrenSessionCommon/CInviteTelUserRequestPdu.h"
#include "Common/BrenSessionCommon/CInviteTelUserResponsePdu.h"
#include "Common/BrenSessionCommon/CTelUserUpdateIndication.h"
#include "Common/GcClientPdu/CGcClientPduDecoder.h"
#include "Common/apppdu/CBrenAVCPduPassOrBackMicro.h"
#include "Common/connmgr/CRtIMConnProvider.h"
#include "support/CuttingTcpRelay.h"
#include "support/GcPduRows.h"
#include "support/Loopback.h"
#include "support/NetworkTestUtil.h"
#include "support/TestConfServerPdu.h"
#include "support/TestConfServerRawLink.h"
#include "util/h/RtMessageBlock.h"

namespace {

using Log = TestConfServerLog;
const char kConf[] = "conf-1";
// How long a test listens before it takes silence as the result. Each check for silence that
// succeeds costs this full time, so it is kept far below the patience of an ordinary wait.
const std::chrono::milliseconds kQuiet(200);

// Decodes bytes and views them as one PDU class. The holder owns the reference and must be
// declared before the plain pointer, because members are initialised in that order and the pointer
// is taken from the holder. It tests false when the PDU is of another class, which lets callers
// try several classes on the same bytes.
template <class Pdu>
struct Decoded {
    explicit Decoded(const CRtString& aBytes)
        : holder(TestConfServerPdu::Decode(aBytes)), pdu(dynamic_cast<Pdu*>(holder.Get())) {}
    Pdu* operator->() const { return pdu; }
    explicit operator bool() const { return pdu != nullptr; }
    CRtAutoPtr<CBrenSvrPduBase> holder;
    Pdu* pdu;
};

CRtString JoinRequest(const CRtString& aConfID, const CRtString& aPassword = "") {
    CConfDetailInfo info;
    info.m_confID = aConfID;
    info.m_confPassword = aPassword;
    return TestConfServerPdu::Encode(CBrenSvrJoinConfRqstPdu(info));
}

// The user id and name are the same for each participant, so the tests tell participants apart by
// node alone.
CBrenRosterInfo Roster(const CBrenSID& aNode, unsigned int aRole) {
    return CBrenRosterInfo(aNode, CCmUserID(7, 3), "name", aRole, 0, "");
}

CRtString Bytes(const std::string& aText) { return CRtString(aText); }

// A participant as a raw client sees itself.
struct Member {
    std::unique_ptr<TestConfServerRawLink> command;
    std::unique_ptr<TestConfServerRawLink> data;
    CBrenSID node;
    // Both results stay at -1 when no answer came, which differs from 0 for success and from a
    // refusal code. A test that expects a refusal with a given code therefore does not mistake
    // silence for it.
    int joinResult = -1;
    int enrollResult = -1;
    unsigned int enrollFlag = 0;
};

class TestConfServerTest : public testing::Test {
protected:
    // The provider belongs to the network thread, so it is made there and TearDown destroys it
    // there as well.
    void SetUp() override {
        nettest::OnNetwork([this] { m_provider.reset(new CRtIMConnProvider); });
    }
    // The order matters: the links were connected through the provider and go first, then the
    // provider on its own thread, and the server last. Tests with several rows call this and SetUp
    // by hand, so it must leave the fixture ready for another start.
    void TearDown() override {
        m_members.clear();
        m_links.clear();
        nettest::OnNetwork([this] { m_provider.reset(); });
        server.reset();
    }

    // The assertion leaves this helper only, not the test that called it. A test that needs other
    // options passes them here, before anything connects.
    void Start(const TestConfServer::Options& aOptions = TestConfServer::Options()) {
        server.reset(new TestConfServer(aOptions));
        ASSERT_TRUE(server->IsListening());
    }

    // The link is held through a pointer, so the reference returned stays good when later
    // connections make the vector grow. It lasts until TearDown clears the links.
    TestConfServerRawLink& Connect(const TransportAddress& aAddress, bool aData = false) {
        m_links.emplace_back(new TestConfServerRawLink);
        m_links.back()->Connect(*m_provider, aAddress, aData);
        EXPECT_EQ(RT_OK, m_links.back()->WaitConnected());
        return *m_links.back();
    }

    // Joins (and enrols) through a command connection of its own; the results are kept.
    Member& Join(const CRtString& aConfID, bool aEnroll = true, unsigned int aRole = 0,
                 const CRtString& aPassword = "") {
        // The member is stored before anything can go wrong, so each early return below still
        // hands back a usable reference with the results reached so far. Being on the heap, it
        // does not move when more members join.
        m_members.emplace_back(new Member);
        Member& member = *m_members.back();
        member.command.reset(new TestConfServerRawLink);
        member.command->Connect(*m_provider, server->CommandAddress(), false);
        EXPECT_EQ(RT_OK, member.command->WaitConnected());
        member.command->Send(JoinRequest(aConfID, aPassword));
        Decoded<CBrenSvrJoinConfRspnPdu> joined(member.command->WaitFor(102));
        if (!joined) return member;
        member.joinResult = joined->GetJoinResult();
        // The server's answer names the node, and the enrolment below has to carry it as its
        // source. On a refusal the join result is kept and no enrolment is sent.
        member.node = joined->GetLocalNodeId();
        if (!aEnroll || member.joinResult != 0) return member;
        member.command->Send(TestConfServerPdu::Encode(CBrenSvrEnrollConfRqstPdu(
            member.node, server->ServerID(), 0, Roster(member.node, aRole))));
        Decoded<CBrenSvrEnrollConfRspnPdu> enrolled(member.command->WaitFor(107));
        if (!enrolled) return member;
        member.enrollResult = enrolled->GetEnrollResult();
        member.enrollFlag = enrolled->GetEnrollFlag();
        return member;
    }

    // Binds a data connection of the kind for the member; the 204's result, -1 without one.
    int Bind(Member& aMember, Net_Protocol_Type aKind, const CRtString& aConfID = kConf) {
        // The first listener of the wanted kind is used. A connection from an earlier bind is
        // replaced, and without such a listener the result is -1, as it is when the connection or
        // the answer fails.
        for (const TransportAddress& address : server->DataListeners()) {
            if (address.m_nType != aKind) continue;
            aMember.data.reset(new TestConfServerRawLink);
            aMember.data->Connect(*m_provider, address, true);
            if (aMember.data->WaitConnected() != RT_OK) return -1;
            aMember.data->Send(TestConfServerPdu::Encode(
                CBrenSvrUserBindDataChannelRqstPdu(aMember.node, server->ServerID(), aConfID)));
            Decoded<CBrenSvrUserBindDataChannelRspnPdu> bound(aMember.data->WaitFor(204));
            return bound ? bound->GetResult() : -1;
        }
        return -1;
    }

    // Creates a session of the type for the member; its key as the 121 gives it.
    CSessionKey CreateSession(Member& aMember, unsigned short aType, const CRtString& aText) {
        // Answers are indexed from 0, so the number already received is the index of the next one.
        // With one 121 on the link, the wait is for index 1, and the old answer is not mistaken
        // for the new one.
        const size_t before = aMember.command->Count(121);
        aMember.command->Send(TestConfServerPdu::Encode(CBrenSvrSessionCreateRqstPdu(
            aMember.node, server->TopServerID(), CSessionKey(aType, 0), 0, nullptr, aText)));
        Decoded<CBrenSvrSessionCreateRspnPdu> created(aMember.command->WaitFor(121, before));
        // An empty key stands for no answer.
        return created ? created->GetSessionKey() : CSessionKey();
    }

    // Enrols the member in the session; the session user identifier of the 202.
    CBrenSID EnrollSession(Member& aMember, const CSessionKey& aKey) {
        // The count is taken before sending, as for a session's creation, so that enrolling in a
        // second session reads its own answer.
        const size_t before = aMember.command->Count(202);
        aMember.command->Send(TestConfServerPdu::Encode(CBrenSvrEnrollSessionRqstPdu(
            aMember.node, server->ServerID(), aKey, CSessRosterInfo(aMember.node, 0, ""), 0)));
        Decoded<CBrenSvrEnrollSessionRspnPdu> enrolled(aMember.command->WaitFor(202, before));
        return enrolled ? enrolled->GetUserID() : CBrenSID();
    }

    // Nothing of the type comes within a short quiet time.
    static bool StaysQuiet(TestConfServerRawLink& aLink, unsigned short aType, size_t aIndex = 0) {
        // The index is that of the PDU which must not come: 1 allows the one that has already
        // arrived and fails on a second.
        return aLink.WaitFor(aType, aIndex, kQuiet).empty();
    }

    std::unique_ptr<TestConfServer> server;

private:
    std::unique_ptr<CRtIMConnProvider> m_provider;  // the network thread's
    std::vector<std::unique_ptr<Member>> m_members;
    std::vector<std::unique_ptr<TestConfServerRawLink>> m_links;
};

// The nodes keep the order of the PDU, which lets tests check the order of enrolment too. Bytes
// that are no roster give an empty list, so a wait that ran out fails the comparison instead of
// crashing the test.
std::vector<unsigned int> RosterNodes(const CRtString& aBytes, CUpdateType aAction) {
    std::vector<unsigned int> nodes;
    Decoded<CBrenSvrUpdateRosterPdu> roster(aBytes);
    if (!roster) return nodes;
    for (unsigned short i = 0; i < roster->GetNumRoster(); ++i) {
        const CUpdateRoster& update = roster->GetUpdateRosters()[i];
        if (update.m_action == aAction) nodes.push_back(update.m_record.GetUserId().GetBuffer());
    }
    return nodes;
}

}  // namespace

TEST_F(TestConfServerTest, TwoJoinOneConferenceAndEachSeesTheOther) {
    Start();
    Member& a = Join(kConf);
    Member& b = Join(kConf);
    ASSERT_EQ(0, a.joinResult);
    ASSERT_EQ(0, b.enrollResult);
    // The first to enrol in a conference gets flag 1 and whoever follows gets 0.
    EXPECT_EQ(1u, a.enrollFlag);
    EXPECT_EQ(0u, b.enrollFlag);

    // Every identifier handed out is valid, and no two are the same.
    const std::vector<CBrenSID> ids = {a.node, b.node, server->ServerID(), server->TopServerID(),
                                       server->TelephoneServerID()};
    // The set drops duplicates, so its size equals that of the list only if all five identifiers
    // differ.
    std::set<unsigned int> distinct;
    for (const CBrenSID& id : ids) {
        EXPECT_TRUE(id.IsValid()) << id.GetBuffer();
        distinct.insert(id.GetBuffer());
    }
    EXPECT_EQ(ids.size(), distinct.size());

    Decoded<CBrenSvrJoinConfRspnPdu> response(b.command->WaitFor(102));
    ASSERT_TRUE(response);
    EXPECT_EQ(CRtString(kConf), response->GetConfID());
    EXPECT_EQ(server->ServerID(), response->GetServerId());
    EXPECT_EQ(server->TopServerID(), response->GetTopServerId());
    const std::vector<TransportAddress> listeners = server->DataListeners();
    ASSERT_EQ(listeners.size(), response->GetNumAddress());
    // The response has to list the listeners in the server's own order, as the comparison goes by
    // position.
    for (size_t i = 0; i < listeners.size(); ++i) {
        EXPECT_TRUE(listeners[i] == response->GetTransportAddress()[i]);
        EXPECT_EQ(CRtString("127.0.0.1"), listeners[i].m_strHost);
    }

    // A is told of itself first and of B in a second roster. B joins later and gets both in a
    // single roster, A before B.
    EXPECT_EQ(std::vector<unsigned int>{a.node.GetBuffer()},
              RosterNodes(a.command->WaitFor(110, 0), UPDATE_TYPE_ADD));
    EXPECT_EQ(std::vector<unsigned int>{b.node.GetBuffer()},
              RosterNodes(a.command->WaitFor(110, 1), UPDATE_TYPE_ADD));
    EXPECT_EQ((std::vector<unsigned int>{a.node.GetBuffer(), b.node.GetBuffer()}),
              RosterNodes(b.command->WaitFor(110, 0), UPDATE_TYPE_ADD));
    // The resources come last in an enrolment. Waiting for them makes the list of received types
    // complete before it is compared, since a wait for the roster alone could leave 125 still on
    // its way.
    ASSERT_FALSE(b.command->WaitFor(125).empty()) << "the resources close the enrolment";
    EXPECT_EQ((std::vector<unsigned short>{102, 107, 110, 125}), b.command->ReceivedTypes());
    // The server's log has to agree with the client: it received the two requests and sent just
    // what the client's link holds, in the same order.
    EXPECT_EQ((std::vector<unsigned short>{101, 106}), server->Types(b.node, Log::RECEIVED));
    EXPECT_EQ(b.command->ReceivedTypes(), server->Types(b.node, Log::SENT));
    EXPECT_EQ((std::vector<CBrenSID>{a.node, b.node}), server->Enrolled(kConf));
}

// A participant's status change (its microphone, say) stays in its roster record, so that who
// joins afterwards learns it from the roster.
TEST_F(TestConfServerTest, AJoinerGetsEachParticipantsStatusAsItIsNow) {
    const unsigned kOpenMicrophone = 0x48000000u;
    Start();
    Member& a = Join(kConf);
    ASSERT_EQ(0, a.enrollResult);
    a.command->Send(TestConfServerPdu::Encode(CBrenSvrUpdateConfUserStatusPdu(
        a.node, server->TopServerID(), a.node, 0, kOpenMicrophone)));
    // The change comes back to its sender once the server has handled it. Without this wait, B
    // might join first and read the old status from the roster.
    ASSERT_FALSE(a.command->WaitFor(127).empty());
    Member& b = Join(kConf);
    ASSERT_EQ(0, b.enrollResult);
    Decoded<CBrenSvrUpdateRosterPdu> roster(b.command->WaitFor(110));
    ASSERT_TRUE(roster);
    // Keyed by node, so the check does not depend on the order of the records.
    std::map<unsigned int, unsigned int> statuses;
    for (unsigned short i = 0; i < roster->GetNumRoster(); ++i) {
        const CBrenRosterInfo& record = roster->GetUpdateRosters()[i].m_record;
        statuses[record.GetUserId().GetBuffer()] = record.GetStatus();
    }
    EXPECT_EQ(kOpenMicrophone, statuses[a.node.GetBuffer()]);
    EXPECT_EQ(0u, statuses[b.node.GetBuffer()]);
}

TEST_F(TestConfServerTest, ConferencesRunApartAndEachEndsWithItsLastParticipant) {
    Start();
    Member& a = Join("one");
    Member& b = Join("two");
    ASSERT_EQ(0, a.enrollResult);
    ASSERT_EQ(0, b.enrollResult);
    EXPECT_EQ(1u, b.enrollFlag) << "the first of its own conference";
    // Index 0 is A's own roster from its enrolment, so index 1 would be the news of B that must
    // not reach it.
    EXPECT_TRUE(StaysQuiet(*a.command, 110, 1)) << "no roster of the other conference";
    EXPECT_EQ((std::vector<CRtString>{"one", "two"}), server->Conferences());

    a.command->Send(
        TestConfServerPdu::Encode(CBrenSvrLeaveConfRqstPdu(a.node, server->ServerID(), 0, 40501)));
    // The 104 shows that the leave was handled, and the list of conferences can then be read at
    // once.
    ASSERT_FALSE(a.command->WaitFor(104).empty());
    EXPECT_EQ(std::vector<CRtString>{"two"}, server->Conferences());
    // The same name is used again on purpose: flag 1 shows that nothing of the ended conference
    // was carried over, since a second participant would get 0.
    Member& again = Join("one");
    EXPECT_EQ(1u, again.enrollFlag) << "a conference made anew";
}

TEST_F(TestConfServerTest, SessionIsCreatedEnrolledAndDataRelayedByUserAndByAllUsersChannel) {
    Start();
    Member& a = Join(kConf);
    Member& b = Join(kConf);
    const CSessionKey key = CreateSession(a, 4, "chat text");
    ASSERT_EQ(4, key.m_wType);
    // The id shares the packed identifier with the node and has its low byte to itself, which
    // gives the range 1 to 255. An id of 0 would make a session user equal to its node.
    ASSERT_GE(key.m_wID, 1);
    ASSERT_LE(key.m_wID, 255);
    // The announcement reaches the creator as well as the other participant, and it names the
    // creator's node, not the receiver's.
    for (Member* member : {&a, &b}) {
        Decoded<CBrenSvrSessionCreateIndicatePdu> announced(member->command->WaitFor(124));
        ASSERT_TRUE(announced);
        EXPECT_TRUE(announced->GetSessionKey() == key);
        EXPECT_EQ(CRtString("chat text"), announced->GetUserData());
        EXPECT_EQ(a.node, announced->GetSessCreatorID());
    }

    const CBrenSID userA = EnrollSession(a, key);
    const CBrenSID userB = EnrollSession(b, key);
    // Combining with a plain OR is enough because the node's low byte is 0. For a node 0x00412300
    // and session 3 the user is 0x00412303.
    EXPECT_EQ(a.node.GetBuffer() | key.m_wID, userA.GetBuffer());
    EXPECT_EQ(b.node.GetBuffer() | key.m_wID, userB.GetBuffer());
    Decoded<CBrenSvrUpdateSessChannelIndicationPdu> channels(b.command->WaitFor(214));
    ASSERT_TRUE(channels);
    // The channel list is addressed to the member's session user, not to its node, as it belongs
    // to this one session.
    EXPECT_EQ(userB, channels->GetdstID());
    ASSERT_EQ(2, channels->GetNumChannel());
    EXPECT_EQ(CRtString("def_channel_alluser"), channels->GetUpdateChannels()[0].m_channel.m_data);
    EXPECT_EQ(CRtString("def_channel_all"), channels->GetUpdateChannels()[1].m_channel.m_data);
    const CBrenSID allUsers = channels->GetUpdateChannels()[0].m_channel.m_channelId;
    EXPECT_TRUE(allUsers.IsValid());

    const struct {
        const char* what;
        CBrenSID destination;
    } rows[] = {{"to the session user", userB}, {"to the all-users channel", allUsers}};
    // Each row sends one PDU, so row i is the 209 with index i at B. The bytes are compared whole:
    // the server relays session data as it came, with the destination left as the sender wrote it.
    for (size_t i = 0; i < 2; ++i) {
        const CRtString sent =
            TestConfServerPdu::BuildSessionData(userA, rows[i].destination, 1, Bytes(rows[i].what));
        a.command->Send(sent);
        EXPECT_EQ(sent, b.command->WaitFor(209, i)) << rows[i].what;
    }
    // B has already received the second PDU, so the relay has run and a copy for the sender would
    // have been sent by the same handling.
    EXPECT_EQ(0u, a.command->Count(209)) << "a channel reaches the other members only";
}

struct AudioRow {
    const char* name;
    Net_Protocol_Type kind;
    bool mixed;
};

class TestConfServerAudio : public TestConfServerTest,
                            public testing::WithParamInterface<AudioRow> {};

// Runs once for each kind of data connection and each form of audio, plain or combined, so the two
// forms are checked over both transports.
TEST_P(TestConfServerAudio, DataConnectionBindsAndRelaysAudioToTheOtherBoundParticipant) {
    TestConfServer::Options options;
    // Offering a single kind leaves one listener, so the bind cannot fall back on another
    // transport.
    options.dataKinds = {GetParam().kind};
    Start(options);
    ASSERT_EQ(1u, server->DataListeners().size());
    server->SetMixedAudio(GetParam().mixed);
    Member& a = Join(kConf);
    Member& b = Join(kConf);
    ASSERT_EQ(0, Bind(a, GetParam().kind));
    ASSERT_EQ(0, Bind(b, GetParam().kind));
    EXPECT_TRUE(server->IsDataBound(a.node));

    // The letter v is 0x76, whose top two bits are not those of RTP version 2. The server
    // therefore leaves the audio unchanged, and the compact form can be compared byte for byte.
    const CRtString audio(std::string(160, 'v'));
    const CRtString sent = TestConfServerPdu::Encode(CBrenSvrAudioDataPdu(a.node, audio));
    a.data->Send(sent);
    const unsigned short type =
        GetParam().mixed ? static_cast<unsigned short>(CBrenSvrAudioCombineData::PDU_TYPE)
                         : static_cast<unsigned short>(CBrenSvrAudioDataPdu::PDU_TYPE);
    const CRtString got = b.data->WaitFor(type);
    ASSERT_FALSE(got.empty());
    // The combined form wraps the audio, so it is taken apart: one packet, named after its sender,
    // with the same bytes inside.
    if (GetParam().mixed) {
        Decoded<CBrenSvrAudioCombineData> mixed(got);
        ASSERT_TRUE(mixed);
        EXPECT_EQ(a.node, mixed->GetsrcID());
        ASSERT_EQ(1, mixed->GetPacketNum());
        CBrenSvrVoIPData packet;
        ASSERT_EQ(RT_OK, mixed->GetPacket(0, packet));
        ASSERT_NE(nullptr, packet.m_pData);
        EXPECT_EQ(audio, packet.m_pData->FlattenChained());
    } else {
        EXPECT_EQ(sent, got);
    }
    // B already has its copy at this point. The type is the one this mode sends, so the check
    // would notice an echo in either form.
    EXPECT_TRUE(StaysQuiet(*a.data, type)) << "not back to the sender";
}

INSTANTIATE_TEST_SUITE_P(Kinds, TestConfServerAudio,
                         testing::Values(AudioRow{"TcpCompact", NET_PROTOCOL_TCP, false},
                                         AudioRow{"TcpMixed", NET_PROTOCOL_TCP, true},
                                         AudioRow{"ReliableUdpCompact", NET_PROTOCOL_RUDP, false},
                                         AudioRow{"ReliableUdpMixed", NET_PROTOCOL_RUDP, true}),
                         [](const testing::TestParamInfo<AudioRow>& aInfo) {
                             return aInfo.param.name;
                         });

// An audio packet of the component's form: RTP header with the extension bit, then the
// length word and a level, then the payload.
CRtString VoicePacket(unsigned char aMark, size_t aPayload) {
    // Everything beyond the fields set below is filled with the mark, so a received packet shows
    // who sent it. The 16 bytes in front are the 12 of the RTP header and 4 of the extension.
    std::string packet(16 + aPayload, static_cast<char>(aMark));
    packet[0] = static_cast<char>(0x90);
    // The length is split over two bytes, high byte first: 40 gives 0 and 40. A payload under 4096
    // leaves the top four bits at 0, where the server writes the slot.
    packet[12] = static_cast<char>(aPayload >> 8);
    packet[13] = static_cast<char>(aPayload);
    return CRtString(packet);
}

TEST_F(TestConfServerTest, TheAudioSessionAnswersTheFloorAndForwardsWithTheSendersSlot) {
    Start();
    Member& a = Join(kConf);
    Member& b = Join(kConf);
    Member& c = Join(kConf);
    Member& d = Join(kConf);
    const CSessionKey key = CreateSession(a, 16, "");
    const CBrenSID userA = EnrollSession(a, key);
    Decoded<CBrenSvrUpdateSessChannelIndicationPdu> channels(a.command->WaitFor(214));
    ASSERT_TRUE(channels);
    // The order is fixed by the server: the channel for all, the command channel, then the voice
    // channel. The positions below rely on it.
    ASSERT_EQ(3, channels->GetNumChannel());
    EXPECT_EQ(CRtString("def_channel_all"), channels->GetUpdateChannels()[0].m_channel.m_data);
    const CBrenChannel& command = channels->GetUpdateChannels()[1].m_channel;
    EXPECT_EQ(4, command.m_type);
    const CBrenChannel& voice = channels->GetUpdateChannels()[2].m_channel;
    EXPECT_EQ(110, voice.m_type);
    EXPECT_EQ(voip_Speaker_Channel_id, voice.m_channelId);
    EnrollSession(b, key);

    // The floor is asked for first and given back second, so the answers have the indexes 1 - 1 =
    // 0 and 1 - 0 = 1.
    for (int asked : {1, 0}) {
        CBrenAVCPduPassOrBackMicro request(a.node, userA, asked);
        CRtMessageBlock block(request.GetLength());
        ASSERT_EQ(RT_OK, request.Encode(block));
        a.command->Send(TestConfServerPdu::BuildSessionData(userA, command.m_channelId, 1,
                                                            block.FlattenChained()));
        CBrenSID source, destination;
        unsigned int flag = 0;
        CRtString payload;
        ASSERT_TRUE(TestConfServerPdu::ParseApplicationData(a.command->WaitFor(209, 1 - asked),
                                                            source, destination, flag, payload));
        EXPECT_EQ(userA, destination);
        EXPECT_EQ(1u, flag);
        CRtMessageBlock answer(static_cast<unsigned>(payload.size()), payload.data(), 0,
                               static_cast<unsigned>(payload.size()));
        CBrenAVCPduBase* pdu = nullptr;
        ASSERT_EQ(RT_OK, CBrenAVCPduBase::DecodePDU(answer, pdu));
        ASSERT_TRUE(pdu && pdu->GetType() == 18);
        // The answer has to repeat the flag of the request; a server that granted everything would
        // fail on the second round.
        EXPECT_EQ(asked, static_cast<CBrenAVCPduPassOrBackMicro*>(pdu)->IsPassMicro() ? 1 : 0);
        pdu->ReleaseReference();
    }
    EXPECT_TRUE(StaysQuiet(*b.command, 209)) << "a floor request is the server's alone";

    for (Member* member : {&a, &b, &c, &d}) ASSERT_EQ(0, Bind(*member, NET_PROTOCOL_TCP));
    const unsigned short type = CBrenSvrAudioDataPdu::PDU_TYPE;
    // Slots go to the senders in turn; each keeps its own, and a fourth is not heard.
    const struct {
        Member* sender;
        unsigned char mark;
        int slot;  // 0: dropped
    } rows[] = {{&a, 'a', 1}, {&b, 'b', 2}, {&c, 'c', 3}, {&a, 'A', 1}, {&d, 'd', 0}};
    // Counts the packets D has received. It advances only for rows that are relayed, so each wait
    // is for the packet of its own row.
    size_t atD = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<char>(row.mark));
        const CRtString packet = VoicePacket(row.mark, 40);
        // As the audio session sends it: addressed to the speaker destination.
        row.sender->data->Send(
            TestConfServerPdu::Encode(CBrenSvrAudioDataPdu(voip_Speaker_Channel_id, packet)));
        if (row.slot == 0) {
            // A has had B's and C's packets; D's would be the third.
            EXPECT_TRUE(StaysQuiet(*a.data, type, 2));
            continue;
        }
        CBrenSID source;
        CRtString got;
        ASSERT_TRUE(TestConfServerPdu::ParseAudio(d.data->WaitFor(type, atD++), source, got));
        EXPECT_EQ(voip_Speaker_Channel_id, source);
        ASSERT_EQ(packet.size(), got.size());
        // The length 40 has zeros in the top four bits, so the byte holds the slot alone: 16, 32
        // or 48 for slots 1 to 3.
        EXPECT_EQ(row.slot << 4, static_cast<unsigned char>(got[12]));
        EXPECT_EQ(40, got[13]);
        // From byte 14 on nothing may differ, as the server rewrites no more than the top of byte
        // 12.
        EXPECT_EQ(packet.substr(14), got.substr(14));
    }
    // A leaves, and its slot is D's: B, which has had A's two and C's, gets D's on slot 1.
    a.command->Send(
        TestConfServerPdu::Encode(CBrenSvrLeaveConfRqstPdu(a.node, server->ServerID(), 0, 40501)));
    // The leave has to be handled before D speaks again. D's audio travels on another connection,
    // so without the wait it might overtake the leave and be dropped for want of a slot.
    ASSERT_FALSE(a.command->WaitFor(104).empty());
    d.data->Send(TestConfServerPdu::Encode(
        CBrenSvrAudioDataPdu(voip_Speaker_Channel_id, VoicePacket('D', 40))));
    CBrenSID source;
    CRtString got;
    ASSERT_TRUE(TestConfServerPdu::ParseAudio(b.data->WaitFor(type, 3), source, got));
    EXPECT_EQ(1 << 4, static_cast<unsigned char>(got[12]));
    // Byte 16 is the first of the payload, so the mark proves that this is D's packet and not a
    // late one of A's.
    EXPECT_EQ('D', got[16]);
    // The record of what went to whom counts the relayed packets only.
    const struct {
        Member *from, *to;
        size_t packets;
    } relayed[] = {{&a, &d, 2}, {&a, &b, 2}, {&c, &b, 1}, {&d, &b, 1}, {&d, &a, 0}, {&b, &b, 0}};
    // D's two packets count once towards B, because the first was dropped, and not at all towards
    // A, which had left by the second. The last row shows that a sender is not counted as its own
    // receiver.
    for (const auto& row : relayed)
        EXPECT_EQ(row.packets, server->Relayed(row.from->node, row.to->node).packets);
}

TEST_F(TestConfServerTest, BindIsRefusedForANodeNotEnrolledOrOfAnotherConference) {
    Start();
    // This one joins without enrolling, which is enough for a node but not for a data connection.
    Member& joined = Join(kConf, false);
    Member& enrolled = Join(kConf);
    EXPECT_NE(0, Bind(joined, NET_PROTOCOL_TCP));
    EXPECT_NE(0, Bind(enrolled, NET_PROTOCOL_TCP, "another"));
    EXPECT_FALSE(server->IsDataBound(enrolled.node));
    // The refused connection is still open, so audio can be sent on it. The server counts it as
    // out of order, since no participant is bound to the connection.
    enrolled.data->Send(TestConfServerPdu::Encode(CBrenSvrAudioDataPdu(enrolled.node, "x")));
    EXPECT_TRUE(server->WaitFor([&] { return server->BadTotal(Log::OUT_OF_ORDER) == 1; }));

    Member& other = Join(kConf);
    ASSERT_EQ(0, Bind(enrolled, NET_PROTOCOL_TCP));
    // The request comes over the connection already bound to the first participant and names the
    // other's node. Neither binding may change because of it.
    enrolled.data->Send(TestConfServerPdu::Encode(
        CBrenSvrUserBindDataChannelRqstPdu(other.node, server->ServerID(), kConf)));
    // Index 0 is the answer to the successful bind on this same connection.
    Decoded<CBrenSvrUserBindDataChannelRspnPdu> rebound(enrolled.data->WaitFor(204, 1));
    ASSERT_TRUE(rebound);
    EXPECT_NE(0, rebound->GetResult()) << "a bound connection stays its participant's";
    EXPECT_FALSE(server->IsDataBound(other.node));
    EXPECT_TRUE(server->IsDataBound(enrolled.node));
}

TEST_F(TestConfServerTest, LeaveAndLossGiveTheOthersTheirNotices) {
    const struct {
        const char* what;
        int how;  // 0 leave, 1 leave closing the conference, 2 client cut, 3 server drop
        std::vector<unsigned short> others;
    } rows[] = {{"leave", 0, {110}},
                {"leave closing the conference", 1, {110, 105}},
                {"client closes its connection", 2, {135, 110}},
                {"server drops the connection", 3, {135, 110}}};
    for (const auto& row : rows) {
        Start();
        Member& a = Join(kConf);
        Member& b = Join(kConf);
        ASSERT_EQ(0, b.enrollResult) << row.what;
        // What A received while both enrolled is set aside by its count, so only the notices
        // caused by the row are compared.
        const size_t before = a.command->Received().size();
        if (row.how <= 1) {
            // The row number doubles as the closing flag of the request: 0 leaves and 1 ends the
            // conference for the others as well.
            b.command->Send(TestConfServerPdu::Encode(
                CBrenSvrLeaveConfRqstPdu(b.node, server->ServerID(), row.how, 40501)));
            EXPECT_FALSE(b.command->WaitFor(104).empty()) << row.what;
        } else if (row.how == 2) {
            b.command->Close();
        } else {
            ASSERT_TRUE(server->DropCommand(b.node));
            EXPECT_TRUE(b.command->WaitClosed()) << row.what;
        }
        ASSERT_TRUE(server->WaitFor([&] {
            return a.command->Received().size() >= before + row.others.size();
        })) << row.what;
        std::vector<CRtString> got = a.command->Received();
        got.erase(got.begin(), got.begin() + static_cast<long>(before));
        std::vector<unsigned short> types;
        for (const CRtString& bytes : got) types.push_back(TestConfServerPdu::TypeOf(bytes));
        // The whole list is compared, which fixes the order too: when the connection is lost, the
        // notice of the disconnect comes before the roster change.
        EXPECT_EQ(row.others, types) << row.what;
        for (const CRtString& bytes : got) {
            if (TestConfServerPdu::TypeOf(bytes) == 110) {
                EXPECT_EQ(std::vector<unsigned int>{b.node.GetBuffer()},
                          RosterNodes(bytes, UPDATE_TYPE_DELETE))
                    << row.what;
            }
            // Each notice is tried as both classes. The one that does not fit tests false, so only
            // the matching check runs.
            Decoded<CBrenSvrLeaveNotifyPdu> notice(bytes);
            if (notice) {
                EXPECT_EQ(40300, notice->GetReason()) << row.what;
            }
            Decoded<CBrenSvrNotifyUserDisconnectPdu> cut(bytes);
            if (cut) {
                EXPECT_EQ(b.node, cut->GetUserInfo().GetUserId()) << row.what;
            }
        }
        if (row.how == 1) {
            EXPECT_TRUE(server->Conferences().empty()) << row.what;
        }
        // Each row needs a new server with no conferences on it. The references to the members end
        // here, so nothing may use them after this call.
        TearDown();
        SetUp();
    }
}

TEST_F(TestConfServerTest, HostEjectsAParticipantAndOthersCannotChangeRoles) {
    Start();
    Member& host = Join(kConf, true, CBrenRosterInfo::ROLE_HOST);
    Member& guest = Join(kConf);
    Member& other = Join(kConf);
    const CRtString promote = TestConfServerPdu::Encode(CBrenSvrUpdateRolePdu(
        guest.node, server->ServerID(), guest.node, 0, CBrenRosterInfo::ROLE_HOST));
    // The guest asks for the host role itself. The count of refusals shows that the server has
    // dealt with it, and only then does silence at the other participant mean anything.
    guest.command->Send(promote);
    EXPECT_TRUE(server->WaitFor([&] { return server->Bad(guest.node, Log::REFUSED) == 1; }));
    EXPECT_TRUE(StaysQuiet(*other.command, 112));

    // The very same bytes are sent again, so the check that was turned off is the only difference,
    // and the relay is compared byte for byte.
    server->SetAuthorityCheck(false);
    guest.command->Send(promote);
    EXPECT_EQ(promote, other.command->WaitFor(112));

    host.command->Send(TestConfServerPdu::Encode(
        CBrenSvrKickUserOutRqstPdu(host.node, server->ServerID(), other.node)));
    Decoded<CBrenSvrLeaveNotifyPdu> removed(other.command->WaitFor(105));
    ASSERT_TRUE(removed);
    EXPECT_EQ(40500, removed->GetReason());
    // Index 0 is the guest's own roster at enrolment and 1 the arrival of the third participant,
    // so the removal is at 2.
    EXPECT_EQ(std::vector<unsigned int>{other.node.GetBuffer()},
              RosterNodes(guest.command->WaitFor(110, 2), UPDATE_TYPE_DELETE));
    EXPECT_EQ((std::vector<CBrenSID>{host.node, guest.node}), server->Enrolled(kConf));
}

// Pairs the type of a request with the type of the PDU that answers it.
struct RefusalRow {
    unsigned short request;
    unsigned short answer;
};

TEST_F(TestConfServerTest, EachScriptedRefusalAnswersWithItsCode) {
    const RefusalRow rows[] = {{101, 102}, {106, 107}, {120, 121}, {201, 202}, {203, 204},
                               {215, 216}, {217, 218}, {509, 510}, {118, 119}};
    // Any value but 0 serves, as 0 means success. It only has to differ from the codes used
    // elsewhere in these tests, so that a refusal for another reason is not mistaken for the
    // scripted one.
    const int code = 40999;
    for (const RefusalRow& row : rows) {
        Start();
        Member& a = Join(kConf);
        // The session is made before the refusal is set, because the enrolment row needs a real
        // key to ask for.
        const CSessionKey key = CreateSession(a, 4, "");
        ASSERT_TRUE(server->SetBehaviour(row.request, TestConfServer::Behaviour::REFUSE, code));
        const CBrenSID& node = a.node;
        const CBrenSID& srv = server->ServerID();
        CRtString request;
        TestConfServerRawLink* link = a.command.get();
        switch (row.request) {
            case 101:
            case 106: {
                // A second participant makes the request, as the first one joined before the
                // refusal was set. Whether it was turned away at the join or at the enrolment,
                // only the first may be enrolled.
                Member& b = Join(kConf);
                EXPECT_EQ(code, row.request == 101 ? b.joinResult : b.enrollResult);
                EXPECT_EQ(std::vector<CBrenSID>{a.node}, server->Enrolled(kConf));
                TearDown();
                SetUp();
                continue;
            }
            case 120:
                // A refused creation gives no session id, and no participant hears of a new
                // session. Index 1 is used because the 124 of the session made above is already
                // there.
                EXPECT_EQ(0, CreateSession(a, 16, "").m_wID);
                EXPECT_TRUE(StaysQuiet(*a.command, 124, 1));
                TearDown();
                SetUp();
                continue;
            case 201:
                request = TestConfServerPdu::Encode(
                    CBrenSvrEnrollSessionRqstPdu(node, srv, key, CSessRosterInfo(node, 0, ""), 0));
                break;
            case 203:
                // The bind goes over a data connection of its own, and the helper returns the code
                // from the answer.
                EXPECT_EQ(code, Bind(a, NET_PROTOCOL_TCP));
                TearDown();
                SetUp();
                continue;
            case 215:
                request = TestConfServerPdu::Encode(
                    CBrenSvrPduUserBeginRecordRqst(node, srv, kConf, node, 3));
                break;
            case 217:
                request =
                    TestConfServerPdu::Encode(CBrenSvrPduUserEndRecordRqst(node, srv, kConf, 3));
                break;
            case 509: {
                CPhoneInfo phone;
                phone.m_phoneNumber = "5550100";
                request = TestConfServerPdu::Encode(CInviteTelUserRequestPdu(
                    node, server->TopServerID(), OP_TYPE_INVITE, 7, node, 0, {phone}));
                break;
            }
            case 118: {
                CRtMessageBlock payload(0);
                request = TestConfServerPdu::Encode(
                    CBrenSvrInviteH323UserRqstPdu(node, srv, "gw", "mcu", "user", payload));
                break;
            }
        }
        // The rows that have no helper of their own meet here: they prepared a request, and it
        // goes out over the command connection.
        link->Send(request);
        const CRtString answer = link->WaitFor(row.answer);
        ASSERT_FALSE(answer.empty()) << row.request;
        int result = 0;
        // The answer fits one of these classes, and the others test false. If none fitted, the
        // result would stay 0 and the comparison with the code would fail.
        if (auto p = Decoded<CBrenSvrEnrollSessionRspnPdu>(answer)) result = p->GetResult();
        if (auto p = Decoded<CBrenSvrPduUserBeginRecordRspn>(answer)) result = p->GetResult();
        if (auto p = Decoded<CBrenSvrPduUserEndRecordRspn>(answer)) result = p->GetResult();
        if (auto p = Decoded<CInviteTelUserResponsePdu>(answer)) result = p->GetResult();
        if (auto p = Decoded<CBrenSvrInviteH323UserRspnPdu>(answer)) result = p->GetRetCode();
        EXPECT_EQ(code, result) << row.request;
        // A refusal must stop the effect as well as answer: the telephone user may not be
        // announced to the conference.
        if (row.request == 509) {
            EXPECT_TRUE(StaysQuiet(*link, 512)) << "a refused invitation";
        }
        TearDown();
        SetUp();
    }
    Start();
    // Refusing is possible only where the answer has a field for the code, and 0 is no refusal.
    // Both calls have to report that they changed nothing.
    EXPECT_FALSE(server->SetBehaviour(110, TestConfServer::Behaviour::REFUSE, code))
        << "110 has no answer to carry a code";
    EXPECT_FALSE(server->SetBehaviour(101, TestConfServer::Behaviour::REFUSE, 0));
}

TEST_F(TestConfServerTest, SilenceHoldAndCloseStandInForTheAnswer) {
    const struct {
        TestConfServer::Behaviour behaviour;
        const char* what;
    } rows[] = {{TestConfServer::Behaviour::SILENCE, "silence"},
                {TestConfServer::Behaviour::HOLD, "hold"},
                {TestConfServer::Behaviour::CLOSE, "close"}};
    for (const auto& row : rows) {
        Start();
        ASSERT_TRUE(server->SetBehaviour(106, row.behaviour));
        // The enrolment is sent by hand, because the helper would wait its full patience for an
        // answer that two of the rows do not give.
        Member& a = Join(kConf, false);
        a.command->Send(TestConfServerPdu::Encode(
            CBrenSvrEnrollConfRqstPdu(a.node, server->ServerID(), 0, Roster(a.node, 0))));
        if (row.behaviour == TestConfServer::Behaviour::CLOSE) {
            EXPECT_TRUE(a.command->WaitClosed()) << row.what;
            // The closed connection belonged to the only participant, so its conference has to end
            // as well, although it had not enrolled.
            EXPECT_TRUE(server->WaitFor([&] { return server->Conferences().empty(); }));
        } else {
            EXPECT_TRUE(StaysQuiet(*a.command, 107)) << row.what;
            EXPECT_EQ(1u, server->Count(a.node, Log::RECEIVED, 106)) << "kept in the log";
            // Releasing sends what was held back. After a silence there is nothing to send,
            // because the request was dropped for good.
            server->Release(106);
            // The wait is long where an answer is expected and short where none is, so the silence
            // row does not spend the full patience.
            const bool answered = !a.command
                                       ->WaitFor(107, 0,
                                                 row.behaviour == TestConfServer::Behaviour::HOLD
                                                     ? TestConfServerRawLink::kPatience
                                                     : kQuiet)
                                       .empty();
            EXPECT_EQ(row.behaviour == TestConfServer::Behaviour::HOLD, answered) << row.what;
        }
        TearDown();
        SetUp();
    }
}

TEST_F(TestConfServerTest, BadInputIsCountedAndDroppedWithoutAnswer) {
    Start();
    Member& a = Join(kConf);
    Member& b = Join(kConf);
    // This participant has joined but not enrolled, which is the state the out-of-order row needs.
    Member& pending = Join(kConf, false);
    const CBrenSID& srv = server->ServerID();
    CRtMessageBlock payload(1, "p", 0, 1);
    // Each row is one bad PDU, who sends it and the count it has to raise. Strings with zero bytes
    // are given their length, as they would end at the first zero otherwise. The type comes first,
    // low byte first: 0x66 and 0x00 are type 102 with nothing behind it.
    const struct {
        const char* what;
        Member* from;
        CRtString bytes;
        Log::BadInput kind;
    } rows[] = {
        {"undecodable", &a, CRtString("\x7A\x00\x01", 3), Log::UNDECODABLE},
        {"truncated join response type", &a, CRtString("\x66\x00", 2), Log::UNDECODABLE},
        {"a type not served", &a,
         TestConfServerPdu::BuildJoinResponse(kConf, 0, a.node, srv, srv, {}), Log::UNKNOWN_TYPE},
        {"a session request before enrolment", &pending,
         TestConfServerPdu::Encode(
             CBrenSvrSessionCreateRqstPdu(pending.node, srv, CSessionKey(4, 0), 0, nullptr, "")),
         Log::OUT_OF_ORDER},
        {"a second join", &a, JoinRequest(kConf), Log::OUT_OF_ORDER},
        {"another participant's source", &a,
         TestConfServerPdu::BuildSessionData(b.node, a.node, 1, "x"), Log::BAD_SOURCE},
        {"the host role missing", &a,
         TestConfServerPdu::Encode(CBrenSvrKickUserOutRqstPdu(a.node, srv, b.node)), Log::REFUSED},
        {"no such session", &a,
         TestConfServerPdu::Encode(CBrenSvrSessionClosedRqstPdu(a.node, srv, CSessionKey(4, 9), 0)),
         Log::NO_SUCH},
        {"data for no participant", &a,
         TestConfServerPdu::Encode(
             CBrenSvrConfApplicationData(a.node, CBrenSID(0x00412300), DP_HIGH, 1, payload)),
         Log::NO_SUCH},
    };
    for (const auto& row : rows) {
        // Several rows raise the same count, so each looks for an increase over the value before
        // it and not for a fixed number.
        const size_t before = server->Bad(row.from->node, row.kind);
        const size_t answers = row.from->command->Received().size();
        row.from->command->Send(row.bytes);
        EXPECT_TRUE(server->WaitFor([&] { return server->Bad(row.from->node, row.kind) > before; }))
            << row.what;
        // The count is raised when the PDU is handled, so an unchanged number of PDUs at the
        // sender means that it was dropped without a word.
        EXPECT_EQ(answers, row.from->command->Received().size()) << row.what;
    }
    EXPECT_EQ(0u, b.command->Count(209));
    EXPECT_EQ(0u, b.command->Count(105));
    // Bad input costs nobody their place: all three are still there, the one not yet enrolled
    // included.
    EXPECT_EQ((std::vector<CBrenSID>{a.node, b.node, pending.node}), server->Participants(kConf));

    // This connection has joined nothing, yet it sends a leave in the name of A that would close
    // the conference. The server closes the connection instead, and the count of three shows that
    // the leave had no effect.
    TestConfServerRawLink& stranger = Connect(server->CommandAddress());
    stranger.Send(TestConfServerPdu::Encode(CBrenSvrLeaveConfRqstPdu(a.node, srv, 1, 40501)));
    EXPECT_TRUE(stranger.WaitClosed()) << "a first PDU other than 101 or 203";
    EXPECT_EQ(3u, server->Participants(kConf).size());
}

TEST_F(TestConfServerTest, PasswordAndParticipantBoundRefuseTheJoin) {
    TestConfServer::Options options;
    options.maxParticipants = 2;
    Start(options);
    server->RequirePassword(kConf, "secret");
    // A refused join takes no place, so two more fit within the bound of two.
    EXPECT_NE(0, Join(kConf, false, 0, "wrong").joinResult);
    EXPECT_EQ(0, Join(kConf, true, 0, "secret").enrollResult);
    EXPECT_EQ(0, Join(kConf, true, 0, "secret").enrollResult);
    // The password is right this time, which leaves the bound as the only reason for the refusal.
    EXPECT_NE(0, Join(kConf, false, 0, "secret").joinResult) << "beyond the bound";
    EXPECT_EQ(2u, server->Enrolled(kConf).size());
    // The password was set for one conference, so this one opens without it and starts its own
    // count.
    EXPECT_EQ(0, Join("other", false).joinResult) << "the bound is per conference";
}

TEST_F(TestConfServerTest, TelephoneRequestsAreAnsweredAndTheServerPublished) {
    Start();
    Member& a = Join(kConf);
    Member& b = Join(kConf);
    CPhoneInfo phone;
    phone.m_phoneNumber = "5550100";
    a.command->Send(TestConfServerPdu::Encode(CInviteTelUserRequestPdu(
        a.node, server->TopServerID(), OP_TYPE_INVITE, 7, a.node, 0, {phone})));
    Decoded<CInviteTelUserResponsePdu> invited(a.command->WaitFor(510));
    ASSERT_TRUE(invited);
    EXPECT_EQ(0, invited->GetResult());
    // The one who invited learns of the new telephone user in the same way as the other
    // participant, by the 512 and not by the answer alone.
    for (Member* member : {&a, &b}) {
        Decoded<CTelUserUpdateIndication> added(member->command->WaitFor(512));
        ASSERT_TRUE(added);
        EXPECT_EQ(OP_TYPE_INVITE, added->GetUpdateType());
        ASSERT_EQ(1u, added->GetPhoneNos().size());
        EXPECT_EQ(phone.m_phoneNumber, added->GetPhoneNos().front().m_phoneNumber);
    }
    a.command->Send(TestConfServerPdu::Encode(
        CCancelInviteTelUserPdu(a.node, server->TopServerID(), phone.m_phoneNumber)));
    // Index 0 was the invitation. The cancellation names the telephone number only, and the server
    // turns it into an update of another kind.
    Decoded<CTelUserUpdateIndication> removed(b.command->WaitFor(512, 1));
    ASSERT_TRUE(removed);
    EXPECT_NE(OP_TYPE_INVITE, removed->GetUpdateType());

    // Five of the six letters are put in the block, which is why the text comes back as opaqu. The
    // length counts, not the end of the string.
    CRtMessageBlock payload(5, "opaque", 0, 5);
    a.command->Send(TestConfServerPdu::Encode(
        CAppDataBetweenClientAndTCS(a.node, server->TelephoneServerID(), &payload)));
    Decoded<CAppDataBetweenClientAndTCS> echoed(a.command->WaitFor(514));
    ASSERT_TRUE(echoed);
    // The data comes back with the telephone server as its source, so the client sees an answer
    // and not its own PDU.
    EXPECT_EQ(server->TelephoneServerID(), echoed->GetsrcID());
    ASSERT_NE(nullptr, echoed->GetData());
    EXPECT_EQ(CRtString("opaqu"), echoed->GetData()->FlattenChained());

    ASSERT_TRUE(server->PublishTelephoneServer(kConf));
    // The first 125 came with B's enrolment, so the published resource is the second.
    Decoded<CBrenSvrUpdateConfResourceIndicationPdu> published(b.command->WaitFor(125, 1));
    ASSERT_TRUE(published);
    ASSERT_EQ(1, published->GetNumResource());
    const CBrenResource& resource = published->GetUpdateResources()[0].m_record;
    EXPECT_EQ(32u, static_cast<unsigned>(resource.m_type));
    unsigned int packed = 0;
    // The identifier lies in the value with its low byte first, so the loop starts at the last
    // byte. The bytes 00 23 41 00 give 0x00412300.
    for (int i = 3; i >= 0; --i) packed = (packed << 8) | resource.m_value[i];
    EXPECT_EQ(server->TelephoneServerID().GetBuffer(), packed);
}

TEST_F(TestConfServerTest, TestSendsAnyBytesOnEitherConnection) {
    Start();
    Member& a = Join(kConf);
    ASSERT_EQ(0, Bind(a, NET_PROTOCOL_TCP));
    const CRtString notice = TestConfServerPdu::Encode(
        CBrenSvrLeaveNotifyPdu(server->ServerID(), a.node, server->ServerID(), 40500));
    // The cut bytes are no complete PDU. They have to reach the client unchanged all the same, as
    // the server sends what the test gives it without decoding it.
    const CRtString truncated = notice.substr(0, 7);
    ASSERT_TRUE(server->SendTo(a.node, notice));
    // The last argument picks the data connection; without it the bytes go over the command
    // connection.
    ASSERT_TRUE(server->SendTo(a.node, truncated, true));
    EXPECT_EQ(notice, a.command->WaitFor(105));
    // The first of the two is the 204 from the bind, so the truncated bytes are the last received.
    EXPECT_TRUE(server->WaitFor([&] { return a.data->Received().size() == 2; }));
    EXPECT_EQ(truncated, a.data->Received().back());
    EXPECT_FALSE(server->SendTo(CBrenSID(0x00412300), notice)) << "no such participant";
    ASSERT_TRUE(server->DropData(a.node));
    EXPECT_TRUE(a.data->WaitClosed());
    // The client can see the close before the server has cleared the binding, so this is waited
    // for and not read once.
    EXPECT_TRUE(server->WaitFor([&] { return !server->IsDataBound(a.node); }));
}

TEST_F(TestConfServerTest, PausedRelayHoldsTheClientsBytesUntilResumed) {
    TestConfServer::Options options;
    options.relay = true;
    Start(options);
    ASSERT_NE(nullptr, server->Relay());
    Member& a = Join(kConf, false);
    ASSERT_EQ(0, a.joinResult) << "joined through the relay";
    // The client has joined before the pause, so its connection exists and only the bytes that
    // follow are held.
    ASSERT_TRUE(server->Relay()->Pause());
    a.command->Send(TestConfServerPdu::Encode(
        CBrenSvrEnrollConfRqstPdu(a.node, server->ServerID(), 0, Roster(a.node, 0))));
    // The server's log shows that the request has not arrived. Silence at the client alone could
    // also mean a server that received it and gave no answer.
    EXPECT_FALSE(
        server->WaitFor([&] { return server->Count(a.node, Log::RECEIVED, 106) > 0; }, kQuiet));
    server->Relay()->Resume();
    // The bytes were held and not lost: the enrolment completes without being sent again.
    Decoded<CBrenSvrEnrollConfRspnPdu> enrolled(a.command->WaitFor(107));
    ASSERT_TRUE(enrolled);
    EXPECT_EQ(0, enrolled->GetEnrollResult());
}

TEST_F(TestConfServerTest, ConferenceAndSessionRequestsReachTheirReceivers) {
    Start();
    Member& a = Join(kConf, true, CBrenRosterInfo::ROLE_HOST);
    Member& b = Join(kConf);
    const CSessionKey key = CreateSession(a, 16, "");
    const CBrenSID userA = EnrollSession(a, key);
    const CBrenSID userB = EnrollSession(b, key);
    ASSERT_TRUE(userB.IsValid());
    // The audio session's own channels reach each member behind its enrolment.
    ASSERT_FALSE(a.command->WaitFor(214).empty());
    ASSERT_FALSE(b.command->WaitFor(214).empty());
    const CBrenSID& srv = server->ServerID();
    const CBrenSID& top = server->TopServerID();

    CBrenResource resource;
    resource.Reset(RESOURCE_AS_USER, "as", 1, a.node.GetBuffer(), 0);
    const CUpdateResource resourceAdd(UPDATE_TYPE_ADD, resource);
    // The channel has no identifier yet. The server has to give it one before it tells the others,
    // which is checked at the end.
    const CUpdateChannel channelAdd(CBrenChannel(CBrenSID(), userA, 5, "video", 0),
                                    UPDATE_TYPE_ADD);
    CBrenRosterInfo renamed = Roster(a.node, CBrenRosterInfo::ROLE_HOST);
    renamed.SetImUserName("renamed");
    CUpdateRoster rosterModify(UPDATE_TYPE_MODIFY, renamed);
    CUpdatePriviledge privilege;
    privilege.m_userNodeId = b.node;
    privilege.m_newPriviledge = 4;
    CUpdateSubConference sub;
    const CUpdateSessRoster sessRoster(UPDATE_TYPE_MODIFY, CSessRosterInfo(userA, 1, ""));
    CRtMessageBlock payload(4, "data", 0, 4);

    // Each row is a valid request, the type the server sends out for it, and who gets that. The
    // close has to stay last, as the rows for the session need it open, and its 123 reaches both
    // participants and so ends the wait for each of them.
    const struct {
        const char* what;
        CRtString bytes;
        unsigned short answer;
        bool toA, toB;
    } rows[] = {
        {"resources",
         TestConfServerPdu::Encode(CBrenSvrUpdateConfResourcePdu(a.node, top, 1, &resourceAdd)),
         125, true, true},
        {"channels",
         TestConfServerPdu::Encode(CBrenSvrUpdateConfChannelPdu(a.node, top, 1, &channelAdd)), 126,
         true, true},
        {"roster modify",
         TestConfServerPdu::Encode(CBrenSvrUpdateRosterPdu(a.node, top, 1, &rosterModify)), 110,
         true, true},
        {"privilege",
         TestConfServerPdu::Encode(CBrenSvrUpdatePriviledgePdu(a.node, top, 1, &privilege)), 111,
         true, true},
        {"status",
         TestConfServerPdu::Encode(
             CBrenSvrUpdateConfStatusPdu(a.node, top, static_cast<CONF_STATUS_TYPE>(3))),
         113, true, true},
        {"user status",
         TestConfServerPdu::Encode(CBrenSvrUpdateConfUserStatusPdu(a.node, top, a.node, 0, 1)), 127,
         true, true},
        {"sub-conferences",
         TestConfServerPdu::Encode(CBrenSvrUpdateSubConferencePdu(a.node, top, 1, &sub)), 130, true,
         true},
        {"data to the top server",
         TestConfServerPdu::Encode(CBrenSvrConfApplicationData(a.node, top, DP_HIGH, 1, payload)),
         115, false, true},
        {"data to a node",
         TestConfServerPdu::Encode(
             CBrenSvrConfApplicationData(a.node, b.node, DP_HIGH, 1, payload)),
         115, false, true},
        {"session resources",
         TestConfServerPdu::Encode(CBrenSvrUpdateSessResourcePdu(userA, srv, 1, &resourceAdd)), 212,
         true, true},
        {"session channels",
         TestConfServerPdu::Encode(CBrenSvrUpdateSessChannelPdu(userA, srv, 1, &channelAdd)), 214,
         true, true},
        {"session roster",
         TestConfServerPdu::Encode(CBrenSvrUpdateSessRosterPdu(userA, srv, key, 1, &sessRoster)),
         207, false, true},
        {"session user status",
         TestConfServerPdu::Encode(CBrenSvrUpdateSessUserStatusPdu(userA, userB, userA, 0, 1)), 208,
         false, true},
        {"user id query", TestConfServerPdu::Encode(CBrenSvrQueryUserIdRqstPdu(userA, srv, b.node)),
         211, true, false},
        {"session close",
         TestConfServerPdu::Encode(CBrenSvrSessionClosedRqstPdu(a.node, top, key, 0)), 123, true,
         true},
    };
    // The counts so far are the indexes at which the next PDU of each type will arrive, for each
    // participant separately.
    std::map<unsigned short, size_t> expectA, expectB;
    for (unsigned short type : a.command->ReceivedTypes()) ++expectA[type];
    for (unsigned short type : b.command->ReceivedTypes()) ++expectB[type];
    for (const auto& row : rows) {
        a.command->Send(row.bytes);
        if (row.toA) {
            // The count is used as the index and then raised. With two of a type seen, index 2 is
            // awaited and 3 is expected in the end; two rows with the same answer thus wait for
            // different PDUs.
            EXPECT_FALSE(a.command->WaitFor(row.answer, expectA[row.answer]++).empty()) << row.what;
        }
        if (row.toB) {
            EXPECT_FALSE(b.command->WaitFor(row.answer, expectB[row.answer]++).empty()) << row.what;
        }
    }
    // The last row reached both, after anything an earlier row sent astray.
    for (const auto& expected : expectA)
        EXPECT_EQ(expected.second, a.command->Count(expected.first)) << expected.first;
    for (const auto& expected : expectB)
        EXPECT_EQ(expected.second, b.command->Count(expected.first)) << expected.first;

    Decoded<CBrenSvrUpdateConfChannelIndicationPdu> channel(b.command->WaitFor(126));
    ASSERT_TRUE(channel);
    EXPECT_TRUE(channel->GetUpdateChannels()[0].m_channel.m_channelId.IsValid()) << "given an id";
    Decoded<CBrenSvrQueryUserIdRspnPdu> queried(a.command->WaitFor(211));
    ASSERT_TRUE(queried);
    // The query names a node, and the answer gives the session user that this node has in the
    // asker's session.
    EXPECT_EQ(userB, queried->GetQueryNodeID());
    EXPECT_EQ(userA, queried->GetdstID());
    EXPECT_TRUE(server->Sessions(kConf).empty());
    // The requests were all in order, so none may have been counted under any of these kinds, even
    // if it was also relayed.
    for (Log::BadInput kind : {Log::UNDECODABLE, Log::UNKNOWN_TYPE, Log::OUT_OF_ORDER,
                               Log::BAD_SOURCE, Log::REFUSED, Log::NO_SUCH, Log::OVER_BOUND})
        EXPECT_EQ(0u, server->BadTotal(kind)) << kind;
}

TEST_F(TestConfServerTest, DetachedMemberNoLongerSpeaksForTheSession) {
    Start();
    Member& a = Join(kConf);
    Member& b = Join(kConf);
    const CSessionKey key = CreateSession(a, 4, "");
    const CBrenSID userA = EnrollSession(a, key);
    const CBrenSID userB = EnrollSession(b, key);
    a.command->Send(
        TestConfServerPdu::Encode(CBrenSvrUserDetachRqstPdu(userA, server->ServerID(), 0)));
    // It follows the detach on the same connection, so the server handles it afterwards. The user
    // was valid a moment before and is now a source the participant may no longer use.
    a.command->Send(TestConfServerPdu::BuildSessionData(userA, userB, 1, "late"));
    EXPECT_TRUE(server->WaitFor([&] { return server->Bad(a.node, Log::BAD_SOURCE) == 1; }));
    EXPECT_EQ(0u, b.command->Count(209));
}

namespace {

// The program beside this test's executable, started with its standard output on a pipe.
struct Program {
    explicit Program(const std::vector<std::string>& aArgs) {
        char self[4096] = {};
        // The link is read without a terminating zero, so the length returned decides how much is
        // used. One byte is held back, and a failure gives an empty path.
        const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
        std::string path(self, length > 0 ? static_cast<size_t>(length) : 0);
        // Keeps the directory with its slash and replaces the name: /build/tests becomes
        // /build/test_conf_server. With no slash, the position wraps to 0 and the name stands
        // alone.
        path = path.substr(0, path.rfind('/') + 1) + "test_conf_server";
        // The pointers lead into the path and the caller's arguments, which both outlive the spawn
        // below. The list has to end with a null pointer.
        std::vector<char*> argv = {const_cast<char*>(path.c_str())};
        for (const std::string& arg : aArgs) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        int out[2];
        // Without a pipe nothing is started. Both fields keep their -1, which the destructor
        // leaves alone and the tests catch by asserting on the pid.
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output becomes the writing end of the pipe, and it closes the
        // reading end, which is for the test alone.
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // The call returns the error itself. The pid is set back to -1 then, so that no signal
        // goes to whatever value was left in it.
        if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The test must not keep the writing end. While it was open here, a read would not see the
        // end of the output when the program ends.
        close(out[1]);
        output = out[0];
    }
    ~Program() {
        // Reached with a pid only when Exit did not collect the program, for instance after a
        // failed assertion. It is killed and waited for, so no process outlives the test.
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (output >= 0) close(output);
    }
    // The first line it prints, or what came before the limit or its end.
    std::string Line(std::chrono::milliseconds aLimit) {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + aLimit;
        while (line.find('\n') == std::string::npos) {
            // Worked out anew each round, so output that comes in small pieces cannot stretch the
            // wait beyond the limit.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd fd = {output, POLLIN, 0};
            if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0) break;
            char buffer[256];
            const ssize_t n = read(output, buffer, sizeof(buffer));
            // 0 means that the program closed its output and a negative value is an error. What
            // was read until then is returned.
            if (n <= 0) break;
            line.append(buffer, static_cast<size_t>(n));
        }
        // One read may bring more than the first line, and the rest is cut off. Without a line end
        // the search finds nothing and the whole text is kept.
        return line.substr(0, line.find('\n'));
    }
    // The exit status once it has ended within the limit, else -1.
    int Exit(std::chrono::milliseconds aLimit) {
        const auto deadline = std::chrono::steady_clock::now() + aLimit;
        int status = 0;
        // The call returns 0 while the program is still running, so the loop polls every 10
        // milliseconds. On a timeout the pid is kept, and the destructor then kills the program.
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) return -1;
            usleep(10 * 1000);
        }
        // The program has been collected and its pid may be given to another process, so the
        // destructor must not signal it.
        pid = -1;
        // An end by a signal gives -1, not a status. A test that expects 0 after SIGTERM therefore
        // proves that the program handled the signal and ended by itself.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pid_t pid = -1;
    int output = -1;
};

TransportAddress AddressAfter(const std::string& aLine, const std::string& aKey) {
    const size_t start = aLine.find(aKey);
    if (start == std::string::npos) return TransportAddress();
    // When the key's value is the last on the line, no space is found. The length is then far too
    // large, and substr stops at the end of the line.
    const std::string text =
        aLine.substr(start + aKey.size(), aLine.find(' ', start) - start - aKey.size());
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos) return TransportAddress();
    return TransportAddress(text.substr(0, colon),
                            static_cast<unsigned short>(std::atoi(text.c_str() + colon + 1)),
                            NET_PROTOCOL_TCP);
}

}  // namespace

TEST_F(TestConfServerTest, ProgramIsJoinedThroughItsPrintedControllerAndEndsOnSigterm) {
    Program program({"--data", "tcp,rudp"});
    ASSERT_GT(program.pid, 0);
    // The ports are chosen when the program starts, so the printed line is how the test learns
    // them. It also shows that the program is ready.
    const std::string line = program.Line(std::chrono::seconds(10));
    const TransportAddress controller = AddressAfter(line, "controller=");
    ASSERT_NE(0, controller.m_wPort) << line;
    EXPECT_EQ(CRtString("127.0.0.1"), controller.m_strHost);

    // The test takes the way of a client: it asks the controller first, and connects to the server
    // with the address from that answer.
    TestConfServerRawLink& ping = Connect(controller);
    ping.Send(CRtString(gcrows::Encode(CGcClientPduConfPingRqst(
        1, gcrows::Conference(), gcrows::User(), "area", 0x80000001u, 0))));
    std::vector<CRtString> replies;
    // The replies are stored by the condition itself, so the copy used below is the one that was
    // found not empty.
    ASSERT_TRUE(threadtest::WaitUntil([&] { return !(replies = ping.Received()).empty(); }));
    const unsigned size = static_cast<unsigned>(replies[0].size());
    CRtMessageBlock block(size, replies[0].data(), 0, size);
    CRtAutoPtr<CGcPduBase> reply;
    ASSERT_EQ(RT_OK, CGcClientPduDecoder::DecodePdu(block, reply.ParaOut()));
    auto* answer = dynamic_cast<CGcClientPduConfPingRspn*>(reply.Get());
    ASSERT_NE(nullptr, answer);
    EXPECT_EQ(0, answer->GetJoinResult());
    ASSERT_EQ(1u, answer->GetServerAddRess().size());
    const TransportAddress command = answer->GetServerAddRess()[0];
    // The address in the answer has to be the one printed for the server, or a client sent by the
    // controller would end up elsewhere.
    EXPECT_TRUE(command == AddressAfter(line, "server=")) << line;

    TestConfServerRawLink& join = Connect(command);
    join.Send(JoinRequest(kConf));
    Decoded<CBrenSvrJoinConfRspnPdu> joined(join.WaitFor(102));
    ASSERT_TRUE(joined);
    EXPECT_EQ(0, joined->GetJoinResult());
    // One address for each of the two kinds given on the command line.
    EXPECT_EQ(2, joined->GetNumAddress());

    ASSERT_EQ(0, kill(program.pid, SIGTERM));
    EXPECT_EQ(0, program.Exit(std::chrono::seconds(10)));
    // The client's connection closes with the program, so nothing is left waiting on a server that
    // has gone.
    EXPECT_TRUE(join.WaitClosed());
}

// A bad command line has to end the program by itself with status 2. The rows cover hosts other
// than loopback, a port above 65535, an unknown kind in a list that starts well, and an unknown
// option.
TEST(TestConfServerProgramOptions, BadOptionsAndOtherHostsAreRefused) {
    const struct {
        std::vector<std::string> args;
    } rows[] = {{{"--host", "0.0.0.0"}},
                {{"--host", "192.168.1.1"}},
                {{"--controller-port", "70000"}},
                {{"--data", "tcp,sctp"}},
                {{"--verbose"}}};
    for (const auto& row : rows) {
        Program program(row.args);
        ASSERT_GT(program.pid, 0);
        // Status 2 tells a refused command line from the 0 of a normal end and from the -1 that
        // stands for a timeout or a signal.
        EXPECT_EQ(2, program.Exit(std::chrono::seconds(10))) << row.args[0];
    }
}

TEST(TestConfServerProgramOptions, ControllerListensOnTheGivenPort) {
    // The port is looked up at run time and not fixed, so the test does not depend on a certain
    // number being free on the machine.
    const unsigned short port = FreeLoopbackPort();
    ASSERT_NE(0, port);
    Program program({"--controller-port", std::to_string(port), "--host", "127.0.0.1"});
    ASSERT_GT(program.pid, 0);
    const std::string line = program.Line(std::chrono::seconds(10));
    EXPECT_EQ(port, AddressAfter(line, "controller=").m_wPort) << line;
    // The printed port could be a mere repeat of the option, so a connection is made to see that
    // something listens there.
    EXPECT_TRUE(LoopbackAccepts(port));
    // SIGINT has to end the program as cleanly as SIGTERM does in the test above, with status 0.
    ASSERT_EQ(0, kill(program.pid, SIGINT));
    EXPECT_EQ(0, program.Exit(std::chrono::seconds(10)));
}
