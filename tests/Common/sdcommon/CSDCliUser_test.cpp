/*
 * Drives one client's links to its peers from connect to close: authentication in both directions,
 * retrieves held until it succeeds, id changes, timeouts and traffic counts. The first fixture
 * runs on the file cache's caller thread with a fake group, service and provider; tests feed
 * encoded PDUs in and decode what the recording connection was sent. An outgoing link has to be
 * connected and then answered before it counts as authenticated, while an accepted one waits in
 * the service's temporary list until its request names a group and a free node id. The second
 * fixture joins two groups over real sockets, so its state is touched only on the network thread
 * and the test thread polls for results.
 */
#include "Common/sdcommon/CSDCliUser.h"

#include <gtest/gtest.h>

#include "Common/sdcommon/CSD2Server.h"
#include "Common/sdcommon/CSDUserRegulator.h"
#include "Common/sdcommon/pdu/CSDDataPullAbort.h"
#include "Common/sdcommon/pdu/CSDDataPullRqst.h"
#include "Common/sdcommon/pdu/CSDDataPullRspn.h"
#include "Common/sdcommon/pdu/CSDFileInfoUpdate.h"
#include "support/FileCacheFixture.h"
#include "support/SDLinkFakes.h"
#include "support/SDLinkLoopback.h"
#include "util/framework/RtInetAddr.h"

using namespace sdfakes;
using namespace sdlinkfakes;

namespace {

// Node ids as the group's server (number 9) hands them out.
const unsigned int kLocal = 9u << 24 | 1u << 8;
// The top byte is the server's number and the client's number starts at bit 8, so this is
// 0x09000200.
const unsigned int kPeer = 9u << 24 | 2u << 8;
const unsigned int kOtherPeer = 9u << 24 | 3u << 8;
// The server keeps its number in the lowest byte, giving 0x09000001, which no client id of the
// form above can equal.
const unsigned int kServer = 9u << 24 | 1u;
const unsigned int kFile = 7;  // FileCacheFixture's record

// The file record that lets a group make blocks of kFile: its blocks start at 1 and there are 64
// of them. The loopback tests need it because they have no file cache fixture to supply one.
tagFileInfo Record() {
    tagFileInfo info;
    CoCreateFMFileID(info.fileID);
    info.fileHandle = kFile;
    info.fileName = "slides.pdf";
    info.flag = tagFileInfo::FFLAG_TEMPORARY;
    info.blockBeg = 1;
    info.blockNum = 64;
    return info;
}

// A peer link on the file cache's caller thread, with a fake group, service and provider and a
// connection that records what the link sends.
class PeerLinkTest : public FileCacheFixture {
protected:
    void SetUp() override {
        FileCacheFixture::SetUp();
        OnCaller([this] {
            m_hosts.reset(new LinkHosts(m_service, &m_provider));
            m_group = new LinkGroup();
            m_group->SetLocalID(kLocal);
            m_group->OnUpdateFileInfo({FileInfo(tagFileInfo::FFLAG_TEMPORARY, 1, 64)});
            // An accepted link finds its group by the name in the authentication request, so the
            // group has to be entered under the same name that AuthFrom sends.
            m_service.groups["conf-1"] = m_group;
            m_conn = new PeerConnection("10.1.2.3", 40000);
        });
    }
    void TearDown() override {
        OnCaller([this] {
            // Links that never authenticated and the name table are dropped before the group is
            // ended, and the hosts go last, in the reverse of the order in SetUp.
            m_service.tmpUsers.clear();
            m_service.groups.clear();
            m_group->Destory();
            m_group = nullptr;
            m_conn = nullptr;
            m_hosts.reset();
        });
        FileCacheFixture::TearDown();
    }

