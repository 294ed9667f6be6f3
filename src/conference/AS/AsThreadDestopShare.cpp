/*
 * Runs a loop that idles in timed turns while the share runs, blocks while it is paused and
 * returns once it is ended or stopped. The main thread steers it through the state and the stop
 * flag. End, Stop and the destructor all set the flag, signal and then join.
 */
#include "conference/AS/AsThreadDestopShare.h"

#include "util/h/RtDebug.h"
#include "util/h/RtTimeValue.h"

using Guard = CRtMutexGuardT<CRtMutexThread>;

AsThreadDestopShare::AsThreadDestopShare()
    : m_condition(m_mutex), m_ThreadState(PAUSE), m_screenDataMgr(nullptr) {}

AsThreadDestopShare::~AsThreadDestopShare() {
    {
        Guard guard(m_mutex);
        m_stopped = true;
        m_condition.Signal();
    }
    // A thread still running here would outlive its object.
    Join();
}

int AsThreadDestopShare::GetState() {
    Guard guard(m_mutex);
    return m_ThreadState;
}

// Sets the state without a signal: call it before the thread first looks, or follow it with Resume
// to wake one already waiting.
void AsThreadDestopShare::Start() {
    Guard guard(m_mutex);
    m_ThreadState = RUN;
}

void AsThreadDestopShare::Pause() {
    Guard guard(m_mutex);
    m_ThreadState = PAUSE;
}

void AsThreadDestopShare::Continue() {
    Guard guard(m_mutex);
    if (m_ThreadState != PAUSE) {
        RT_ASSERTE(PAUSE == m_ThreadState);
        return;
    }
    m_ThreadState = RUN;
    m_condition.Signal();
}

void AsThreadDestopShare::Resume() {
    Guard guard(m_mutex);
    m_condition.Signal();
}

void AsThreadDestopShare::End() {
    RT_INFO_TRACE("[AS]"
                  << "AsThreadDestopShare::End join");
    {
        Guard guard(m_mutex);
        m_ThreadState = END;
    }
    // Called with the mutex released, since Stop locks it again and the thread needs it to leave
    // its wait.
    Stop();
}

RtResult AsThreadDestopShare::Stop(CRtTimeValue*) {
    {
        Guard guard(m_mutex);
        m_stopped = true;
        m_condition.Signal();
    }
    return Join();
}

void AsThreadDestopShare::OnThreadInit() { m_stopped = false; }

void AsThreadDestopShare::CustomProc() {
    RT_ASSERTE(NULL != m_screenDataMgr);
    m_turns.fetch_add(1, std::memory_order_acq_rel);
    Guard guard(m_mutex);
    // The loop let go of the mutex before this turn, so a pause or stop made in between is caught
    // here and skips the wait.
    if (m_ThreadState != RUN || m_stopped) return;
    CRtTimeValue turn(0, kTurnMicroseconds);
    m_condition.Wait(&turn);
}

void AsThreadDestopShare::OnThreadRun() {
    while (!m_stopped) {
        {
            Guard guard(m_mutex);
            while (m_ThreadState == PAUSE && !m_stopped) m_condition.Wait();
            if (m_ThreadState == END) return;
        }
        CustomProc();
    }
    RT_WARNING_TRACE_THIS("[AS]"
                          << "AsThreadDestopShare::OnThreadRun exit(0)");
}
