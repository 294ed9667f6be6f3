// Two client groups of this process against the test shared-data server in a process of its
// own, over real connections on 127.0.0.1: one group pushes a file's blocks, lets the file go,
// and the other learns the file by its identifier and fetches every block from the server.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "Common/connmgr/CRtIMConnProvider.h"
#include "Common/sdcommon/CSDCliGroup.h"
#include "support/NetworkTestUtil.h"
#include "support/PeerProgram.h"
#include "support/SDCliGroupFakes.h"
#include "util/filemanager/CFileManager.h"

using namespace sdgroupfakes;

namespace {

const unsigned int kBlocks = 12;
const unsigned int kBlockLength = 64 * 1024 + 123;

// The real group with its real links; only the ping is left out: the test hands it the
// server's address as the ping would.
class LoopGroup : public CSDCliGroup {
public:
    LoopGroup(const char* aGroupID, ISDGroupSink* aSink)
        : CSDCliGroup(CRtString(aGroupID), CCmUserID(1, 42), aSink) {}

protected:
    int StartPing() override { return RT_OK; }
};

class CliGroupLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/sdgroup-loop-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_home = pattern;
        setenv("BRVK_RT_HOME", m_home.c_str(), 1);
        m_server.reset(new PeerProgram("test_sd_server", {}));
        ASSERT_TRUE(m_server->Started());
        std::string line = m_server->Line(std::chrono::seconds(10));
        unsigned int port = 0;
        ASSERT_EQ(1, sscanf(line.c_str(), "test_sd_server server=127.0.0.1:%u", &port)) << line;
        m_address =
            TransportAddress("127.0.0.1", static_cast<unsigned short>(port), NET_PROTOCOL_TCP);
        m_service.local = TransportAddress();
        nettest::OnNetwork([this] {
            SetSDCliUserService(&m_service);
            m_provider.reset(new CRtIMConnProvider);
            CSDCliUser::SetConnProvider(m_provider.get());
            CFileManager::Instance()->Initialize(CRtString(), 0, 0);
            m_sharer = new LoopGroup("conf-loop", &m_sharerSink);
            m_sharer->AddReference();
            m_fetcher = new LoopGroup("conf-loop", &m_fetcherSink);
            m_fetcher->AddReference();
        });
    }
    void TearDown() override {
        nettest::OnNetwork([this] {
            for (LoopGroup* group : {m_sharer, m_fetcher}) {
                if (!group) continue;
                group->Destory();
                group->ReleaseReference();
            }
            m_sharer = m_fetcher = nullptr;
            CFileManager::Instance()->UnInitialize();
            CSDCliUser::SetConnProvider(nullptr);
            m_provider.reset();
            SetSDCliUserService(nullptr);
        });
        m_server.reset();
        if (m_home.rfind("/tmp/sdgroup-loop-", 0) == 0) std::filesystem::remove_all(m_home);
    }

    void Join(LoopGroup* aGroup) {
        CSDGroupInfo info(CRtString("conf-loop"));
        CRtString controller("127.0.0.1:1");
        aGroup->JoinGroup(info, CBrenRosterInfo(), 1, &controller, 0);
        aGroup->OnPingResult(RT_OK, 9, 1, &m_address, m_address);
    }

    // Ticks both groups on the network thread, as the service would, until the condition
    // (checked there too) holds or the limit passes.
    bool TickUntil(const std::function<bool()>& aCondition,
                   std::chrono::seconds aLimit = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + aLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            bool done = false;
            nettest::OnNetwork([&] {
                m_sharer->OnTimer(100);
                m_fetcher->OnTimer(100);
                done = aCondition();
            });
            if (done) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    std::string m_home;
    std::unique_ptr<PeerProgram> m_server;
    TransportAddress m_address;
    LinkService m_service;
    std::unique_ptr<CRtIMConnProvider> m_provider;
    Sink m_sharerSink, m_fetcherSink;
    LoopGroup* m_sharer = nullptr;
    LoopGroup* m_fetcher = nullptr;
};

