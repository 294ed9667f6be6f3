#include "util/network/RtHttpProxyInfoGetterByUpperLayer.h"

#include <cstdio>

#include "util/h/RtDebug.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtHttpProxyManager.h"

CRtHttpProxyInfoGetterByUpperLayer* CRtHttpProxyInfoGetterByUpperLayer::Instance() {
    return CRtSingletonT<CRtHttpProxyInfoGetterByUpperLayer>::Instance();
}

CRtHttpProxyInfoGetterByUpperLayer::CRtHttpProxyInfoGetterByUpperLayer()
    : m_Type{CRtHttpProxyInfo::PROXY_TYPE_HTTP, CRtHttpProxyInfo::PROXY_TYPE_HTTPS},
      m_nCursor(0),
      m_pObserver(nullptr) {
    RT_INFO_TRACE_THIS("CRtHttpProxyInfoGetterByUpperLayer::CRtHttpProxyInfoGetterByUpperLayer");
}

CRtHttpProxyInfoGetterByUpperLayer::~CRtHttpProxyInfoGetterByUpperLayer() {}

void CRtHttpProxyInfoGetterByUpperLayer::SetServerHttp(const CRtString& aProxy) {
    CRtMutexGuardT<CRtMutexThread> guard(m_Mutex);
    m_strProxy[0] = aProxy;
}

void CRtHttpProxyInfoGetterByUpperLayer::SetServerHttps(const CRtString& aProxy) {
    CRtMutexGuardT<CRtMutexThread> guard(m_Mutex);
    m_strProxy[1] = aProxy;
}

void CRtHttpProxyInfoGetterByUpperLayer::RegisterNotifaction(IRtObserver* aObserver) {
    CRtMutexGuardT<CRtMutexThread> guard(m_Mutex);
    m_pObserver = aObserver;
}

bool CRtHttpProxyInfoGetterByUpperLayer::IsUpperLayerProxy(const CRtString& aPeer) {
    CRtMutexGuardT<CRtMutexThread> guard(m_Mutex);
    for (int i = 0; i < kEntries; ++i) {
        if (m_strProxy[i].empty()) continue;
        CRtAutoPtr<CRtHttpProxyInfo> record(new CRtHttpProxyInfo);
        if (record->Init(m_strProxy[i], m_Type[i]) != RT_OK) continue;
        char port[8];
        snprintf(port, sizeof(port), ":%hu", record->GetPort());
        if (aPeer == record->GetHostName() + port) return true;
    }
    return false;
}

int CRtHttpProxyInfoGetterByUpperLayer::StartUp(const CRtString& /*aParameter*/) { return 0; }

int CRtHttpProxyInfoGetterByUpperLayer::Reset(const CRtString& /*aHost*/,
                                              unsigned short /*aPort*/) {
    CRtMutexGuardT<CRtMutexThread> guard(m_Mutex);
    for (CRtString& proxy : m_strProxy) proxy.clear();
    m_nCursor = 0;
    return 1;
}

int CRtHttpProxyInfoGetterByUpperLayer::GetNextProxyInfo(const CRtString& /*aHost*/,
                                                         unsigned short /*aPort*/,
                                                         CRtHttpProxyInfo*& aRecord) {
    CRtHttpProxyManager* manager = CRtHttpProxyManager::Instance();
    for (;;) {
        CRtString proxy;
        CRtHttpProxyInfo::PROXY_TYPE type;
        {
            CRtMutexGuardT<CRtMutexThread> guard(m_Mutex);
            if (m_nCursor >= kEntries) return RESULT_NO_MORE;
            proxy = m_strProxy[m_nCursor];
            type = m_Type[m_nCursor];
            ++m_nCursor;
        }
        if (!proxy.empty() && manager && manager->CreateProxyInfo(proxy, type, aRecord))
            return RESULT_RECORD;
    }
}