    // An outgoing link as the group makes it for a holder, its connection up.
    CRtAutoPtr<CSDCliUser> Outgoing(unsigned int aPeer = kPeer) {
        // The link joins the group before it connects, so the group can already find it by the
        // peer's id if the attempt fails. When the connection is reported ready the link sends its
        // authentication request, but it stays unauthorized until a test delivers AnswerFrom.
        CRtAutoPtr<CSDCliUser> link(new CSDCliUser(CBrenSID(aPeer), m_group.Get()));
        m_group->OnUserJoin(link.Get());
        link->SetSupportP2P(1);
        EXPECT_EQ(0, link->Connect(TransportAddress("127.0.0.1", 7100, NET_PROTOCOL_TCP)));
        link->OnConnectionReady(0, m_conn.Get(), nullptr);
        return link;
    }
    void Deliver(CSDCliUser* aLink, const CSDPduBase& aPdu) {
        // The PDU goes through its encoded form, so the link's own decoding is tested too. The
        // block still belongs to this helper after the call and is freed here.
        CRtMessageBlock* block = Block(EncodeBytes(aPdu));
        aLink->OnReceiveData(*block, m_conn.Get());
        block->DestroyChained();
    }
    // The host claimed here deliberately differs from the one m_conn reports, so a test can tell
    // which of the two the link believes.
    CSDNodeAuthRqst AuthFrom(unsigned int aPeer, const char* aGroup = "conf-1") {
        return CSDNodeAuthRqst(CBrenSID(aPeer), CBrenSID(kLocal), CSDGroupInfo(aGroup),
                               TransportAddress("192.168.9.9", 7100, NET_PROTOCOL_TCP), 100);
    }
    // The address in an answer is the one under which the peer sees this client; the link keeps it
    // as its external address.
    CSDNodeAuthRspn AnswerFrom(unsigned int aPeer, int aResult) {
        return CSDNodeAuthRspn(CBrenSID(aPeer), CBrenSID(kLocal), "conf-1", aResult,
                               TransportAddress("198.51.100.7", 0, NET_PROTOCOL_TCP));
    }
    // The last argument 1 makes the block if the file does not have it yet; with 0 the lookup
    // would return null for a block never written.
    CRtAutoPtr<CRetrieveItem> Retrieve(unsigned int aBlockID) {
        return CRtAutoPtr<CRetrieveItem>(
            new CRetrieveItem(m_group->GetFMBlock(kFile, aBlockID, 1), kFile));
    }
    // Block ids of the pull requests in the order they were sent, with other PDUs left out; the
    // tests rely on the order as well as the content.
    std::vector<unsigned int> PulledBlocks() {
        std::vector<unsigned int> blocks;
        for (const std::string& bytes : m_conn->sent) {
            CSDDataPullRqst pull;
            if (TypeOf(bytes) == CSDPduBase::TYPE_DATA_PULL_RQST && DecodeAs(bytes, pull))
                blocks.push_back(pull.GetBlockID());
        }
        return blocks;
    }
    size_t CountSent(unsigned short aType) {
        size_t count = 0;
        for (unsigned short type : m_conn->Types()) count += type == aType ? 1 : 0;
        return count;
    }

