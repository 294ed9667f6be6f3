/*
 * Carries the client's conference calls to CConfWebAccess and to the conference client, and passes
 * their results to one sink. A join has two stages: the site is asked first and its reply kept as
 * raw text, then that text goes to the conference client, whose answer comes back through the
 * relay installed beforehand. Site, list and scheduling answers arrive in the On... methods, which
 * load the sink once and do nothing without one. Failures are folded into codes such as -6 for the
 * site, -3 for the login and -5 for a missing client or join reply.
 */
#include "conference/ConfApi/CConfManagerCore.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "conference/ConfApi/CConfWebAccess.h"
#include "conference/ConfApi/ConfStartFile.h"
#include "conference/ConfApi/InnerConfClientSink.h"
#include "util/h/RtDebug.h"

namespace {

// Copies min(length, text length) bytes, no terminator; a null buffer is skipped.
void CopyOut(const CRtString& aText, char* aBuffer, int aLength) {
    if (!aBuffer || aLength <= 0) return;
    // A 5-byte text with a length of 64 copies 5 bytes; with a length of 3 it copies the first 3.
    size_t count = std::min(static_cast<size_t>(aLength), aText.size());
    memcpy(aBuffer, aText.data(), count);
}

// aFormat must take six ints in the order year, month, day, hour, minute, second. The result is in
// the local time zone, and empty when the time can't be converted.
CRtString LocalTimeText(time_t aTime, const char* aFormat) {
    struct tm parts;
    if (!localtime_r(&aTime, &parts)) return CRtString();
    char text[128];
    // struct tm counts years from 1900 and months from 0, so 124 and 2 print as 2024 and 3.
    snprintf(text, sizeof(text), aFormat, parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
             parts.tm_hour, parts.tm_min, parts.tm_sec);
    return CRtString(text);
}

// The record holds the status already as the manager reports it.
ConfStatus StatusOf(const WAConfInfo& aInfo) { return static_cast<ConfStatus>(aInfo.status); }

// Lets the public methods take null for a text and treat it as empty.
CRtString Text(const char* aText) { return CRtString(aText ? aText : ""); }

}  // namespace

CConfManagerCore::CConfManagerCore()
    : m_pRelaySink(nullptr), m_pWebAccess(new CConfWebAccess(this)), m_pSink(nullptr) {
    RT_INFO_TRACE_THIS("CConfManagerCore::CConfManagerCore");
    // No sink is set yet, and the calls made from here stay in this class even if a subclass
    // overrides them, so a subclass's own login report is not made for a login from the start
    // file.
    ReadStartFiles();
}

CConfManagerCore::~CConfManagerCore() {
    // Comes first because the adapter's callbacks use this object. After a subclass has called
    // ShutdownWebAccess this second call returns at once.
    m_pWebAccess->Shutdown();
    delete m_pRelaySink;
    m_pRelaySink = nullptr;
}

void CConfManagerCore::ReadStartFiles() {
    std::vector<std::string> lines;
    if (ConfStartFile::Read("siteconfig.xml", ConfStartFile::ANY_READER, 1, lines) !=
        ConfStartFile::READ) {
        RT_INFO_TRACE_THIS("CConfManagerCore open siteconfig.xml file fail");
    } else {
        RT_INFO_TRACE_THIS("CConfManagerCore open siteconfig.xml file success");
        // A file that was read may still give no line or an empty one; the site then stays as it
        // was.
        if (!lines.empty() && !lines[0].empty()) {
            RT_INFO_TRACE_THIS("CConfManagerCore function SetSite" << lines[0]);
            // Synchronous on purpose: the site record has to be stored before the login below,
            // which takes the site name from it.
            CConfManagerCore::SetSite(lines[0].c_str(), false);
        }
    }
    // Read whatever became of the first file, so a login can be tried without a site file.
    switch (ConfStartFile::Read("loginconfig.xml", ConfStartFile::OWNER_ONLY, 2, lines)) {
        case ConfStartFile::ABSENT:
            RT_INFO_TRACE_THIS("CConfManagerCore open loginconfig.xml file fail");
            return;
        case ConfStartFile::REFUSED:
            RT_WARNING_TRACE_THIS(
                "CConfManagerCore loginconfig.xml ignored: it must be a file of this user that "
                "nobody else may read or write");
            return;
        case ConfStartFile::READ:
            break;
    }
    RT_INFO_TRACE_THIS("CConfManagerCore open loginconfig.xml file success");
    if (lines.empty() || lines[0].empty()) return;
    // A missing second line counts as an empty password. With a user name present, Login still
    // treats that as a login and not as a log-off.
    const std::string password = lines.size() > 1 ? lines[1] : std::string();
    RT_INFO_TRACE_THIS("CConfManagerCore function Login" << lines[0]);
    CConfManagerCore::Login(lines[0].c_str(), password.c_str());
}

