// The three scheduling requests of WebConfImp: one family, told apart by their form.
#include <ctime>

#include "conference/WebAccess/RequestBuilder.h"
#include "conference/WebAccess/ScheduleConferenceInfoHandle.h"
#include "conference/WebAccess/WebCharset.h"
#include "conference/WebAccess/WebConfImp.h"
#include "conference/WebAccess/WebFieldUtil.h"
#include "conference/WebAccess/WebRequestText.h"
#include "util/h/RtDebug.h"
#include "util/httpcli/SiteLogMask.h"

struct WebConfImp::ScheduleArgs {
    ScheduleForm form = SCHEDULE_PLAIN;
    unsigned int request = 0;
    CRtString name;
    CRtString password;
    int hidden = 0;
    unsigned int confType = 0;
    unsigned int serviceType = 0;
    std::vector<WAInvitedUser> invitees;
    unsigned int duration = 0;
    unsigned int startTime = 0;
    unsigned int ignoreCheckOptions = 0;
    unsigned int joinBeforeTime = 0;
    unsigned int maxAmount = 0;
    int h323 = 0;
    unsigned int resolution = 0;
    unsigned int h323Bandwidth = 0;
    unsigned int audioEncode = 0;
    unsigned int videoEncode = 0;
    unsigned int pattern = 0;
    unsigned int bandwidth = 0;
    unsigned int videoType = 0;
    unsigned int audioType = 0;
    CRtString audioTransmission;
};

