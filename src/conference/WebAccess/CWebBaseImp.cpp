#include "conference/WebAccess/CWebBaseImp.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "conference/WebAccess/ChangePasswordHandle.h"
#include "conference/WebAccess/RequestBuilder.h"
#include "conference/WebAccess/VersionUpdateHandle.h"
#include "conference/WebAccess/WACKUpdateInfoHandle.h"
#include "conference/WebAccess/WAServerHandle.h"
#include "conference/WebAccess/WAServiceHandle.h"
#include "conference/WebAccess/WASiteInfoHandler.h"
#include "conference/WebAccess/WATerminalUpdateInfoHandle.h"
#include "conference/WebAccess/WAUserInfoHandle.h"
#include "conference/WebAccess/WebCharset.h"
#include "conference/WebAccess/WebFieldUtil.h"
#include "conference/WebAccess/WebRequestText.h"
#include "h/httpcli/IHttpClient.h"
#include "util/h/RtDebug.h"
#include "util/httpcli/SiteLogMask.h"

namespace {

typedef std::lock_guard<std::mutex> Guard;

const size_t kRequestBufferSize = 2048;

CRtString LowerCaseMD5(const CRtString& aText) {
    CRtString digest = MD5Field(aText);
    for (char& c : digest) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return digest;
}

const char* LanguageCode(RT_CK_LANGUAGE aLanguage) {
    if (aLanguage == RT_CK_LANGUAGE_ZH_CN) return "zh_CN";
    if (aLanguage == RT_CK_LANGUAGE_ZH_TW) return "zh_TW";
    return "en_US";
}

const char* OsName(RT_CK_OS aOs) {
    if (aOs == RT_CK_OS_VISTA32) return "Vista32";
    if (aOs == RT_CK_OS_VISTA64) return "Vista64";
    return "Win32";
}

}  // namespace

IWebBase* IWebBase::Instance() {
    static std::atomic<bool> s_first(true);
    if (s_first.exchange(false)) IHttpClient::Instance();
    return CRtSingletonT<CWebBaseImp>::Instance();
}

CWebBaseImp::CWebBaseImp() : m_pSink(nullptr), m_userStatus(STATUS_NOT_LOGINED), m_canJoinBefore(0) {
    m_language = "en_US";
    m_bases.push_back(this);
}

CWebBaseImp::~CWebBaseImp() {
    RT_INFO_TRACE_THIS("CWebBaseImp::~CWebBaseImp");
    {
        Guard guard(m_BasesMutex);
        m_bases.clear();
    }
    m_pSink = nullptr;
    Destory();
}

void CWebBaseImp::AddWebAccess(CWebAccessBase* aBase) {
    if (!aBase) return;
    Guard guard(m_BasesMutex);
    m_bases.push_back(aBase);
}

void CWebBaseImp::RemoveWebAccess(CWebAccessBase* aBase) {
    if (!aBase) return;
    Guard guard(m_BasesMutex);
    auto it = std::find(m_bases.begin(), m_bases.end(), aBase);
    if (it != m_bases.end()) m_bases.erase(it);
}

void CWebBaseImp::setURL(const CRtString& aUrl) {
    Guard guard(m_StateMutex);
    m_loginServer.type = WA_SERVER_TYPE_LOGIN;
    m_loginServer.address = aUrl;
    m_loginServer.domainId = "0";
    m_entryServer.type = WA_SERVER_TYPE_ENTRY;
    m_entryServer.address = aUrl;
    m_entryServer.domainId = "0";
}

void CWebBaseImp::setSite(const CRtString& aSite) {
    Guard guard(m_StateMutex);
    m_siteInfo.siteName = Unicode2Ascii(aSite);
}

int CWebBaseImp::Initialize(IWebBaseSink* aSink) {
    RT_INFO_TRACE_THIS("CWebBaseImp::Initialize, pSink=" << static_cast<const void*>(aSink));
    m_pSink = aSink;
    {
        Guard guard(m_StateMutex);
        m_siteInfo.siteName = "box";
    }
    return Init();
}

