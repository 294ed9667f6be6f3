#include "util/httpcli/SiteClient.h"

#include <algorithm>

#include "util/h/Bind.h"
#include "util/h/RtBindAutoPtrWrapper.h"
#include "util/h/RtDebug.h"
#include "util/h/RtEventDeleteT.h"
#include "util/h/RtUtilTemplates.h"
#include "util/httpcli/HttpClientWorker.h"

typedef CRtMutexGuardT<CRtMutexThread> CSiteGuard;

CSiteClient::CSiteClient()
    : m_pSink(nullptr),
      m_wProxyPort(0),
      m_ProxyType(CRtHttpProxyInfo::PROXY_TYPE_HTTP),
      m_bUseProxy(0),
      m_bTimerWanted(false) {}

CSiteClient::~CSiteClient() {
    DisarmTimer();
    std::vector<CRequestItem*> requests;
    {
        CSiteGuard guard(m_Mutex);
        requests.swap(m_Requests);
    }
    for (CRequestItem* item : requests) {
        item->Abandon();
        item->ReleaseReference();
    }
}

void CSiteClient::OnReferenceDestory() {
    // Nothing is reported once the last reference is gone, even by a tick that runs before the
    // deletion does.
    m_pSink = nullptr;
    CHttpClientWorker* client = CHttpClientWorker::GetCurrent();
    if (!client || client->IsWorkerThread()) {
        delete this;
        return;
    }
    // A refused post ends the event, and the event deletes the site client on this thread: then
    // there is no worker whose timer queue could still hold the timer.
    client->PostEvent2Worker(new CRtEventDeleteT<CSiteClient>(this));
}

int CSiteClient::OpenWith(ISiteClientSink* aSink) {
    m_pSink = aSink;
    return RT_OK;
}

void CSiteClient::Cancel(unsigned long hRequest) {
    RT_INFO_TRACE_THIS("CSiteClient::Cancel, hRequest=" << hRequest);
    Cancel_i(hRequest, 0);
}

int CSiteClient::SetProxy(CRtString aName, CRtString aPassword, CRtString aUrl,
                          unsigned short aPort, CRtHttpProxyInfo::PROXY_TYPE type) {
    RT_INFO_TRACE_THIS("CSiteClient::SetProxy, aName=" << aName << ",aUrl=" << aUrl
                                                       << ",aPort=" << aPort);
    CSiteGuard guard(m_Mutex);
    m_strProxyUser = aName;
    m_strProxyPassword = aPassword;
    m_strProxyHost = aUrl;
    m_wProxyPort = aPort;
    m_ProxyType = type;
    return RT_OK;
}

CRtString CSiteClient::GetProxyUrl() const {
    CSiteGuard guard(m_Mutex);
    return m_strProxyHost;
}

unsigned short CSiteClient::GetProxyPort() const {
    CSiteGuard guard(m_Mutex);
    return m_wProxyPort;
}

CRtHttpProxyInfo::PROXY_TYPE CSiteClient::GetProxyType() const {
    CSiteGuard guard(m_Mutex);
    return m_ProxyType;
}

CRtString CSiteClient::GetProxyUser() const {
    CSiteGuard guard(m_Mutex);
    return m_strProxyUser;
}

CRtString CSiteClient::GetProxyPassword() const {
    CSiteGuard guard(m_Mutex);
    return m_strProxyPassword;
}

int CSiteClient::TestProxy() {
    int saved = m_bUseProxy;
    m_bUseProxy = 1;
    CRtString response;
    int result = RequestSync(response, CRtString(), "GET", CRtString(), nullptr, 0);
    m_bUseProxy = saved;
    return result;
}

int CSiteClient::SetOption(SiteOption option, void* value) {
    RT_INFO_TRACE_THIS("CSiteClient::SetOption, SiteOption=" << static_cast<int>(option));
    switch (option) {
        case SITE_OPTION_RESERVED:
            return RT_OK;
        case SITE_OPTION_USE_PROXY:
            RT_ASSERTE_RETURN(value, RT_ERROR_INVALID_ARG);
            m_bUseProxy = *static_cast<int*>(value);
            return RT_OK;
    }
    return RT_ERROR_NOT_IMPLEMENTED;
}

uint32_t CSiteClient::AddReference() {
    return CRtReferenceControlT<CRtMutexThread>::AddReference();
}

uint32_t CSiteClient::ReleaseReference() {
    return CRtReferenceControlT<CRtMutexThread>::ReleaseReference();
}

void CSiteClient::AddRequest(CRequestItem* aItem) {
    aItem->AddReference();
    bool arm;
    {
        CSiteGuard guard(m_Mutex);
        m_Requests.push_back(aItem);
        arm = !m_bTimerWanted;
        m_bTimerWanted = true;
    }
    if (arm) PostArmTimer();
}

