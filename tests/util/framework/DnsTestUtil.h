#ifndef DNS_TEST_UTIL_H
#define DNS_TEST_UTIL_H

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "ReactorTestUtil.h"
#include "RtObserver.h"
#include "RtThread.h"
#include "RtThreadManager.h"

// Counts the notifications it gets and remembers the outcome and the thread it was told on.
class RecordingObserver : public IRtObserver {
public:
    int OnObserve(const char* aTopic, void* aData) override {
        topic = aTopic;
        outcome = *static_cast<int*>(aData);
        thread = pthread_self();
        ++calls;
        return 0;
    }
    std::atomic<int> calls{0};
    std::atomic<int> outcome{-12345};
    std::string topic;
    pthread_t thread = pthread_t();
};

// A user task thread for the length of a test; Run executes code on it and waits.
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
    int Run(std::function<void()> aFn) {
        return m_pThread->GetEventQueue()->SendEvent(new LambdaEvent(std::move(aFn)));
    }

private:
    CRtThread* m_pThread = nullptr;
};

inline bool WaitUntil(const std::function<bool()>& aDone,
                      std::chrono::milliseconds aLimit = std::chrono::seconds(5)) {
    auto end = std::chrono::steady_clock::now() + aLimit;
    while (!aDone()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

#endif
