#ifndef WEB_ACCESS_TYPES_H
#define WEB_ACCESS_TYPES_H

// The client's operating system, sent as its number (the conference manager passes 17).
enum RT_CK_OS : int {
    RT_CK_OS_MAC = 17,
    RT_CK_OS_VISTA32 = 20,
    RT_CK_OS_VISTA64 = 21,
};

// The user's language: 1 "zh_CN", 2 "zh_TW", anything else "en_US".
enum RT_CK_LANGUAGE : int {
    RT_CK_LANGUAGE_ZH_CN = 1,
    RT_CK_LANGUAGE_ZH_TW = 2,
    RT_CK_LANGUAGE_EN_US = 3,
};

enum LogInType : int {
    LOGIN_TYPE_DEFAULT = 0,
};

// The web-service client's login status.
enum WebUserStatus : unsigned int {
    STATUS_NOT_LOGINED = 0,
    STATUS_LOGIN_SENT = 1,
    STATUS_LOGINED = 2,
};

#endif
