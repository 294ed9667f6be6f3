#include "util/httpcli/HttpClient.h"

#include <algorithm>
#include <atomic>
#include <cctype>

#include "util/h/Bind.h"
#include "util/h/RtDebug.h"
#include "util/framework/RtThreadManager.h"
#include "util/httpcli/SiteRTTP.h"

namespace {

std::atomic<CHttpClient*> s_pInstance(nullptr);

typedef CRtMutexGuardT<CRtMutexThreadRecursive> CClientGuard;

}  // namespace

IHttpClient* IHttpClient::Instance() {
    CHttpClient* instance = s_pInstance.load();
    if (instance) return instance;
    CRtMutexGuardT<CRtMutexThreadRecursive> guard(*CRtThreadManager::GetSingletonMutex());
    if (!s_pInstance.load()) s_pInstance.store(new CHttpClient());
    return s_pInstance.load();
}

// The instance stays reachable while it is destroyed: site clients released meanwhile still
// hand their deletion to its worker.
void IHttpClient::Destroy() {
    CHttpClient* instance = s_pInstance.load();
    if (!instance) return;
    delete instance;
    s_pInstance.store(nullptr);
}

CHttpClient* CHttpClient::GetInstance() { return s_pInstance.load(); }

CHttpClient::CHttpClient()
    : m_bInit(0),
      m_curEventQueue(nullptr),
      m_pRWThread(nullptr),
      m_rwtEventQueue(nullptr),
      m_bSiteTimersStopped(false) {}

CHttpClient::~CHttpClient() {
    RT_INFO_TRACE_THIS("CHttpClient::~CHttpClient, ");
    CloseAllSites();
    Destory();
    RT_INFO_TRACE_THIS("CHttpClient::~CHttpClient, END");
}

int CHttpClient::InitAsync() {
    CClientGuard guard(m_Mutex);
    return InitAsync_l();
}

