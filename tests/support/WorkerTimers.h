#ifndef WORKER_TIMERS_H
#define WORKER_TIMERS_H

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "support/ThreadTestUtil.h"
#include "support/FakeClock.h"
#include "util/httpcli/HttpClientWorker.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtTimerQueueBase.h"

// Site clients keep their time-out timers in the worker's timer queue; these run code there and
// let a fake clock's seconds pass through that queue one at a time.
namespace workertest {

// Runs aFire on the worker and returns once it has run there.
inline void OnWorker(std::function<void()> aFire) {
    auto done = std::make_shared<threadtest::Latch>();
    ASSERT_EQ(0, CHttpClientWorker::GetCurrent()->PostEvent2Worker(threadtest::MakeEvent([aFire, done] {
        aFire();
        done->Open();
    })));
    ASSERT_TRUE(done->Wait());
}

inline CRtTimerQueueBase* WorkerTimers() {
    return static_cast<CRtTimerQueueBase*>(CRtThreadManager::GetCurrentThreadTimerQueue());
}

inline bool WorkerHasTimer() {
    bool scheduled = false;
    OnWorker([&] { scheduled = WorkerTimers()->GetEarliestTime() != CRtTimeValue::s_tvMax; });
    return scheduled;
}

// aDone is asked after every second; the seconds stop early once it holds.
inline void PassSeconds(
    FakeClock& aClock, int aCount, std::function<bool()> aDone = [] { return false; }) {
    for (int i = 0; i < aCount && !aDone(); ++i) {
        aClock.Advance(CRtTimeValue(1L));
        OnWorker([] { WorkerTimers()->CheckExpire(); });
    }
}

}  // namespace workertest

#endif
