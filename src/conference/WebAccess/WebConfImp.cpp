#include "conference/WebAccess/WebConfImp.h"

#include <cstring>
#include <vector>

#include "conference/WebAccess/CWebBaseImp.h"
#include "conference/WebAccess/ConferenceInfoHandle.h"
#include "conference/WebAccess/ConferenceListHandle.h"
#include "conference/WebAccess/JoinConferenceInfoHandle.h"
#include "conference/WebAccess/RequestBuilder.h"
#include "conference/WebAccess/WebCharset.h"
#include "conference/WebAccess/WebRequestText.h"
#include "util/h/RtDebug.h"
#include "util/httpcli/SiteLogMask.h"

namespace {

typedef std::lock_guard<std::mutex> Guard;

std::unique_ptr<unsigned int> Number(unsigned int aRequest) {
    return std::unique_ptr<unsigned int>(new unsigned int(aRequest));
}

}  // namespace

WebConfImp::WebConfImp() : m_pSink(nullptr), m_pRegistry(nullptr) {
    Init();
    WAUserInfo empty;
    WebConfImp::SetUserInfo(empty);  // the path prefix starts as "meeting/"
    m_pRegistry = static_cast<CWebBaseImp*>(IWebBase::Instance());
    if (m_pRegistry) m_pRegistry->AddWebAccess(this);
}

WebConfImp::~WebConfImp() {
    if (m_pRegistry) m_pRegistry->RemoveWebAccess(this);
    Destory();
}

void WebConfImp::OpenWith(IWebAcessSink* aSink) { m_pSink = aSink; }

void WebConfImp::SetUserInfo(WAUserInfo& aInfo) {
    CRtString prefix;
    {
        Guard guard(m_StateMutex);
        m_userInfo = aInfo;
        prefix = m_openPrefix;
    }
    // A site deployed under a path keeps it: dropping it would send the conference requests
    // where the site does not answer.
    SetPathPrefix(prefix.empty() ? CRtString("meeting/") : prefix);
}

void WebConfImp::SetSiteInfo(WASiteInfo& aInfo) {
    Guard guard(m_StateMutex);
    m_siteInfo = aInfo;
}

void WebConfImp::RunMeetingClient() {}

int WebConfImp::SetData(const CRtString& aSiteUrl, const CRtString& aDisplayName) {
    const CRtString address = aSiteUrl + "/meeting";
    CRtString openAddress, openPrefix;
    {
        Guard guard(m_StateMutex);
        openAddress = m_openAddress;
        openPrefix = m_openPrefix;
    }
    // Every request sets the data first: opening the same site again would cancel the requests
    // still pending on it, and their replies would be lost.
    if (address == openAddress && GetSiteClient().Get()) {
        SetPathPrefix(openPrefix);
    } else {
        InitSite(address, 1);
        openPrefix = GetPathPrefix();
    }
    Guard guard(m_StateMutex);
    m_openAddress = address;
    m_openPrefix = openPrefix;
    m_displayName = aDisplayName;
    return 1;
}

WAUserInfo WebConfImp::GetUserInfo() const {
    Guard guard(m_StateMutex);
    return m_userInfo;
}

ConfInfo WebConfImp::GetConfInfo() const {
    Guard guard(m_StateMutex);
    return m_confInfo;
}

int WebConfImp::JoinConference(unsigned int aRequest, const CRtString& aSiteName,
                               const CRtString& aConfId, unsigned int aConfType,
                               unsigned int aServiceType, const CRtString& aPassword,
                               RT_CK_OS aOs) {
    {
        Guard guard(m_StateMutex);
        m_confInfo.confId = aConfId;
        m_confInfo.confIdCopy = aConfId;
        m_confInfo.password = aPassword;
    }
    RT_INFO_TRACE_THIS("CWebCKImp::JoinConference, strConfID=" << aConfId);
    return SendJoinOrStart(aRequest, aSiteName, aConfId, aConfType, aServiceType, aPassword, aOs,
                           false);
}

int WebConfImp::StartConference(unsigned int aRequest, const CRtString& aSiteName,
                                const CRtString& aConfId, unsigned int aConfType,
                                unsigned int aServiceType, const CRtString& aPassword,
                                RT_CK_OS aOs) {
    RT_INFO_TRACE_THIS("CWebCKImp::StartConference, strConfID=" << aConfId);
    return SendJoinOrStart(aRequest, aSiteName, aConfId, aConfType, aServiceType, aPassword, aOs,
                           true);
}