void CSiteClient::PostArmTimer() {
    CHttpClientWorker* client = CHttpClientWorker::GetCurrent();
    RtResult rv = RT_ERROR_NOT_INITIALIZED;
    if (client) {
        rv = client->PostEvent2Worker(
            Bind::bind(CRtBindAutoPtrWrapper<CSiteClient>(this), &CSiteClient::ArmTimer));
    }
    if (RT_SUCCEEDED(rv)) return;
    RT_WARNING_TRACE_THIS(
        "CSiteClient::PostArmTimer, no worker thread, requests do not time out"
        " until the next request. rv="
        << rv);
    CSiteGuard guard(m_Mutex);
    m_bTimerWanted = false;
}

void CSiteClient::ArmTimer() {
    CHttpClientWorker* client = CHttpClientWorker::GetCurrent();
    CSiteGuard guard(m_Mutex);
    if (!m_bTimerWanted || m_Timer.IsScheduled()) return;
    // A worker that is going away takes no more timers: its queue dies with it.
    if (!client || !client->RegisterTimedSite(this)) {
        m_bTimerWanted = false;
        return;
    }
    if (RT_FAILED(m_Timer.Schedule(this, CRtTimeValue(kTimerIntervalSec, 0), 0))) {
        m_bTimerWanted = false;
        client->UnregisterTimedSite(this);
    }
}

void CSiteClient::DisarmTimer() {
    CSiteGuard guard(m_Mutex);
    CancelTimer_l();
}

void CSiteClient::CancelTimer_l() {
    m_bTimerWanted = false;
    if (!m_Timer.IsScheduled()) return;
    m_Timer.Cancel();
    CHttpClientWorker* client = CHttpClientWorker::GetCurrent();
    if (client) client->UnregisterTimedSite(this);
}

void CSiteClient::Cancel_i(unsigned long hRequest, int aNotify) {
    CRtAutoPtr<CRequestItem> item;
    {
        CSiteGuard guard(m_Mutex);
        auto it = std::find_if(m_Requests.begin(), m_Requests.end(), IsSameRequest(hRequest));
        if (it != m_Requests.end()) {
            item = *it;
            (*it)->ReleaseReference();  // the list's; the local one keeps it alive
            m_Requests.erase(it);
        }
    }
    if (!item) {
        RT_WARNING_TRACE_THIS("CSiteClient::Cancel_i, cann't find request. hRequest=" << hRequest);
        return;
    }
    // A request forgotten without a report stays unreported, even by an answer that is being
    // delivered right now.
    if (!aNotify) item->MarkResponded();
    if (aNotify) Response(item.Get(), RT_ERROR_UNEXPECTED);
    item->Abandon();
}

void CSiteClient::OnTimer(CRtTimerWrapper* aId) {
    if (aId != &m_Timer) return;
    uint32_t now = CRequestItem::GetTickCount();
    unsigned long stale = 0;
    {
        CSiteGuard guard(m_Mutex);
        for (CRequestItem* item : m_Requests) {
            if (item->IsTimeOut(now)) {
                stale = item->GetKey();
                break;
            }
        }
    }
    if (stale) Cancel_i(stale, 1);
    // Checked and cancelled under one lock: a request added meanwhile either keeps the timer or
    // arms it anew.
    CSiteGuard guard(m_Mutex);
    if (m_Requests.empty()) CancelTimer_l();
}

int CSiteClient::OnReceive(CRequestItem*, void*, unsigned int) { return RT_OK; }

void CSiteClient::SetLogin(const CRtString& aUserName, const CRtString& aPassword) {
    RT_INFO_TRACE_THIS("CSiteClient::SetLogin, userName=" << aUserName);
    m_strLoginUser = aUserName;
    m_strLoginPassword = aPassword;
}

CRequestItem* CSiteClient::GetRequest(unsigned long aKey) {
    CSiteGuard guard(m_Mutex);
    auto it = std::find_if(m_Requests.begin(), m_Requests.end(), IsSameRequest(aKey));
    return it == m_Requests.end() ? nullptr : *it;
}

void CSiteClient::Response(CRequestItem* aItem, int aResult) {
    ISiteClientSink* sink = m_pSink;
    if (!aItem->IsAsync() || !sink) return;
    // The worker's completion and the timer's time-out may race; only one reports.
    if (!aItem->MarkResponded()) return;
    CRtAutoPtr<CRequestItem> hold(aItem);
    sink->OnRequest(aItem->GetKey(), aResult, aItem->GetContent());
}

void CSiteClient::dataTostring(const void* aData, unsigned int aLength, CRtString& aText) {
    if (!aData || !aLength) return;
    aText.append(static_cast<const char*>(aData), aLength);
}
