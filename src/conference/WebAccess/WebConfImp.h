#ifndef WEB_CONF_IMP_H
#define WEB_CONF_IMP_H

#include <atomic>
#include <mutex>

#include "conference/WebAccess/CWebAccessBase.h"
#include "conference/WebAccess/IWebConf.h"

class CWebBaseImp;

// The conference web-service client behind IWebConf. Join, start and information requests
// are synchronous and run their reply step on the caller's thread; list and scheduling replies
// come on the site client's worker. The conference manager drives one object from several
// threads: m_StateMutex guards the records and texts, and is never held while a request, a
// hook or a sink runs.
class WebConfImp : public IWebConf, public CWebAccessBase {
public:
    static const size_t kScheduleBufferSize = 32768;
    static const int kInviteeBudget = 30720;
    static const unsigned int kGuestListUserId = 0xFFFF;

    WebConfImp();
    ~WebConfImp() override;

    void OpenWith(IWebAcessSink* aSink) override;
    void SetUserInfo(WAUserInfo& aInfo) override;
    void SetSiteInfo(WASiteInfo& aInfo) override;
    int JoinConference(unsigned int aRequest, const CRtString& aSiteName, const CRtString& aConfId,
                       unsigned int aConfType, unsigned int aServiceType,
                       const CRtString& aPassword, RT_CK_OS aOs) override;
    int GetConferenceList(unsigned int aRequest, unsigned int aConfType, unsigned int aServiceType,
                          const CRtString& aSiteName) override;
    int GetConferenceInfo(unsigned int aRequest, CRtString& aConfId, unsigned int aUnused,
                          const CRtString& aSiteName, CRtString& aReply,
                          WAConfInfo& aInfo) override;
    void RunMeetingClient() override;
    int SetData(const CRtString& aSiteUrl, const CRtString& aDisplayName) override;
    int StartConference(unsigned int aRequest, const CRtString& aSiteName,
                        const CRtString& aConfId, unsigned int aConfType,
                        unsigned int aServiceType, const CRtString& aPassword,
                        RT_CK_OS aOs) override;
    int ScheduleConference(unsigned int aRequest, const CRtString& aName,
                           const CRtString& aPassword, int aHidden, unsigned int aConfType,
                           unsigned int aServiceType, std::vector<WAInvitedUser> aInvitees,
                           unsigned int aDuration, unsigned int aStartTime,
                           unsigned int aIgnoreCheckOptions, unsigned int aJoinBeforeTime,
                           unsigned int aMaxAmount) override;
    int ScheduleH323Conference(unsigned int aRequest, const CRtString& aName,
                               const CRtString& aPassword, int aHidden, unsigned int aConfType,
                               unsigned int aServiceType, std::vector<WAInvitedUser> aInvitees,
                               unsigned int aDuration, unsigned int aStartTime,
                               unsigned int aIgnoreCheckOptions, unsigned int aJoinBeforeTime,
                               unsigned int aMaxAmount, int aH323, unsigned int aResolution,
                               unsigned int aBandwidth, unsigned int aAudioEncode,
                               unsigned int aVideoEncode) override;
    int ScheduleReservedConf(unsigned int aRequest, const CRtString& aName,
                             const CRtString& aPassword, int aHidden, unsigned int aConfType,
                             unsigned int aPattern, unsigned int aServiceType,
                             std::vector<WAInvitedUser> aInvitees, unsigned int aDuration,
                             unsigned int aStartTime, unsigned int aJoinBeforeTime,
                             unsigned int aIgnoreCheckOptions, unsigned int aMaxAmount,
                             unsigned int aBandwidth, unsigned int aVideoType,
                             unsigned int aAudioType, const CRtString& aAudioTransmission,
                             int aH323, unsigned int aResolution, unsigned int aH323Bandwidth,
                             unsigned int aVideoEncode, unsigned int aAudioEncode) override;

    int OnHttpResponse(tagHttpRequest* aRequest, const CRtString& aContent) override;
    CRtString GetActionFile(int aAction) override;

    WAUserInfo GetUserInfo() const;
    ConfInfo GetConfInfo() const;

private:
    enum ScheduleForm { SCHEDULE_PLAIN, SCHEDULE_H323, SCHEDULE_RESERVED };
    struct ScheduleArgs;

    // What the three schedule forms share.
    static ScheduleArgs CommonScheduleArgs(ScheduleForm aForm, unsigned int aRequest,
                                           const CRtString& aName, const CRtString& aPassword,
                                           int aHidden, unsigned int aConfType,
                                           unsigned int aServiceType,
                                           std::vector<WAInvitedUser> aInvitees,
                                           unsigned int aDuration, unsigned int aStartTime,
                                           unsigned int aIgnoreCheckOptions,
                                           unsigned int aJoinBeforeTime, unsigned int aMaxAmount);
    int SendSchedule(const ScheduleArgs& aArgs);
    int OnJoinOrStart(tagHttpRequest& aRequest, const CRtString& aReply, bool aStart);
    int OnGetConferenceList(tagHttpRequest& aRequest, const CRtString& aReply);
    int OnScheduleConference(tagHttpRequest& aRequest, const CRtString& aReply);
    // A user without a token asks as a guest of the site named; the change stays.
    WAUserInfo GuestIdentity(const CRtString& aSiteName, unsigned int aGuestUserId);
    int SendJoinOrStart(unsigned int aRequest, const CRtString& aSiteName,
                        const CRtString& aConfId, unsigned int aConfType,
                        unsigned int aServiceType, const CRtString& aPassword, RT_CK_OS aOs,
                        bool aStart);

    std::atomic<IWebAcessSink*> m_pSink;
    mutable std::mutex m_StateMutex;
    WAUserInfo m_userInfo;
    ConfInfo m_confInfo;
    CWebBaseImp* m_pRegistry;  // the process-wide client; not owned, outlives this
    CRtString m_displayName;
    WASiteInfo m_siteInfo;
    CRtString m_openAddress;  // what SetData last opened, and the path prefix that gave
    CRtString m_openPrefix;
};

#endif
