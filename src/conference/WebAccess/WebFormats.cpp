#include "conference/WebAccess/WebFormats.h"

const char Null[] = "";
const char Web_Format_GetSiteInfo_BOX[] =
    "meeting/remoteServlet?funcName=getSiteInfo&clientVersion=%s";
const char Web_Format_GetSiteInfo_SAAS[] = "?from=CK&clientVersion=%s";
const char Web_Format_Login[] = "cas/auth2?site=%s&userName=%s&password=%s&service=CK&client=ck";
const char Web_Format_LoginEx[] =
    "cas/auth2?site=%s&userName=%s&password=%s&userType=%d&service=CK";
const char Web_Format_ChangePassword[] =
    "remoteServlet?funcName=changePass&siteId=%d&userId=%d&oldPass=%s&newPass=%s&token=%s";
const char Web_Format_GetVersionUpdate[] =
    "remoteServlet?funcName=getCKUpdate&siteId=%d&userId=%d&os=%s&language=%s&token=%s";
const char Web_Format_GetServiceList[] =
    "remoteServlet?funcName=getServiceList&siteId=%d&userId=%d&token=%s&i18n=%s";
const char Web_Format_GetServerList[] =
    "remoteServlet?funcName=getServerList&siteId=%d&userId=%d&token=%s";
const char Web_Format_GetCKUpdateInfo[] =
    "remoteServlet?funcName=getCKUpdate&siteId=%d&clientVersion=%s";
const char Web_Format_GetTerminalUpdate[] = "remoteServlet?funcName=getCKTerminalUpdate";
const char Web_Format_GetTerminalUpdate_meeting[] =
    "meeting/remoteServlet?funcName=getCKTerminalUpdate";
const char Web_Format_JoinConference[] =
    "remoteServlet?funcName=joinConf&userId=%d&siteId=%d&userName=%s&confId=%s&confType=%d"
    "&serviceType=%d&confPassword=%s&os=%d&siteName=%s";
const char Web_Format_StartConference[] =
    "remoteServlet?funcName=startConf&userId=%d&siteId=%d&userName=%s&email=%s&confId=%s"
    "&confType=%d&serviceType=%d&confPassword=%s&os=%d&token=%s";
const char Web_Format_GetConferenceInfo[] =
    "remoteServlet?funcName=getConfInfo&confId=%s&siteName=%s";
const char Web_Format_GetConferenceList[] =
    "remoteServlet?funcName=getConfList&siteId=%d&userId=%d&userName=%s&token=%s&confType=%d"
    "&serviceType=%d";

#define WA_SCHEDULE_COMMON                                                                      \
    "remoteServlet?funcName=getConf&userId=%d&siteId=%d&userName=%s&confType=%d&serviceType=%d" \
    "&conferenceName=%s&confPassword=%s&openType=%d&attendees=%s&emails=%s"                    \
    "&attendeeUserIds=%s&attendeeSiteIds=%s&token=%s&timeZoneOffset=%d&duration=%d"            \
    "&ignoreCheckOptions=%d&startTime=%s&joinBeforeTime=%d&maxAmount=%d"

const char Web_Format_ScheduleConference[] = WA_SCHEDULE_COMMON;
const char Web_Format_ScheduleH323Conference[] =
    WA_SCHEDULE_COMMON
    "&useH323=%s&hwResolution=%d&hwBandWidth=%d&hwAudioEncode=%d&hwVideoEncode=%d";
const char Web_Format_ScheduleReservedConf[] =
    WA_SCHEDULE_COMMON
    "&conferencePattern=%d&bandWidth=%d&videoType=%d&audioType=%d&audioTransmission=%s"
    "&useH323=%s&hwResolution=%d&hwBandWidth=%d&hwVideoEncode=%d&hwAudioEncode=%d";
