#ifndef WEB_FORMATS_H
#define WEB_FORMATS_H

// The request texts of the site's web service: path and query behind the site's path prefix.
// Each action that goes through a builder has a box and a saas form; `Null` stands for a form
// that does not exist.
extern const char Null[];
extern const char Web_Format_GetSiteInfo_BOX[];
extern const char Web_Format_GetSiteInfo_SAAS[];
extern const char Web_Format_Login[];
extern const char Web_Format_LoginEx[];
extern const char Web_Format_ChangePassword[];
extern const char Web_Format_GetVersionUpdate[];
extern const char Web_Format_GetServiceList[];
extern const char Web_Format_GetServerList[];
extern const char Web_Format_GetCKUpdateInfo[];
extern const char Web_Format_GetTerminalUpdate[];
extern const char Web_Format_GetTerminalUpdate_meeting[];
extern const char Web_Format_JoinConference[];
extern const char Web_Format_StartConference[];
extern const char Web_Format_GetConferenceInfo[];
extern const char Web_Format_GetConferenceList[];
extern const char Web_Format_ScheduleConference[];
extern const char Web_Format_ScheduleH323Conference[];
extern const char Web_Format_ScheduleReservedConf[];

// Action numbers: the site-level client's 1 to 8, the conference client's 27 to 34 and 48.
enum WebAction {
    WA_ACTION_SITE_INFO = 1,
    WA_ACTION_LOGIN = 2,
    WA_ACTION_CHANGE_PASSWORD = 3,
    WA_ACTION_SERVICE_LIST = 4,
    WA_ACTION_SERVER_LIST = 5,
    WA_ACTION_VERSION_UPDATE = 6,
    WA_ACTION_CK_UPDATE_INFO = 7,
    WA_ACTION_TERMINAL_UPDATE = 8,
    WA_ACTION_SCHEDULE = 27,
    WA_ACTION_START = 28,
    WA_ACTION_JOIN = 29,
    WA_ACTION_CONF_STATUS = 30,
    WA_ACTION_CONF_LIST = 31,
    WA_ACTION_ATTENDEE_LIST = 32,
    WA_ACTION_DELETE_CONF = 33,
    WA_ACTION_SHARE_SITE_LIST = 34,
    WA_ACTION_CONF_INFO = 48,
};

#endif