int CHttpClient::InitAsync_l() {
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

int CHttpClient::InitSite(const CRtString& url, ISiteClient*& site) {
    site = nullptr;
    CClientGuard guard(m_Mutex);
    if (!m_bInit && RT_FAILED(InitAsync_l())) {
        RT_INFO_TRACE_THIS("CHttpClient::InitSite, InitAsync failed.");
        return RT_ERROR_INVALID_STATE;
    }
    CSiteRTTP* pSite = new CSiteRTTP(url);
    pSite->AddReference();
    m_Sites.push_back(pSite);
    site = pSite;
    site->AddReference();
    return RT_OK;
}

int CHttpClient::InitSite(const CRtString& url, const CRtString& userName,
                          const CRtString& password, ISiteClient*& site) {
    int result = InitSite(url, site);
    if (RT_SUCCEEDED(result)) static_cast<CSiteRTTP*>(site)->SetLogin(userName, password);
    return result;
}

int CHttpClient::CloseSite(ISiteClient* site) {
    CSiteClient* found = nullptr;
    {
        CClientGuard guard(m_Mutex);
        auto it = std::find_if(m_Sites.begin(), m_Sites.end(), [site](CSiteClient* aEntry) {
            return static_cast<ISiteClient*>(aEntry) == site;
        });
        if (it != m_Sites.end()) {
            found = *it;
            m_Sites.erase(it);
        }
    }
    if (!found) {
        RT_INFO_TRACE_THIS(
            "CHttpClient::CloseSite, cann't find site. aSite=" << static_cast<void*>(site));
        return RT_ERROR_NOT_FOUND;
    }
    site->ReleaseReference();
    return RT_OK;
}

void CHttpClient::CloseAllSites() {
    RT_INFO_TRACE_THIS("CHttpClient::CloseAllSites, begin");
    std::vector<CSiteClient*> sites;
    {
        CClientGuard guard(m_Mutex);
        sites.swap(m_Sites);
    }
    for (CSiteClient* site : sites) site->ReleaseReference();
    RT_INFO_TRACE_THIS("CHttpClient::CloseAllSites, end");
}

CRtString CHttpClient::URLEncode(CRtString text) {
    static const char kHex[] = "0123456789ABCDEF";
    CRtString out;
    out.reserve(text.size() * 3 + 3);
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte == 0) break;
        if (byte < 0x80 && isalnum(byte)) {
            out += c;
        } else if (byte < 0x80 && isspace(byte)) {
            out += '+';
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

CRtString CHttpClient::GetErrorMessage(int code) {
    switch (code) {
        case 4001:
            return "invalid url";
        case 4002:
            return "invalid proxy";
        case 4003:
            return "connect url failed";
        case RT_ERROR_OUT_OF_MEMORY:
            return "out of memory";
        case RT_ERROR_INVALID_ARG:
            return "invalid argument";
        case RT_ERROR_INVALID_STATE:
            return "wrong status";
    }
    return "unexpected error!";
}

int CHttpClient::PostTo(IRtEventQueue* aQueue, IRtEvent* aEvent) {
    return aQueue->PostEvent(aEvent, IRtEventQueue::EPRIORITY_NORMAL);
}

int CHttpClient::PostEvent2Worker(IRtEvent* aEvent) {
    RT_ASSERTE_RETURN(aEvent, RT_ERROR_INVALID_ARG);
    IRtEventQueue* queue;
    {
        CClientGuard guard(m_Mutex);
        queue = m_rwtEventQueue;
    }
    if (!queue) aEvent->OnDestorySelf();
    RT_ASSERTE_RETURN(queue, RT_ERROR_INVALID_STATE);
    return PostTo(queue, aEvent);
}

int CHttpClient::PostEvent2Caller(IRtEvent* aEvent) {
    RT_ASSERTE_RETURN(aEvent, RT_ERROR_INVALID_ARG);
    IRtEventQueue* queue;
    {
        CClientGuard guard(m_Mutex);
        queue = m_curEventQueue;
    }
    if (!queue) aEvent->OnDestorySelf();
    RT_ASSERTE_RETURN(queue, RT_ERROR_INVALID_STATE);
    return PostTo(queue, aEvent);
}

CRequestItem* CHttpClient::GetRequest(unsigned long aKey) {
    CClientGuard guard(m_Mutex);
    for (CSiteClient* site : m_Sites) {
        CRequestItem* item = site->GetRequest(aKey);
        if (item) return item;
    }
    return nullptr;
}

bool CHttpClient::IsWorkerThread() const {
    CClientGuard guard(m_Mutex);
    return m_pRWThread && CRtThreadManager::IsEqualCurrentThread(m_pRWThread->GetThreadId());
}

bool CHttpClient::RegisterTimedSite(CSiteClient* aSite) {
    if (m_bSiteTimersStopped) return false;
    m_TimedSites.push_back(aSite);
    return true;
}

void CHttpClient::UnregisterTimedSite(CSiteClient* aSite) {
    m_TimedSites.erase(std::remove(m_TimedSites.begin(), m_TimedSites.end(), aSite),
                       m_TimedSites.end());
}

void CHttpClient::StopSiteTimers() {
    m_bSiteTimersStopped = true;
    std::vector<CSiteClient*> sites;
    sites.swap(m_TimedSites);
    for (CSiteClient* site : sites) site->DisarmTimer();
}

void CHttpClient::Destory() {
    RT_INFO_TRACE_THIS("CHttpClient::Destory ");
    IRtEventQueue* worker;
    {
        CClientGuard guard(m_Mutex);
        worker = m_rwtEventQueue;
    }
    // Runs after every deletion and arming posted so far; a site client outliving the worker
    // then holds no timer in the worker's queue.
    if (worker) worker->SendEvent(Bind::bind(this, &CHttpClient::StopSiteTimers));
    CRtThread* thread;
    {
        CClientGuard guard(m_Mutex);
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