// The two groups share this process's file cache, so the fetcher joins only once the sharer
// and the cache have let the file go: then its blocks can come from the server alone.
TEST_F(CliGroupLoopbackTest, BlocksPushedByOneGroupAreFetchedByAnotherFromTheServer) {
    nettest::OnNetwork([this] { Join(m_sharer); });
    ASSERT_TRUE(TickUntil([this] { return m_sharerSink.joins == std::vector<int>{RT_OK}; }));

    std::vector<std::string> blocks;
    for (unsigned int i = 0; i < kBlocks; ++i)
        blocks.push_back(nettest::Pattern(kBlockLength - i, i));
    unsigned int shared = 0;
    _GUID fileID;
    nettest::OnNetwork([&] {
        m_sharer->Register(&m_sharerSink);
        shared = m_sharer->GetNewFileID(CRtString("loop.bin"), 1, kBlocks);
        fileID = m_sharer->GetFMFileID(shared);
        for (unsigned int i = 0; i < kBlocks; ++i)
            EXPECT_EQ(RT_OK,
                      m_sharer->ShareBlock(CBrenSID(70), shared, i + 1, blocks[i].size(),
                                           (unsigned char*)&blocks[i][0], SD_PRIORITY_NORMAL, 1));
    });
    ASSERT_TRUE(TickUntil([this] { return m_sharerSink.shares.size() == kBlocks; }));
    nettest::OnNetwork([&] {
        for (unsigned int i = 0; i < kBlocks; ++i) {
            EXPECT_EQ(i + 1, m_sharerSink.shares[i].blockID);
            EXPECT_EQ(RT_OK, m_sharerSink.shares[i].result);
        }
        // The sharer lets the file go: only the server holds its blocks now.
        m_sharer->CancelRetrieve(CBrenSID(70), shared, 1);
        EXPECT_EQ(nullptr, m_sharer->GetFMFile(shared));
    });
    // Once the cache has let the file go too, only the server can give its blocks back.
    ASSERT_TRUE(TickUntil([&] {
        IFMFile* file = nullptr;
        int found = CFileManager::Instance()->GetFile(file, fileID, 0);
        if (file) file->ReleaseReference();
        return found != RT_OK || !file;
    }));
    nettest::OnNetwork([&] { Join(m_fetcher); });
    ASSERT_TRUE(TickUntil([this] { return m_fetcherSink.joins == std::vector<int>{RT_OK}; }));
    nettest::OnNetwork([&] {
        m_fetcher->Register(&m_fetcherSink);
        EXPECT_NE(0u, m_fetcher->GetFileID4FM(fileID));
    });
    unsigned int handle = 0;
    ASSERT_TRUE(TickUntil([&] {
        CSDFileInfo* info = m_fetcher->GetFileInfo(fileID);
        handle = info ? info->fileHandle : 0;
        return handle != 0;
    }));
    nettest::OnNetwork([&] {
        for (unsigned int i = 0; i < kBlocks; ++i)
            m_fetcher->RetrieveBlock(CBrenSID(80 + i % 2), handle, i + 1, SD_PRIORITY_NORMAL);
    });
    ASSERT_TRUE(TickUntil([this] { return m_fetcherSink.retrieves.size() == kBlocks; }));
    nettest::OnNetwork([&] {
        std::vector<bool> seen(kBlocks, false);
        for (const Sink::Retrieve& heard : m_fetcherSink.retrieves) {
            ASSERT_GE(heard.blockID, 1u);
            ASSERT_LE(heard.blockID, kBlocks);
            EXPECT_FALSE(seen[heard.blockID - 1]);
            seen[heard.blockID - 1] = true;
            EXPECT_EQ(CBrenSID(80 + (heard.blockID - 1) % 2), heard.user);
            EXPECT_TRUE(heard.bytes == blocks[heard.blockID - 1]) << heard.blockID;
        }
        long long total = 0;
        for (const std::string& block : blocks) total += block.size();
        EXPECT_EQ(total, m_fetcher->GetFlows().m_svrRecv);
        EXPECT_EQ(0u, m_fetcher->GetRetrieveCount());
    });
}

}  // namespace
