/*
 * Checks how blocks keep track of the users that hold their data and how they answer a user who
 * asks for it. SetOwner with 1 enters a user and with 0 takes one out; GetOwner, GetRetrieveType
 * and GetRedirectAddrs then draw on those entries. The client block sends or fails, while the
 * server block can also redirect or make the asker wait, and sorts its owners into public ones and
 * ones grouped by external address. Reference counts on the fake users reveal whether a block
 * really holds them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "support/FakeSDUser.h"
#include "support/FileCacheFixture.h"
#include "support/LogCapture.h"
#include "util/filemanager/CFMClientBlock.h"
#include "util/filemanager/CFMServerBlock.h"

namespace {

using Users = std::vector<CRtAutoPtr<FakeSDUser>>;

// Nodes with ids from aFirst on; aP2P says which of them take peer connections.
Users MakeUsers(unsigned aCount, unsigned aFirst, std::function<bool(unsigned)> aP2P,
                int aPublic = 1, unsigned aExternalIP = 0) {
    // aP2P receives the index and not the node id: with aFirst 0x3000, a test of i != 1 leaves out
    // node 0x3001. The returned vector holds one reference to each user, so a count of 1 means
    // that no block has it.
    Users users;
    for (unsigned i = 0; i < aCount; ++i)
        users.emplace_back(new FakeSDUser(aFirst + i, aP2P(i) ? 1 : 0, aPublic, aExternalIP));
    return users;
}

// Blocks of either role on one file of the running cache; the role decides only the owner
// code, so both kinds are made here directly.
class FMBlockOwnersTest : public FileCacheFixture {
protected:
    void SetUp() override {
        FileCacheFixture::SetUp();
        m_file = Make(FileInfo(tagFileInfo::FFLAG_TEMPORARY));
        OnCaller([this] {
            m_client = new CFMClientBlock(m_file.Get(), 1);
            m_server = new CFMServerBlock(m_file.Get(), 2);
        });
    }
    void TearDown() override {
        // The blocks were built on m_file, so they are let go before it is destroyed, and the base
        // class takes the cache down last.
        OnCaller([this] {
            m_client = nullptr;
            m_server = nullptr;
            m_file->Destory(1);
            m_file = nullptr;
        });
        FileCacheFixture::TearDown();
    }

    // Position equal to length is what makes a block count as complete; no data has to be written
    // for it.
    void Complete(CFMBlock* aBlock) {
        aBlock->SetBlockLen(10);
        aBlock->SetPosition(10);
    }

    CRtAutoPtr<CFMFile> m_file;
    CRtAutoPtr<CFMBlock> m_client;
    CRtAutoPtr<CFMBlock> m_server;
};

TEST_F(FMBlockOwnersTest, AClientBlockListsEveryOwnerAndSendsOrRefuses) {
    Users users = MakeUsers(2, 0x10, [](unsigned) { return true; });
    LogCapture log;
    OnCaller([&] {
        EXPECT_EQ(0, m_client->HasOwner());
        EXPECT_EQ(nullptr, m_client->GetOwner());
        m_client->SetOwner(users[0].Get(), 1);
        m_client->SetOwner(users[1].Get(), 1);
        m_client->SetOwner(users[0].Get(), 1);
        EXPECT_EQ(1, m_client->HasOwner());
        // A repeated entry is kept: one reference from the test and two from the list make 3.
        // Taking the user out once removes a single entry, which leaves 2.
        EXPECT_EQ(3u, users[0]->References());
        std::set<ISDUser*> seen;
        // The choice is random, so one draw proves nothing. If the three entries are equally
        // likely, missing users[1] fifty times has a chance of (2/3)^50, far below one in a
        // million.
        for (int i = 0; i < 50; ++i) seen.insert(m_client->GetOwner());
        EXPECT_EQ((std::set<ISDUser*>{users[0].Get(), users[1].Get()}), seen);
        m_client->SetOwner(users[0].Get(), 0);
        EXPECT_EQ(2u, users[0]->References());

        tagFMRetrieve retrieve(users[1].Get(), SD_PRIORITY_NORMAL);
        EXPECT_EQ(FM_RETRIEVE_FAIL, m_client->GetRetrieveType(retrieve));
        // The count goes in as the room in items and comes back as the number filled; a refusal
        // sets it to 0.
        unsigned short count = 3;
        SDDataAddressItem items[3];
        EXPECT_EQ(10004, m_client->GetRedirectAddrs(retrieve, count, items));
        EXPECT_EQ(0, count);
        Complete(m_client.Get());
        EXPECT_EQ(FM_RETRIEVE_SEND, m_client->GetRetrieveType(retrieve));
    });
    EXPECT_NE(std::string::npos, log.Info().find(",address=3,owner="));
}

TEST_F(FMBlockOwnersTest, TheSeedHookMakesTheOwnerChoiceRepeatable) {
    Users users = MakeUsers(5, 0x20, [](unsigned) { return true; });
    OnCaller([&] {
        for (auto& user : users) m_client->SetOwner(user.Get(), 1);
        std::vector<ISDUser*> first, second;
        CFileManager::SeedRandom(42);
        for (int i = 0; i < 20; ++i) first.push_back(m_client->GetOwner());
        CFileManager::SeedRandom(42);
        for (int i = 0; i < 20; ++i) second.push_back(m_client->GetOwner());
        EXPECT_EQ(first, second);
        // Pins down the choice itself: one rand() value modulo the number of owners, in the order
        // they were entered. Working out the expected user consumes that value, hence the second
        // seeding.
        CFileManager::SeedRandom(42);
        ISDUser* expected = users[static_cast<unsigned>(rand()) % 5].Get();
        CFileManager::SeedRandom(42);
        EXPECT_EQ(expected, m_client->GetOwner());
    });
}

TEST_F(FMBlockOwnersTest, AServerBlockCapsItsTablesAndDropsEmptyNetworks) {
    // The log prints the address in decimal: 10 * 16777216 + 1 = 167772161, the number searched
    // for below.
    const unsigned kNet = 0x0A000001;
    Users pubs = MakeUsers(129, 0x1000, [](unsigned) { return true; });
    Users behind = MakeUsers(
        33, 0x2000, [](unsigned) { return true; }, 0, kNet);
    LogCapture log;
    OnCaller([&] {
        for (auto& user : pubs) m_server->SetOwner(user.Get(), 1);
        // The public table stops at 128 entries: index 127 still gets in and is referenced twice,
        // index 128 is turned away without an error. A network's table stops at 32 in the same
        // way, so behind[32] keeps a single reference.
        EXPECT_EQ(1u, pubs[128]->References());
        EXPECT_EQ(2u, pubs[127]->References());
        for (auto& user : behind) m_server->SetOwner(user.Get(), 1);
        EXPECT_EQ(1u, behind[32]->References());
        for (auto& user : pubs) m_server->SetOwner(user.Get(), 0);
        // With no public owner left, the lowest network's owners are chosen.
        ISDUser* owner = m_server->GetOwner();
        EXPECT_NE(nullptr, owner);
        EXPECT_EQ(0, owner->IsPublic());
        // This also takes out behind[32], which was never entered, and that does no harm. Once its
        // last owner goes, the network itself is dropped.
        for (auto& user : behind) m_server->SetOwner(user.Get(), 0);
        EXPECT_EQ(0, m_server->HasOwner());
        EXPECT_EQ(nullptr, m_server->GetOwner());
    });
    EXPECT_NE(std::string::npos, log.Info().find(" net own,IP=167772161 :1 "));
    EXPECT_NE(std::string::npos, log.Info().find(" net noown,IP=167772161 :0 remove"));
}

// Redirects name holders that take peer connections: those behind the puller's own address
// first, then public ones, each run from a random start.
TEST_F(FMBlockOwnersTest, RedirectsListTheOwnNetworkFirstThenPublicOwners) {
    const unsigned kNet = 0x0A000002;
    Users behind = MakeUsers(
        3, 0x3000, [](unsigned i) { return i != 1; }, 0, kNet);
    Users pubs = MakeUsers(5, 0x4000, [](unsigned) { return true; });
    Users noP2P = MakeUsers(2, 0x5000, [](unsigned) { return false; });
    CRtAutoPtr<FakeSDUser> puller(new FakeSDUser(0x6000, 1, 0, kNet));
    CRtAutoPtr<FakeSDUser> publicPuller(new FakeSDUser(0x6001, 1, 1, 0));
    OnCaller([&] {
        for (auto& user : behind) m_server->SetOwner(user.Get(), 1);
        for (auto& user : pubs) m_server->SetOwner(user.Get(), 1);
        SDDataAddressItem items[3];
        unsigned short count = 3;
        ASSERT_EQ(0, m_server->GetRedirectAddrs(tagFMRetrieve(puller.Get(), SD_PRIORITY_NORMAL),
                                                count, items));
        ASSERT_EQ(3, count);
        // The walk starts at a random place, so 0x3000 and 0x3002 may come in either order and are
        // compared as a set. Node 0x3001 takes no peer connections and is passed over, which
        // leaves the third slot to a public owner.
        std::set<unsigned> net = {unsigned(items[0].nodeID), unsigned(items[1].nodeID)};
        EXPECT_EQ((std::set<unsigned>{0x3000, 0x3002}), net);
        EXPECT_GE(unsigned(items[2].nodeID), 0x4000u);

        // The previous call overwrote count, so the room has to be stated again.
        count = 3;
        ASSERT_EQ(0, m_server->GetRedirectAddrs(
                         tagFMRetrieve(publicPuller.Get(), SD_PRIORITY_NORMAL), count, items));
        EXPECT_EQ(3, count);
        for (auto& item : items) EXPECT_GE(unsigned(item.nodeID), 0x4000u);

        EXPECT_EQ(10008, m_server->GetRedirectAddrs(tagFMRetrieve(nullptr, SD_PRIORITY_NORMAL),
                                                    count, items));
        // Priority decides while the block is incomplete: a normal request is redirected, a high
        // one waits. Once complete, a high request is served directly, but a normal one is still
        // redirected as long as some owner can take it.
        EXPECT_EQ(FM_RETRIEVE_REDIRECT,
                  m_server->GetRetrieveType(tagFMRetrieve(puller.Get(), SD_PRIORITY_NORMAL)));
        EXPECT_EQ(FM_RETRIEVE_WAIT,
                  m_server->GetRetrieveType(tagFMRetrieve(puller.Get(), SD_PRIORITY_HIGH)));
        Complete(m_server.Get());
        EXPECT_EQ(FM_RETRIEVE_SEND,
                  m_server->GetRetrieveType(tagFMRetrieve(puller.Get(), SD_PRIORITY_HIGH)));
        EXPECT_EQ(FM_RETRIEVE_REDIRECT,
                  m_server->GetRetrieveType(tagFMRetrieve(puller.Get(), SD_PRIORITY_NORMAL)));

        // Without any owner that takes peer connections nothing is named.
        for (auto& user : behind) m_server->SetOwner(user.Get(), 0);
        for (auto& user : pubs) m_server->SetOwner(user.Get(), 0);
        for (auto& user : noP2P) m_server->SetOwner(user.Get(), 1);
        // Finding nobody is a success with a count of 0, not an error. The complete block then
        // sends the data itself even at normal priority.
        count = 3;
        EXPECT_EQ(0, m_server->GetRedirectAddrs(tagFMRetrieve(puller.Get(), SD_PRIORITY_NORMAL),
                                                count, items));
        EXPECT_EQ(0, count);
        EXPECT_EQ(FM_RETRIEVE_SEND,
                  m_server->GetRetrieveType(tagFMRetrieve(puller.Get(), SD_PRIORITY_NORMAL)));
    });
}

TEST_F(FMBlockOwnersTest, AWalkFromAStartWrapsOnceRoundTheTable) {
    Users users = MakeUsers(5, 0x7000, [](unsigned i) { return i == 1 || i == 4; });
    SDOwnersType table;
    for (auto& user : users) table.AddItem(user.Get());
    SDDataAddressItem items[2];
    unsigned short count = 2;
    // Starting at index 3 the walk visits 3, 4, 0, 1, 2. Only 4 and 1 take peer connections, so
    // 0x7004 comes before 0x7001.
    table.RandomP2PaddrAt(3, count, 0, items);
    EXPECT_EQ(2, count);
    EXPECT_EQ(0x7004u, unsigned(items[0].nodeID));
    EXPECT_EQ(0x7001u, unsigned(items[1].nodeID));
    EXPECT_EQ(users[1]->GetAddress(), items[1].address);
    // Index 5 is one past the last of five entries and yields null instead of wrapping round.
    EXPECT_EQ(nullptr, table.RandomAt(5));
}

}  // namespace