int WebConfImp::SendJoinOrStart(unsigned int aRequest, const CRtString& aSiteName,
                                const CRtString& aConfId, unsigned int aConfType,
                                unsigned int aServiceType, const CRtString& aPassword,
                                RT_CK_OS aOs, bool aStart) {
    CRtAutoPtr<ISiteClient> site = GetSiteClient();
    if (!site.Get()) {
        // Nothing was asked, so the caller must not take older join parameters for these.
        RT_ERROR_TRACE_THIS("CWebCKImp::" << (aStart ? "StartConference" : "JoinConference")
                                          << ", m_site not initialized.");
        return RT_ERROR_NOT_INITIALIZED;
    }
    WAUserInfo user;
    CRtString name;
    unsigned int siteId;
    {
        Guard guard(m_StateMutex);
        user = m_userInfo;
        name = m_displayName;
        siteId = m_siteInfo.siteId;
    }
    CRtString text;
    int rv;
    if (aStart) {
        rv = RequestBuilder<11, WA_ACTION_START>().Build(
            text, user.id.userId, siteId, EncodeRequestValue(name).c_str(),
            EncodeRequestValue(user.email).c_str(), EncodeRequestValue(aConfId).c_str(), aConfType,
            aServiceType, EncodeRequestValue(aPassword).c_str(), static_cast<unsigned int>(aOs),
            EncodeRequestValue(user.token).c_str(), EncodeRequestValue(aSiteName).c_str());
    } else {
        rv = RequestBuilder<9, WA_ACTION_JOIN>().Build(
            text, user.id.userId, siteId, EncodeRequestValue(name).c_str(),
            EncodeRequestValue(aConfId).c_str(), aConfType, aServiceType,
            EncodeRequestValue(aPassword).c_str(), static_cast<unsigned int>(aOs),
            EncodeRequestValue(aSiteName).c_str());
    }
    if (rv != RT_OK) {
        RT_ERROR_TRACE_THIS("CWebCKImp::" << (aStart ? "StartConference" : "JoinConference")
                                          << ", request too long.");
        return rv;
    }
    CRtString reply;
    rv = Request(site.Get(), aStart ? WA_ACTION_START : WA_ACTION_JOIN, text, nullptr, false,
                 &reply);
    if (rv != RT_OK) return rv;
    tagHttpRequest record(WA_ACTION_JOIN, text, Number(aRequest));
    return OnJoinOrStart(record, reply, aStart);
}

int WebConfImp::OnJoinOrStart(tagHttpRequest& aRequest, const CRtString& aReply, bool aStart) {
    const char* step = aStart ? "OnStartConference" : "OnJoinConference";
    try {
        unsigned int number = aRequest.UserNumber();
        IWebAcessSink* sink = m_pSink.load();
        if (sink) {
            std::vector<char> text(aReply.begin(), aReply.end());
            text.push_back('\0');
            sink->OnSetXMLString(text.data(), static_cast<int>(strlen(text.data())));
        }
        CRtString name;
        {
            Guard guard(m_StateMutex);
            name = m_displayName;
        }
        CRtString url, loader, meeting, ps;
        int rv = JoinConferenceInfoHandle(name).Parse(aReply, url, loader, meeting, ps);
        aRequest.rt = rv;
        CRtString ini = loader + meeting;
        if (sink) {
            RT_INFO_TRACE_THIS("CWebCKImp::" << step << ", call sink. rt=" << rv);
            url = Ascii2Unicode(url);
            ps = Ascii2Unicode(ps);
            if (aStart)
                sink->OnStartConference(rv, number, url, loader, ini, ps);
            else
                sink->OnJoinConference(rv, number, url, loader, ini, ps);
        }
        return rv;
    } catch (...) {
        RT_ERROR_TRACE_THIS(step << ", catch exception return failure.");
        return RT_ERROR_FAILURE;
    }
}

WAUserInfo WebConfImp::GuestIdentity(const CRtString& aSiteName, unsigned int aGuestUserId) {
    Guard guard(m_StateMutex);
    if (m_userInfo.token.empty()) {
        m_userInfo.id.siteId = aSiteName == "box" ? 1 : m_siteInfo.siteId;
        m_userInfo.id.userId = aGuestUserId;
    }
    return m_userInfo;
}

