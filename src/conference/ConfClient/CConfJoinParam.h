#ifndef CCONF_JOIN_PARAM_H
#define CCONF_JOIN_PARAM_H

#include <map>

#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "Common/BrenSessionCommon/CCmUserID.h"
#include "Common/BrenSessionCommon/CConfDetailInfo.h"
#include "util/h/RtString.h"

// The conference client's join records, filled from the join parameters: the site's XML
// reply to its join request, passed on unchanged. The text comes from outside: a missing or
// non-numeric value becomes empty or 0, and none of it (it carries the conference password,
// the host key and the keyword) is ever logged. Lives on the library's main thread.
class CConfJoinParam {
public:
    typedef std::map<CRtString, CRtString> ParamMap;

    enum : unsigned int {
        ROLE_HOST = 0x80000000u,
        ROLE_PRESENTER = 0x40000000u,
        ROLE_PARTICIPANT = 0x10000000u,
        ROLE_JOINED_BY_PARAMETERS = 0x100u,
        STATUS_JOINING = 0x40000000u,
    };
    // The roster name's room: 128 UTF-16 units.
    enum { MAX_NAME_BYTES = 256 };

    CConfJoinParam();

    // Parses at most aLength bytes, up to the first zero byte among them, so that a buffer
    // without a terminator is never read past. False on XML that does not parse or lacks
    // "message", "confId" or "ps", or on a "p" without "n"; entries stored before the failure
    // stay in aParams.
    static bool ParseJoinParamXml(const char* aXml, int aLength, ParamMap& aParams);
    // The date and time in the text read as UTC, whatever the process's time zone.
    static long long GetTimeFromString(const char* aText);

    // Reading a name the map lacks inserts it empty, as the records expect.
    void SetConfParam(ParamMap& aParams);
    // Host key, audio transport, meeting type, integration value, security flag and keyword
    // stay: the next SetConfParam overwrites them.
    void ResetParam();

    CConfDetailInfo m_confInfo;
    CRtString m_confNumber;  // names the conference when it is created
    CCmUserID m_userId;
    CBrenRosterInfo m_roster;
    CRtString m_hostKey;  // never logged
    CRtString m_audioConnect;
    long long m_meetingType;
    CRtString m_controllerList;
    unsigned int m_integrateValue;
    unsigned int m_securityFlag;
    CRtString m_keyWord;  // never logged

private:
    void SetUserData(ParamMap& aParams);
};

#endif
