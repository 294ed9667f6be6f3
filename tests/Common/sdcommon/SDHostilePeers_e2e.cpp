// Hostile peers against a live shared-data group over real 127.0.0.1 sockets: strangers that
// name the wrong group or an id that is not theirs to take, peers that move onto others' ids,
// that send block data nobody asked for or with absurd block lengths, that pull before they
// have authenticated, that lie about their address, and crowds of silent connections. While
// they attack, a legitimate peer keeps pulling a block and is served; afterwards the group
// still holds its server link and its members, no stranger got a byte, and memory is bounded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Common/sdcommon/CSDCliGroup.h"
#include "Common/sdcommon/pdu/CSDDataPullRqst.h"
#include "Common/sdcommon/pdu/CSDDataPullRspn.h"
#include "Common/sdcommon/pdu/CSDFileInfoUpdate.h"
#include "support/FakeClock.h"
#include "support/SDLinkFakes.h"
#include "support/SDLinkLoopback.h"
#include "support/TestHome.h"

using namespace sdfakes;
using namespace sdlinkfakes;

namespace {

const unsigned int kLocal = 9u << 24 | 1u << 8;
const unsigned int kServer = 9u << 24 | 1u;
const unsigned int kLegit = 9u << 24 | 2u << 8;
const unsigned int kAttacker = 9u << 24 | 3u << 8;
const unsigned int kFile = 7;
const unsigned int kServedBlock = 2;
const unsigned int kAskedBlock = 5;  // being retrieved from the attacker
const unsigned int kBlockLength = 20000;

std::string Pattern(unsigned int aLength) {
    std::string bytes(aLength, 0);
    for (unsigned int i = 0; i < aLength; ++i) bytes[i] = static_cast<char>(i * 13 + 5);
    return bytes;
}

long RssKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

class HostilePeersTest : public ::testing::Test {
protected:
    void SetUp() override {
        nettest::OnNetwork([this] {
            m_started = m_loop.Start();
            m_group = new LinkGroup("conf-1");
            m_group->SetLocalID(kLocal);
            m_group->serveRealPulls = true;
            tagFileInfo info;
            CoCreateFMFileID(info.fileID);
            info.fileHandle = kFile;
            info.fileName = "deck.pdf";
            info.flag = tagFileInfo::FFLAG_TEMPORARY;
            info.blockBeg = 1;
            info.blockNum = 16;
            m_group->OnUpdateFileInfo({info});
            IFMBlock* block = m_group->GetFMBlock(kFile, kServedBlock, 1);
            CRtMessageBlock* data = Block(Pattern(kBlockLength));
            block->WriteData(kBlockLength, 0, *data);
            data->DestroyChained();
            // Block data is taken only from the member a block's retrieve asks.
            m_group->expected = [this](IFMBlock* aBlock, CSDUser* aUser) {
                auto asked = m_asked.find(aBlock->GetBlockID());
                return asked != m_asked.end() && asked->second->GetCurRetrieve() == aUser ? 1 : 0;
            };
            m_server = new TestMember(kServer, m_group.Get());
            m_group->OnUserJoin(m_server.Get());
            m_loop.service.groups["conf-1"] = m_group;
        });
        ASSERT_TRUE(m_started);
        m_legit.reset(new RawPeer(m_loop.listen));
        ASSERT_TRUE(Authenticate(*m_legit, kLegit));
    }
    void TearDown() override {
        m_legit.reset();
        nettest::OnNetwork([this] {
            m_asked.clear();
            m_group->expected = nullptr;
            m_group->Destory();
            m_group = nullptr;
            m_server = nullptr;
            m_loop.Stop();
        });
        nettest::OnNetwork([] {});
    }