void CConfManagerCore::SetSink(IConfManagerSink* aSink) { m_pSink = aSink; }

int CConfManagerCore::SetSite(const char* aUrl, bool aAsync) {
    RT_INFO_TRACE_THIS("CConfManagerCore::SetSite: " << Text(aUrl));
    // With aAsync set, 0 means only that the request was accepted without an error; the site's
    // answer comes later through OnSiteInfo.
    return m_pWebAccess->Web_Get_SiteInfo(Text(aUrl), aAsync) != 0 ? -6 : 0;
}

void CConfManagerCore::GetSiteInfo(char* aSiteName, int& aSiteNameLength, char* aClientName,
                                   int& aClientNameLength, char* aUpdateUrl, int& aUpdateUrlLength,
                                   char* aLatestVersion, int& aLatestVersionLength, char* aExtra,
                                   int& aExtraLength) {
    // One copy taken under the adapter's lock, so the five texts belong together even if a new
    // site answer arrives meanwhile. The lengths are read as capacities and stay unchanged.
    WASiteInfo site = m_pWebAccess->GetSiteInfo();
    CopyOut(site.siteName, aSiteName, aSiteNameLength);
    CopyOut(site.CKName, aClientName, aClientNameLength);
    CopyOut(site.updateUrl, aUpdateUrl, aUpdateUrlLength);
    CopyOut(site.latestVersion, aLatestVersion, aLatestVersionLength);
    CopyOut(site.unfilledText, aExtra, aExtraLength);
}

void CConfManagerCore::GetSiteName(char* aBuffer, int aLength) {
    if (!aBuffer || aLength <= 0) return;
    // strncpy fills the rest of the buffer with zeros but adds no terminator when the name fills
    // it: the name "box" needs a length of at least 4 to end in a zero.
    strncpy(aBuffer, m_pWebAccess->GetSiteInfo().siteName.c_str(), static_cast<size_t>(aLength));
}

int CConfManagerCore::GetSiteId() { return static_cast<int>(m_pWebAccess->GetSiteInfo().siteId); }

int CConfManagerCore::GetLoginUserRole() { return m_pWebAccess->Web_GetLoginUserRole(); }

int CConfManagerCore::GetLoginUserMonitor() { return m_pWebAccess->Web_GetLoginUserMonitor(); }

int CConfManagerCore::Login(const char* aUser, const char* aPassword) {
    CRtString user = Text(aUser), password = Text(aPassword);
    // Only both texts empty mean log-off; a user name with an empty password goes on to the site
    // as a login.
    if (user.empty() && password.empty()) {
        // The client's log-off: later requests must not go out as the old user.
        m_pWebAccess->Web_LogOff();
        return 0;
    }
    return m_pWebAccess->Web_Login(user, password) != 0 ? -3 : 0;
}

int CConfManagerCore::LogOff() { return m_pWebAccess->Web_LogOff(); }

void CConfManagerCore::GetConfList() { m_pWebAccess->Web_Get_ConfereceList(); }

int CConfManagerCore::GetConfInfo(const char* aConfId, char* aSubject, int& aSubjectLength,
                                  char* aPassword, int& aPasswordLength, char* aHostName,
                                  int& aHostNameLength, char* aStartTime, int& aStartTimeLength,
                                  char* aEndTime, int& aEndTimeLength, ConfStatus& aStatus) {
    int attendees = 0, needLogin = 0;
    // The same lookup; the two extra results are thrown away.
    return GetConfInfoEx(aConfId, aSubject, aSubjectLength, aPassword, aPasswordLength, aHostName,
                         aHostNameLength, aStartTime, aStartTimeLength, aEndTime, aEndTimeLength,
                         aStatus, attendees, needLogin);
}