    LinkService m_service;
    RecordingProvider m_provider;
    // Created in SetUp and reset in TearDown, so the fake service and provider stand in for
    // exactly one test.
    std::unique_ptr<LinkHosts> m_hosts;
    CRtAutoPtr<LinkGroup> m_group;
    CRtAutoPtr<PeerConnection> m_conn;
};

TEST_F(PeerLinkTest, ConnectsAsAPeerAndAuthenticatesWithTheGroupsDescription) {
    OnCaller([this] {
        CRtAutoPtr<CSDCliUser> link = Outgoing();
        ASSERT_EQ(1u, m_provider.attempts.size());
        EXPECT_EQ(EVENT_TYPE_SHARE, m_provider.attempts[0].type);
        ASSERT_EQ(1u, m_provider.attempts[0].addresses.size());
        EXPECT_EQ(7100, m_provider.attempts[0].addresses[0].m_wPort);
        // The connection alone makes the link speak first: one authentication request, from this
        // node's id to the id the link was created for.
        ASSERT_EQ(1u, m_conn->sent.size());
        CSDNodeAuthRqst rqst;
        ASSERT_TRUE(DecodeAs(m_conn->sent[0], rqst));
        EXPECT_EQ(CSDPduBase::TYPE_NODE_AUTH_RQST, rqst.GetType());
        EXPECT_EQ(CBrenSID(kLocal), rqst.GetsrcID());
        EXPECT_EQ(CBrenSID(kPeer), rqst.GetdstID());
        EXPECT_EQ(CRtString("conf-1"), rqst.GetGroupInfo().m_groupID);
        EXPECT_EQ(7000, rqst.GetLocalAddress().m_wPort);
        EXPECT_EQ(100u, rqst.GetCapability());

        Deliver(link.Get(), AnswerFrom(kPeer, 0));
        // Only the peer's answer with result 0 authorizes the link; the open connection did not.
        EXPECT_EQ(1, link->IsAuthorized());
        unsigned int ip = 0;
        CRtInetAddr::IpAddrStringTo4Bytes("198.51.100.7", ip);
        EXPECT_EQ(ip, link->GetExternalIP());

        // After a re-join under a new id the peer hears the move.
        const unsigned int kRenumbered = 9u << 24 | 9u << 8;
        m_group->SetNodeID(CBrenSID(kRenumbered));
        // The notice comes from the new id and names the old one as the id to update, so the peer
        // can find the member it knows and rename it.
        EXPECT_EQ(0, link->UpdateLocalNodeID());
        CSDNodeInfoUpdate moved;
        ASSERT_TRUE(DecodeAs(m_conn->sent.back(), moved));
        EXPECT_EQ(CSDNodeInfoUpdate::UPDATE_NODE_ID, moved.GetUpdateType());
        EXPECT_EQ(CBrenSID(kRenumbered), moved.GetsrcID());
        EXPECT_EQ(CBrenSID(kPeer), moved.GetdstID());
        EXPECT_EQ(CBrenSID(kLocal), moved.GetUpdateID());
        link->Destory();
    });
}

TEST_F(PeerLinkTest, HeldRetrievesGoOutInOrderOnceTheLinkIsAuthenticated) {
    OnCaller([this] {
        CRtAutoPtr<CSDCliUser> link = Outgoing();
        CRtAutoPtr<CRetrieveItem> r3 = Retrieve(3), r5 = Retrieve(5), r4 = Retrieve(4);
        // The link is connected but not authenticated, so each retrieve is accepted with 0 and
        // held instead of being sent.
        EXPECT_EQ(0, link->RetrieveaBlock(r3.Get()));
        EXPECT_EQ(0, link->RetrieveaBlock(r5.Get()));
        EXPECT_EQ(0, link->RetrieveaBlock(r4.Get()));
        // Block 5 was never asked of the peer, so dropping it from the held list is enough and no
        // abort is sent.
        link->CancelRetrieve(r5.Get());
        EXPECT_TRUE(PulledBlocks().empty());
        EXPECT_EQ(0u, CountSent(CSDPduBase::TYPE_DATA_PULL_ABORT));

        Deliver(link.Get(), AnswerFrom(kPeer, 0));
        // The held requests leave in the order they were made, 3 before 4, with the cancelled 5
        // missing.
        EXPECT_EQ((std::vector<unsigned int>{3, 4}), PulledBlocks());
        // Once authenticated, a retrieve goes out at once and a cancel is told.
        CRtAutoPtr<CRetrieveItem> r9 = Retrieve(9);
        link->RetrieveaBlock(r9.Get());
        // This time the request is already with the peer, so the cancel has to be sent as an
        // abort.
        link->CancelRetrieve(r9.Get());
        EXPECT_EQ((std::vector<unsigned int>{3, 4, 9}), PulledBlocks());
        EXPECT_EQ(1u, CountSent(CSDPduBase::TYPE_DATA_PULL_ABORT));
        link->Destory();
    });
}

TEST_F(PeerLinkTest, HeldRetrievesLeaveOnceCompleteOrAskedOfAnotherMember) {
    OnCaller([this] {
        CRtAutoPtr<CSDCliUser> link = Outgoing();
        TestMember* other = new TestMember(kOtherPeer, m_group.Get());
        m_group->OnUserJoin(other);
        CRtAutoPtr<CRetrieveItem> r3 = Retrieve(3), r4 = Retrieve(4), r5 = Retrieve(5);
        for (CRetrieveItem* retrieve : {r3.Get(), r4.Get(), r5.Get()}) {
            // Each retrieve records which member it is currently asked of; the link checks this
            // when it lets held requests go.
            retrieve->SetCurRetrieve(link.Get());
            link->RetrieveaBlock(retrieve);
        }
        CRtMessageBlock* data = Block(std::string(100, 'd'));
        // These 100 bytes at position 0 are the complete block, so block 4 no longer needs to be
        // pulled when the link becomes ready.
        r4->GetFMBlock()->WriteData(100, 0, *data);
        data->DestroyChained();
        // Block 5 is handed to another member while this link still holds it; asking here as well
        // would fetch it twice.
        r5->SetCurRetrieve(other);
        Deliver(link.Get(), AnswerFrom(kPeer, 0));
        EXPECT_EQ(std::vector<unsigned int>{3}, PulledBlocks());
        // A retrieve stays held after its request has gone out, until it is answered, so block 3
        // still counts while 4 and 5 have left.
        EXPECT_EQ(1u, link->GetHeldRetrieveCount());
        link->Destory();
        // Ending the link fails what it still holds, and that is block 3 alone. A report for 4 or
        // 5 would fail a block that is complete or being fetched elsewhere.
        ASSERT_EQ(1u, m_group->pullResults.size());
        EXPECT_EQ(3u, m_group->pullResults[0].blockID);
        m_group->OnUserLeav(other);
    });
}

TEST_F(PeerLinkTest, AnAnswerFromAnotherNodeThanTheOneNamedEndsTheLink) {
    OnCaller([this] {
        TestMember* server = new TestMember(kServer, m_group.Get());
        m_group->OnUserJoin(server);
        CRtAutoPtr<CSDCliUser> link = Outgoing();
        // The answer has a good result but comes from the server's id, while the link was made for
        // kPeer. Accepting it would let the link take over another member's place.
        Deliver(link.Get(), AnswerFrom(kServer, 0));
        EXPECT_EQ(0, link->IsAuthorized());
        EXPECT_EQ(nullptr, m_group->Member(CBrenSID(kPeer)));
        // Only the link itself is removed; the member whose id was borrowed stays in the group and
        // is not destroyed.
        EXPECT_EQ(server, m_group->Member(CBrenSID(kServer)));
        EXPECT_EQ(0, server->destroyed);
        m_group->OnUserLeav(server);
    });
}

TEST_F(PeerLinkTest, ARefusedAnswerEndsTheLinkAndFailsItsHeldRetrieves) {
    OnCaller([this] {
        CRtAutoPtr<CSDCliUser> link = Outgoing();
        CRtAutoPtr<CRetrieveItem> r3 = Retrieve(3), r4 = Retrieve(4);
        link->RetrieveaBlock(r3.Get());
        link->RetrieveaBlock(r4.Get());
        Deliver(link.Get(), AnswerFrom(kPeer, 10011));
        EXPECT_EQ(0, link->IsAuthorized());
        EXPECT_TRUE(PulledBlocks().empty());
        ASSERT_EQ(2u, m_group->pullResults.size());
        EXPECT_EQ(3u, m_group->pullResults[0].blockID);
        EXPECT_EQ(4u, m_group->pullResults[1].blockID);
        // The group is given 10001 for the blocks, not the peer's refusal code 10011, and in the
        // order the retrieves were made.
        EXPECT_EQ(10001, m_group->pullResults[0].result);
        EXPECT_EQ(nullptr, m_group->Member(CBrenSID(kPeer)));
        EXPECT_EQ(1, m_conn->disconnects);
        EXPECT_EQ(0u, link->GetHeldRetrieveCount());
    });
}

TEST_F(PeerLinkTest, AnAcceptedPeerJoinsTheGroupItNamesKeyedByItsRealHost) {
    OnCaller([this] {
        CSDCliUser* link = m_service.Accept(m_conn.Get());
        // Until it has authenticated, an accepted link belongs to the service's temporary list and
        // not to a group.
        EXPECT_EQ(1u, m_service.tmpUsers.size());
        Deliver(link, AuthFrom(kPeer));
        EXPECT_TRUE(m_service.tmpUsers.empty());
        ASSERT_EQ(link, m_group->Member(CBrenSID(kPeer)));
        EXPECT_EQ(1, link->IsAuthorized());
        EXPECT_EQ(1, link->IsSupportP2P());
        // Where the connection comes from, not the address the peer claims; its own port.
        EXPECT_EQ(CRtString("10.1.2.3"), link->GetAddress().m_strHost);
        // The host comes from the connection but the port from the request: the connection's own
        // port, 40000, is the one the peer dialled out from, not the one it listens on.
        EXPECT_EQ(7100, link->GetAddress().m_wPort);
        ASSERT_EQ(1u, m_conn->sent.size());
        CSDNodeAuthRspn rspn;
        ASSERT_TRUE(DecodeAs(m_conn->sent[0], rspn));
        EXPECT_EQ(CSDPduBase::TYPE_NODE_AUTH_RSPN, rspn.GetType());
        EXPECT_EQ(CBrenSID(kLocal), rspn.GetsrcID());
        EXPECT_EQ(CBrenSID(kPeer), rspn.GetdstID());
        EXPECT_EQ(0, rspn.GetResult());

        // Now a member: its pulls reach the group.
        Deliver(link,
                CSDDataPullRqst(CBrenSID(kPeer), CBrenSID(kLocal), SD_PRIORITY_NORMAL, kFile, 2));
        // The same kind of request sent before authentication would have been dropped; here block
        // 2 shows up in the group's pulls.
        EXPECT_EQ((std::vector<unsigned int>{2}), m_group->pulls);
    });
}

TEST_F(PeerLinkTest, AnAcceptedPeerThatCannotJoinIsClosedUnansweredAndForgotten) {
    struct Case {
        const char* name;
        unsigned int claimed;
        const char* group;
    };
    // Each case has one thing wrong. The foreign node differs only in its top byte, 7 instead of
    // 9, and the last two cases name ids already held by a member that must not be displaced.
    const Case cases[] = {
        {"a group this client does not have", kPeer, "conf-2"},
        {"no node id", 0, "conf-1"},
        {"a node of another server", 7u << 24 | 2u << 8, "conf-1"},
        {"this node's own id", kLocal, "conf-1"},
        {"the server's id", kServer, "conf-1"},
        {"a member's id", kOtherPeer, "conf-1"},
    };
    for (const Case& c : cases) {
        OnCaller([&] {
            SCOPED_TRACE(c.name);
            TestMember* server = new TestMember(kServer, m_group.Get());
            m_group->OnUserJoin(server);
            TestMember* member = new TestMember(kOtherPeer, m_group.Get());
            member->SetSupportP2P(1);
            m_group->OnUserJoin(member);
            // Each case needs a connection of its own, because the link closes it when it refuses.
            CRtAutoPtr<PeerConnection> conn(new PeerConnection());
            CRtAutoPtr<CSDCliUser> link(m_service.Accept(conn.Get()));
            CRtMessageBlock* block = Block(EncodeBytes(AuthFrom(c.claimed, c.group)));
            link->OnReceiveData(*block, conn.Get());
            block->DestroyChained();
            // A refused stranger gets no answer at all, so it cannot learn which of the checks it
            // failed.
            EXPECT_TRUE(conn->sent.empty());
            EXPECT_EQ(1, conn->disconnects);
            EXPECT_TRUE(m_service.tmpUsers.empty());
            EXPECT_EQ(server, m_group->Member(CBrenSID(kServer)));
            EXPECT_EQ(member, m_group->Member(CBrenSID(kOtherPeer)));
            EXPECT_EQ(0, server->destroyed + member->destroyed);
            // The server and the other member are the two users; the refused link must not have
            // been added even for a moment that leaves a trace.
            EXPECT_EQ(2u, m_group->GetUserCount());
            m_group->OnUserLeav(server);
            m_group->OnUserLeav(member);
        });
    }
    OnCaller([this] {
        // A second authentication on a link that has joined ends it.
        CRtAutoPtr<CSDCliUser> link(m_service.Accept(m_conn.Get()));
        Deliver(link.Get(), AuthFrom(kPeer));
        ASSERT_EQ(link.Get(), m_group->Member(CBrenSID(kPeer)));
        // The same request that was welcome a moment ago now ends the link. It is not answered
        // either: the one response on the connection belongs to the first request.
        Deliver(link.Get(), AuthFrom(kPeer));
        EXPECT_EQ(nullptr, m_group->Member(CBrenSID(kPeer)));
        EXPECT_EQ(1u, CountSent(CSDPduBase::TYPE_NODE_AUTH_RSPN));
        EXPECT_EQ(1, m_conn->disconnects);
    });
}

TEST_F(PeerLinkTest, NothingButAuthenticationIsTakenBeforeIt) {
    OnCaller([this] {
        // Both directions are covered: the outgoing link has sent its request and waits for the
        // answer, and the incoming one has not yet heard a request.
        CRtAutoPtr<CSDCliUser> outgoing = Outgoing();
        CRtAutoPtr<PeerConnection> conn(new PeerConnection());
        CRtAutoPtr<CSDCliUser> incoming(m_service.Accept(conn.Get()));
        tagFileInfo planted = FileInfo(tagFileInfo::FFLAG_TEMPORARY, 1, 8);
        // Handle 99 is not otherwise known to the group, so finding a record for it would prove
        // that the update was taken.
        planted.fileHandle = 99;
        CRtMessageBlock* data = Block(std::string(100, 'x'));
        const std::vector<std::string> pdus = {
            EncodeBytes(
                CSDDataPullRqst(CBrenSID(kPeer), CBrenSID(kLocal), SD_PRIORITY_NORMAL, kFile, 2)),
            EncodeBytes(CSDFileInfoUpdate(CBrenSID(kPeer), CBrenSID(kLocal), {planted})),
            EncodeBytes(CSDDataPullRspn(CBrenSID(kPeer), CBrenSID(kLocal), kFile, 6, 100, 0, data)),
            EncodeBytes(CSDNodeInfoUpdate(CBrenSID(kOtherPeer), CBrenSID(kLocal), CBrenSID(kPeer),
                                          CSDNodeInfoUpdate::UPDATE_NODE_ID)),
        };
        // The PDUs are already encoded into strings of their own, so the block they were built
        // from can be freed before they are delivered.
        data->DestroyChained();
        for (CSDCliUser* link : {outgoing.Get(), incoming.Get()}) {
            for (const std::string& bytes : pdus) {
                CRtMessageBlock* block = Block(bytes);
                link->OnReceiveData(*block, nullptr);
                block->DestroyChained();
            }
        }
        // Each of the four PDUs would leave its own trace in the group: a pull, a file record, a
        // stored block 6 or a moved id.
        EXPECT_TRUE(m_group->pulls.empty());
        EXPECT_EQ(nullptr, m_group->GetFileInfo(99));
        EXPECT_EQ(nullptr, m_group->GetFMBlock(kFile, 6, 0));
        EXPECT_TRUE(m_group->moves.empty());
        // Early PDUs are dropped without ending the link, so the outgoing one is still a member
        // and can yet be authenticated.
        EXPECT_EQ(outgoing.Get(), m_group->Member(CBrenSID(kPeer)));
        outgoing->Destory();
        incoming->Destory();
    });
}

TEST_F(PeerLinkTest, ANodeIdMovesOnlyForTheAuthenticatedPeerItselfOntoAFreeId) {
    const unsigned int kNew = 9u << 24 | 8u << 8;
    struct Case {
        const char* name;
        unsigned int source;
        unsigned int updateID;
        unsigned char type;
        bool moves;
    };
    // In a move the source is the new id and updateID the old one. It counts only when the old id
    // is the peer's own, the new id is free and the type is a node id update; each later case
    // breaks one of these.
    const Case cases[] = {
        {"its own move", kNew, kPeer, CSDNodeInfoUpdate::UPDATE_NODE_ID, true},
        {"onto the server's id", kServer, kPeer, CSDNodeInfoUpdate::UPDATE_NODE_ID, false},
        {"onto a member's id", kOtherPeer, kPeer, CSDNodeInfoUpdate::UPDATE_NODE_ID, false},
        {"another node's move", kNew, kOtherPeer, CSDNodeInfoUpdate::UPDATE_NODE_ID, false},
        {"a status update", kNew, kPeer, CSDNodeInfoUpdate::UPDATE_P2P_STATUS, false},
        {"a flows update", kNew, kPeer, CSDNodeInfoUpdate::UPDATE_FLOWS_INFO, false},
    };
    for (const Case& c : cases) {
        OnCaller([&] {
            SCOPED_TRACE(c.name);
            TestMember* server = new TestMember(kServer, m_group.Get());
            m_group->OnUserJoin(server);
            TestMember* member = new TestMember(kOtherPeer, m_group.Get());
            m_group->OnUserJoin(member);
            m_group->moves.clear();
            CRtAutoPtr<CSDCliUser> link = Outgoing();
            // The link is authenticated first, so a refused move can only be due to its content.
            Deliver(link.Get(), AnswerFrom(kPeer, 0));
            Deliver(link.Get(), CSDNodeInfoUpdate(CBrenSID(c.source), CBrenSID(kLocal),
                                                  CBrenSID(c.updateID), c.type));
            EXPECT_EQ(c.moves ? 1u : 0u, m_group->moves.size());
            EXPECT_EQ(CBrenSID(c.moves ? kNew : kPeer), link->GetNodeID());
            // The group's table and the link must agree on the id: after a move the link is found
            // under kNew, otherwise still under kPeer.
            EXPECT_EQ(link.Get(), m_group->Member(link->GetNodeID()));
            EXPECT_EQ(server, m_group->Member(CBrenSID(kServer)));
            EXPECT_EQ(member, m_group->Member(CBrenSID(kOtherPeer)));
            EXPECT_EQ(0, server->destroyed + member->destroyed);
            link->Destory();
            m_group->OnUserLeav(server);
            m_group->OnUserLeav(member);
        });
    }
}

TEST_F(PeerLinkTest, IdleLinksTimeOutAfterFourMinutesAndSilentStrangersAfterTenSeconds) {
    OnCaller([this] {
        CRtAutoPtr<CSDCliUser> link = Outgoing();
        Deliver(link.Get(), AnswerFrom(kPeer, 0));
        // The limit itself still counts as alive: at exactly 240000 ms without traffic the link is
        // kept, and one millisecond more times it out.
        AdvanceMs(240000);
        EXPECT_EQ(0, link->IsTimeout());
        // A PDU whose type cannot be read is not activity.
        CRtMessageBlock* junk = Block(std::string(1, '\x01'));
        link->OnReceiveData(*junk, m_conn.Get());
        junk->DestroyChained();
        AdvanceMs(1);
        EXPECT_EQ(1, link->IsTimeout());
        Deliver(link.Get(),
                CSDDataPullRqst(CBrenSID(kPeer), CBrenSID(kLocal), SD_PRIORITY_NORMAL, kFile, 2));
        // A readable PDU restarts the idle time even after the limit has passed, as the link is
        // not closed by the check itself.
        EXPECT_EQ(0, link->IsTimeout());
        link->Destory();

        CRtAutoPtr<PeerConnection> conn(new PeerConnection());
        CRtAutoPtr<CSDCliUser> stranger(m_service.Accept(conn.Get()));
        AdvanceMs(9000);
        // Chatter does not keep a stranger that has not authenticated.
        Deliver(stranger.Get(),
                CSDDataPullRqst(CBrenSID(kPeer), CBrenSID(kLocal), SD_PRIORITY_NORMAL, kFile, 2));
        // The stranger's age is now 9000 + 1000 = 10000 ms, which is still allowed; at 10001 ms
        // the service drops it and closes its connection. Its time runs from the accept, so the
        // PDU at 9000 ms did not extend it.
        AdvanceMs(1000);
        m_service.TimeOutTmpUsers();
        EXPECT_EQ(1u, m_service.tmpUsers.size());
        AdvanceMs(1);
        m_service.TimeOutTmpUsers();
        EXPECT_TRUE(m_service.tmpUsers.empty());
        EXPECT_EQ(1, conn->disconnects);
    });
}

TEST_F(PeerLinkTest, SendsNeedAConnectionAndCountAsPeerTraffic) {
    OnCaller([this] {
        CRtAutoPtr<CSDCliUser> link(new CSDCliUser(CBrenSID(kPeer), m_group.Get()));
        link->SetSupportP2P(1);
        CSDDataPullRqst pull(CBrenSID(kLocal), CBrenSID(kPeer), SD_PRIORITY_NORMAL, kFile, 2);
        EXPECT_EQ(10015, link->SendData(&pull));
        // A send that fails for lack of a connection must not be counted, or the flow report would
        // include bytes that never left.
        EXPECT_EQ(0, m_group->GetFlows().m_p2pSend);

        link->OnConnectionReady(0, m_conn.Get(), nullptr);
        // The link sends its authentication request as soon as the connection is ready, so the
        // count is taken afterwards to measure the pull request alone.
        long long before = m_group->GetFlows().m_p2pSend;
        EXPECT_EQ(0, link->SendData(&pull));
        // The count grows by the encoded size of the PDU, in the peer total only; the server total
        // and the packet counts below stay at 0.
        EXPECT_EQ(before + static_cast<long long>(EncodeBytes(pull).size()),
                  m_group->GetFlows().m_p2pSend);
        EXPECT_EQ(0, m_group->GetFlows().m_pkgCmd + m_group->GetFlows().m_pkgDat);
        EXPECT_EQ(0, m_group->GetFlows().m_svrSend);
        // Ended with a regulator: no attempt is left to cancel.
        link->Destory();
        EXPECT_TRUE(m_provider.cancelled.empty());
    });
}

TEST_F(PeerLinkTest, AFailedAttemptTellsTheGroupAndCancelsWhatIsPending) {
    OnCaller([this] {
        CRtAutoPtr<CSDCliUser> link(new CSDCliUser(CBrenSID(kPeer), m_group.Get()));
        m_group->OnUserJoin(link.Get());
        link->SetSupportP2P(1);
        link->Connect(TransportAddress("127.0.0.1", 7100, NET_PROTOCOL_TCP));
        link->OnConnectionReady(10014, nullptr, nullptr);
        // The group is told about a peer that could not be reached before the link leaves it, so
        // it can note which member cannot be connected to directly.
        ASSERT_EQ(1u, m_group->behindWall.size());
        EXPECT_EQ(link.Get(), m_group->behindWall[0]);
        ASSERT_EQ(1u, m_provider.cancelled.size());
        // The provider knows the link as a connection sink, and converting to that base may change
        // the pointer's value, so both sides are compared as the sink type.
        EXPECT_EQ(static_cast<IConnProviderSink*>(link.Get()), m_provider.cancelled[0]);
        EXPECT_EQ(nullptr, m_group->Member(CBrenSID(kPeer)));
    });
}

// Two clients' links in this process over real sockets: A listens, B connects to it as the
// server's data-info notice would make it.
class PeerLinkLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        nettest::OnNetwork([this] {
            // The result is kept in a member because an ASSERT inside the lambda would leave only
            // the lambda; the check after it can stop the test.
            m_started = m_loop.Start();
            m_a = new LinkGroup();
            m_a->SetLocalID(kLocal);
            m_b = new LinkGroup();
            m_b->SetLocalID(kPeer);
            // Only B needs a file record, since only B retrieves blocks; A merely notes the pulls
            // that arrive.
            m_b->OnUpdateFileInfo({Record()});
            // A alone is entered by name because it is the accepting side, and the service looks
            // up the group an incoming peer names.
            m_loop.service.groups["conf-1"] = m_a;
        });
        ASSERT_TRUE(m_started);
    }
    void TearDown() override {
        nettest::OnNetwork([this] {
            m_b->Destory();
            m_b = nullptr;
            m_a = nullptr;
            m_loop.Stop();
        });
        // A further empty run on the network thread gives work queued there by the shutdown a
        // chance to finish before the fixture's members are destroyed.
        nettest::OnNetwork([] {});
    }
    // The condition is evaluated on the network thread, where the groups live, while the waiting
    // happens on the test thread. Waiting on the network thread itself would keep it from handling
    // the sockets being waited for.
    bool WaitOnNetwork(const std::function<bool()>& aDone) {
        return threadtest::WaitUntil([&] {
            bool done = false;
            nettest::OnNetwork([&] { done = aDone(); });
            return done;
        });
    }

    LinkLoopback m_loop;
    bool m_started = false;
    CRtAutoPtr<LinkGroup> m_a;
    CRtAutoPtr<LinkGroup> m_b;
};

