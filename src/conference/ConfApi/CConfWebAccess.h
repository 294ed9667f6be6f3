#ifndef CCONF_WEB_ACCESS_H
#define CCONF_WEB_ACCESS_H

#include <condition_variable>
#include <map>
#include <mutex>
#include <vector>

#include "conference/WebAccess/IWebAcessSink.h"
#include "conference/WebAccess/IWebBase.h"
#include "conference/WebAccess/IWebBaseSink.h"
#include "conference/WebAccess/IWebConf.h"
#include "h/SDKInterfaces/interfaces.h"

class CConfManagerCore;

// The conference manager's bridge to the site's web service: keeps the site and user records,
// the last conference list and the raw join reply, issues the requests and passes the replies
// the manager needs on to it.
//
// Threads: requests run on the thread of the manager operation that issues them (the client's
// GUI thread, the library's main thread for joins, the list thread for lists); the list and
// scheduling replies and an asynchronous site reply arrive on the site client's worker.
// m_Mutex guards every record and text and the conference map; it is never held while a
// request, the manager or a sink runs.
class CConfWebAccess : public IWebAcessSink, public IWebBaseSink {
public:
    // Request number handed to every conference request and back with its reply.
    static const unsigned int kUserData = 1000;

    explicit CConfWebAccess(CConfManagerCore* aManager);
    ~CConfWebAccess() override;

    // Ends every request and callback: afterwards nothing calls the manager, and the
    // web-service singleton holds no pointer to this object. Idempotent.
    void Shutdown();

    int Web_Get_SiteInfo(const CRtString& aUrl, bool aAsync);
    void Web_Set_DisplayName(const CRtString& aName);
    int Web_Login(const CRtString& aUser, const CRtString& aPassword);
    // Forgets the logged-in user and ends the site's login.
    int Web_LogOff();
    int Web_Get_Conferece(const CRtString& aConfId, WAConfInfo& aInfo);
    void Web_Get_ConfereceList();
    // Both leave the join text empty unless the site answered the request with success, so
    // that a failed request never hands on an earlier reply.
    int Web_JoinConference(const CRtString& aNickName, const CRtString& aConfId,
                           const CRtString& aPassword);
    int Web_StartConference(const CRtString& aNickName, const CRtString& aConfId,
                            const CRtString& aPassword);
    int Web_ScheduleConference(const char* aSubject, const char* aPassword, int aUnused,
                               unsigned int aDuration, int aMaxAmount);
    int Web_ScheduleReservedConf(
        const char* aSubject, const char* aPassword, int aKind, const char* aStartTime,
        const char* aEndTime, int aHidden, int aPattern, int aMaxAmount, BREN_BandWidth aBandWidth,
        BREN_Resolution aResolution, BREN_AudioMode aAudioMode, const char* aAudioTransmission,
        bool aH323, BREN_H323_Resolution aH323Resolution, BREN_H323_BandWidth aH323BandWidth,
        BREN_H323_VideoEncode aH323VideoEncode, BREN_H323_AudioEncode aH323AudioEncode);

    CRtString GetJoinConfXml() const;
    CRtString GetConfInfoText() const;
    WASiteInfo GetSiteInfo() const;

    // IWebAcessSink
    void OnSetXMLString(char* aText, int aLength) override;
    void OnRequest() override {}
    void OnWriteFile() override {}
    void OnConfState() override {}
    void OnJoinConference(int, unsigned int, CRtString&, CRtString&, CRtString&,
                          CRtString&) override {}
    void OnGetConferenceList(int aResult, unsigned int aUserData,
                             const std::vector<WAConfInfo*>& aOwn,
                             const std::vector<WAConfInfo*>& aPublic,
                             const CRtString& aSiteName) override;
    void OnStartConference(int, unsigned int, CRtString&, CRtString&, CRtString&,
                           CRtString&) override {}
    void OnScheduleConference(int aResult, unsigned int aUserData, const CRtString& aConfId,
                              const CRtString& aJoinUrl) override;
    int Web_GetLoginUserRole() override;
    int Web_GetLoginUserMonitor() override;

    // IWebBaseSink
    void OnSiteInfo(int aResult, const WASiteInfo& aInfo) override;
    void OnSiteInfoEx(int, const WASiteInfo&, void*) override {}
    void OnChangePassword(int) override {}
    void OnServiceList(int, const std::vector<WAService>&) override {}
    void OnServerList(int, const std::vector<WAServer>&) override {}
    void OnVersionUpdate(int, const CRtString&) override {}
    void OnCKUpdateInfo(int, const WACKUpdateInfo&) override {}
    void OnTerminalUpdateInfo(int, const WATerminalUpdateInfo&) override {}

private:
    // Enters the site record and the user into the conference client before a request.
    void PrepareConfRequest();
    // The record of aConfId: the listed one, else the site's answer; 0 or the lookup's result.
    int FindConference(const CRtString& aConfId, WAConfInfo& aInfo);
    int SendJoinOrStart(const CRtString& aNickName, const CRtString& aConfId,
                        const CRtString& aPassword, bool aForceStart);
    // Replaces the conference map with aList, whose records it takes over, and reports each.
    void DeliverList(int aResult, const std::vector<WAConfInfo*>& aList);
    bool LoggedIn() const;
    // Counts a callback from the web-service singleton in; false once shut down.
    bool EnterCallback();
    void LeaveCallback();

    mutable std::mutex m_Mutex;
    CRtString m_confInfoText;
    WAUserInfo m_userInfo;
    WASiteInfo m_siteInfo;
    std::map<CRtString, WAConfInfo*> m_confMap;  // owned records
    CRtString m_displayName;
    CRtString m_userName;
    CRtString m_siteName;
    CRtString m_siteUrl;
    CRtString m_joinXml;
    bool m_loggedIn = false;
    IWebConf* m_pWebConf;          // owned; null after Shutdown
    IWebBase* m_pWebBase;          // the process-wide client; not owned, outlives this
    CConfManagerCore* m_pManager;  // the owner; not owned, outlives this

    std::mutex m_CallbackMutex;
    std::condition_variable m_CallbacksDone;
    int m_activeCallbacks = 0;
    bool m_closed = false;

    CConfWebAccess(const CConfWebAccess&) = delete;
    CConfWebAccess& operator=(const CConfWebAccess&) = delete;
};

#endif