int CWebBaseImp::GetSiteInfo(WASiteInfo& aInfo, const CRtString& aSiteUrl,
                             const CRtString& aClientVersion, RT_CK_LANGUAGE aLanguage, int aBox,
                             bool aAsync) {
    RT_INFO_TRACE_THIS("CWebBaseImp::GetSiteInfo, status:" << m_userStatus.load() << ",siteURL="
                                                           << MaskSiteSecrets(aSiteUrl));
    {
        Guard guard(m_StateMutex);
        m_language = LanguageCode(aLanguage);
    }
    int rv = InitSite(aSiteUrl, 1);
    if (rv != RT_OK) {
        RT_ERROR_TRACE_THIS("CWebBaseImp::GetSiteInfo, InitSite failed! ret=" << rv);
        return rv;
    }
    CRtString text;
    rv = RequestBuilder<1, WA_ACTION_SITE_INFO>(aBox)
             .Build(text, EncodeRequestValue(aClientVersion).c_str());
    CRtAutoPtr<ISiteClient> site = GetSiteClient();
    if (rv != RT_OK || !site.Get()) return rv != RT_OK ? rv : RT_ERROR_NOT_INITIALIZED;
    RT_INFO_TRACE_THIS("CWebBaseImp::GetSiteInfo Request");
    if (aAsync) return Request(site.Get(), WA_ACTION_SITE_INFO, text, nullptr, true, nullptr);
    CRtString reply;
    Request(site.Get(), WA_ACTION_SITE_INFO, text, nullptr, false, &reply);
    return OnSiteInfo(aInfo, reply);
}

int CWebBaseImp::OnSiteInfo(WASiteInfo& aInfo, const CRtString& aReply) {
    RT_INFO_TRACE_THIS("CWebBaseImp::OnSiteInfo start");
    try {
        WASiteInfo site;
        WAServer login, entry;
        CRtString sms, fix, repeat;
        int join;
        {
            Guard guard(m_StateMutex);
            site = m_siteInfo;
            login = m_loginServer;
            entry = m_entryServer;
            sms = m_smsUrl;
            fix = m_fixMeetingCreateUrl;
            repeat = m_repeatMeetingCreateUrl;
            join = m_canJoinBefore;
        }
        int rv = WASiteInfoHandler(sms, fix, repeat, join).Parse(aReply, site, login, entry);
        if (rv == RT_OK) {
            if (!site.siteLogo.empty()) site.siteLogo = GetUrlFile(site.siteLogo);
            if (!site.CKLogo.empty()) site.CKLogo = GetUrlFile(site.CKLogo);
        }
        Guard guard(m_StateMutex);
        if (rv == RT_OK) {
            m_siteInfo = site;
            m_loginServer = login;
            m_entryServer = entry;
            m_smsUrl = sms;
            m_fixMeetingCreateUrl = fix;
            m_repeatMeetingCreateUrl = repeat;
            m_canJoinBefore = join;
        }
        aInfo = m_siteInfo;
        return rv;
    } catch (...) {
        RT_ERROR_TRACE_THIS("OnSiteInfo, catch exception return failure.");
        return RT_ERROR_FAILURE;
    }
}

