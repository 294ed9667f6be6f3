#include "conference/WebAccess/CWebAccessBase.h"

#include <uuid/uuid.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "conference/WebAccess/WebAccessKey.h"
#include "conference/WebAccess/WebFieldUtil.h"
#include "h/httpcli/IHttpClient.h"
#include "util/h/RtDebug.h"
#include "util/httpcli/SiteLogMask.h"

namespace {

const int kSiteRedirect = 4004;  // the site client's result for a 301 or 302 answer
typedef std::lock_guard<std::mutex> Guard;

// Takes over the one reference that IHttpClient::InitSite stores in its out pointer.
CRtAutoPtr<ISiteClient> Adopt(ISiteClient* aSite) {
    CRtAutoPtr<ISiteClient> held(aSite);
    if (aSite) aSite->ReleaseReference();
    return held;
}

}  // namespace

CWebAccessBase::CWebAccessBase()
    : m_keyString(WebAccessKey()), m_pFieldBuffer(nullptr), m_fieldLength(0) {}

CWebAccessBase::~CWebAccessBase() {
    RT_INFO_TRACE_THIS("CWebAccessBase::~CWebAccessBase");
    Destory();
}

int CWebAccessBase::Init() { return RT_OK; }

int CWebAccessBase::InitSite(const CRtString& aAddress, int aPrefixSlash) {
    if (GetSiteClient().Get()) CloseSite();
    CRtString siteUrl = aAddress;
    CRtString prefix = GetPathPrefix();
    size_t a = aAddress.find("//");
    size_t b = aAddress.find('/', a == CRtString::npos ? 1 : a + 2);
    if (b == CRtString::npos) {
        siteUrl += "/";
    } else {
        siteUrl = aAddress.substr(0, b + 1);
        prefix = aAddress.substr(b + 1);
        if (!prefix.empty() && prefix.back() != '/' && aPrefixSlash) prefix += "/";
    }
    {
        Guard guard(m_Mutex);
        m_siteUrl = siteUrl;
        m_pathPrefix = prefix;
    }
    ISiteClient* raw = nullptr;
    int rv = IHttpClient::Instance()->InitSite(siteUrl, raw);
    CRtAutoPtr<ISiteClient> site = Adopt(raw);
    if (rv != RT_OK || !site.Get()) {
        RT_ERROR_TRACE_THIS("CWebAccessBase::InitSite, rt=" << rv << ",siteURL="
                                                              << MaskSiteSecrets(siteUrl));
        return rv != RT_OK ? rv : RT_ERROR_OUT_OF_MEMORY;
    }
    rv = site->OpenWith(this);
    Guard guard(m_Mutex);
    m_pSite = site;
    return rv;
}

void CWebAccessBase::CloseSite() {
    RT_INFO_TRACE_THIS("CWebAccessBase::CloseSite begin");
    {
        Guard guard(m_Mutex);
        m_siteUrl.clear();
        m_pathPrefix.clear();
    }
    CancelRequests();
    CRtAutoPtr<ISiteClient> site;
    {
        Guard guard(m_Mutex);
        site = m_pSite;
        m_pSite = nullptr;
    }
    if (site.Get()) {
        site->OpenWith(nullptr);
        IHttpClient::Instance()->CloseSite(site.Get());
    }
    RT_INFO_TRACE_THIS("CWebAccessBase::CloseSite end");
}

void CWebAccessBase::CancelRequests() {
    std::list<std::unique_ptr<tagHttpRequest>> cancelled;
    CRtAutoPtr<ISiteClient> site;
    {
        Guard guard(m_Mutex);
        cancelled.swap(m_requests);
        site = m_pSite;
    }
    if (!site.Get()) return;
    for (const auto& request : cancelled) site->Cancel(request->handle);
}

