/*
 * Runs a reactor's event loop on a framework thread and installs a function through which the
 * thread manager makes its network thread. That function builds the object, Init hands it the
 * reactor, and Create starts the thread, where OnThreadInit opens the reactor and OnThreadRun
 * loops until Stop ends the loop. The same reactor also answers as the event queue and the timer
 * queue.
 */
#include "util/framework/RtThreadReactor.h"

#include <new>

#include "util/framework/RtReactorEpoll.h"
#include "util/framework/RtReactorSelect.h"
#include "util/h/RtDebug.h"

CRtThreadReactor::~CRtThreadReactor() { delete m_pReactor; }

RtResult CRtThreadReactor::Init(IRtReactor* aReactor) {
    RT_ASSERTE_RETURN(!m_pReactor, RT_ERROR_ALREADY_INITIALIZED);
    RT_ASSERTE_RETURN(aReactor, RT_ERROR_INVALID_ARG);
    m_pReactor = aReactor;
    return RT_OK;
}

RtResult CRtThreadReactor::Create(int aType, CRtThreadManager::TFlag aFlag) {
    RtResult rv = CRtThread::Create(aType, aFlag);
    // Type 0 adopts the calling thread: no new thread runs OnThreadInit, so open it here.
    if (rv == RT_OK && aType == 0 && m_pReactor) {
        rv = m_pReactor->Open();
        if (rv != RT_OK) {
            RT_ERROR_TRACE_THIS(
                "CRtThreadReactor::OnThreadRun, m_pReactor->Open() failed! rv=" << rv);
        }
    }
    return rv;
}

void CRtThreadReactor::OnThreadInit() {
    RT_ASSERTE_RETURN_VOID(m_pReactor);
    // Create opens the reactor itself for type 0, so opening it here too would open it twice.
    if (GetThreadType() == 0) return;
    RtResult rv = m_pReactor->Open();
    if (rv != RT_OK) {
        RT_ERROR_TRACE_THIS("CRtThreadReactor::OnThreadInit, m_pReactor->Open() failed! rv=" << rv);
    }
}

void CRtThreadReactor::OnThreadRun() {
    RT_ASSERTE_RETURN_VOID(m_pReactor);
    RT_INFO_TRACE_THIS("CRtThreadReactor::OnThreadRun, Begin.");
    m_pReactor->RunEventLoop();
    m_pReactor->Close();
    RT_INFO_TRACE_THIS("CRtThreadReactor::OnThreadRun, End.");
}

RtResult CRtThreadReactor::Stop(CRtTimeValue* /*aTimeout*/) {
    RT_ASSERTE_RETURN(m_pReactor, RT_ERROR_NOT_INITIALIZED);
    SetStopped();
    return m_pReactor->StopEventLoop();
}

IRtEventQueue* CRtThreadReactor::GetEventQueue() { return m_pReactor; }

IRtTimerQueue* CRtThreadReactor::GetTimerQueue() { return m_pReactor; }

namespace {
// The thread manager's way of making the network thread: an epoll reactor (elsewhere a select
// reactor) on a thread of its own, open by the time this returns.
RtResult SpawnReactorThread(int aType, CRtThread*& aThread) {
    aThread = nullptr;
    CRtThreadReactor* thread = new (std::nothrow) CRtThreadReactor();
    if (!thread) return RT_ERROR_OUT_OF_MEMORY;
#ifdef __linux__
    // A failed reactor allocation reaches Init as null and comes back as RT_ERROR_INVALID_ARG, so
    // the cleanup below covers it too.
    RtResult rv = thread->Init(new (std::nothrow) CRtReactorEpoll());
#else
    RtResult rv = thread->Init(new (std::nothrow) CRtReactorSelect());
#endif
    if (rv == RT_OK) rv = thread->Create(aType, CRtThreadManager::TF_JOINABLE);
    if (rv != RT_OK) {
        // Also deletes the reactor once Init has attached it.
        delete thread;
        return rv;
    }
    aThread = thread;
    return RT_OK;
}

// Constructing the static object below installs the spawner; a manager built before that would run
// its network thread as a plain task thread.
struct CRtInstallReactorThread {
    CRtInstallReactorThread() { CRtThreadManager::SetNetworkThreadSpawner(&SpawnReactorThread); }
} s_InstallReactorThread;
}  // namespace