int CWebBaseImp::Login(WAUserInfo& aInfo, const CRtString& aUserName,
                       const CRtString& aPassword) {
    RT_INFO_TRACE_THIS("CWebBaseImp::Login, status:" << m_userStatus.load()
                                                     << ",UserName=" << aUserName);
    try {
        if (m_userStatus == STATUS_LOGINED) LogOff();
        CRtString loginAddress, siteName;
        {
            Guard guard(m_StateMutex);
            loginAddress = m_loginServer.address;
        }
        if (loginAddress.empty()) {
            RT_WARNING_TRACE_THIS("CWebBaseImp::Login, cas server is empty! ");
            return RT_ERROR_INVALID_STATE;
        }
        int rv = InitSite(loginAddress, 1);
        if (rv != RT_OK) {
            RT_ERROR_TRACE_THIS("CWebBaseImp::Login, InitSite failed! ret=" << rv);
            return rv;
        }
        CRtString user = EncodeRequestValue(Unicode2Ascii(aUserName));
        CRtString password = Unicode2Ascii(aPassword);
        {
            Guard guard(m_StateMutex);
            m_userInfo.token = LowerCaseMD5(password);
            m_userInfo.name.siteName = m_siteInfo.siteName;
            m_userInfo.name.userName = user;
            m_password = password;
            siteName = m_siteInfo.siteName;
        }
        CRtString encrypted = EncodeRequestValue(EncryptField(password));
        m_userStatus = STATUS_LOGIN_SENT;
        CRtString text;
        rv = RequestBuilder<3, WA_ACTION_LOGIN>().Build(
            text, EncodeRequestValue(siteName).c_str(), user.c_str(), encrypted.c_str());
        CRtAutoPtr<ISiteClient> site = GetSiteClient();
        if (rv == RT_OK && !site.Get()) rv = RT_ERROR_NOT_INITIALIZED;
        CRtString reply;
        if (rv == RT_OK) rv = Request(site.Get(), WA_ACTION_LOGIN, text, nullptr, false, &reply);
        if (rv == RT_OK) rv = OnLogin(aInfo, reply);
        RT_INFO_TRACE_THIS("CWebBaseImp::Login end");
        return rv;
    } catch (...) {
        RT_ERROR_TRACE_THIS("Login, catch exception return failure.");
        return RT_ERROR_FAILURE;
    }
}

int CWebBaseImp::OnLogin(WAUserInfo& aInfo, const CRtString& aReply) {
    try {
        int code003 = 0;
        int rv = WAUserInfoHandle().Parse(aReply, aInfo, code003);
        if (rv != RT_OK) {
            m_userStatus = STATUS_NOT_LOGINED;
            return rv;
        }
        CRtString entry;
        {
            Guard guard(m_StateMutex);
            m_userInfo.id = aInfo.id;
            m_userInfo.name = aInfo.name;
            m_userInfo.host = aInfo.host;
            m_userInfo.monitor = aInfo.monitor;
            entry = m_entryServer.address;
        }
        m_userStatus = STATUS_LOGINED;
        if (entry.empty() || InitSite(entry, 1) != RT_OK)
            RT_WARNING_TRACE_THIS("CWebBaseImp::OnLogin, entry server is empty! entryUrl="
                                  << RtPeerText(MaskSiteSecrets(entry)));
        else
            RT_INFO_TRACE_THIS("CWebBaseImp::OnLogin, InitSite entry server success.");
        return RT_OK;
    } catch (...) {
        RT_ERROR_TRACE_THIS("OnLogin, catch exception return failure.");
        return RT_ERROR_FAILURE;
    }
}

int CWebBaseImp::LoginEx(const CRtString&, const CRtString&, LogInType) { return RT_OK; }

int CWebBaseImp::IsLogined() { return m_userStatus == STATUS_LOGINED ? 1 : 0; }

int CWebBaseImp::LogOff() {
    RT_INFO_TRACE_THIS("CWebBaseImp::LogOff, ");
    {
        // Held through the cancels, so that no registered base goes away meanwhile.
        Guard guard(m_BasesMutex);
        for (CWebAccessBase* base : m_bases) base->CancelRequests();
    }
    m_userStatus = STATUS_NOT_LOGINED;
    return RT_OK;
}

int CWebBaseImp::CheckLoggedInSite(const char* aName, CRtAutoPtr<ISiteClient>& aSite) {
    if (m_userStatus != STATUS_LOGINED) {
        RT_ERROR_TRACE(aName << " Assert failed: STATUS_LOGINED == m_userStatus");
        return RT_ERROR_INVALID_STATE;
    }
    aSite = GetSiteClient();
    if (!aSite.Get()) {
        RT_ERROR_TRACE_THIS(aName << ", siteClient not initialized.");
        return RT_ERROR_NOT_INITIALIZED;
    }
    return RT_OK;
}