// The accepting provider routes by the preface's kind: a peer link must arrive at the peers'
// slot (03), the server link at the servers' (02).
TEST_F(PeerLinkLoopbackTest, PeerLinksOpenWithThePeerPrefaceAndTheServerLinkWithTheServers) {
    // Stands in the servers' slot and counts what arrives there. A failed or missing connection is
    // not counted, and a good one is closed at once because only its arrival matters.
    struct DataSlot : IConnProviderSink {
        void OnConnectionReady(int aResult, IConnection* aConn, const CRtInetAddr*) override {
            if (aResult != RT_OK || !aConn) return;
            ++arrived;
            aConn->Disconnect(0);
        }
        int arrived = 0;
    } dataSlot;
    CRtAutoPtr<CSD2Server> server;
    nettest::OnNetwork([&] {
        ASSERT_EQ(0, m_loop.provider->Register(EVENT_TYPE_DATA, &dataSlot));
        SDDataAddressItem holder;
        holder.address = m_loop.listen;
        holder.nodeID = CBrenSID(kLocal);
        CSDCliUser* link = nullptr;
        // B connects as part of this lookup: no link to A exists yet, so the group makes one and
        // starts it.
        m_b->GetP2PUserByAddr(holder, link);
        ASSERT_NE(nullptr, link);
        link->ReleaseReference();
    });
    ASSERT_TRUE(WaitOnNetwork([&] { return m_a->Member(CBrenSID(kPeer)) != nullptr; }));
    nettest::OnNetwork([&] {
        // A has accepted the peer by now, so a link sent to the wrong slot would already have been
        // counted.
        EXPECT_EQ(0, dataSlot.arrived);
        server = new CSD2Server(m_b.Get());
        EXPECT_EQ(0, server->Connect(1, &m_loop.listen));
    });
    EXPECT_TRUE(WaitOnNetwork([&] { return dataSlot.arrived == 1; }));
    nettest::OnNetwork([&] {
        EXPECT_TRUE(m_loop.service.tmpUsers.empty());
        server->Destory();
        server = nullptr;
        // The slot is a local object, so the provider must forget it before the test returns and
        // it ceases to exist.
        m_loop.provider->Register(EVENT_TYPE_DATA, nullptr);
    });
}

