#include "util/httpcli/HttpClient.h"

#include <algorithm>
#include <atomic>
#include <cctype>

#include "util/framework/RtThreadManager.h"
#include "util/h/RtDebug.h"
#include "util/httpcli/SiteRTTP.h"

namespace {

std::atomic<CHttpClient*> s_pInstance(nullptr);

typedef CRtMutexGuardT<CRtMutexThreadRecursive> CClientGuard;

}  // namespace

IHttpClient* IHttpClient::Instance() {
    CHttpClient* instance = s_pInstance.load();
    if (instance) return instance;
    CRtMutexGuardT<CRtMutexThreadRecursive> guard(*CRtThreadManager::GetSingletonMutex());
    if (!s_pInstance.load()) {
        CHttpClient* made = new CHttpClient();
        made->Worker().MakeCurrent();
        s_pInstance.store(made);
    }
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

CHttpClient::CHttpClient() {}

CHttpClient::~CHttpClient() {
    RT_INFO_TRACE_THIS("CHttpClient::~CHttpClient, ");
    CloseAllSites();
    Destory();
    RT_INFO_TRACE_THIS("CHttpClient::~CHttpClient, END");
}

int CHttpClient::InitSite(const CRtString& url, ISiteClient*& site) {
    site = nullptr;
    CClientGuard guard(m_Mutex);
    if (RT_FAILED(m_Worker.EnsureInit())) {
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

CRequestItem* CHttpClient::GetRequest(unsigned long aKey) {
    CClientGuard guard(m_Mutex);
    for (CSiteClient* site : m_Sites) {
        CRequestItem* item = site->GetRequest(aKey);
        if (item) return item;
    }
    return nullptr;
}

void CHttpClient::Destory() {
    RT_INFO_TRACE_THIS("CHttpClient::Destory ");
    m_Worker.Destory();
}