int CWebBaseImp::ChangePassword(const CRtString& aOldPassword, const CRtString& aNewPassword) {
    RT_INFO_TRACE_THIS("CWebBaseImp::ChangePassword, status:" << m_userStatus.load());
    if (m_userStatus != STATUS_LOGINED) {
        RT_ERROR_TRACE("ChangePassword Assert failed: STATUS_LOGINED == m_userStatus");
        return RT_ERROR_INVALID_STATE;
    }
    CRtString oldPassword = EncodeRequestValue(Unicode2Ascii(aOldPassword));
    CRtString newPassword = EncodeRequestValue(Unicode2Ascii(aNewPassword));
    WAUserInfo user;
    {
        Guard guard(m_StateMutex);
        m_pendingPassword = Unicode2Ascii(aNewPassword);
        user = m_userInfo;
    }
    CRtAutoPtr<ISiteClient> site;
    int rv = CheckLoggedInSite("ChangePassword", site);
    if (rv != RT_OK) return rv;
    unsigned int siteId = GetWASiteInfo().siteId;
    CRtString text;
    rv = FormatRequestText(text, kRequestBufferSize, Web_Format_ChangePassword, siteId,
                           user.id.userId, oldPassword.c_str(), newPassword.c_str(),
                           EncodeRequestValue(user.token).c_str());
    if (rv != RT_OK) {
        RT_WARNING_TRACE_THIS("ChangePassword, snprintf error.");
        return rv;
    }
    return Request(site.Get(), WA_ACTION_CHANGE_PASSWORD, text, nullptr, true, nullptr);
}

int CWebBaseImp::GetServiceList() {
    RT_INFO_TRACE_THIS("CWebBaseImp::GetServiceList, status:" << m_userStatus.load());
    CRtAutoPtr<ISiteClient> site;
    int rv = CheckLoggedInSite("GetServiceList", site);
    if (rv != RT_OK) return rv;
    WAUserInfo user = GetUserInfo();
    CRtString language;
    {
        Guard guard(m_StateMutex);
        language = m_language;
    }
    CRtString text;
    rv = FormatRequestText(text, kRequestBufferSize, Web_Format_GetServiceList,
                           GetWASiteInfo().siteId, user.id.userId,
                           EncodeRequestValue(user.token).c_str(), language.c_str());
    if (rv != RT_OK) {
        RT_WARNING_TRACE_THIS("GetServiceList, snprintf error.");
        return rv;
    }
    return Request(site.Get(), WA_ACTION_SERVICE_LIST, text, nullptr, true, nullptr);
}

int CWebBaseImp::GetServerList(unsigned int aType) {
    RT_INFO_TRACE_THIS("CWebBaseImp::GetServerList, status:" << m_userStatus.load()
                                                             << ",type=" << aType);
    CRtAutoPtr<ISiteClient> site;
    int rv = CheckLoggedInSite("GetServerList", site);
    if (rv != RT_OK) return rv;
    WAUserInfo user = GetUserInfo();
    CRtString text;
    rv = FormatRequestText(text, kRequestBufferSize, Web_Format_GetServerList,
                           GetWASiteInfo().siteId, user.id.userId,
                           EncodeRequestValue(user.token).c_str());
    if (rv != RT_OK) {
        RT_WARNING_TRACE_THIS("GetServerList, snprintf error.");
        return rv;
    }
    return Request(site.Get(), WA_ACTION_SERVER_LIST, text, nullptr, true, nullptr);
}

int CWebBaseImp::GetVersionUpdate(const CRtString& aProduct, RT_CK_OS aOs,
                                  RT_CK_LANGUAGE aLanguage) {
    RT_INFO_TRACE_THIS("CWebBaseImp::GetVersionUpdate, status:" << m_userStatus.load()
                                                                << ",product=" << aProduct);
    CRtAutoPtr<ISiteClient> site;
    int rv = CheckLoggedInSite("GetVersionUpdate", site);
    if (rv != RT_OK) return rv;
    WAUserInfo user = GetUserInfo();
    CRtString text;
    rv = FormatRequestText(text, kRequestBufferSize, Web_Format_GetVersionUpdate,
                           GetWASiteInfo().siteId, user.id.userId, OsName(aOs),
                           LanguageCode(aLanguage), EncodeRequestValue(user.token).c_str());
    if (rv != RT_OK) {
        RT_WARNING_TRACE_THIS("GetVersionUpdate, snprintf error.");
        return rv;
    }
    return Request(site.Get(), WA_ACTION_VERSION_UPDATE, text, nullptr, true, nullptr);
}

