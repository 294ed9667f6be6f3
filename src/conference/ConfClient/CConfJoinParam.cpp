#include "conference/ConfClient/CConfJoinParam.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "Common/BrenSessionCommon/CUserDataInfo.h"
#include "Common/BrenSessionCommon/tagUserInfoPair.h"
#include "conference/ConfClient/ConvertUTF.h"
#include "util/h/RtDebug.h"

namespace {

// The signed decimal number at the start of the text; 0 when there is none. Out-of-range
// values are clamped instead of overflowing.
long long Number(const CRtString& aText) { return strtoll(aText.c_str(), nullptr, 10); }

unsigned int Number32(const CRtString& aText) { return static_cast<unsigned int>(Number(aText)); }

CRtString TextOf(const TiXmlElement* aElement) {
    const char* text = aElement ? aElement->GetText() : nullptr;
    return text ? CRtString(text) : CRtString();
}

// The name as UTF-16 units read in steps of four bytes up to the first all-zero step, so
// that it always fills a multiple of four bytes; cut at 128 units.
CRtString RosterName(const CRtString& aUtf8) {
    std::vector<char> buffer(1024, 0);
    ConvertUTF::UTF8toUTF16(aUtf8.data(), static_cast<int>(aUtf8.size()), buffer.data(),
                            CConfJoinParam::MAX_NAME_BYTES);
    size_t length = 0;
    static const char kZeroStep[4] = {0, 0, 0, 0};
    while (length < buffer.size() && memcmp(&buffer[length], kZeroStep, 4) != 0) length += 4;
    return CRtString(buffer.data(), length);
}

unsigned int RoleWord(const CRtString& aValue) {
    unsigned int role;
    if (aValue == "attendee") {
        role = CConfJoinParam::ROLE_PARTICIPANT;
    } else if (aValue == "host") {
        role = CConfJoinParam::ROLE_HOST | CConfJoinParam::ROLE_PRESENTER |
               CConfJoinParam::ROLE_PARTICIPANT;
    } else {
        role = Number32(aValue);
    }
    return role | CConfJoinParam::ROLE_JOINED_BY_PARAMETERS;
}

}  // namespace

CConfJoinParam::CConfJoinParam()
    : m_meetingType(0), m_integrateValue(0), m_securityFlag(0) {}

bool CConfJoinParam::ParseJoinParamXml(const char* aXml, int aLength, ParamMap& aParams) {
    aParams.clear();
    if (!aXml || aLength <= 0) return false;
    CRtString text(aXml, strnlen(aXml, static_cast<size_t>(aLength)));

    TiXmlDocument document;
    document.Parse(text.c_str());
    if (document.Error()) return false;
    const TiXmlElement* root = document.FirstChildElement();
    const TiXmlElement* message = root ? root->FirstChildElement("message") : nullptr;
    if (!message) return false;
    const TiXmlElement* confId = message->FirstChildElement("confId");
    if (!confId) return false;
    aParams["confId"] = TextOf(confId);
    // "ps" counts only after "confId".
    const TiXmlElement* ps = confId->NextSiblingElement("ps");
    if (!ps) return false;
    for (const TiXmlElement* p = ps->FirstChildElement("p"); p; p = p->NextSiblingElement()) {
        const TiXmlElement* name = p->FirstChildElement("n");
        if (!name) return false;
        aParams[TextOf(name)] = TextOf(name->NextSiblingElement("v"));
    }
    return true;
}

long long CConfJoinParam::GetTimeFromString(const char* aText) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0;
    if (aText) {
        sscanf(aText, "%d-%d-%d %d:%d:%d.%d", &year, &month, &day, &hour, &minute, &second,
               &milliseconds);
    }
    struct tm calendar;
    memset(&calendar, 0, sizeof(calendar));
    calendar.tm_year = year - 1900;
    calendar.tm_mon = month - 1;
    calendar.tm_mday = day;
    calendar.tm_hour = hour;
    calendar.tm_min = minute;
    calendar.tm_sec = second;
    calendar.tm_isdst = 0;
    // mktime reads the fields as local time; taking the zone's offset back out reads them
    // as UTC.
    long long local = static_cast<long long>(mktime(&calendar));
    return local - static_cast<long long>(timezone);
}

