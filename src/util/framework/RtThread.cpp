/*
 * Ties an operating-system thread to a CRtThread object from start to deletion. Create adopts the
 * calling thread for TT_MAIN or starts a new one, then registers the object with the thread
 * manager. StartThread blocks until ThreadProc has run OnThreadInit, after which OnThreadRun goes
 * on by itself. Join waits through pthread_join or, for a detached thread, through m_pEndEvent,
 * and Destory shares a count with the end of a detached thread to settle which of them deletes the
 * object.
 */
#include "util/framework/RtThread.h"

#include <new>

#include "util/h/RtConditionVariable.h"
#include "util/h/RtDebug.h"

CRtThread::CRtThread()
    : m_Tid(0),
      m_Handle(static_cast<pthread_t>(-1)),
      m_Type(CRtThreadManager::TT_UNKNOWN),
      m_Flag(0),
      m_bStopped(0),
      m_pStartEvent(nullptr),
      m_pEndEvent(nullptr),
      m_bRegistered(0),
      m_bStarted(0),
      m_bJoined(0),
      m_EndHandshake(0) {}

CRtThread::~CRtThread() {
    RT_INFO_TRACE_THIS("CRtThread::~CRtThread m_bRegistered=" << m_bRegistered);
    // Still set only when Destory has not already unregistered the object.
    if (m_bRegistered) {
        CRtThreadManager* pManager = CRtThreadManager::Instance();
        if (pManager) pManager->UnregisterThread(this);
    }
    delete m_pEndEvent;
}

RtResult CRtThread::Create(int aType, CRtThreadManager::TFlag aFlag) {
    RT_INFO_TRACE_THIS("CRtThread::Create, aType=" << aType << " aFlag=" << aFlag);
    // The type also marks the object as used. It is not reset when a later step fails, so a second
    // Create on the same object is refused.
    RT_ASSERTE_RETURN(m_Type == CRtThreadManager::TT_UNKNOWN, RT_ERROR_ALREADY_INITIALIZED);
    RT_ASSERTE_RETURN(aType != CRtThreadManager::TT_UNKNOWN, RT_ERROR_INVALID_ARG);
    m_Type = aType;
    // A flag of 0 means joinable.
    m_Flag = aFlag ? aFlag : CRtThreadManager::TF_JOINABLE;

    if (aType == CRtThreadManager::TT_MAIN) {
        // Adoption records only the id. m_bStarted stays 0, so a Join from another thread has
        // nothing to wait for and returns RT_OK.
        m_Tid.store(pthread_self(), std::memory_order_release);
    } else {
        RtResult rv = StartThread();
        if (RT_FAILED(rv)) return rv;
        m_Handle = GetThreadId();
    }

    // A new thread is registered only after it has initialised.
    CRtThreadManager* pManager = CRtThreadManager::Instance();
    RtResult rv = pManager ? pManager->RegisterThread(this) : RT_ERROR_NULL_POINTER;
    if (RT_FAILED(rv)) {
        // A newly started thread is already past OnThreadInit here, so it is told to stop and
        // waited for before the error is returned. On the adopted main thread Join meets its own
        // id and returns without waiting.
        Stop(nullptr);
        Join();
        return rv;
    }
    m_bRegistered = 1;
    return RT_OK;
}

RtResult CRtThread::RegisterAs(int aType, const CRtThread& aActual) {
    RT_ASSERTE_RETURN(m_Type == CRtThreadManager::TT_UNKNOWN, RT_ERROR_ALREADY_INITIALIZED);
    m_Type = aType;
    m_Flag = CRtThreadManager::TF_JOINABLE;
    // The identity is copied and no thread is started: with m_bStarted at 0, Join from another
    // thread returns at once and leaves the real thread to its own object.
    m_Tid.store(aActual.GetThreadId(), std::memory_order_release);
    m_Handle = aActual.GetThreadHandle();
    CRtThreadManager* pManager = CRtThreadManager::Instance();
    RtResult rv = pManager ? pManager->RegisterThread(this) : RT_ERROR_NULL_POINTER;
    if (RT_SUCCEEDED(rv)) m_bRegistered = 1;
    return rv;
}

RtResult CRtThread::CreateIndirection(int aType, CRtThreadManager::TFlag aFlag) {
    RT_INFO_TRACE_THIS("CRtThread::Create, aType=" << aType << " aFlag=" << aFlag);
    m_Type = aType;
    m_Flag = aFlag ? aFlag : CRtThreadManager::TF_JOINABLE;
    // Only the thread that runs the object may move it; so a second initialisation of the
    // library, made on the thread that was adopted, starts no second loop.
    if (aType != CRtThreadManager::TT_MAIN ||
        CRtThreadManager::IsEqualCurrentThread(GetThreadId())) {
        // StartThread puts the new thread's id in m_Tid, so a repeated call from the adopted
        // thread no longer matches and falls through to RT_OK.
        return StartThread();
    }
    return RT_OK;
}

// The base has no loop to end; a subclass that runs one overrides this.
RtResult CRtThread::Stop(CRtTimeValue*) { return RT_ERROR_NOT_IMPLEMENTED; }

void CRtThread::OnThreadInit() {}

IRtReactor* CRtThread::GetReactor() { return nullptr; }

IRtEventQueue* CRtThread::GetEventQueue() { return nullptr; }

IRtTimerQueue* CRtThread::GetTimerQueue() { return nullptr; }

