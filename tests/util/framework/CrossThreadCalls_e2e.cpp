// Bound calls crossing threads as components make them: several task threads post and send
// calls to the main thread, which answers each by posting back to the caller's thread.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "support/TestHome.h"
#include "support/ThreadTestUtil.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/Bind.h"
#include "util/h/RtBindAutoPtrWrapper.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtReferenceControl.h"

using threadtest::WaitUntil;

namespace {

const int kWorkers = 4;
const int kRoundTrips = 500;

CRtThreadManager* Manager() { return CRtThreadManager::Instance(); }

bool OnThread(int aType) { return Manager()->IsEqualCurrentThread(aType); }

class Worker;

// Lives on the main thread; kept alive by the calls that are on their way to it.
class Hub : public CRtReferenceControlT<CRtMutexThread> {
public:
    explicit Hub(std::atomic<bool>& aDeleted) : m_Deleted(aDeleted) {}
    ~Hub() override { m_Deleted = true; }

    void Ping_i(Worker* aWorker, int aSeq, CRtMessageBlock* aBlock);
    int Add_i(int aAmount) {
        if (!OnThread(CRtThreadManager::TT_MAIN)) ++wrongThread;
        total += aAmount;
        return 7;
    }

    std::atomic<int> wrongThread{0};
    int total = 0;  // main thread only
    int badPayloads = 0;

private:
    std::atomic<bool>& m_Deleted;
};

// Lives on its own task thread; pings the hub and takes the answers there.
class Worker {
public:
    Worker(Hub* aHub, CRtThread* aThread) : m_pHub(aHub), m_pThread(aThread) {}

    void Start_i() { SendPing(); }

    void Pong_i(int aSeq) {
        if (!Manager()->IsEqualCurrentThread(m_pThread->GetThreadId())) ++wrongThread;
        if (aSeq != m_nNext) ++outOfOrder;
        ++m_nNext;
        // Every tenth answer also sends a call and waits for it.
        if (aSeq % 10 == 0) {
            RtResult rv = Manager()
                              ->GetThreadEventQueue(CRtThreadManager::TT_MAIN)
                              ->SendEvent(Bind::bind(m_pHub, &Hub::Add_i, 1));
            if (rv != RT_OK) ++failedSends;
        }
        if (m_nNext < kRoundTrips) {
            SendPing();
        } else {
            done = true;
        }
    }

    CRtThread* Thread() const { return m_pThread; }

    std::atomic<int> wrongThread{0}, outOfOrder{0}, failedSends{0};
    std::atomic<bool> done{false};

private:
    void SendPing() {
        std::string text = "ping " + std::to_string(m_nNext);
        CRtMessageBlock block(text.size(), text.data(), 0, text.size());
        IRtEventQueue* pMain = Manager()->GetThreadEventQueue(CRtThreadManager::TT_MAIN);
        pMain->PostEvent(
            Bind::bind(CRtBindAutoPtrWrapper<Hub>(m_pHub), &Hub::Ping_i, this, m_nNext, &block));
    }

    Hub* m_pHub;
    CRtThread* m_pThread;
    int m_nNext = 0;
};

void Hub::Ping_i(Worker* aWorker, int aSeq, CRtMessageBlock* aBlock) {
    if (!OnThread(CRtThreadManager::TT_MAIN)) ++wrongThread;
    if (!aBlock || aBlock->FlattenChained() != "ping " + std::to_string(aSeq)) ++badPayloads;
    aWorker->Thread()->GetEventQueue()->PostEvent(Bind::bind(aWorker, &Worker::Pong_i, aSeq));
}

}  // namespace

TEST(CrossThreadCalls, RoundTripsFromSeveralTaskThreadsArriveInOrderOnTheRightThreads) {
    ASSERT_NE(nullptr, threadtest::StartMainThreadLikeTheLibrary());
    std::atomic<bool> hubDeleted(false);
    Hub* hub = new Hub(hubDeleted);
    hub->AddReference();

    std::vector<std::unique_ptr<Worker>> workers;
    for (int i = 0; i < kWorkers; ++i) {
        CRtThread* pThread = nullptr;
        CRtThreadManager::TFlag flag = i == 0 ? CRtThreadManager::TF_DETACHED : 0;
        ASSERT_EQ(RT_OK, Manager()->CreateUserTaskThread(pThread, flag, i % 2));
        workers.emplace_back(new Worker(hub, pThread));
    }
    for (auto& worker : workers) {
        worker->Thread()->GetEventQueue()->PostEvent(Bind::bind(worker.get(), &Worker::Start_i));
    }
    for (auto& worker : workers) {
        ASSERT_TRUE(WaitUntil([&] { return worker->done.load(); }, std::chrono::seconds(60)));
        EXPECT_EQ(0, worker->wrongThread);
        EXPECT_EQ(0, worker->outOfOrder);
        EXPECT_EQ(0, worker->failedSends);
    }

    int total = -1, badPayloads = -1;
    IRtEventQueue* pMain = Manager()->GetThreadEventQueue(CRtThreadManager::TT_MAIN);
    ASSERT_EQ(RT_OK, threadtest::RunOn(pMain, [&] {
                  total = hub->total;
                  badPayloads = hub->badPayloads;
              }));
    EXPECT_EQ(kWorkers * kRoundTrips / 10, total);
    EXPECT_EQ(0, badPayloads);
    EXPECT_EQ(0, hub->wrongThread);

    // The last reference goes with the last call that holds one.
    hub->ReleaseReference();
    EXPECT_TRUE(WaitUntil([&] { return hubDeleted.load(); }));

    for (auto& worker : workers) {
        CRtThread* pThread = worker->Thread();
        EXPECT_EQ(RT_OK, pThread->Stop());
        EXPECT_EQ(RT_OK, pThread->Join());
        EXPECT_EQ(RT_OK, pThread->Destory(0));
    }
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TestHome home;
    return RUN_ALL_TESTS();
}
