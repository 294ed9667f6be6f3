#ifndef IWEB_CONF_H
#define IWEB_CONF_H

#include <vector>

#include "conference/WebAccess/IWebAcessSink.h"
#include "conference/WebAccess/WebAccessTypes.h"

// The conference web-service client: join, start, list, information and scheduling requests.
// The first argument of each request is the caller's request number, handed back with the
// reply.
class IWebConf {
public:
    virtual ~IWebConf() {}
    virtual void OpenWith(IWebAcessSink* aSink) = 0;
    virtual void SetUserInfo(WAUserInfo& aInfo) = 0;
    virtual void SetSiteInfo(WASiteInfo& aInfo) = 0;
    virtual int JoinConference(unsigned int aRequest, const CRtString& aSiteName,
                               const CRtString& aConfId, unsigned int aConfType,
                               unsigned int aServiceType, const CRtString& aPassword,
                               RT_CK_OS aOs) = 0;
    virtual int GetConferenceList(unsigned int aRequest, unsigned int aConfType,
                                  unsigned int aServiceType, const CRtString& aSiteName) = 0;
    virtual int GetConferenceInfo(unsigned int aRequest, CRtString& aConfId, unsigned int aUnused,
                                  const CRtString& aSiteName, CRtString& aReply,
                                  WAConfInfo& aInfo) = 0;
    virtual void RunMeetingClient() = 0;
    virtual int SetData(const CRtString& aSiteUrl, const CRtString& aDisplayName) = 0;
    virtual int StartConference(unsigned int aRequest, const CRtString& aSiteName,
                                const CRtString& aConfId, unsigned int aConfType,
                                unsigned int aServiceType, const CRtString& aPassword,
                                RT_CK_OS aOs) = 0;
    virtual int ScheduleConference(unsigned int aRequest, const CRtString& aName,
                                   const CRtString& aPassword, int aHidden, unsigned int aConfType,
                                   unsigned int aServiceType, std::vector<WAInvitedUser> aInvitees,
                                   unsigned int aDuration, unsigned int aStartTime,
                                   unsigned int aIgnoreCheckOptions, unsigned int aJoinBeforeTime,
                                   unsigned int aMaxAmount) = 0;
    virtual int ScheduleH323Conference(
        unsigned int aRequest, const CRtString& aName, const CRtString& aPassword, int aHidden,
        unsigned int aConfType, unsigned int aServiceType, std::vector<WAInvitedUser> aInvitees,
        unsigned int aDuration, unsigned int aStartTime, unsigned int aIgnoreCheckOptions,
        unsigned int aJoinBeforeTime, unsigned int aMaxAmount, int aH323, unsigned int aResolution,
        unsigned int aBandwidth, unsigned int aAudioEncode, unsigned int aVideoEncode) = 0;
    virtual int ScheduleReservedConf(
        unsigned int aRequest, const CRtString& aName, const CRtString& aPassword, int aHidden,
        unsigned int aConfType, unsigned int aPattern, unsigned int aServiceType,
        std::vector<WAInvitedUser> aInvitees, unsigned int aDuration, unsigned int aStartTime,
        unsigned int aJoinBeforeTime, unsigned int aIgnoreCheckOptions, unsigned int aMaxAmount,
        unsigned int aBandwidth, unsigned int aVideoType, unsigned int aAudioType,
        const CRtString& aAudioTransmission, int aH323, unsigned int aResolution,
        unsigned int aH323Bandwidth, unsigned int aVideoEncode, unsigned int aAudioEncode) = 0;
};

#endif
