#ifndef WA_RECORDS_H
#define WA_RECORDS_H

#include "util/h/RtString.h"

// Plain value records of the site's web service: filled by the reply parsers and the clients'
// reply steps, copied member by member, owned by whoever holds them. A new record has empty
// texts and every number 0.

// The CAS login server and the entry server carry these types beside the list codes.
const int WA_SERVER_TYPE_LOGIN = 0x20000000;
const int WA_SERVER_TYPE_ENTRY = 0x40000000;

struct WAServer {
    int type = 0;
    CRtString address;
    CRtString domainId;
};

struct WAService {
    int kind = 0;  // 2 a client application, 1 any other service
    CRtString serviceId;
    CRtString serviceName;
    CRtString displayName;
    CRtString address;  // may hold the encrypted password: never logged
    CRtString logo;
    CRtString description;
};

struct WASiteInfo {
    CRtString siteName;
    CRtString siteLogo;
    CRtString CKName;
    CRtString CKLogo;
    CRtString updateUrl;
    CRtString latestVersion;
    CRtString unfilledText;
    unsigned int updatable = 0;
    unsigned int singleServer = 0;
    CRtString extendData;
    CRtString topServerName;
    unsigned int fileTransportSizeLimit = 0;
    unsigned int fileTransportRate = 0;
    unsigned int siteId = 0;
    unsigned int spareNumber1 = 0;
    CRtString spareText;
    unsigned int spareNumber2 = 0;
};

struct CCmUserID {
    unsigned int siteId = 0;
    unsigned int userId = 0;
};

struct CCmUserName {
    CRtString siteName;
    CRtString userName;
    CRtString unfilledText;
};

struct WAUserInfo {
    CCmUserID id;
    CCmUserName name;
    CRtString email;
    CRtString token;  // a password equivalent: never logged
    CRtString scheduleToken;
    unsigned int host = 0;
    unsigned int monitor = 0;
};

struct WAConfInfo {
    CRtString confId;
    CRtString name;
    CRtString password;
    CRtString hostName;
    CRtString creatorName;
    CRtString attendeeJoinUrl;
    unsigned int startTime = 0;
    unsigned int realityStartTime = 0;
    unsigned int endTime = 0;
    int status = 0;
    int serviceType = 0;
    int confType = 0;
    int duration = 0;
    int attendeeAmount = 0;
    int needLogin = 0;
};

// The conference of the last join or start request.
struct ConfInfo {
    CRtString confId;
    CRtString confIdCopy;
    CRtString password;
    CRtString unfilledText;
};

struct WAInvitedUser {
    CRtString userId;
    CRtString siteId;
    CRtString name;
    CRtString email;
};

struct WACKUpdateInfo {
    unsigned int unsetNumber = 0;
    CRtString updatable;
    CRtString latestVersion;
    CRtString updateUrl;
    CRtString unfilledText;
};

struct WATerminalUpdateInfo {
    CRtString updateUrl;
    CRtString latestVersion;
};

#endif