namespace {

const char* FormName(int aForm) {
    static const char* const kNames[] = {"ScheduleConference", "ScheduleH323Conference",
                                         "ScheduleReservedConf"};
    return kNames[aForm];
}

// A list entry: the text and ";", or " ;" for an empty text.
CRtString Entry(const CRtString& aText) { return aText.empty() ? CRtString(" ;") : aText + ";"; }

CRtString StartTimeText(unsigned int aStart, bool aMinusZone) {
    if (aStart == 0) return CRtString();
    time_t when = static_cast<time_t>(aStart);
    if (aMinusZone) when -= GetTimezone();
    struct tm local;
    localtime_r(&when, &local);
    char text[128];
    snprintf(text, sizeof(text), "%d-%d-%d %d:%d:%d", local.tm_year + 1900, local.tm_mon + 1,
             local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return CRtString(text);
}

}  // namespace

WebConfImp::ScheduleArgs WebConfImp::CommonScheduleArgs(
    ScheduleForm aForm, unsigned int aRequest, const CRtString& aName, const CRtString& aPassword,
    int aHidden, unsigned int aConfType, unsigned int aServiceType,
    std::vector<WAInvitedUser> aInvitees, unsigned int aDuration, unsigned int aStartTime,
    unsigned int aIgnoreCheckOptions, unsigned int aJoinBeforeTime, unsigned int aMaxAmount) {
    ScheduleArgs args;
    args.form = aForm;
    args.request = aRequest;
    args.name = aName;
    args.password = aPassword;
    args.hidden = aHidden;
    args.confType = aConfType;
    args.serviceType = aServiceType;
    args.invitees = std::move(aInvitees);
    args.duration = aDuration;
    args.startTime = aStartTime;
    args.ignoreCheckOptions = aIgnoreCheckOptions;
    args.joinBeforeTime = aJoinBeforeTime;
    args.maxAmount = aMaxAmount;
    return args;
}

int WebConfImp::ScheduleConference(unsigned int aRequest, const CRtString& aName,
                                   const CRtString& aPassword, int aHidden, unsigned int aConfType,
                                   unsigned int aServiceType, std::vector<WAInvitedUser> aInvitees,
                                   unsigned int aDuration, unsigned int aStartTime,
                                   unsigned int aIgnoreCheckOptions, unsigned int aJoinBeforeTime,
                                   unsigned int aMaxAmount) {
    return SendSchedule(CommonScheduleArgs(SCHEDULE_PLAIN, aRequest, aName, aPassword, aHidden,
                                           aConfType, aServiceType, std::move(aInvitees),
                                           aDuration, aStartTime, aIgnoreCheckOptions,
                                           aJoinBeforeTime, aMaxAmount));
}

int WebConfImp::ScheduleH323Conference(
    unsigned int aRequest, const CRtString& aName, const CRtString& aPassword, int aHidden,
    unsigned int aConfType, unsigned int aServiceType, std::vector<WAInvitedUser> aInvitees,
    unsigned int aDuration, unsigned int aStartTime, unsigned int aIgnoreCheckOptions,
    unsigned int aJoinBeforeTime, unsigned int aMaxAmount, int aH323, unsigned int aResolution,
    unsigned int aBandwidth, unsigned int aAudioEncode, unsigned int aVideoEncode) {
    ScheduleArgs args = CommonScheduleArgs(SCHEDULE_H323, aRequest, aName, aPassword, aHidden,
                                           aConfType, aServiceType, std::move(aInvitees),
                                           aDuration, aStartTime, aIgnoreCheckOptions,
                                           aJoinBeforeTime, aMaxAmount);
    args.h323 = aH323;
    args.resolution = aResolution;
    args.h323Bandwidth = aBandwidth;
    args.audioEncode = aAudioEncode;
    args.videoEncode = aVideoEncode;
    return SendSchedule(args);
}

int WebConfImp::ScheduleReservedConf(
    unsigned int aRequest, const CRtString& aName, const CRtString& aPassword, int aHidden,
    unsigned int aConfType, unsigned int aPattern, unsigned int aServiceType,
    std::vector<WAInvitedUser> aInvitees, unsigned int aDuration, unsigned int aStartTime,
    unsigned int aJoinBeforeTime, unsigned int aIgnoreCheckOptions, unsigned int aMaxAmount,
    unsigned int aBandwidth, unsigned int aVideoType, unsigned int aAudioType,
    const CRtString& aAudioTransmission, int aH323, unsigned int aResolution,
    unsigned int aH323Bandwidth, unsigned int aVideoEncode, unsigned int aAudioEncode) {
    ScheduleArgs args = CommonScheduleArgs(SCHEDULE_RESERVED, aRequest, aName, aPassword, aHidden,
                                           aConfType, aServiceType, std::move(aInvitees),
                                           aDuration, aStartTime, aIgnoreCheckOptions,
                                           aJoinBeforeTime, aMaxAmount);
    args.pattern = aPattern;
    args.bandwidth = aBandwidth;
    args.videoType = aVideoType;
    args.audioType = aAudioType;
    args.audioTransmission = aAudioTransmission;
    args.h323 = aH323;
    args.resolution = aResolution;
    args.h323Bandwidth = aH323Bandwidth;
    args.videoEncode = aVideoEncode;
    args.audioEncode = aAudioEncode;
    return SendSchedule(args);
}

int WebConfImp::SendSchedule(const ScheduleArgs& aArgs) {
    const char* form = FormName(aArgs.form);
    try {
        unsigned int duration = aArgs.duration ? aArgs.duration : 60;
        std::vector<WAInvitedUser> invitees;
        for (const WAInvitedUser& invitee : aArgs.invitees) {
            WAInvitedUser copy;
            copy.userId = Unicode2Ascii(invitee.userId);
            copy.siteId = Unicode2Ascii(invitee.siteId);
            copy.email = Unicode2Ascii(invitee.email);
            copy.name = Unicode2Ascii(invitee.name);
            if (copy.name.size() > 2) copy.name.resize(copy.name.size() - 2);
            invitees.push_back(copy);
        }
        RT_INFO_TRACE_THIS("CWebCKImp::" << form << ", ConfName=" << aArgs.name << ",ConfType="
                                         << aArgs.confType << ",ServiceType=" << aArgs.serviceType
                                         << ",bConfIsHide=" << aArgs.hidden);
        CRtString names, emails, userIds, siteIds;
        long budget = kInviteeBudget;
        for (const WAInvitedUser& invitee : invitees) {
            if (invitee.email.empty()) continue;
            if (emails.find(invitee.email) != CRtString::npos) {
                RT_WARNING_TRACE_THIS("CWebCKImp::" << form << ", duplicate email."
                                                    << invitee.email);
                continue;
            }
            CRtString name = Entry(invitee.name), email = invitee.email + ";",
                      userId = Entry(invitee.userId), siteId = Entry(invitee.siteId);
            names += name;
            emails += email;
            userIds += userId;
            siteIds += siteId;
            budget -= static_cast<long>(name.size() + email.size() + userId.size() + siteId.size());
            if (budget < 0) break;
        }
        CRtAutoPtr<ISiteClient> site = GetSiteClient();
        if (!site.Get()) {
            RT_ERROR_TRACE_THIS("CWebCKImp::" << form << ", m_site not initialized.");
            return RT_ERROR_NOT_INITIALIZED;
        }
        CRtString start = StartTimeText(aArgs.startTime, aArgs.form != SCHEDULE_RESERVED);
        RT_INFO_TRACE_THIS("CWebCKImp::" << form << ", attendees len: " << names.size());
        // Encoding can triple a list; the site must never get a cut one.
        CRtString encNames = EncodeRequestValue(names), encEmails = EncodeRequestValue(emails),
                  encUserIds = EncodeRequestValue(userIds),
                  encSiteIds = EncodeRequestValue(siteIds);
        size_t encoded = encNames.size() + encEmails.size() + encUserIds.size() + encSiteIds.size();
        if (encoded > static_cast<size_t>(kInviteeBudget)) {
            RT_WARNING_TRACE_THIS("CWebCKImp::" << form << ", invitee list too long. len="
                                                << encoded);
            return RT_ERROR_INVALID_ARG;
        }
        WAUserInfo user;
        unsigned int siteId;
        {
            std::lock_guard<std::mutex> guard(m_StateMutex);
            user = m_userInfo;
            siteId = m_siteInfo.siteId;
        }
        const int zoneMinutes = GetTimezone() / 60;
        const char* h323 = aArgs.h323 ? "true" : "false";
        CRtString text;
        int rv;
        CRtString userName = EncodeRequestValue(user.name.userName);
        CRtString name = EncodeRequestValue(aArgs.name);
        CRtString password = EncodeRequestValue(aArgs.password);
        CRtString token = EncodeRequestValue(user.scheduleToken);
        CRtString startText = EncodeRequestValue(start);
        const unsigned int openType = aArgs.hidden ? 2 : 0;
        if (aArgs.form == SCHEDULE_PLAIN) {
            rv = FormatRequestText(text, kScheduleBufferSize, Web_Format_ScheduleConference,
                                   user.id.userId, siteId, userName.c_str(), aArgs.confType,
                                   aArgs.serviceType, name.c_str(), password.c_str(), openType,
                                   encNames.c_str(), encEmails.c_str(), encUserIds.c_str(),
                                   encSiteIds.c_str(), token.c_str(), zoneMinutes, duration,
                                   aArgs.ignoreCheckOptions, startText.c_str(),
                                   aArgs.joinBeforeTime, aArgs.maxAmount);
        } else if (aArgs.form == SCHEDULE_H323) {
            rv = FormatRequestText(text, kScheduleBufferSize, Web_Format_ScheduleH323Conference,
                                   user.id.userId, siteId, userName.c_str(), aArgs.confType,
                                   aArgs.serviceType, name.c_str(), password.c_str(), openType,
                                   encNames.c_str(), encEmails.c_str(), encUserIds.c_str(),
                                   encSiteIds.c_str(), token.c_str(), zoneMinutes, duration,
                                   aArgs.ignoreCheckOptions, startText.c_str(),
                                   aArgs.joinBeforeTime, aArgs.maxAmount, h323, aArgs.resolution,
                                   aArgs.h323Bandwidth, aArgs.audioEncode, aArgs.videoEncode);
        } else {
            rv = FormatRequestText(
                text, kScheduleBufferSize, Web_Format_ScheduleReservedConf, user.id.userId, siteId,
                userName.c_str(), aArgs.confType, aArgs.serviceType, name.c_str(),
                password.c_str(), openType, encNames.c_str(), encEmails.c_str(),
                encUserIds.c_str(), encSiteIds.c_str(), token.c_str(), zoneMinutes, duration,
                aArgs.ignoreCheckOptions, startText.c_str(), aArgs.joinBeforeTime,
                aArgs.maxAmount, aArgs.pattern, aArgs.bandwidth, aArgs.videoType, aArgs.audioType,
                EncodeRequestValue(aArgs.audioTransmission).c_str(), h323, aArgs.resolution,
                aArgs.h323Bandwidth, aArgs.videoEncode, aArgs.audioEncode);
        }
        if (rv != RT_OK) {
            RT_WARNING_TRACE_THIS("CWebCKImp::" << form << ", snprintf error.");
            return rv;
        }
        RT_INFO_TRACE_THIS("CWebCKImp::" << form << ", objName=" << MaskSiteSecrets(text));
        return Request(site.Get(), WA_ACTION_SCHEDULE, text,
                       std::unique_ptr<unsigned int>(new unsigned int(aArgs.request)), true,
                       nullptr);
    } catch (...) {
        RT_ERROR_TRACE_THIS((aArgs.form == SCHEDULE_H323 ? "ScheduleH323Conference"
                                                         : "ScheduleConference")
                            << ", catch exception return failure.");
        return RT_ERROR_FAILURE;
    }
}

int WebConfImp::OnScheduleConference(tagHttpRequest& aRequest, const CRtString& aReply) {
    try {
        unsigned int number = aRequest.UserNumber();
        CRtString confId, joinUrl;
        int rv = ScheduleConferenceInfoHandle().Parse(aReply, confId, joinUrl);
        aRequest.rt = rv;
        if (IWebAcessSink* sink = m_pSink.load()) {
            RT_INFO_TRACE_THIS("CWebCKImp::OnScheduleConference, call sink. rt=" << rv);
            sink->OnScheduleConference(rv, number, confId, joinUrl);
        }
        return rv;
    } catch (...) {
        RT_ERROR_TRACE_THIS("OnScheduleConference, catch exception return failure.");
        return RT_ERROR_FAILURE;
    }
}
