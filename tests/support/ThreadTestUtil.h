#ifndef THREAD_TEST_UTIL_H
#define THREAD_TEST_UTIL_H

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/FunctionEvent.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtThreadInterface.h"

// Small helpers shared by the threading tests. Every wait is bounded, so a broken queue makes a
// test fail instead of hang.
namespace threadtest {

const std::chrono::milliseconds kPatience(5000);

// An event that runs a function; it counts its fire and its end into the given counters.
class LambdaEvent : public IRtEvent {
public:
    explicit LambdaEvent(std::function<RtResult()> aFire, std::atomic<int>* aFired = nullptr,
                         std::atomic<int>* aDestroyed = nullptr)
        : m_Fire(std::move(aFire)), m_pFired(aFired), m_pDestroyed(aDestroyed) {}

    RtResult OnEventFire() override {
        if (m_pFired) ++*m_pFired;
        return m_Fire ? m_Fire() : RT_OK;
    }
    void OnDestorySelf() override {
        if (m_pDestroyed) ++*m_pDestroyed;
        delete this;
    }

private:
    std::function<RtResult()> m_Fire;
    std::atomic<int>* m_pFired;
    std::atomic<int>* m_pDestroyed;
};

inline IRtEvent* MakeEvent(std::function<void()> aFire) {
    return new FunctionEvent(std::move(aFire));
}

// Runs aFire on the queue's thread and returns once it has run.
inline RtResult RunOn(IRtEventQueue* aQueue, std::function<void()> aFire) {
    return aQueue->SendEvent(MakeEvent(std::move(aFire)));
}

// A user task thread for the scope of a test; Run executes code on it and waits.
class TaskThread {
public:
    TaskThread() {
        CRtThreadManager::Instance()->CreateUserTaskThread(m_pThread, CRtThreadManager::TF_JOINABLE,
                                                           1);
    }
    ~TaskThread() {
        if (!m_pThread) return;
        m_pThread->Stop(nullptr);
        m_pThread->Join();
        m_pThread->Destory(0);
    }
    CRtThread* Get() const { return m_pThread; }
    RtResult Run(std::function<void()> aFn) {
        return RunOn(m_pThread->GetEventQueue(), std::move(aFn));
    }

private:
    CRtThread* m_pThread = nullptr;
};

// A one-shot gate between threads.
class Latch {
public:
    void Open() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bOpen = true;
        m_Cond.notify_all();
    }
    bool Wait(std::chrono::milliseconds aLimit = kPatience) {
        std::unique_lock<std::mutex> lock(m_Mutex);
        return m_Cond.wait_for(lock, aLimit, [this] { return m_bOpen; });
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Cond;
    bool m_bOpen = false;
};

// A list of labels written from several threads, read by the test.
class Trace {
public:
    void Add(const std::string& aLabel) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Labels.push_back(aLabel);
    }
    std::vector<std::string> Get() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Labels;
    }
    size_t Size() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Labels.size();
    }

private:
    std::mutex m_Mutex;
    std::vector<std::string> m_Labels;
};

inline bool WaitUntil(const std::function<bool()>& aDone,
                      std::chrono::milliseconds aLimit = kPatience) {
    auto deadline = std::chrono::steady_clock::now() + aLimit;
    while (!aDone()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Waits until aDone for as long as aProgress keeps growing: a transfer takes what the machine
// gives it, loaded or sanitized, while aStall without progress, or aLimit in all, fails.
inline bool WaitWhileProgressing(const std::function<bool()>& aDone,
                                 const std::function<size_t()>& aProgress,
                                 std::chrono::milliseconds aStall = kPatience,
                                 std::chrono::milliseconds aLimit = std::chrono::minutes(2)) {
    const auto deadline = std::chrono::steady_clock::now() + aLimit;
    size_t reached = aProgress();
    auto stallAt = std::chrono::steady_clock::now() + aStall;
    while (!aDone()) {
        const auto now = std::chrono::steady_clock::now();
        const size_t progress = aProgress();
        if (progress > reached) {
            reached = progress;
            stallAt = now + aStall;
        }
        if (now > stallAt || now > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The kernel's id of the calling thread, which names its entry under /proc/self/task.
inline pid_t KernelThreadId() { return static_cast<pid_t>(syscall(SYS_gettid)); }

inline bool KernelThreadAlive(pid_t aTid) {
    return access(("/proc/self/task/" + std::to_string(aTid)).c_str(), F_OK) == 0;
}

// The kernel ids of the threads behind the queues, each read on its own thread.
inline std::vector<pid_t> KernelThreadIds(const std::vector<IRtEventQueue*>& aQueues) {
    std::vector<pid_t> tids;
    for (IRtEventQueue* pQueue : aQueues)
        RunOn(pQueue, [&tids] { tids.push_back(KernelThreadId()); });
    return tids;
}

// What the library's initialisation does: the first use of the manager adopts this thread as
// the main thread, whose loop then moves onto a thread of its own. Null on failure.
inline CRtThread* StartMainThreadLikeTheLibrary() {
    CRtThreadManager* pManager = CRtThreadManager::Instance();
    CRtThread* pMain = pManager ? pManager->GetThread(CRtThreadManager::TT_MAIN) : nullptr;
    if (!pMain) return nullptr;
    if (pMain->CreateIndirection(CRtThreadManager::TT_MAIN, CRtThreadManager::TF_JOINABLE) != RT_OK)
        return nullptr;
    return pMain;
}

}  // namespace threadtest

#endif