int CWebBaseImp::GetCKUpdateInfo(const CRtString& aSiteUrl, const CRtString& aClientVersion) {
    unsigned int siteId = GetWASiteInfo().siteId;
    RT_INFO_TRACE_THIS("CWebBaseImp::GetCKUpdateInfo, status:"
                       << m_userStatus.load() << ",siteURL=" << MaskSiteSecrets(aSiteUrl)
                       << ",siteId=" << siteId);
    CRtAutoPtr<ISiteClient> site = GetSiteClient();
    if (!site.Get()) return RT_ERROR_NOT_INITIALIZED;
    CRtString text;
    int rv = RequestBuilder<2, WA_ACTION_CK_UPDATE_INFO>().Build(
        text, siteId, EncodeRequestValue(Unicode2Ascii(aClientVersion)).c_str());
    if (rv != RT_OK) return rv;
    return Request(site.Get(), WA_ACTION_CK_UPDATE_INFO, text, nullptr, true, nullptr);
}

int CWebBaseImp::GetTerminalUpdateInfo() {
    RT_INFO_TRACE_THIS("CWebBaseImp::GetTerminalUpdateInfo.");
    CRtAutoPtr<ISiteClient> site = GetSiteClient();
    if (!site.Get()) return RT_ERROR_NOT_INITIALIZED;
    CRtString text;
    int rv = RequestBuilder<2, WA_ACTION_TERMINAL_UPDATE>().Build(text, GetWASiteInfo().siteId,
                                                                  "1.0.0.0");
    if (rv != RT_OK) return rv;
    return Request(site.Get(), WA_ACTION_TERMINAL_UPDATE, text, nullptr, true, nullptr);
}

int CWebBaseImp::GetFileFromUrl(const CRtString& aUrl, const CRtString& aPath,
                                const CRtString& aName) {
    CRtString url = Unicode2Ascii(aUrl), path = Unicode2Ascii(aPath), name = Unicode2Ascii(aName);
    RT_INFO_TRACE_THIS("CWebBaseImp::GetFileFromUrl, url:" << RtPeerText(MaskSiteSecrets(url))
                                                           << ",path=" << RtPeerText(path)
                                                           << ",name=" << RtPeerText(name));
    if (url.empty() || path.empty()) {
        RT_ERROR_TRACE_THIS("Assert failed: !As_url.empty() && !As_path.empty()");
        return RT_ERROR_INVALID_ARG;
    }
    CRtString content = GetUrlFile(url);
    if (content.empty()) {
        RT_WARNING_TRACE_THIS("CWebBaseImp::GetFileFromUrl, no file content!");
        return RT_ERROR_FAILURE;
    }
    CRtString file = name;
    if (file.empty()) {
        size_t slash = url.rfind('/');
        if (slash == CRtString::npos) {
            file = "temp.tmp";
            RT_WARNING_TRACE_THIS("CWebBaseImp::GetFileFromUrl, no file name! temp.tmp" << name);
        } else {
            file = url.substr(slash + 1);
        }
    }
    CRtString dir = path;
    if (dir.back() != '/') dir += "/";
    MakeDir(dir);
    CRtString target = dir + file;
    FILE* out = fopen(target.c_str(), "wb");
    if (!out) {
        RT_ERROR_TRACE_THIS("CWebBaseImp::GetFileFromUrl, cannot open file=" << RtPeerText(target));
        return RT_ERROR_UNEXPECTED;
    }
    size_t written = fwrite(content.data(), 1, content.size(), out);
    bool closed = fclose(out) == 0;
    if (written != content.size() || !closed) {
        RT_ERROR_TRACE_THIS(
            "CWebBaseImp::GetFileFromUrl, cannot write file=" << RtPeerText(target));
        return RT_ERROR_UNEXPECTED;
    }
    return RT_OK;
}

