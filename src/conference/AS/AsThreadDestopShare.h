#ifndef AS_THREAD_DESTOP_SHARE_H
#define AS_THREAD_DESTOP_SHARE_H

#include <atomic>

#include "util/framework/RtThread.h"
#include "util/h/RtConditionVariable.h"
#include "util/h/RtMutex.h"
#include "util/h/RtThreadAnnotations.h"

class AsScreenDataMgr;

// The thread of one running own share. It captures nothing: while running it paces itself in
// turns of 150 ms, while paused it waits until it is continued or ended. Start, Pause, Continue
// and End come from the library's main thread and change the state under the mutex the thread
// waits with, so no wake-up is lost between the thread's look at the state and its wait.
class AsThreadDestopShare : public CRtThread {
public:
    enum State { RUN = 0, PAUSE = 1, END = 2 };
    static constexpr long kTurnMicroseconds = 150000;

    AsThreadDestopShare();
    ~AsThreadDestopShare() override;

    void Start();
    void Pause();
    // Only from PAUSE; otherwise refused with an assertion log.
    void Continue();
    // From either state: wakes the thread, waits for it to end and returns.
    void End();
    void Resume();
    void SetScreenDataMgr(AsScreenDataMgr* aManager) { m_screenDataMgr = aManager; }

    void OnThreadInit() override;
    void OnThreadRun() override;
    // Also what the exit sequence calls, so the thread's loop ends before it is joined.
    RtResult Stop(CRtTimeValue* aTimeout = nullptr) override;

    int GetState();
    // Turns run so far; for tests.
    long GetTurns() const { return m_turns.load(std::memory_order_acquire); }

private:
    // One running turn: a wait of up to 150 ms that the main thread's next change cuts short.
    void CustomProc();

    std::atomic<bool> m_stopped{true};
    CRtMutexThread m_mutex;
    CRtConditionVariableThread m_condition;
    int m_ThreadState RT_GUARDED_BY(m_mutex);
    AsScreenDataMgr* m_screenDataMgr;  // not owned
    std::atomic<long> m_turns{0};
};

#endif