    CSDNodeAuthRqst Auth(unsigned int aId, const char* aGroup = "conf-1",
                         const char* aClaimedHost = "127.0.0.1") {
        return CSDNodeAuthRqst(CBrenSID(aId), CBrenSID(kLocal), CSDGroupInfo(aGroup),
                               TransportAddress(aClaimedHost, 7100, NET_PROTOCOL_TCP), 100);
    }
    // True when the peer got its 417; false when it was closed or not answered.
    bool Authenticate(RawPeer& aPeer, unsigned int aId, const char* aGroup = "conf-1",
                      const char* aClaimedHost = "127.0.0.1") {
        if (!threadtest::WaitUntil([&] { return aPeer.Connected(); })) return false;
        aPeer.Send(Auth(aId, aGroup, aClaimedHost));
        threadtest::WaitUntil([&] {
            return aPeer.Count(CSDPduBase::TYPE_NODE_AUTH_RSPN) > 0 || aPeer.Disconnected();
        });
        return aPeer.Count(CSDPduBase::TYPE_NODE_AUTH_RSPN) > 0;
    }
    // The legitimate peer pulls the served block and gets it whole.
    void ExpectLegitServed() {
        m_legit->Forget();
        m_legit->Send(CSDDataPullRqst(CBrenSID(kLegit), CBrenSID(kLocal), SD_PRIORITY_NORMAL, kFile,
                                      kServedBlock));
        EXPECT_TRUE(threadtest::WaitUntil(
            [&] { return m_legit->Assembled(kFile, kServedBlock) == Pattern(kBlockLength); }));
    }
    // What the group must still be after an attack.
    void ExpectGroupIntact() {
        nettest::OnNetwork([this] {
            EXPECT_EQ(m_server.Get(), m_group->Member(CBrenSID(kServer)));
            EXPECT_EQ(0, m_server->destroyed);
            CSDUser* legit = m_group->Member(CBrenSID(kLegit));
            ASSERT_NE(nullptr, legit);
            EXPECT_EQ(1, legit->IsAuthorized());
            EXPECT_TRUE(m_group->moves.empty());
            EXPECT_TRUE(m_loop.service.tmpUsers.empty());
        });
        ExpectLegitServed();
    }
    void OnNetwork(std::function<void()> aFn) { nettest::OnNetwork(std::move(aFn)); }