// Waits until the new thread has run OnThreadInit(), so that its queues name it as their owner
// before anyone else can post or send to it.
RtResult CRtThread::StartThread() {
    // Made before the thread exists, because ThreadProc signals it without a test when a detached
    // thread ends.
    if (!IsJoinable() && !m_pEndEvent) {
        m_pEndEvent = new (std::nothrow) CRtEventThread(1, 0, "CRtThread::End");
        if (!m_pEndEvent) return RT_ERROR_OUT_OF_MEMORY;
    }
    m_pStartEvent = new (std::nothrow) CRtEventThread(0, 0, "CRtThread::Start");
    if (!m_pStartEvent) return RT_ERROR_OUT_OF_MEMORY;

    RtResult rv = RT_OK;
    pthread_attr_t attr;
    // The pthread calls return their error number rather than setting errno, so err is what gets
    // logged.
    int err = pthread_attr_init(&attr);
    if (err != 0) {
        RT_ERROR_TRACE_THIS("CRtThread::Create, pthread_attr_init() failed! err=" << err);
        rv = RT_ERROR_UNEXPECTED;
    } else {
        err = pthread_attr_setdetachstate(
            &attr, IsJoinable() ? PTHREAD_CREATE_JOINABLE : PTHREAD_CREATE_DETACHED);
        if (err != 0) {
            RT_ERROR_TRACE_THIS(
                "CRtThread::Create, pthread_attr_setdetachstate() failed! err=" << err);
            rv = RT_ERROR_UNEXPECTED;
        } else {
            pthread_t tid;
            err = pthread_create(&tid, &attr, ThreadProc, this);
            if (err != 0) {
                RT_ERROR_TRACE_THIS("CRtThread::Create, pthread_create() failed! err=" << err);
                rv = RT_ERROR_UNEXPECTED;
            } else {
                m_Tid.store(tid, std::memory_order_release);
                m_bStarted = 1;
                m_bJoined = 0;
                // A detached thread may even finish before this wait returns; the object is still
                // there, since its deletion also needs the count from Destory.
                m_pStartEvent->Wait(nullptr);
            }
        }
        pthread_attr_destroy(&attr);
    }
    delete m_pStartEvent;
    m_pStartEvent = nullptr;
    return rv;
}

void* CRtThread::ThreadProc(void* aThread) {
    RT_INFO_TRACE("CRtThread::ThreadProc, begin this=" << aThread);
    CRtThread* pThread = static_cast<CRtThread*>(aThread);
    RT_ASSERTE_RETURN(pThread, nullptr);
    // Stored here as well as in StartThread: the new thread may run before pthread_create has
    // returned to its creator, and OnThreadInit may already need the id.
    pThread->m_Tid.store(pthread_self(), std::memory_order_release);
    pThread->OnThreadInit();
    pThread->m_pStartEvent->Signal();

    pThread->OnThreadRun();

    if (!pThread->IsJoinable()) {
        // Releases a Join() of the detached thread; the object may be gone after the handshake.
        pThread->m_pEndEvent->Signal();
        // If the thread ends first, it raises the count to 1 and leaves the object to Destory,
        // which reaches 2 and deletes it. If Destory came first, the thread reaches 2 and deletes
        // here.
        if (pThread->IsLastOfEndHandshake()) delete pThread;
    }
    // Prints the address from the argument, as the object itself may be deleted by now.
    RT_INFO_TRACE("CRtThread::ThreadProc, quit ... this=" << aThread);
    return nullptr;
}

RtResult CRtThread::Join(unsigned) {
    pthread_t tid = GetThreadId();
    // A thread waiting for its own end would never wake. This test comes before the one for a
    // started thread, so the adopted thread joining itself gets an error, not RT_OK.
    if (CRtThreadManager::IsEqualCurrentThread(tid)) {
        RT_WARNING_TRACE_THIS("CRtThread::Join, join in the same thread!");
        return RT_ERROR_FAILURE;
    }
    // Nothing to wait for on an adopted thread that was never moved, nor twice.
    if (!m_bStarted || m_bJoined) return RT_OK;
    // A detached thread cannot be joined by the system; its end is signalled instead.
    if (!IsJoinable()) return m_pEndEvent->Wait(nullptr);
    int err = pthread_join(tid, nullptr);
    if (err != 0) {
        RT_ERROR_TRACE_THIS("CRtThread::Join, pthread_join() failed! err=" << err
                                                                           << " tid=" << tid);
        return RT_ERROR_FAILURE;
    }
    // Set only after a successful join, since joining the same id twice is undefined; StartThread
    // clears it for the next thread.
    m_bJoined = 1;
    return RT_OK;
}

RtResult CRtThread::Destory(int aReason) {
    RT_INFO_TRACE_THIS("CRtThread::Destory, aReason=" << aReason);
    if (m_bRegistered) {
        CRtThreadManager* pManager = CRtThreadManager::Instance();
        RtResult rv = pManager ? pManager->UnregisterThread(this) : RT_ERROR_NULL_POINTER;
        // Cleared whatever the result, so the destructor does not unregister a second time.
        m_bRegistered = 0;
        RT_INFO_TRACE_THIS("CRtThread::Destory, after UnregisterThread rv=" << rv);
    }
    // Of a detached thread that still runs, whichever of this and its end comes second deletes.
    if (!IsJoinable() && m_bStarted && !IsLastOfEndHandshake()) return RT_OK;
    // A joinable thread's object is deleted here without any wait, so the owner must have stopped
    // and joined the thread before. The address is copied first because the trace below runs after
    // the object is gone.
    const void* self = this;
    delete this;
    RT_INFO_TRACE("CRtThread::Destory, after delete this"
                  << " this=" << self);
    return RT_OK;
}
