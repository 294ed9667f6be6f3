#include "util/framework/RtThreadManager.h"

#include <errno.h>
#include <signal.h>
#include <stdlib.h>
#include <time.h>

#include <atomic>

#include "util/framework/RtThread.h"
#include "util/framework/RtThreadTask.h"
#include "util/h/RtDebug.h"
#include "util/h/RtUtilClasses.h"

namespace {
// Set by the constructor, for the thread that builds the manager and what it calls.
std::atomic<CRtThreadManager*> s_pThreadManagerOnlyOne(nullptr);
// Set once the manager is built: what every other thread sees.
std::atomic<CRtThreadManager*> s_pThreadManagerReady(nullptr);
thread_local bool t_bBuildingManager = false;
int s_bThreadManagerOnlyOneByNew = 0;
// Set once the exit handler has run: the threads are gone and must not be created again.
std::atomic<bool> s_bCleanedUp(false);
std::atomic<CRtThreadManager::NetworkThreadSpawner> s_pNetworkThreadSpawner(nullptr);

struct TimerQueueOverride {
    bool bSet = false;
    IRtTimerQueue* pQueue = nullptr;
};
thread_local TimerQueueOverride t_TimerQueueOverride;
}  // namespace

void CRtThreadManager::SetNetworkThreadSpawner(NetworkThreadSpawner aSpawner) {
    s_pNetworkThreadSpawner.store(aSpawner);
}

CRtThreadManager::CRtThreadManager() : m_nUserType(TT_USER_DEFINE_BASE), m_pNetworkThread(nullptr) {
    RT_INFO_TRACE_THIS("CRtThreadManager::CRtThreadManager,");
    s_pThreadManagerOnlyOne.store(this);
}

CRtThreadManager::~CRtThreadManager() {
    CRtThreadManager* self = this;
    s_pThreadManagerOnlyOne.compare_exchange_strong(self, nullptr);
}

// The first calls may come from several threads at once: one builds the manager under the lock
// while the others wait for it. The builder itself reaches the manager while building it (its
// threads register), and the threads it starts meanwhile do not look it up before it is built.
CRtThreadManager* CRtThreadManager::Instance() {
    CRtThreadManager* pManager = s_pThreadManagerReady.load(std::memory_order_acquire);
    if (pManager) return pManager;
    if (t_bBuildingManager) return s_pThreadManagerOnlyOne.load(std::memory_order_acquire);

    // Never destroyed: late threads and exit handlers may still ask.
    static CRtMutexThread* const s_pBuildMutex = new CRtMutexThread;
    CRtMutexGuardT<CRtMutexThread> guard(*s_pBuildMutex);
    pManager = s_pThreadManagerReady.load(std::memory_order_acquire);
    if (pManager) return pManager;
    if (s_bCleanedUp.load()) return nullptr;

    RT_INFO_TRACE("CRtThreadManager::Instance, new CRtThreadManager.");
    t_bBuildingManager = true;
    pManager = new CRtThreadManager();
    s_bThreadManagerOnlyOneByNew = 1;
    RtResult rv = pManager->InitMainThread(0, nullptr);
    t_bBuildingManager = false;
    if (RT_FAILED(rv)) {
        delete pManager;
        s_pThreadManagerOnlyOne.store(nullptr);
        return nullptr;
    }
    if (atexit(CleanupOnlyOne) != 0) {
        RT_ERROR_TRACE("CRtThreadManager::Instance, atexit() failed. err=" << errno);
    }
    s_pThreadManagerReady.store(pManager, std::memory_order_release);
    return pManager;
}

void CRtThreadManager::CleanupOnlyOne() {
    RT_INFO_TRACE("CRtThreadManager::CleanupOnlyOne");
    CRtThreadManager* pManager = s_pThreadManagerOnlyOne.load();
    if (s_bThreadManagerOnlyOneByNew && pManager) {
        pManager->RunExitSequence();
        delete pManager;
    }
    s_bCleanedUp.store(true);
    s_pThreadManagerReady.store(nullptr);
    s_pThreadManagerOnlyOne.store(nullptr);
    RT_INFO_TRACE("CRtThreadManager::CleanupOnlyOne, end");
}

namespace {
// Its only effect is the wait of the thread that sends it.
class CRtEventNothing : public IRtEvent {
public:
    RtResult OnEventFire() override { return RT_OK; }
};
}  // namespace

// Each singleton is withdrawn, then every other running thread ends the call it is in before
// the singleton goes: deferred deletes and parsers reach singletons on the network thread and
// on the users' threads, and a call that took one just before it was withdrawn would use freed
// memory. The exit joins these threads later anyway, so the waits add no new way to hang. The
// registry is read afresh each time: a singleton's end may end a thread of its own.
void CRtThreadManager::CleanupSingletons_i() {
    CRtCleanUpBase::CleanupAll([this] {
        for (CRtThread* thread : CopyRegistry()) {
            if (!thread->HasStartedItsThread() || thread->IsStopped() ||
                IsEqualCurrentThread(thread->GetThreadId()))
                continue;
            IRtEventQueue* queue = thread->GetEventQueue();
            if (queue) queue->SendEvent(new CRtEventNothing);
        }
    });
}