int CWebAccessBase::Request(ISiteClient* aSite, int aAction, const CRtString& aText,
                            std::unique_ptr<unsigned int> aUserData, bool aAsync,
                            CRtString* aReply, CRtString aMethod) {
    RT_ASSERTE_RETURN(aSite && (aAsync || aReply), RT_ERROR_INVALID_ARG);
    char callId[64];
    snprintf(callId, sizeof(callId), "&rtCallID=%s", GenerateUUID().c_str());
    CRtString object = GetPathPrefix() + aText + callId;
    std::unique_ptr<tagHttpRequest> request(
        new (std::nothrow) tagHttpRequest(aAction, object, std::move(aUserData)));
    RT_ASSERTE_RETURN(request, RT_ERROR_OUT_OF_MEMORY);
    RT_INFO_TRACE_THIS(" CWebAccessBase::Request action=" << aAction
                                                          << ",objName=" << MaskSiteSecrets(object));
    int rv;
    if (aAsync) {
        // Listed under the lock the reply path takes too, so that a reply that comes back
        // before RequestAsync returns finds its record.
        Guard guard(m_Mutex);
        rv = aSite->RequestAsync(request->handle, object, aMethod, CRtString(), nullptr, 0);
        if (rv == RT_OK) m_requests.push_back(std::move(request));
    } else {
        int on = 1;
        aSite->SetOption(SITE_OPTION_RESERVED, &on);
        aReply->clear();
        rv = aSite->RequestSync(*aReply, object, aMethod, CRtString(), nullptr, 0);
        for (int redirects = 0; rv == kSiteRedirect && redirects < kMaxRedirects; ++redirects) {
            object = findObjFromUrl(*aReply);
            RT_INFO_TRACE_THIS("CWebAccessBase::Request, redirected. action="
                               << aAction << ",objName=" << MaskSiteSecrets(object));
            aReply->clear();
            rv = aSite->RequestSync(*aReply, object, aMethod, CRtString(), nullptr, 0);
        }
        if (rv == kSiteRedirect) {
            RT_ERROR_TRACE_THIS("CWebAccessBase::Request, too many redirects. action=" << aAction);
            aReply->clear();
        }
        if (rv == RT_OK) RecordEntry(aAction, object, *aReply);
    }
    if (rv != RT_OK) {
        RT_ERROR_TRACE_THIS("CWebAccessBase::Request, site request failed. rt="
                            << rv << ",action=" << aAction
                            << ",objName=" << MaskSiteSecrets(object));
    }
    return rv;
}

void CWebAccessBase::OnRequest(unsigned long hRequest, int aResult, const CRtString& aContent) {
    DispatchReply(hRequest, aResult, aContent);
}

int CWebAccessBase::DispatchReply(unsigned long hRequest, int aResult,
                                  const CRtString& aContent) {
    RT_INFO_TRACE("CWebAccessBase::OnRequest aResult:" << aResult
                                                        << " aContent length:" << aContent.size());
    std::unique_ptr<tagHttpRequest> request;
    {
        Guard guard(m_Mutex);
        auto it = std::find_if(m_requests.begin(), m_requests.end(), IsTheRequest(hRequest));
        if (it != m_requests.end()) {
            request = std::move(*it);
            m_requests.erase(it);
            m_dispatching.push_back(std::this_thread::get_id());
        }
    }
    if (!request) {
        RT_WARNING_TRACE_THIS("CWebAccessBase::OnRequest, cann't find request. hRequest="
                              << hRequest << ",aResult=" << aResult
                              << ",aContent length=" << aContent.size());
        return RT_ERROR_INVALID_ARG;
    }
    request->rt = aResult;
    RecordEntry(request->action, request->object, aContent);
    int rv = OnHttpResponse(request.get(), aContent);
    {
        Guard guard(m_Mutex);
        if (rv == -1) m_requests.push_back(std::move(request));
        m_dispatching.erase(
            std::find(m_dispatching.begin(), m_dispatching.end(), std::this_thread::get_id()));
        // Under the lock: a waiter that sees the list empty may destroy this object at once.
        m_DispatchDone.notify_all();
    }
    return rv;
}

void CWebAccessBase::WaitForDispatches() {
    std::unique_lock<std::mutex> lock(m_Mutex);
    const std::thread::id self = std::this_thread::get_id();
    // A hook that destroys its own client waits for nobody but the others.
    m_DispatchDone.wait(lock, [&] {
        return std::all_of(m_dispatching.begin(), m_dispatching.end(),
                           [&](std::thread::id aId) { return aId == self; });
    });
}

CRtString CWebAccessBase::GetUrlFile(const CRtString& aUrl) {
    RT_INFO_TRACE_THIS("CWebAccessBase::GetUrlFile, urlFile=" << RtPeerText(MaskSiteSecrets(aUrl)));
    size_t a = aUrl.find("//");
    size_t b = a == CRtString::npos ? CRtString::npos : aUrl.find('/', a + 2);
    if (b == CRtString::npos) return CRtString();
    ISiteClient* raw = nullptr;
    int rv = IHttpClient::Instance()->InitSite(aUrl.substr(0, b), raw);
    CRtAutoPtr<ISiteClient> site = Adopt(raw);
    if (rv != RT_OK || !site.Get()) {
        RT_WARNING_TRACE_THIS("CWebAccessBase::GetUrlFile, InitSite Failed. rt=" << rv);
        return CRtString();
    }
    site->OpenWith(nullptr);
    int on = 1;
    site->SetOption(SITE_OPTION_RESERVED, &on);
    CRtString content;
    rv = site->RequestSync(content, aUrl.substr(b), "GET", CRtString(), nullptr, 0);
    IHttpClient::Instance()->CloseSite(site.Get());
    if (rv != RT_OK) {
        // A redirect address or an error page is not the file.
        RT_WARNING_TRACE_THIS("CWebAccessBase::GetUrlFile, RequestSync Failed. rt=" << rv);
        return CRtString();
    }
    return content;
}