int CConfManagerCore::GetConfInfoEx(const char* aConfId, char* aSubject, int& aSubjectLength,
                                    char* aPassword, int& aPasswordLength, char* aHostName,
                                    int& aHostNameLength, char* aStartTime, int& aStartTimeLength,
                                    char* aEndTime, int& aEndTimeLength, ConfStatus& aStatus,
                                    int& aAttendeeAmount, int& aNeedLogin) {
    WAConfInfo conf;
    // On failure the caller's buffers, status and counts are left untouched, so they hold nothing
    // new after -1.
    if (m_pWebAccess->Web_Get_Conferece(Text(aConfId), conf) != 0) return -1;
    CopyOut(conf.name, aSubject, aSubjectLength);
    CopyOut(conf.password, aPassword, aPasswordLength);
    CopyOut(conf.hostName, aHostName, aHostNameLength);
    aStatus = StatusOf(conf);
    // The date parts are not padded here: 5 March 2024, 9:07 gives "2024-3-5 09:07:00", while the
    // list in OnGetConfList gives "2024-03-05 09:07:00".
    const char* format = "%d-%d-%d %02d:%02d:%02d";
    // A time of 0 stands for none: the buffer is left alone and not filled with a date in 1970.
    if (conf.startTime)
        CopyOut(LocalTimeText(conf.startTime, format), aStartTime, aStartTimeLength);
    if (conf.endTime) CopyOut(LocalTimeText(conf.endTime, format), aEndTime, aEndTimeLength);
    aAttendeeAmount = conf.attendeeAmount;
    aNeedLogin = conf.needLogin;
    return 0;
}

int CConfManagerCore::JoinConf(const char* aConfId, const char* aPassword, const char* aNickName) {
    return JoinOrStart(aConfId, aPassword, aNickName, false);
}

int CConfManagerCore::StartConf(const char* aConfId, const char* aPassword, const char* aNickName) {
    return JoinOrStart(aConfId, aPassword, aNickName, true);
}

int CConfManagerCore::JoinOrStart(const char* aConfId, const char* aPassword, const char* aNickName,
                                  bool aStart) {
    CRtString confId = Text(aConfId), password = Text(aPassword), nickName = Text(aNickName);
    // The return values are not looked at, because the join reply tells the outcome: the adapter
    // empties it before the request and again when the request fails. The reply must be in when
    // the call returns, as it is read just below.
    if (aStart)
        m_pWebAccess->Web_StartConference(nickName, confId, password);
    else
        m_pWebAccess->Web_JoinConference(nickName, confId, password);
    m_confInfoText = m_pWebAccess->GetConfInfoText();
    // The text may carry the conference password: its length only.
    RT_INFO_TRACE_THIS("CConfManagerCore::JoinConf ConfInfo length:" << m_confInfoText.size());
    m_joinXml = m_pWebAccess->GetJoinConfXml();
    IConfClient* client = GetConfClientInstance();
    // The relay has to be in place before JoinConference, since the client's result reaches the
    // sink through it. Each failure here reports once and returns, so a join without a client and
    // without a reply still gives a single -5.
    if (!client || !InstallRelay(client)) {
        RT_WARNING_TRACE_THIS("CConfManagerCore::JoinConf, no conference client");
        ReportJoin(-5);
        return -5;
    }
    if (m_joinXml.empty()) {
        RT_WARNING_TRACE_THIS("CConfManagerCore::JoinConf, the site gave no join reply");
        ReportJoin(-5);
        return -5;
    }
    // The bytes belong to a member, so they outlive this call and stay until the next join or
    // start replaces them. The 0 returned below means handed over, not joined.
    client->JoinConference(m_joinXml.data(), static_cast<int>(m_joinXml.size()));
    return 0;
}

int CConfManagerCore::LeaveConf() {
    IConfClient* client = GetConfClientInstance();
    if (!client || !InstallRelay(client)) {
        // Nothing was asked of the client, so no relay report will follow; the sink is told here.
        if (IConfManagerSink* sink = Sink()) sink->OnLeaveConf(-5);
        return -5;
    }
    client->LeaveConference(0);
    return 0;
}

int CConfManagerCore::CloseConf() {
    IConfClient* client = GetConfClientInstance();
    // Unlike LeaveConf, a failure is only returned and not reported to the sink.
    if (!client || !InstallRelay(client)) return -5;
    client->CloseConference();
    return 0;
}

bool CConfManagerCore::InstallRelay(IConfClient* aClient) {
    // Run before each join, leave and close, so the relay is back in place if the component has
    // since been given another sink or replaced.
    return InnerConfClientSink::InstallOn(aClient, m_pRelaySink, this);
}

void CConfManagerCore::RestoreConfClientSink() {
    // No relay means nothing was ever installed. GetConfClientInstance is pure virtual here, so
    // this must run while the subclass still stands; the destructor of this class would be too
    // late.
    if (m_pRelaySink) m_pRelaySink->RemoveFrom(GetConfClientInstance());
}

void CConfManagerCore::ShutdownWebAccess() { m_pWebAccess->Shutdown(); }