// Singletons go first, while every thread still runs; then the threads in registration order:
// the main thread, the network thread, the user task threads. Every thread is stopped and
// joined before any is destroyed, and the registry stays filled meanwhile: the last events of a
// thread may still look threads up (a deferred delete needs its own) or post to a thread that
// has already ended, which then refuses the event instead of being freed memory.
// StopAllThreads and JoinAllThreads are not used here: the process exits on the thread that
// was adopted, whose loop has moved to a thread of its own, so both would only refuse (and log
// their assertion on every exit); the loop below stops and joins the main thread too.
void CRtThreadManager::RunExitSequence() {
    RT_INFO_TRACE_THIS("CRtThreadManager::~CRtThreadManager");
    CleanupSingletons_i();

    std::vector<CRtThread*> threads = CopyRegistry();
    for (CRtThread* pThread : threads) {
        pThread->Stop(nullptr);
        pThread->Join();
    }
    for (CRtThread* pThread : threads) pThread->Destory(0);
    {
        CRtMutexGuardT<CRtMutexThread> guard(m_RegistryMutex);
        m_Threads.clear();
    }
    SocketCleanup();
    m_pNetworkThread = nullptr;
    RT_INFO_TRACE_THIS("CRtThreadManager::~CRtThreadManager end");
}

RtResult CRtThreadManager::InitMainThread(int, char**) {
    RT_INFO_TRACE_THIS("CRtThreadManager::InitMainThread,");
    // Writing to a closed socket then fails with an error code instead of ending the process.
    if (signal(SIGPIPE, SIG_IGN) == SIG_ERR) RT_INFO_TRACE("signal failed");
    {
        CRtMutexGuardT<CRtMutexThread> guard(m_RegistryMutex);
        if (!m_Threads.empty()) {
            RT_ERROR_TRACE(
                "CRtThreadManager::InitMainThread, You should InitMainThread before creating "
                "other thread!");
            return RT_ERROR_ALREADY_INITIALIZED;
        }
    }
    RtResult rv = SocketStartup();
    if (RT_FAILED(rv)) return rv;

    CRtThreadTask* pMain = new CRtThreadTask();
    rv = pMain->Create(TT_MAIN, TF_JOINABLE);
    if (RT_FAILED(rv)) {
        pMain->Destory(rv);
        return rv;
    }
    if (RT_FAILED(SpawnNetworkThread_i())) {
        pMain->Destory(0);
        return RT_ERROR_UNEXPECTED;
    }
    pMain->OnThreadInit();
    return RT_OK;
}

RtResult CRtThreadManager::SpawnNetworkThread_i() {
    if (m_pNetworkThread) return RT_OK;
    CRtThread* pThread = nullptr;
    RtResult rv;
    NetworkThreadSpawner spawner = s_pNetworkThreadSpawner.load();
    if (spawner) {
        rv = spawner(TT_NETWORK, pThread);
    } else {
        RT_WARNING_TRACE_THIS(
            "CRtThreadManager::SpawnNetworkThread_i, no reactor thread installed, the network "
            "thread runs as a task thread");
        pThread = new CRtThreadTask();
        rv = pThread->Create(TT_NETWORK, TF_JOINABLE);
        if (RT_FAILED(rv)) {
            pThread->Destory(rv);
            pThread = nullptr;
        }
    }
    if (RT_SUCCEEDED(rv)) m_pNetworkThread = pThread;
    return rv;
}

CRtThread* CRtThreadManager::GetThread(int aType) {
    CRtMutexGuardT<CRtMutexThread> guard(m_RegistryMutex);
    return FindThread_l(aType);
}

CRtThread* CRtThreadManager::FindThread_l(int aType) const {
    pthread_t self = GetThreadSelfId();
    for (CRtThread* pThread : m_Threads) {
        if (aType == TT_CURRENT ? IsThreadEqual(pThread->GetThreadId(), self)
                                : pThread->GetThreadType() == aType) {
            return pThread;
        }
    }
    return nullptr;
}

IRtReactor* CRtThreadManager::GetThreadReactor(int aType) {
    CRtThread* pThread = GetThread(aType);
    return pThread ? pThread->GetReactor() : nullptr;
}

IRtEventQueue* CRtThreadManager::GetThreadEventQueue(int aType) {
    CRtThread* pThread = GetThread(aType);
    return pThread ? pThread->GetEventQueue() : nullptr;
}

IRtTimerQueue* CRtThreadManager::GetThreadTimerQueue(int aType) {
    CRtThread* pThread = GetThread(aType);
    return pThread ? pThread->GetTimerQueue() : nullptr;
}

bool CRtThreadManager::IsEqualCurrentThread(int aType) {
    CRtThread* pThread = GetThread(aType);
    return pThread && IsEqualCurrentThread(pThread->GetThreadId());
}