int CWebBaseImp::GetLoginUserRole() {
    Guard guard(m_StateMutex);
    return static_cast<int>(m_userInfo.host);
}

int CWebBaseImp::GetLoginUserMonitor() {
    Guard guard(m_StateMutex);
    return static_cast<int>(m_userInfo.monitor);
}

WASiteInfo CWebBaseImp::GetWASiteInfo() const {
    Guard guard(m_StateMutex);
    return m_siteInfo;
}

WAUserInfo CWebBaseImp::GetUserInfo() const {
    Guard guard(m_StateMutex);
    return m_userInfo;
}

int CWebBaseImp::OnHttpResponse(tagHttpRequest* aRequest, const CRtString& aContent) {
    switch (aRequest->action) {
        case WA_ACTION_SITE_INFO: {
            WASiteInfo info;
            int rv = OnSiteInfo(info, aContent);
            aRequest->rt = rv;
            if (IWebBaseSink* sink = m_pSink.load()) sink->OnSiteInfo(rv, info);
            return rv;
        }
        case WA_ACTION_CHANGE_PASSWORD:
            return OnChangePassword(*aRequest, aContent);
        case WA_ACTION_SERVICE_LIST:
            return OnServiceList(*aRequest, aContent);
        case WA_ACTION_SERVER_LIST:
            return OnServerList(*aRequest, aContent);
        case WA_ACTION_VERSION_UPDATE:
            return OnVersionUpdate(*aRequest, aContent);
        case WA_ACTION_CK_UPDATE_INFO:
            return OnCKUpdateInfo(*aRequest, aContent);
        case WA_ACTION_TERMINAL_UPDATE:
            return OnTerminalUpdateInfo(*aRequest, aContent);
        default:
            RT_WARNING_TRACE_THIS("CWebBaseImp::OnRequest, unexpected HttpRequest action. action="
                                  << aRequest->action);
            return RT_ERROR_INVALID_STATE;
    }
}

int CWebBaseImp::OnChangePassword(tagHttpRequest& aRequest, const CRtString& aReply) {
    try {
        int rv = ChangePasswordHandle().Parse(aReply);
        aRequest.rt = rv;
        if (rv == RT_OK) {
            Guard guard(m_StateMutex);
            m_userInfo.token = LowerCaseMD5(m_pendingPassword);
            m_password = m_pendingPassword;
            m_pendingPassword.clear();
        }
        if (IWebBaseSink* sink = m_pSink.load()) {
            RT_INFO_TRACE_THIS("CWebBaseImp::OnChangePassword, call sink. rt=" << rv);
            sink->OnChangePassword(rv);
        }
        return rv;
    } catch (...) {
        RT_ERROR_TRACE_THIS("OnChangePassword, catch exception return failure.");
        return RT_ERROR_FAILURE;
    }
}

int CWebBaseImp::OnServiceList(tagHttpRequest& aRequest, const CRtString& aReply) {
    try {
        CRtString password;
        WAUserInfo user;
        {
            Guard guard(m_StateMutex);
            password = m_password;
            user = m_userInfo;
        }
        WAServiceHandle handle(password, user);
        std::vector<WAService> services;
        int rv = WithFieldBuffer([&](unsigned char*& aBuffer, unsigned int& aLength) {
            return handle.Parse(aReply, aBuffer, aLength, GetKeyString(), services);
        });
        aRequest.rt = rv;
        if (IWebBaseSink* sink = m_pSink.load()) {
            RT_INFO_TRACE_THIS("CWebBaseImp::OnServiceList, call sink. rt=" << rv);
            sink->OnServiceList(rv, services);
        }
        return rv;
    } catch (...) {
        RT_ERROR_TRACE_THIS("OnServiceList, catch exception return failure.");
        return RT_ERROR_FAILURE;
    }
}

