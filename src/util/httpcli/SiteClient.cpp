#include "SiteClient.h"

#include <algorithm>

#include "RtDebug.h"
#include "RtUtilTemplates.h"

typedef CRtMutexGuardT<CRtMutexThread> CSiteGuard;

CSiteClient::CSiteClient()
    : m_pSink(nullptr),
      m_wProxyPort(0),
      m_ProxyType(CRtHttpProxyInfo::PROXY_TYPE_HTTP),
      m_bUseProxy(0) {}

CSiteClient::~CSiteClient() {
    std::vector<CRequestItem*> requests;
    {
        CSiteGuard guard(m_Mutex);
        m_Timer.Cancel();
        requests.swap(m_Requests);
    }
    for (CRequestItem* item : requests) item->ReleaseReference();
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
    m_strProxyUser = aName;
    m_strProxyPassword = aPassword;
    m_strProxyHost = aUrl;
    m_wProxyPort = aPort;
    m_ProxyType = type;
    return RT_OK;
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
    CSiteGuard guard(m_Mutex);
    m_Requests.push_back(aItem);
    if (!m_Timer.IsScheduled()) m_Timer.Schedule(this, CRtTimeValue(kTimerIntervalSec, 0), 0);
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
    if (aNotify) Response(item.Get(), RT_ERROR_UNEXPECTED);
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
    CSiteGuard guard(m_Mutex);
    if (m_Requests.empty()) m_Timer.Cancel();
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