    LinkLoopback m_loop;
    bool m_started = false;
    CRtAutoPtr<LinkGroup> m_group;
    CRtAutoPtr<TestMember> m_server;
    std::map<unsigned int, CRtAutoPtr<CRetrieveItem>> m_asked;
    std::unique_ptr<RawPeer> m_legit;
};

TEST_F(HostilePeersTest, StrangersAndIdThievesAreClosedWithoutAnAnswer) {
    struct Case {
        const char* name;
        unsigned int claimed;
        const char* group;
    };
    const Case cases[] = {
        {"another group's name", kAttacker, "conf-other"},
        {"a node another server numbered", 7u << 24 | 3u << 8, "conf-1"},
        {"the server's id", kServer, "conf-1"},
        {"the legitimate member's id", kLegit, "conf-1"},
        {"this node's own id", kLocal, "conf-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawPeer attacker(m_loop.listen);
        EXPECT_FALSE(Authenticate(attacker, c.claimed, c.group));
        EXPECT_TRUE(threadtest::WaitUntil([&] { return attacker.Disconnected(); }));
        ExpectGroupIntact();
    }
}

TEST_F(HostilePeersTest, NothingIsServedOrTakenBeforeAuthentication) {
    RawPeer stranger(m_loop.listen);
    ASSERT_TRUE(threadtest::WaitUntil([&] { return stranger.Connected(); }));
    tagFileInfo planted;
    CoCreateFMFileID(planted.fileID);
    planted.fileHandle = 99;
    planted.fileName = "planted";
    planted.blockNum = 4;
    CRtMessageBlock* data = Block(std::string(1000, 'x'));
    stranger.SendAll({
        EncodeBytes(CSDDataPullRqst(CBrenSID(kAttacker), CBrenSID(kLocal), SD_PRIORITY_HIGHEST,
                                    kFile, kServedBlock)),
        EncodeBytes(CSDFileInfoUpdate(CBrenSID(kAttacker), CBrenSID(kLocal), {planted})),
        EncodeBytes(
            CSDDataPullRspn(CBrenSID(kAttacker), CBrenSID(kLocal), kFile, 9, 1000, 0, data)),
        EncodeBytes(CSDNodeInfoUpdate(CBrenSID(kServer), CBrenSID(kLocal), CBrenSID(kLegit),
                                      CSDNodeInfoUpdate::UPDATE_NODE_ID)),
    });
    data->DestroyChained();
    // The legitimate peer's pull is answered after the stranger's PDUs have been read.
    ExpectLegitServed();
    EXPECT_EQ(0u, stranger.Count(CSDPduBase::TYPE_DATA_PULL_RSPN));
    EXPECT_EQ(0u, stranger.Count(CSDPduBase::TYPE_DATA_PULL_RSPN_FAIL));
    OnNetwork([&] {
        EXPECT_EQ(nullptr, m_group->GetFileInfo(99));
        EXPECT_EQ(nullptr, m_group->GetFMBlock(kFile, 9, 0));
    });
    // The stranger stays a stranger until it times out; the rest is as it was.
    OnNetwork([&] {
        EXPECT_EQ(1u, m_loop.service.tmpUsers.size());
        EXPECT_EQ(nullptr, m_group->Member(CBrenSID(kAttacker)));
        EXPECT_EQ(m_server.Get(), m_group->Member(CBrenSID(kServer)));
        EXPECT_TRUE(m_group->moves.empty());
    });
}

TEST_F(HostilePeersTest, AnAuthenticatedPeerCannotMoveOntoOthersOrWriteUnaskedData) {
    RawPeer attacker(m_loop.listen);
    ASSERT_TRUE(Authenticate(attacker, kAttacker, "conf-1", "10.9.9.9"));
    OnNetwork([&] {
        CSDUser* member = m_group->Member(CBrenSID(kAttacker));
        ASSERT_NE(nullptr, member);
        // Known by where it connects from, not by what it claims.
        EXPECT_EQ(CRtString("127.0.0.1"), member->GetAddress().m_strHost);
        // The group asks the attacker for one block.
        CRtAutoPtr<CRetrieveItem> asked(
            new CRetrieveItem(m_group->GetFMBlock(kFile, kAskedBlock, 1), kFile));
        asked->SetCurRetrieve(member);
        m_asked[kAskedBlock] = asked;
    });
    const std::string served = Pattern(kBlockLength);
    CRtMessageBlock* data = Block(std::string(4096, 'E'));
    CRtMessageBlock* small = Block(std::string(16, 'E'));
    attacker.SendAll({
        // Moves onto the server's id, onto the legitimate member's, or moving another node.
        EncodeBytes(CSDNodeInfoUpdate(CBrenSID(kServer), CBrenSID(kLocal), CBrenSID(kAttacker),
                                      CSDNodeInfoUpdate::UPDATE_NODE_ID)),
        EncodeBytes(CSDNodeInfoUpdate(CBrenSID(kLegit), CBrenSID(kLocal), CBrenSID(kAttacker),
                                      CSDNodeInfoUpdate::UPDATE_NODE_ID)),
        EncodeBytes(CSDNodeInfoUpdate(CBrenSID(kAttacker), CBrenSID(kLocal), CBrenSID(kLegit),
                                      CSDNodeInfoUpdate::UPDATE_NODE_ID)),
        // Data for a block nobody asked it for, and over a complete one.
        EncodeBytes(
            CSDDataPullRspn(CBrenSID(kAttacker), CBrenSID(kLocal), kFile, 11, 4096, 0, data)),
        EncodeBytes(CSDDataPullRspn(CBrenSID(kAttacker), CBrenSID(kLocal), kFile, kServedBlock,
                                    kBlockLength, 0, data)),
        // Oversized and overrunning lengths for the block it was asked for.
        EncodeBytes(CSDDataPullRspn(CBrenSID(kAttacker), CBrenSID(kLocal), kFile, kAskedBlock,
                                    0xFFFFFFFFu, 0, data)),
        EncodeBytes(CSDDataPullRspn(CBrenSID(kAttacker), CBrenSID(kLocal), kFile, kAskedBlock,
                                    64u << 20, 0, data)),
        EncodeBytes(CSDDataPullRspn(CBrenSID(kAttacker), CBrenSID(kLocal), kFile, kAskedBlock, 100,
                                    90, small)),
    });
    data->DestroyChained();
    small->DestroyChained();
    ExpectGroupIntact();
    OnNetwork([&] {
        EXPECT_EQ(nullptr, m_group->GetFMBlock(kFile, 11, 0));
        IFMBlock* asked = m_group->GetFMBlock(kFile, kAskedBlock, 0);
        ASSERT_NE(nullptr, asked);
        EXPECT_FALSE(asked->IsComplete());
        EXPECT_EQ(CBrenSID(kAttacker), m_group->Member(CBrenSID(kAttacker))->GetNodeID());
        m_asked.clear();
    });
    EXPECT_EQ(served, m_legit->Assembled(kFile, kServedBlock));
}

TEST_F(HostilePeersTest, SilentCrowdsAreCappedAndLeaveAfterTenSeconds) {
    const long before = RssKiB();
    std::vector<std::unique_ptr<RawPeer>> crowd;
    for (int i = 0; i < 40; ++i) crowd.emplace_back(new RawPeer(m_loop.listen));
    for (auto& peer : crowd) ASSERT_TRUE(threadtest::WaitUntil([&] { return peer->Connected(); }));
    size_t waiting = 0;
    int refused = 0;
    ASSERT_TRUE(threadtest::WaitUntil([&] {
        OnNetwork([&] {
            waiting = m_loop.service.tmpUsers.size();
            refused = m_loop.service.refused;
        });
        return waiting + static_cast<size_t>(refused) == crowd.size();
    }));
    // The legitimate member and the crowd count toward the cap of 30 live links.
    EXPECT_LE(waiting, 30u);
    EXPECT_GT(refused, 0);
    ExpectLegitServed();
    {
        FakeClock clock(static_cast<long>(time(nullptr)) + 1);
        clock.Advance(CRtTimeValue(11L, 0));
        OnNetwork([&] { m_loop.service.TimeOutTmpUsers(); });
        OnNetwork([&] { EXPECT_TRUE(m_loop.service.tmpUsers.empty()); });
        for (auto& peer : crowd)
            EXPECT_TRUE(threadtest::WaitUntil([&] { return peer->Disconnected(); }));
        // The crowd's links are deleted on a later timer turn. One deferred on the fake clock
        // and still waiting when the real clock, 12 s behind, comes back would outlive the
        // process, so they go first: two more turns of the network loop run them.
        crowd.clear();
        OnNetwork([] {});
        OnNetwork([] {});
    }
    ExpectGroupIntact();
    EXPECT_LT(RssKiB() - before, 64 * 1024);
}

// The same attacks against the client group itself, which decides whom a block was asked of.
TEST_F(HostilePeersTest, TheClientGroupKeepsOutWhatTheGroupBaseKeepsOut) {
    CRtAutoPtr<CSDCliGroup> client;
    CRtAutoPtr<TestMember> server;
    OnNetwork([&] {
        client = new CSDCliGroup("conf-real", CCmUserID(), nullptr);
        client->SetNodeID(CBrenSID(kLocal));
        tagFileInfo info;
        CoCreateFMFileID(info.fileID);
        info.fileHandle = kFile;
        info.fileName = "real.pdf";
        info.flag = tagFileInfo::FFLAG_TEMPORARY;
        info.blockBeg = 1;
        info.blockNum = 16;
        client->OnUpdateFileInfo({info});
        CRtMessageBlock* data = Block(Pattern(kBlockLength));
        client->GetFMBlock(kFile, kServedBlock, 1)->WriteData(kBlockLength, 0, *data);
        data->DestroyChained();
        server = new TestMember(kServer, client.Get());
        client->OnUserJoin(server.Get());
        m_loop.service.clientGroups["conf-real"] = client;
    });
    RawPeer legit(m_loop.listen);
    ASSERT_TRUE(Authenticate(legit, kAttacker + (1u << 8), "conf-real"));
    for (unsigned int claimed : {kServer, kLocal, kAttacker + (1u << 8)}) {
        SCOPED_TRACE(claimed);
        RawPeer thief(m_loop.listen);
        EXPECT_FALSE(Authenticate(thief, claimed, "conf-real"));
    }
    RawPeer attacker(m_loop.listen);
    ASSERT_TRUE(Authenticate(attacker, kAttacker, "conf-real"));
    CRtMessageBlock* data = Block(std::string(4096, 'E'));
    attacker.SendAll({
        EncodeBytes(
            CSDDataPullRspn(CBrenSID(kAttacker), CBrenSID(kLocal), kFile, 9, 4096, 0, data)),
        EncodeBytes(CSDDataPullRspn(CBrenSID(kAttacker), CBrenSID(kLocal), kFile, kServedBlock,
                                    kBlockLength, 0, data)),
        EncodeBytes(
            CSDDataPullRspn(CBrenSID(kAttacker), CBrenSID(kLocal), kFile, 3, 0xFFFFFFFFu, 0, data)),
        EncodeBytes(CSDNodeInfoUpdate(CBrenSID(kServer), CBrenSID(kLocal), CBrenSID(kAttacker),
                                      CSDNodeInfoUpdate::UPDATE_NODE_ID)),
    });
    data->DestroyChained();
    legit.Send(CSDDataPullRqst(CBrenSID(kAttacker + (1u << 8)), CBrenSID(kLocal),
                               SD_PRIORITY_NORMAL, kFile, kServedBlock));
    EXPECT_TRUE(threadtest::WaitUntil(
        [&] { return legit.Assembled(kFile, kServedBlock) == Pattern(kBlockLength); }));
    OnNetwork([&] {
        EXPECT_EQ(server.Get(), client->FindSDUser(CBrenSID(kServer)));
        EXPECT_EQ(0, server->destroyed);
        EXPECT_NE(nullptr, client->FindSDUser(CBrenSID(kAttacker)));
        IFMBlock* unasked = client->GetFMBlock(kFile, 9, 0);
        EXPECT_TRUE(!unasked || !unasked->IsComplete());
        IFMBlock* huge = client->GetFMBlock(kFile, 3, 0);
        EXPECT_TRUE(!huge || !huge->IsComplete());
        // The group counts its references on the network thread only.
        server = nullptr;
        client = nullptr;
    });
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TestHome home;
    return RUN_ALL_TESTS();
}