void CConfManagerCore::ReportJoin(int aResult) {
    // The pointer is loaded once into a local, so a SetSink(nullptr) on another thread can't come
    // between the test and the call.
    if (IConfManagerSink* sink = Sink()) sink->OnJoinConf(aResult);
}

int CConfManagerCore::ScheduleReservedConf(
    const char* aSubject, const char* aPassword, int aKind, const char* aStartTime,
    const char* aEndTime, int aHidden, int aPattern, int aMaxAmount, BREN_BandWidth aBandWidth,
    BREN_Resolution aResolution, BREN_AudioMode aAudioMode, const char* aAudioTransmission,
    bool aH323, BREN_H323_Resolution aH323Resolution, BREN_H323_BandWidth aH323BandWidth,
    BREN_H323_VideoEncode aH323VideoEncode, BREN_H323_AudioEncode aH323AudioEncode) {
    // The texts go down as they came; the adapter turns a null subject or password into an empty
    // one, and refuses with -1 when a time is null or unreadable.
    return m_pWebAccess->Web_ScheduleReservedConf(
        aSubject, aPassword, aKind, aStartTime, aEndTime, aHidden, aPattern, aMaxAmount, aBandWidth,
        aResolution, aAudioMode, aAudioTransmission, aH323, aH323Resolution, aH323BandWidth,
        aH323VideoEncode, aH323AudioEncode);
}

int CConfManagerCore::ScheduleImmediatelyConf(const char* aSubject, const char* aPassword,
                                              int aUnused, unsigned int aDuration, int aMaxAmount) {
    // The adapter ignores aUnused; it is passed only to fill its place.
    return m_pWebAccess->Web_ScheduleConference(aSubject, aPassword, aUnused, aDuration,
                                                aMaxAmount);
}

void CConfManagerCore::OnSiteInfo(int aResult) {
    if (IConfManagerSink* sink = Sink()) sink->OnSiteInfoResult(aResult);
}

void CConfManagerCore::OnSetSite(int aResult) {
    // Uses the same sink call as OnSiteInfo, so a sink can't tell the two apart.
    if (IConfManagerSink* sink = Sink()) sink->OnSiteInfoResult(aResult);
}

void CConfManagerCore::OnScheduleConf(int aResult, const char* aText) {
    if (IConfManagerSink* sink = Sink()) sink->OnScheduleConfResult(aResult, aText);
}

void CConfManagerCore::OnGetConfList(int aResult, unsigned long aCount, const WAConfInfo* aInfo) {
    // Loaded once, so both calls for one record go to the same sink even if it is changed in
    // between.
    IConfManagerSink* sink = Sink();
    if (!sink) return;
    // A failed result drops the record too: the sink gets null texts even if aInfo was given. The
    // sink must therefore test the id for null before it reads a record.
    if (aResult != 0 || aCount == 0 || !aInfo) {
        sink->OnConfListItemEx(aResult, static_cast<unsigned int>(aCount), nullptr, nullptr,
                               nullptr, nullptr, 0, 0, nullptr, nullptr, 0, -1, 0);
        sink->OnConfListItem(aResult, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr, 0,
                             0, 0);
        return;
    }
    CRtString start, end;
    // Without a start time both texts stay empty, the end included, since it is reckoned from the
    // start.
    if (aInfo->startTime) {
        const char* format = "%04d-%02d-%02d %02d:%02d:%02d";
        start = LocalTimeText(aInfo->startTime, format);
        // The duration is in minutes: a start at 10:00 with 90 adds 5400 seconds and gives an end
        // at 11:30.
        end = LocalTimeText(static_cast<time_t>(aInfo->startTime) + aInfo->duration * 60L, format);
    }
    // The texts point into the caller's record and the locals above, so a sink that wants to keep
    // them must copy them before it returns. Each record is told twice, and only this first call
    // carries the count.
    sink->OnConfListItemEx(aResult, static_cast<unsigned int>(aCount), aInfo->confId.c_str(),
                           aInfo->name.c_str(), aInfo->password.c_str(), aInfo->hostName.c_str(),
                           aInfo->confType, aInfo->duration, start.c_str(), end.c_str(),
                           aInfo->serviceType, -1, aInfo->status);
    sink->OnConfListItem(aResult, aInfo->confId.c_str(), aInfo->name.c_str(),
                         aInfo->password.c_str(), aInfo->hostName.c_str(), aInfo->confType,
                         aInfo->duration, start.c_str(), end.c_str(), aInfo->serviceType, -1,
                         aInfo->status);
}