int CWebAccessBase::ReadFromFile(int aAction, CRtString& aContent) {
    CRtString name = GetActionFile(aAction);
    if (name.empty()) {
        RT_WARNING_TRACE_THIS(
            "CWebAccessBase::ReadFromFile, unexpected HttpRequest action. action=" << aAction);
        return RT_ERROR_FAILURE;
    }
    aContent.clear();
    CRtString path = GetWorkDir() + "webAccess/" + name;
    FILE* file = fopen(path.c_str(), "r");
    if (!file) return RT_OK;
    char buffer[kMaxReplyFileBytes];
    size_t got = fread(buffer, 1, sizeof(buffer), file);
    fclose(file);
    aContent.assign(buffer, strnlen(buffer, got));
    return RT_OK;
}

void CWebAccessBase::Destory() {
    RT_INFO_TRACE_THIS("CWebAccessBase::Destory begin");
    CloseSite();
    WaitForDispatches();
    {
        Guard guard(m_FieldMutex);
        m_fieldLength = 0;
        delete[] m_pFieldBuffer;
        m_pFieldBuffer = nullptr;
    }
    {
        Guard guard(m_RecordMutex);
        m_pRecorder.reset();
    }
    RT_INFO_TRACE_THIS("CWebAccessBase::Destory end");
}

CRtString CWebAccessBase::findObjFromUrl(const CRtString& aUrl) {
    size_t scheme = aUrl.find("://");
    size_t slash = aUrl.find('/', scheme == CRtString::npos ? 0 : scheme + 3);
    return slash == CRtString::npos ? aUrl : CRtString(aUrl.substr(slash + 1));
}

CRtString CWebAccessBase::GenerateUUID() {
    uuid_t uuid;
    char text[37];
    uuid_generate(uuid);
    uuid_unparse(uuid, text);
    return CRtString(text);
}

CRtString CWebAccessBase::GetWorkDir() {
    char buffer[1024];
    if (!getcwd(buffer, sizeof(buffer)) || strlen(buffer) > 1022) return "/";
    CRtString dir = CRtString(buffer) + "/";
    if (MakeDir(dir) != RT_OK) RT_WARNING_TRACE("CWebAccessBase::GetWorkDir, MakeDir failed. dir=" << dir);
    return dir;
}

CRtAutoPtr<ISiteClient> CWebAccessBase::GetSiteClient() const {
    Guard guard(m_Mutex);
    return m_pSite;
}

CRtString CWebAccessBase::GetSiteUrl() const {
    Guard guard(m_Mutex);
    return m_siteUrl;
}

CRtString CWebAccessBase::GetPathPrefix() const {
    Guard guard(m_Mutex);
    return m_pathPrefix;
}

void CWebAccessBase::SetPathPrefix(const CRtString& aPrefix) {
    Guard guard(m_Mutex);
    m_pathPrefix = aPrefix;
}

size_t CWebAccessBase::PendingRequests() const {
    Guard guard(m_Mutex);
    return m_requests.size();
}

CRtString CWebAccessBase::EncryptField(const CRtString& aText) {
    Guard guard(m_FieldMutex);
    return AES256Field(aText, m_pFieldBuffer, m_fieldLength, m_keyString, true);
}

int CWebAccessBase::WithFieldBuffer(
    const std::function<int(unsigned char*&, unsigned int&)>& aUse) {
    Guard guard(m_FieldMutex);
    return aUse(m_pFieldBuffer, m_fieldLength);
}

void CWebAccessBase::SetRecorder(std::unique_ptr<CWARespRecord> aRecorder) {
    Guard guard(m_RecordMutex);
    m_pRecorder = std::move(aRecorder);
}

void CWebAccessBase::RecordEntry(int aAction, const CRtString& aObject, const CRtString& aReply) {
    Guard guard(m_RecordMutex);
    if (m_pRecorder) m_pRecorder->Record(aAction, aObject, aReply);
}
