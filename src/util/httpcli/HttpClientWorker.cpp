#include "util/httpcli/HttpClientWorker.h"

#include <algorithm>
#include <atomic>

#include "util/framework/RtThreadManager.h"
#include "util/h/Bind.h"
#include "util/h/RtDebug.h"
#include "util/h/RtOwnerThread.h"

namespace {

std::atomic<CHttpClientWorker*> s_pCurrent(nullptr);

typedef CRtMutexGuardT<CRtMutexThreadRecursive> CWorkerGuard;

}  // namespace

CHttpClientWorker::CHttpClientWorker()
    : m_bInit(0),
      m_curEventQueue(nullptr),
      m_pRWThread(nullptr),
      m_rwtEventQueue(nullptr),
      m_WorkerThreadId(),
      m_bSiteTimersStopped(false) {}

CHttpClientWorker::~CHttpClientWorker() {
    CHttpClientWorker* self = this;
    s_pCurrent.compare_exchange_strong(self, nullptr);
}

CHttpClientWorker* CHttpClientWorker::GetCurrent() { return s_pCurrent.load(); }

void CHttpClientWorker::MakeCurrent() { s_pCurrent.store(this); }

// The log lines keep the client's name: to whoever reads the log this is the client's set-up.
int CHttpClientWorker::InitAsync() {
    CWorkerGuard guard(m_Mutex);
    return InitAsync_l();
}

int CHttpClientWorker::EnsureInit() {
    CWorkerGuard guard(m_Mutex);
    return m_bInit ? RT_OK : InitAsync_l();
}

int CHttpClientWorker::InitAsync_l() {
    RT_ASSERTE_RETURN(!m_bInit, RT_OK);
    CRtThreadManager* manager = CRtThreadManager::Instance();
    if (!m_curEventQueue) {
        m_curEventQueue = manager->GetThreadEventQueue(CRtThreadManager::TT_MAIN);
        if (!m_curEventQueue) {
            RT_WARNING_TRACE("CHttpClient::InitAsync, Get current EventQueue Failed.");
            return RT_ERROR_INVALID_STATE;
        }
    }
    if (!m_pRWThread) {
        RtResult rv = manager->CreateUserTaskThread(m_pRWThread, CRtThreadManager::TF_DETACHED, 1);
        if (RT_FAILED(rv)) {
            m_pRWThread = nullptr;
            RT_ERROR_TRACE_THIS(
                "CHttpClient::InitAsync, Start Local R/W Thread error. result:" << rv);
            return RT_ERROR_INVALID_STATE;
        }
        m_bSiteTimersStopped = false;  // no worker yet, so nothing reads it meanwhile
        m_WorkerThreadId = m_pRWThread->GetThreadId();
    }
    RT_INFO_TRACE("CHttpClient::InitAsync m_pRWThread=" << static_cast<void*>(m_pRWThread));
    if (!m_rwtEventQueue) {
        m_rwtEventQueue = m_pRWThread->GetEventQueue();
        if (!m_rwtEventQueue) {
            RT_WARNING_TRACE("CHttpClient::InitAsync, Get task EventQueue Failed.");
            return RT_ERROR_INVALID_STATE;
        }
    }
    m_bInit = 1;
    return RT_OK;
}

int CHttpClientWorker::PostTo(IRtEventQueue* aQueue, IRtEvent* aEvent) {
    return aQueue->PostEvent(aEvent, IRtEventQueue::EPRIORITY_NORMAL);
}

int CHttpClientWorker::PostEvent2Worker(IRtEvent* aEvent) {
    RT_ASSERTE_RETURN(aEvent, RT_ERROR_INVALID_ARG);
    IRtEventQueue* queue;
    {
        CWorkerGuard guard(m_Mutex);
        queue = m_rwtEventQueue;
    }
    if (!queue) aEvent->OnDestorySelf();
    RT_ASSERTE_RETURN(queue, RT_ERROR_INVALID_STATE);
    return PostTo(queue, aEvent);
}

int CHttpClientWorker::PostEvent2Caller(IRtEvent* aEvent) {
    RT_ASSERTE_RETURN(aEvent, RT_ERROR_INVALID_ARG);
    IRtEventQueue* queue;
    {
        CWorkerGuard guard(m_Mutex);
        queue = m_curEventQueue;
    }
    if (!queue) aEvent->OnDestorySelf();
    RT_ASSERTE_RETURN(queue, RT_ERROR_INVALID_STATE);
    return PostTo(queue, aEvent);
}

bool CHttpClientWorker::IsWorkerThread() const {
    CWorkerGuard guard(m_Mutex);
    return m_pRWThread && CRtThreadManager::IsEqualCurrentThread(m_pRWThread->GetThreadId());
}

pthread_t CHttpClientWorker::WorkerThreadId() const {
    CWorkerGuard guard(m_Mutex);
    return m_WorkerThreadId;
}

bool CHttpClientWorker::RegisterTimedSite(IHttpWorkerTimerSink* aSite) {
    RT_ASSERTE_OWNER_THREAD(WorkerThreadId());
    if (m_bSiteTimersStopped) return false;
    m_TimedSites.push_back(aSite);
    return true;
}

void CHttpClientWorker::UnregisterTimedSite(IHttpWorkerTimerSink* aSite) {
    RT_ASSERTE_OWNER_THREAD(WorkerThreadId());
    m_TimedSites.erase(std::remove(m_TimedSites.begin(), m_TimedSites.end(), aSite),
                       m_TimedSites.end());
}

void CHttpClientWorker::StopSiteTimers() {
    RT_ASSERTE_OWNER_THREAD(WorkerThreadId());
    m_bSiteTimersStopped = true;
    std::vector<IHttpWorkerTimerSink*> sites;
    sites.swap(m_TimedSites);
    for (IHttpWorkerTimerSink* site : sites) site->OnWorkerStopping();
}

void CHttpClientWorker::Destory() {
    IRtEventQueue* worker;
    {
        CWorkerGuard guard(m_Mutex);
        worker = m_rwtEventQueue;
    }
    // Runs after every deletion and arming posted so far; a site client outliving the worker
    // then holds no timer in the worker's queue.
    if (worker) worker->SendEvent(Bind::bind(this, &CHttpClientWorker::StopSiteTimers));
    CRtThread* thread;
    {
        CWorkerGuard guard(m_Mutex);
        m_curEventQueue = nullptr;
        m_rwtEventQueue = nullptr;
        thread = m_pRWThread;
        m_pRWThread = nullptr;
        m_bInit = 0;
    }
    if (thread) {
        thread->Stop(nullptr);
        thread->Destory(0);
    }
}