TEST_F(PeerLinkLoopbackTest, HeldRetrievesGoOutAfterAuthenticationAndTheAcceptedLinkJoins) {
    CRtAutoPtr<CSDCliUser> outgoing;
    std::vector<CRtAutoPtr<CRetrieveItem>> retrieves;
    nettest::OnNetwork([&] {
        SDDataAddressItem holder;
        holder.address = m_loop.listen;
        holder.nodeID = CBrenSID(kLocal);
        CSDCliUser* link = nullptr;
        m_b->GetP2PUserByAddr(holder, link);
        ASSERT_NE(nullptr, link);
        // The test takes its own reference before releasing the one the lookup returned, so the
        // link stays valid across the separate runs on the network thread.
        outgoing = link;
        link->ReleaseReference();
        // These calls run on the network thread directly after the connect began, so
        // authentication cannot have completed in between and the three retrieves are held.
        for (unsigned int id : {3u, 4u, 6u}) {
            retrieves.emplace_back(new CRetrieveItem(m_b->GetFMBlock(kFile, id, 1), kFile));
            EXPECT_EQ(0, link->RetrieveaBlock(retrieves.back().Get()));
        }
        EXPECT_EQ(0, link->IsAuthorized());
    });
    ASSERT_TRUE(WaitOnNetwork([&] { return m_a->pulls.size() >= 3; }));
    nettest::OnNetwork([&] {
        // The order in which the retrieves were made survives the holding, the authentication and
        // the real sockets.
        EXPECT_EQ((std::vector<unsigned int>{3, 4, 6}), m_a->pulls);
        EXPECT_EQ(1, outgoing->IsAuthorized());
        // The outgoing link still has the id it was created for, while A knows the same
        // connection's other end under B's id.
        EXPECT_EQ(CBrenSID(kLocal), outgoing->GetNodeID());
        CSDUser* accepted = m_a->Member(CBrenSID(kPeer));
        ASSERT_NE(nullptr, accepted);
        EXPECT_EQ(1, accepted->IsAuthorized());
        EXPECT_EQ(CRtString("127.0.0.1"), accepted->GetAddress().m_strHost);
        EXPECT_TRUE(m_loop.service.tmpUsers.empty());
        // B's end closes: A's member goes with its connection.
        outgoing->Destory();
        outgoing = nullptr;
        // The retrieves and their blocks were made on the network thread and are released there
        // too, after the link that was asked for them has ended.
        retrieves.clear();
    });
    // A was told nothing directly; its member disappears only because the closed socket is
    // noticed, which takes time and so has to be polled for.
    EXPECT_TRUE(WaitOnNetwork([&] { return m_a->Member(CBrenSID(kPeer)) == nullptr; }));
}

}  // namespace