void CConfJoinParam::SetConfParam(ParamMap& aParams) {
    m_hostKey = aParams["HostKey"];
    m_audioConnect = aParams["AudioConnect"];
    m_meetingType = Number(aParams["MeetingType"]);
    m_confInfo.m_confID = aParams["MeetingNo"];
    m_confInfo.m_clusterID = aParams["ClusterID"];
    m_confInfo.m_areaCode = aParams["ConfAreaCode"];
    m_confInfo.m_joinBefore = Number32(aParams["JoinBefore"]);
    m_confInfo.m_confName = aParams["MeetingName"];
    m_confInfo.m_confPassword = aParams["MeetingPassword"];
    m_confInfo.m_siteID = Number32(aParams["SiteID"]);
    m_confInfo.m_duration = Number32(aParams["MeetingDuration"]);
    m_confInfo.m_extendData = aParams["ExtendData"];
    m_confInfo.m_maxAttendee = static_cast<unsigned short>(Number(aParams["MaxAttendeeNumber"]));
    m_confInfo.m_serviceType = Number32(aParams["ServiceType"]);
    m_confInfo.m_startTime =
        static_cast<unsigned int>(GetTimeFromString(aParams["MeetingStartTime"].c_str()));
    m_confNumber = m_confInfo.m_confID;
    m_userId.m_dwSiteID = Number32(aParams["SiteID"]);
    m_userId.m_dwUserID = Number32(aParams["UserID"]);

    unsigned int rights =
        static_cast<unsigned int>(strtoull(aParams["ConfRights"].c_str(), nullptr, 10)) |
        Number32(aParams["DefaultRights"]);
    CBrenRosterInfo roster(m_roster.GetNodeId(), m_userId, RosterName(aParams["UserInfoName"]),
                           RoleWord(aParams["UserRole"]), rights, m_roster.GetUserData());
    roster.SetAreaCode(aParams["UserAreaCode"]);
    roster.SetStatus(STATUS_JOINING);
    m_roster = roster;

    m_controllerList = aParams["ControllerList"];
    m_integrateValue = Number32(aParams["IntergrateValue"]);
    m_securityFlag = Number32(aParams["SecurityFlag"]);
    m_keyWord = aParams["KeyWord"];
    SetUserData(aParams);
}

void CConfJoinParam::SetUserData(ParamMap& aParams) {
    unsigned short resolution = static_cast<unsigned short>(Number(aParams["hardwareresolution"]));
    unsigned short bandwidth = static_cast<unsigned short>(Number(aParams["hardwarenetbandwidth"]));
    unsigned short videoCodec = static_cast<unsigned short>(Number(aParams["hardwarevideocodec"]));
    unsigned short audioCodec = static_cast<unsigned short>(Number(aParams["hardwareaudiocodec"]));
    unsigned int courseNum = Number32(aParams["CourseNum"]);
    CRtString phone = aParams["PstnPhoneNumber"];
    const struct {
        unsigned char key;
        const void* value;
    } items[] = {
        {CUserDataInfo::KEY_HARDWARE_RESOLUTION, &resolution},
        {CUserDataInfo::KEY_HARDWARE_NET_BANDWIDTH, &bandwidth},
        {CUserDataInfo::KEY_HARDWARE_VIDEO_CODEC, &videoCodec},
        {CUserDataInfo::KEY_HARDWARE_AUDIO_CODEC, &audioCodec},
        {CUserDataInfo::KEY_COURSE_NUM, &courseNum},
        {CUserDataInfo::KEY_PSTN_PHONE_NUMBER, &phone},
    };
    for (const auto& item : items) {
        tagUserInfoPair pair;
        pair.m_byKey = item.key;
        pair.m_pValue = item.value;
        int result = CUserDataInfo::ConvertDataToString(m_confInfo.m_userData, pair,
                                                        m_confInfo.m_userData);
        if (result != 0) {
            RT_WARNING_TRACE("CConfJoinParam::SetUserData, item " << static_cast<int>(item.key)
                                                                  << " refused: " << result);
        }
    }
}

void CConfJoinParam::ResetParam() {
    m_confNumber.clear();
    m_confInfo.m_confID.clear();
    m_confInfo.m_clusterID.clear();
    m_confInfo.m_confName.clear();
    m_confInfo.m_confPassword.clear();
    m_confInfo.m_joinBefore = 0;
    m_confInfo.m_maxAttendee = 0;
    m_confInfo.m_startTime = 0;
    m_confInfo.m_duration = 0;
    m_confInfo.m_serviceType = 0;
    m_confInfo.m_siteID = 0;
    m_confInfo.m_areaCode.clear();
    m_confInfo.m_extendData.clear();
    m_confInfo.m_userData.clear();
    m_userId = CCmUserID();
    // A fresh record: name, area code, role, privilege, status and the last field all zero.
    m_roster = CBrenRosterInfo(m_roster.GetNodeId(), m_userId, CRtString(), 0, 0,
                               m_roster.GetUserData());
    m_controllerList.clear();
}
