#ifndef CWEB_BASE_IMP_H
#define CWEB_BASE_IMP_H

#include <atomic>
#include <mutex>
#include <vector>

#include "conference/WebAccess/CWebAccessBase.h"
#include "conference/WebAccess/IWebBase.h"
#include "util/h/RtUtilTemplates.h"

// The site-level web-service client, a process-wide singleton. It also keeps every request
// base of the process, so that logging off cancels all their pending requests.
//
// Threads: requests on the callers' threads, asynchronous reply steps and sink calls on the
// site client's worker. m_StateMutex guards the records and passwords, m_BasesMutex the list
// of request bases; neither is held while a request, a hook or a sink runs.
class CWebBaseImp : public IWebBase, public CWebAccessBase {
public:
    ~CWebBaseImp() override;

    void AddWebAccess(CWebAccessBase* aBase);
    void RemoveWebAccess(CWebAccessBase* aBase);

    void setURL(const CRtString& aUrl) override;
    void setSite(const CRtString& aSite) override;
    int Initialize(IWebBaseSink* aSink) override;
    int GetSiteInfo(WASiteInfo& aInfo, const CRtString& aSiteUrl, const CRtString& aClientVersion,
                    RT_CK_LANGUAGE aLanguage, int aBox, bool aAsync) override;
    int Login(WAUserInfo& aInfo, const CRtString& aUserName, const CRtString& aPassword) override;
    int LoginEx(const CRtString& aUserName, const CRtString& aPassword, LogInType aType) override;
    int IsLogined() override;
    int LogOff() override;
    int ChangePassword(const CRtString& aOldPassword, const CRtString& aNewPassword) override;
    int GetServiceList() override;
    int GetServerList(unsigned int aType) override;
    int GetVersionUpdate(const CRtString& aProduct, RT_CK_OS aOs,
                         RT_CK_LANGUAGE aLanguage) override;
    int GetFileFromUrl(const CRtString& aUrl, const CRtString& aPath,
                       const CRtString& aName) override;
    int GetCKUpdateInfo(const CRtString& aSiteUrl, const CRtString& aClientVersion) override;
    int GetTerminalUpdateInfo() override;
    int GetLoginUserRole() override;
    int GetLoginUserMonitor() override;

    int OnHttpResponse(tagHttpRequest* aRequest, const CRtString& aContent) override;
    CRtString GetActionFile(int aAction) override;

    WASiteInfo GetWASiteInfo() const;
    WAUserInfo GetUserInfo() const;
    unsigned int GetStatus() const { return m_userStatus.load(); }

private:
    friend class CRtSingletonT<CWebBaseImp>;
    CWebBaseImp();

    int OnSiteInfo(WASiteInfo& aInfo, const CRtString& aReply);
    int OnLogin(WAUserInfo& aInfo, const CRtString& aReply);
    int OnChangePassword(tagHttpRequest& aRequest, const CRtString& aReply);
    int OnServiceList(tagHttpRequest& aRequest, const CRtString& aReply);
    int OnServerList(tagHttpRequest& aRequest, const CRtString& aReply);
    int OnVersionUpdate(tagHttpRequest& aRequest, const CRtString& aReply);
    int OnCKUpdateInfo(tagHttpRequest& aRequest, const CRtString& aReply);
    int OnTerminalUpdateInfo(tagHttpRequest& aRequest, const CRtString& aReply);
    // The logged-in requests' common checks: the status, then an open site.
    int CheckLoggedInSite(const char* aName, CRtAutoPtr<ISiteClient>& aSite);

    mutable std::mutex m_StateMutex;
    WAUserInfo m_userInfo;  // token: the lower-case MD5 text of the password
    std::atomic<IWebBaseSink*> m_pSink;
    WASiteInfo m_siteInfo;
    CRtString m_password;
    CRtString m_pendingPassword;
    CRtString m_language;
    WAServer m_loginServer;
    WAServer m_entryServer;
    std::atomic<unsigned int> m_userStatus;
    CRtString m_smsUrl;
    CRtString m_fixMeetingCreateUrl;
    CRtString m_repeatMeetingCreateUrl;
    int m_canJoinBefore;

    std::mutex m_BasesMutex;
    std::vector<CWebAccessBase*> m_bases;  // not owned
};

#endif