RtResult CRtThreadManager::CreateUserTaskThread(CRtThread*& aThread, TFlag aFlag,
                                                int aWithTimerQueue) {
    CRtThread* pThread = aWithTimerQueue
                             ? static_cast<CRtThread*>(new (std::nothrow) CRtThreadTask())
                             : new (std::nothrow) CRtThreadTaskWithEventQueueOnly();
    if (!pThread) return RT_ERROR_OUT_OF_MEMORY;
    RtResult rv = pThread->Create(GetAndIncreamUserType(), aFlag);
    if (RT_FAILED(rv)) {
        pThread->Destory(rv);
        return rv;
    }
    aThread = pThread;
    return RT_OK;
}

int CRtThreadManager::GetAndIncreamUserType() {
    CRtMutexGuardT<CRtMutexThread> guard(m_RegistryMutex);
    return ++m_nUserType;
}

RtResult CRtThreadManager::RegisterThread(CRtThread* aThread) {
    RT_ASSERTE_RETURN(aThread, RT_ERROR_INVALID_ARG);
    CRtMutexGuardT<CRtMutexThread> guard(m_RegistryMutex);
    for (CRtThread* pThread : m_Threads) {
        if (pThread == aThread || pThread->GetThreadType() == aThread->GetThreadType()) {
            RT_ERROR_TRACE("CRtThreadManager::RegisterThread, have registered. aThread="
                           << (const void*)aThread << " tid=" << aThread->GetThreadId()
                           << " type=" << aThread->GetThreadType());
            return RT_ERROR_FOUND;
        }
    }
    m_Threads.push_back(aThread);
    return RT_OK;
}

RtResult CRtThreadManager::UnregisterThread(CRtThread* aThread) {
    RT_ASSERTE_RETURN(aThread, RT_ERROR_INVALID_ARG);
    CRtMutexGuardT<CRtMutexThread> guard(m_RegistryMutex);
    for (auto it = m_Threads.begin(); it != m_Threads.end(); ++it) {
        if (*it == aThread || (*it)->GetThreadType() == aThread->GetThreadType()) {
            m_Threads.erase(it);
            return RT_OK;
        }
    }
    return RT_ERROR_NOT_FOUND;
}

std::vector<CRtThread*> CRtThreadManager::CopyRegistry() {
    CRtMutexGuardT<CRtMutexThread> guard(m_RegistryMutex);
    return m_Threads;
}

RtResult CRtThreadManager::StopAllThreads(CRtTimeValue* aTimeout) {
    CRtThread* pMain = GetThread(TT_MAIN);
    RT_ASSERTE_RETURN(pMain, RT_ERROR_FAILURE);
    RT_ASSERTE_RETURN(IsThreadEqual(pMain->GetThreadId(), GetThreadSelfId()), RT_ERROR_FAILURE);
    for (CRtThread* pThread : CopyRegistry()) {
        if (pThread->GetThreadType() != TT_MAIN) pThread->Stop(aTimeout);
    }
    return RT_OK;
}

RtResult CRtThreadManager::JoinAllThreads() {
    CRtThread* pMain = GetThread(TT_MAIN);
    RT_ASSERTE_RETURN(pMain, RT_ERROR_FAILURE);
    RT_ASSERTE_RETURN(IsThreadEqual(pMain->GetThreadId(), GetThreadSelfId()), RT_ERROR_FAILURE);
    for (CRtThread* pThread : CopyRegistry()) {
        if (pThread->GetThreadType() != TT_MAIN) pThread->Join(500);
    }
    return RT_OK;
}

// The mutex is never destroyed: singletons are still released by exit handlers and static
// destructors that run in no fixed order.
CRtMutexThreadRecursive* CRtThreadManager::GetSingletonMutex() {
    static CRtMutexThreadRecursive* s_pMutex = new CRtMutexThreadRecursive;
    return s_pMutex;
}

IRtTimerQueue* CRtThreadManager::GetCurrentThreadTimerQueue() {
    if (t_TimerQueueOverride.bSet) return t_TimerQueueOverride.pQueue;
    CRtThreadManager* pManager = Instance();
    return pManager ? pManager->GetThreadTimerQueue(TT_CURRENT) : nullptr;
}

void CRtThreadManager::SetCurrentThreadTimerQueue(IRtTimerQueue* aQueue) {
    t_TimerQueueOverride.bSet = true;
    t_TimerQueueOverride.pQueue = aQueue;
}

void CRtThreadManager::SleepMs(unsigned aMilliseconds) {
    timespec want;
    want.tv_sec = aMilliseconds / 1000;
    want.tv_nsec = (aMilliseconds % 1000) * 1000000L;
    timespec left;
    while (nanosleep(&want, &left) == -1) {
        if (errno != EINTR) {
            RT_ERROR_TRACE("CRtThreadManager::SleepMs,nanosleep() failed! err=" << errno);
            return;
        }
        want = left;
    }
}
