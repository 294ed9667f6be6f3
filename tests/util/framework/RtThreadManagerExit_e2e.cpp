// A process that returns from main with its threads busy: the exit handler must end every
// thread and every object that waits in a queue or holds a reference, leaving nothing behind,
// and must not destroy a singleton under a call that is using it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "support/TestHome.h"
#include "support/ThreadTestUtil.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/Bind.h"
#include "util/h/RtBindAutoPtrWrapper.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtUtilTemplates.h"

namespace {

std::atomic<int> g_nLive(0);
std::vector<pid_t> g_FrameworkThreads;

// Counts itself, so that the exit check sees whether every instance is gone.
class Shared : public CRtReferenceControlT<CRtMutexThread> {
public:
    Shared() { ++g_nLive; }
    ~Shared() override { --g_nLive; }
    void Work_i(CRtMessageBlock*) { std::this_thread::sleep_for(std::chrono::microseconds(200)); }
};

class Local : public CRtReferenceControlTimerDeleteT<CRtMutexNullSingleThread> {
public:
    Local() { ++g_nLive; }
    ~Local() override { --g_nLive; }
};

// Releases its own last reference in the call, as a connection does in its callbacks.
void DropLocal() {
    Local* local = new Local;
    local->AddReference();
    local->ReleaseReference();
}

// A singleton holding a reference until the clean-up.
struct Registry {
    CRtAutoPtr<Shared> held{new Shared};
};

// Used without a pause, as transports' parsers use the shared tables on the network thread and
// channels' deferred deletes on their users' threads.
class InUse {
public:
    ~InUse() { m_nAlive.store(0); }
    void Use() {
        CheckAlive();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        CheckAlive();
    }

private:
    static constexpr int kAlive = 0x5a5a;
    void CheckAlive() const {
        if (m_nAlive.load() == kAlive) return;
        fprintf(stderr, "exit check failed: a singleton was destroyed while in use\n");
        _exit(1);
    }
    std::atomic<int> m_nAlive{kAlive};
};

// Runs again and again until the exit withdraws the singleton.
void UseOnTheSameThread(IRtEventQueue* aQueue, std::atomic<int>* aUses) {
    InUse* inUse = CRtSingletonT<InUse>::Instance();
    if (!inUse) return;
    inUse->Use();
    ++*aUses;
    aQueue->PostEvent(
        threadtest::MakeEvent([aQueue, aUses] { UseOnTheSameThread(aQueue, aUses); }));
}

void CheckExit() {
    bool ok = true;
    if (g_nLive != 0) {
        fprintf(stderr, "exit check failed: %d objects left\n", g_nLive.load());
        ok = false;
    }
    for (pid_t tid : g_FrameworkThreads) {
        // A detached thread may still be returning from its entry function.
        if (!threadtest::WaitUntil([tid] { return !threadtest::KernelThreadAlive(tid); },
                                   std::chrono::seconds(2))) {
            fprintf(stderr, "exit check failed: thread %d still runs\n", static_cast<int>(tid));
            ok = false;
        }
    }
    if (!ok) _exit(1);
}

}  // namespace

TEST(CleanExit, BusyThreadsPendingCallsAndHeldReferencesAreAllEndedAtExit) {
    ASSERT_NE(nullptr, threadtest::StartMainThreadLikeTheLibrary());
    CRtThreadManager* pManager = CRtThreadManager::Instance();
    ASSERT_NE(nullptr, CRtSingletonT<Registry>::Instance());

    std::vector<CRtThread*> threads = {pManager->GetThread(CRtThreadManager::TT_MAIN),
                                       pManager->GetThread(CRtThreadManager::TT_NETWORK)};
    const CRtThreadManager::TFlag flags[] = {CRtThreadManager::TF_JOINABLE,
                                             CRtThreadManager::TF_DETACHED};
    for (CRtThreadManager::TFlag flag : flags) {
        for (int withTimers : {1, 0}) {
            CRtThread* pThread = nullptr;
            ASSERT_EQ(RT_OK, pManager->CreateUserTaskThread(pThread, flag, withTimers));
            threads.push_back(pThread);
        }
    }

    for (CRtThread* pThread : threads) {
        for (pid_t tid : threadtest::KernelThreadIds({pThread->GetEventQueue()})) {
            g_FrameworkThreads.push_back(tid);
        }
    }

    const char bytes[] = "left in a queue";
    CRtMessageBlock block(sizeof(bytes), bytes, 0, sizeof(bytes));
    Shared* shared = new Shared;
    CRtAutoPtr<Shared> keep(shared);
    for (CRtThread* pThread : threads) {
        IRtEventQueue* pQueue = pThread->GetEventQueue();
        // Deferred deletes need a timer queue on the releasing thread.
        bool withTimers = pThread->GetTimerQueue() != nullptr;
        for (int i = 0; i < 50; ++i) {
            ASSERT_EQ(RT_OK, pQueue->PostEvent(Bind::bind(CRtBindAutoPtrWrapper<Shared>(shared),
                                                          &Shared::Work_i, &block)));
            if (withTimers && i % 7 == 0) pQueue->PostEvent(threadtest::MakeEvent(DropLocal));
        }
        // Released by the very last events before the loops end.
        if (withTimers) pQueue->PostEvent(threadtest::MakeEvent(DropLocal));
    }
}

TEST(CleanExit, ASingletonThreadsKeepUsingIsDestroyedBetweenTwoOfTheirCalls) {
    CRtThreadManager* pManager = CRtThreadManager::Instance();
    ASSERT_NE(nullptr, pManager);
    CRtThread* user = nullptr;
    ASSERT_EQ(RT_OK, pManager->CreateUserTaskThread(user, CRtThreadManager::TF_JOINABLE, 1));
    static std::atomic<int> s_nUses[2];
    IRtEventQueue* queues[2] = {pManager->GetThreadEventQueue(CRtThreadManager::TT_NETWORK),
                                user->GetEventQueue()};
    for (int i = 0; i < 2; ++i) {
        IRtEventQueue* queue = queues[i];
        ASSERT_NE(nullptr, queue);
        std::atomic<int>* uses = &s_nUses[i];
        ASSERT_EQ(RT_OK, queue->PostEvent(threadtest::MakeEvent(
                             [queue, uses] { UseOnTheSameThread(queue, uses); })));
    }
    ASSERT_TRUE(threadtest::WaitUntil([] { return s_nUses[0] > 0 && s_nUses[1] > 0; }));
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TestHome home;
    atexit(CheckExit);
    return RUN_ALL_TESTS();
}