int CWebBaseImp::OnServerList(tagHttpRequest& aRequest, const CRtString& aReply) {
    try {
        std::vector<WAServer> servers;
        int rv = WAServerHandle().Parse(aReply, servers);
        aRequest.rt = rv;
        if (IWebBaseSink* sink = m_pSink.load()) {
            RT_INFO_TRACE_THIS("CWebBaseImp::OnServerList, call sink. rt=" << rv);
            sink->OnServerList(rv, servers);
        }
        return rv;
    } catch (...) {
        RT_ERROR_TRACE_THIS("OnServerList, catch exception return failure.");
        return RT_ERROR_FAILURE;
    }
}

int CWebBaseImp::OnVersionUpdate(tagHttpRequest& aRequest, const CRtString& aReply) {
    try {
        CRtString url;
        int rv = VersionUpdateHandle().Parse(aReply, url);
        aRequest.rt = rv;
        if (IWebBaseSink* sink = m_pSink.load()) {
            RT_INFO_TRACE_THIS("CWebBaseImp::OnVersionUpdate, call sink. rt=" << rv);
            sink->OnVersionUpdate(rv, Ascii2Unicode(url));
        }
        return rv;
    } catch (...) {
        RT_ERROR_TRACE_THIS("OnVersionUpdate, catch exception return failure.");
        return RT_ERROR_FAILURE;
    }
}

int CWebBaseImp::OnCKUpdateInfo(tagHttpRequest& aRequest, const CRtString& aReply) {
    try {
        WACKUpdateInfo parsed;
        int rv = WACKUpdateInfoHandle().Parse(aReply, parsed);
        aRequest.rt = rv;
        if (IWebBaseSink* sink = m_pSink.load()) {
            WACKUpdateInfo info;
            info.updatable = Ascii2Unicode(parsed.updatable);
            info.latestVersion = Ascii2Unicode(parsed.latestVersion);
            info.updateUrl = Ascii2Unicode(parsed.updateUrl);
            sink->OnCKUpdateInfo(rv, info);
        }
        return rv;
    } catch (...) {
        RT_ERROR_TRACE_THIS("OnCKUpdateInfo, catch exception return failure.");
        return RT_ERROR_FAILURE;
    }
}

int CWebBaseImp::OnTerminalUpdateInfo(tagHttpRequest& aRequest, const CRtString& aReply) {
    try {
        WATerminalUpdateInfo parsed;
        int rv = WATerminalUpdateInfoHandle().Parse(aReply, parsed);
        aRequest.rt = rv;
        if (IWebBaseSink* sink = m_pSink.load()) {
            WATerminalUpdateInfo info;
            info.updateUrl = Ascii2Unicode(parsed.updateUrl);
            info.latestVersion = Ascii2Unicode(parsed.latestVersion);
            sink->OnTerminalUpdateInfo(rv, info);
        }
        return rv;
    } catch (...) {
        RT_ERROR_TRACE_THIS("OnTerminalUpdateInfo, catch exception return failure.");
        return RT_ERROR_FAILURE;
    }
}

CRtString CWebBaseImp::GetActionFile(int aAction) {
    switch (aAction) {
        case WA_ACTION_SITE_INFO: return "siteInfo.xml";
        case WA_ACTION_LOGIN: return "wauserInfo.xml";
        case WA_ACTION_CHANGE_PASSWORD: return "changePassword.xml";
        case WA_ACTION_SERVICE_LIST: return "serviceList.xml";
        case WA_ACTION_SERVER_LIST: return "serverList.xml";
        case WA_ACTION_VERSION_UPDATE: return "versionUpdate.xml";
        case WA_ACTION_CK_UPDATE_INFO:
        case WA_ACTION_TERMINAL_UPDATE: return "GetCKUpdateInfo.xml";
        default:
            RT_WARNING_TRACE_THIS(
                "CWebBaseImp::GetActionFile, unexpected HttpRequest action. action=" << aAction);
            return CRtString();
    }
}