int WebConfImp::GetConferenceList(unsigned int aRequest, unsigned int aConfType,
                                  unsigned int aServiceType, const CRtString& aSiteName) {
    RT_INFO_TRACE_THIS("CWebCKImp::GetConferenceList");
    try {
        CRtAutoPtr<ISiteClient> site = GetSiteClient();
        if (!site.Get()) {
            RT_ERROR_TRACE_THIS("CWebCKImp::GetConferenceList, m_site not initialized.");
            return RT_ERROR_NOT_INITIALIZED;
        }
        WAUserInfo user = GuestIdentity(aSiteName, kGuestListUserId);
        CRtString text;
        int rv = FormatRequestText(text, 2048, Web_Format_GetConferenceList, user.id.siteId,
                                   user.id.userId, EncodeRequestValue(user.name.userName).c_str(),
                                   EncodeRequestValue(user.token).c_str(), aConfType,
                                   aServiceType);
        if (rv != RT_OK) {
            RT_WARNING_TRACE_THIS("GetConferenceList, snprintf error.");
            return rv;
        }
        RT_INFO_TRACE_THIS("CWebCKImp::test , objName=" << MaskSiteSecrets(text));
        return Request(site.Get(), WA_ACTION_CONF_LIST, text, Number(aRequest), true, nullptr);
    } catch (...) {
        RT_ERROR_TRACE_THIS("GetConferenceList, MAKE_REQUEST6 catch exception.");
        return RT_ERROR_FAILURE;
    }
}

int WebConfImp::OnGetConferenceList(tagHttpRequest& aRequest, const CRtString& aReply) {
    try {
        unsigned int number = aRequest.UserNumber();
        std::vector<WAConfInfo*> own, pub;
        int rv = ConferenceListHandle(GetSiteUrl()).Parse(aReply, own, pub);
        aRequest.rt = rv;
        if (IWebAcessSink* sink = m_pSink.load()) {
            RT_INFO_TRACE_THIS("CWebCKImp::OnGetConferenceList, call sink. rt=" << rv);
            CRtString siteName = m_pRegistry ? m_pRegistry->GetWASiteInfo().siteName : "";
            sink->OnGetConferenceList(rv, number, own, pub, Ascii2Unicode(siteName));
        } else {
            // Nobody takes the records over.
            for (WAConfInfo* conf : own) delete conf;
            for (WAConfInfo* conf : pub) delete conf;
        }
        return rv;
    } catch (...) {
        RT_ERROR_TRACE_THIS("OnGetConferenceList, catch exception return failure.");
        return RT_ERROR_FAILURE;
    }
}

int WebConfImp::GetConferenceInfo(unsigned int, CRtString& aConfId, unsigned int,
                                  const CRtString& aSiteName, CRtString& aReply,
                                  WAConfInfo& aInfo) {
    CRtAutoPtr<ISiteClient> site = GetSiteClient();
    if (!site.Get()) {
        RT_ERROR_TRACE_THIS("CWebCKImp::GetConferenceInfo, m_site not initialized.");
        return RT_ERROR_NOT_INITIALIZED;
    }
    GuestIdentity(aSiteName, 0);
    CRtString text;
    int rv = RequestBuilder<2, WA_ACTION_CONF_INFO>().Build(
        text, EncodeRequestValue(aConfId).c_str(), EncodeRequestValue(aSiteName).c_str());
    if (rv != RT_OK) return rv;
    CRtString reply;
    rv = Request(site.Get(), WA_ACTION_CONF_INFO, text, nullptr, false, &reply);
    if (rv != RT_OK) return rv;
    rv = ConferenceInfoHandle().Parse(reply, &aInfo);
    aReply = reply;
    return rv;
}

int WebConfImp::OnHttpResponse(tagHttpRequest* aRequest, const CRtString& aContent) {
    switch (aRequest->action) {
        case WA_ACTION_SCHEDULE: return OnScheduleConference(*aRequest, aContent);
        case WA_ACTION_START: return OnJoinOrStart(*aRequest, aContent, true);
        case WA_ACTION_JOIN: return OnJoinOrStart(*aRequest, aContent, false);
        case WA_ACTION_CONF_STATUS: return 0;
        case WA_ACTION_CONF_LIST: return OnGetConferenceList(*aRequest, aContent);
        default:
            RT_WARNING_TRACE_THIS("CWebCKImp::OnRequest, unexpected HttpRequest action. action="
                                  << aRequest->action);
            return 0;
    }
}

CRtString WebConfImp::GetActionFile(int aAction) {
    switch (aAction) {
        case WA_ACTION_START:
        case WA_ACTION_JOIN: return "joinConference.xml";
        case WA_ACTION_CONF_STATUS: return "conferencestatus.xml";
        case WA_ACTION_CONF_LIST: return "getConferenceList.xml";
        case WA_ACTION_ATTENDEE_LIST: return "getAttendeeList.xml";
        case WA_ACTION_DELETE_CONF: return "deleteConference.xml";
        case WA_ACTION_SHARE_SITE_LIST: return "getShareSiteList.xml";
        default:
            RT_WARNING_TRACE_THIS("CWebCKImp::GetActionFile, unexpected HttpRequest action. action="
                                  << aAction);
            return CRtString();
    }
}
