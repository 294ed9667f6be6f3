// Timers as components use them: wrappers scheduled from the thread they live on fire there, in
// order, with their interval and count; cancelling works from inside OnTimer; an object that
// loses its last reference inside a call is deleted at that thread's next timer check.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/TestHome.h"
#include "support/ThreadTestUtil.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/Bind.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtTimerWrapper.h"

using threadtest::RunOn;
using threadtest::WaitUntil;

namespace {

CRtThreadManager* Manager() { return CRtThreadManager::Instance(); }

struct Firing {
    std::string name;
    CRtTimeValue at;
    bool onOwnThread;
};

// A component with three timers, living on one thread.
class Component : public CRtTimerWrapperSink {
public:
    // The id is only compared with in OnTimer. The timers themselves belong to the thread that
    // runs Start_i, so both must name the same thread for onOwnThread to hold.
    explicit Component(pthread_t aThread) : m_Thread(aThread) {}

    void Start_i() {
        // Taken before the first Schedule, so a recorded time can't come out shorter than the
        // interval that led to it.
        m_Start = CRtTimeValue::GetTimeOfDay();
        m_Fast.Schedule(this, CRtTimeValue(0L, 20000), 3);
        m_Slow.Schedule(this, CRtTimeValue(0L, 50000), 1);
        // A count of 0 sets no limit; this timer goes on until OnTimer or Stop_i cancels it.
        m_Endless.Schedule(this, CRtTimeValue(0L, 30000), 0);
    }

    void OnTimer(CRtTimerWrapper* aId) override {
        // OnTimer runs on the component's thread while the test polls Firings from its own, so
        // m_Firings needs the lock. m_nEndless needs none of its own, as only OnTimer touches it.
        std::lock_guard<std::mutex> lock(m_Mutex);
        // All three timers share this sink, and the address of the wrapper tells them apart.
        const char* name = aId == &m_Fast ? "fast" : aId == &m_Slow ? "slow" : "endless";
        m_Firings.push_back({name, CRtTimeValue::GetTimeOfDay() - m_Start,
                             CRtThreadManager::IsEqualCurrentThread(m_Thread)});
        // The test on aId comes first, so firings of the other timers don't advance the counter.
        // The fourth endless firing is recorded above and then cancels its own timer from within
        // the callback.
        if (aId == &m_Endless && ++m_nEndless == 4) m_Endless.Cancel();
    }

    void Stop_i() {
        m_Fast.Cancel();
        m_Slow.Cancel();
        m_Endless.Cancel();
    }

    std::vector<Firing> Firings() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Firings;
    }

private:
    pthread_t m_Thread;
    CRtTimeValue m_Start;
    CRtTimerWrapper m_Fast, m_Slow, m_Endless;
    int m_nEndless = 0;
    std::mutex m_Mutex;
    std::vector<Firing> m_Firings;
};

// Confined to one thread; records where and when it was deleted.
class Connection : public CRtReferenceControlTimerDeleteT<CRtMutexNullSingleThread> {
public:
    Connection(std::atomic<bool>& aDeleted, pthread_t& aDeletedOn)
        : m_Deleted(aDeleted), m_DeletedOn(aDeletedOn) {}
    ~Connection() override {
        // The thread id is written before the atomic flag, so a test that has seen the flag set
        // may read the id without a lock.
        m_DeletedOn = pthread_self();
        m_Deleted = true;
    }

private:
    std::atomic<bool>& m_Deleted;
    pthread_t& m_DeletedOn;
};

void ExpectTimersOfOneComponent(CRtThread* aThread) {
    Component component(aThread->GetThreadId());
    IRtEventQueue* pQueue = aThread->GetEventQueue();
    ASSERT_EQ(RT_OK, pQueue->SendEvent(Bind::bind(&component, &Component::Start_i)));
    // Eight is 3 fast, 1 slow and 4 endless firings; the last is due after 4 * 30 = 120 ms.
    ASSERT_TRUE(WaitUntil([&] { return component.Firings().size() == 8; }));
    // Nothing more comes: the counted timers ran out and the endless one was cancelled.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::vector<Firing> firings = component.Firings();
    ASSERT_EQ(8u, firings.size());
    int fast = 0, slow = 0, endless = 0;
    for (size_t i = 0; i < firings.size(); ++i) {
        const Firing& f = firings[i];
        EXPECT_TRUE(f.onOwnThread) << f.name;
        if (i > 0) {
            EXPECT_TRUE(f.at >= firings[i - 1].at);
        }
        // The reference picks the counter for this name, so after the increment it holds the
        // ordinal of this firing.
        int& count = f.name == "fast" ? fast : f.name == "slow" ? slow : endless;
        ++count;
        // The n-th firing is due no earlier than n intervals after the start, such as 60 ms for
        // the third fast one. Only this lower bound is checked, since a busy machine may fire
        // late.
        long long dueMs = count * (f.name == "fast" ? 20 : f.name == "slow" ? 50 : 30);
        EXPECT_GE(f.at.GetTotalInMsec(), dueMs) << f.name << " #" << count;
    }
    EXPECT_EQ(3, fast);
    EXPECT_EQ(1, slow);
    EXPECT_EQ(4, endless);
    // Cancels on the timers' own thread while component still exists; the bound call carries the
    // address of this local object.
    pQueue->SendEvent(Bind::bind(&component, &Component::Stop_i));
}

}  // namespace

TEST(Timers, ComponentTimersFireOnTheirThreadInOrderWithIntervalAndCount) {
    ASSERT_NE(nullptr, threadtest::StartMainThreadLikeTheLibrary());
    CRtThread* pTask = nullptr;
    ASSERT_EQ(RT_OK, Manager()->CreateUserTaskThread(pTask));
    // The task thread's type is known only once the manager has made the thread, so it is read
    // from pTask.
    for (int type : {int(CRtThreadManager::TT_MAIN), pTask->GetThreadType()}) {
        SCOPED_TRACE(type);
        ExpectTimersOfOneComponent(Manager()->GetThread(type));
    }
}

TEST(Timers, LastReleaseInsideACallDeletesAtTheNextTimerCheckOfThatThread) {
    for (int type : {int(CRtThreadManager::TT_MAIN), int(CRtThreadManager::TT_NETWORK), 1001}) {
        SCOPED_TRACE(type);
        CRtThread* pThread = Manager()->GetThread(type);
        ASSERT_NE(nullptr, pThread);
        std::atomic<bool> deleted(false);
        pthread_t deletedOn = 0;
        bool aliveAfterRelease = false;
        ASSERT_EQ(RT_OK, RunOn(pThread->GetEventQueue(), [&] {
                      Connection* connection = new Connection(deleted, deletedOn);
                      connection->AddReference();
                      // The count goes from 0 to 1 and back to 0 here, but deletion waits for the
                      // timer check, so the flag must still be false on the next line.
                      connection->ReleaseReference();
                      aliveAfterRelease = !deleted;
                  }));
        EXPECT_TRUE(aliveAfterRelease);
        ASSERT_TRUE(WaitUntil([&] { return deleted.load(); }));
        EXPECT_TRUE(CRtThreadManager::IsThreadEqual(pThread->GetThreadId(), deletedOn));
    }
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TestHome home;
    return RUN_ALL_TESTS();
}
