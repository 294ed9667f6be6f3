/*
 * Stands between the manager and the site client: it keeps the site, user and conference records,
 * sends the requests, and turns the site's callbacks into calls on the manager. Requests copy what
 * they need under m_Mutex and release it before calling out, because callbacks take the same mutex
 * and a sink may call back in. A join leaves its reply in m_joinXml, where the manager fetches it.
 * Shutdown closes the callback side before the object goes: site answers are counted by
 * EnterCallback and LeaveCallback, list and scheduling replies end with m_pWebConf.
 */
#include "conference/ConfApi/CConfWebAccess.h"

#include <cstdio>
#include <ctime>
#include <set>

#include "conference/ConfApi/CConfManagerCore.h"
#include "conference/WebAccess/WebConfImp.h"
#include "util/h/RtDebug.h"

namespace {

using Guard = std::lock_guard<std::mutex>;

// The site's codes for what is asked: conference type, service type and this client's system.
const unsigned int kConfType = 302;
const unsigned int kServiceType = 29;
const unsigned int kIgnoreCheckOptions = 7;

// A local "year-month-day hour:minute:second" text as a time value; -1 when unreadable.
time_t ParseLocalTime(const char* aText) {
    // All six numbers must be present, so a date alone is unreadable. Ranges are not checked:
    // mktime carries them over, and 30 February 2024 becomes 1 March.
    struct tm parts = {};
    if (!aText || sscanf(aText, "%d-%d-%d %d:%d:%d", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                         &parts.tm_hour, &parts.tm_min, &parts.tm_sec) != 6)
        return -1;
    // For 2024-3-5 the fields become 124 and 2, as struct tm counts years from 1900 and months
    // from 0.
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    // Lets mktime work out whether daylight saving time applied on that date; 0 would shift summer
    // times by an hour.
    parts.tm_isdst = -1;
    return mktime(&parts);
}

CRtString Text(const char* aText) { return CRtString(aText ? aText : ""); }

}  // namespace

CConfWebAccess::CConfWebAccess(CConfManagerCore* aManager)
    : m_pWebConf(new WebConfImp), m_pWebBase(IWebBase::Instance()), m_pManager(aManager) {
    // The name a login uses until a site answer replaces the record.
    m_siteInfo.siteName = "box";
    if (m_pWebBase) m_pWebBase->Initialize(this);
    m_pWebConf->OpenWith(this);
}

CConfWebAccess::~CConfWebAccess() {
    // Callbacks must have ended before the map is emptied, since a list reply writes to it. The
    // map owns its records.
    Shutdown();
    Guard guard(m_Mutex);
    for (auto& entry : m_confMap) delete entry.second;
    m_confMap.clear();
    RT_INFO_TRACE("CConfWebAccess::~CConfWebAccess:");
}

void CConfWebAccess::Shutdown() {
    {
        // The flag is set under the lock EnterCallback uses, and the lock is dropped again before
        // the delete and the wait, because a running site callback needs it in LeaveCallback. Must
        // not be called from inside OnSiteInfo: it would wait for its own caller to finish.
        std::unique_lock<std::mutex> lock(m_CallbackMutex);
        if (m_closed) return;
        m_closed = true;
    }
    // Waits for a list or scheduling reply being handed over, and cancels the pending ones.
    delete m_pWebConf;
    // The request methods test this pointer and send nothing once it is null.
    m_pWebConf = nullptr;
    if (m_pWebBase) m_pWebBase->Initialize(nullptr);
    std::unique_lock<std::mutex> lock(m_CallbackMutex);
    // wait gives up the mutex while it sleeps, so the running callbacks can count themselves out.
    m_CallbacksDone.wait(lock, [this] { return m_activeCallbacks == 0; });
}

bool CConfWebAccess::EnterCallback() {
    // Test and count are one step under the lock: a callback is either counted before Shutdown
    // waits, or sees the flag and is turned away. Call LeaveCallback only after a true answer.
    Guard guard(m_CallbackMutex);
    if (m_closed) return false;
    ++m_activeCallbacks;
    return true;
}

void CConfWebAccess::LeaveCallback() {
    Guard guard(m_CallbackMutex);
    // Notified with the mutex still held, so Shutdown can't return and let the condition variable
    // be destroyed while it is in use here.
    if (--m_activeCallbacks == 0) m_CallbacksDone.notify_all();
}

int CConfWebAccess::Web_Get_SiteInfo(const CRtString& aUrl, bool aAsync) {
    RT_INFO_TRACE("CConfWebAccess::Web_Get_SiteInfo siteURL: " << aUrl);
    if (!m_pWebBase) return -5;
    WASiteInfo info;
    {
        Guard guard(m_Mutex);
        m_siteUrl = aUrl;
        // The request starts from the current record, so a field the site client leaves alone
        // keeps its value.
        info = m_siteInfo;
    }
    m_pWebBase->setURL(aUrl);
    int rv = m_pWebBase->GetSiteInfo(info, aUrl, CRtString(), RT_CK_LANGUAGE(0), 0, aAsync);
    // An asynchronous answer is stored by OnSiteInfo. Storing the local copy here as well could
    // overwrite that answer with the old record.
    if (!aAsync) {
        Guard guard(m_Mutex);
        m_siteInfo = info;
        m_siteName = info.siteName;
    }
    RT_INFO_TRACE("CConfWebAccess::Web_Get_SiteInfo levea");
    return rv;
}

void CConfWebAccess::Web_Set_DisplayName(const CRtString& aName) {
    CRtString siteUrl;
    {
        Guard guard(m_Mutex);
        m_displayName = aName;
        siteUrl = m_siteUrl;
    }
    // Called outside the lock with copies. The name stays stored, so a nickname given for a join
    // also goes with later requests.
    if (m_pWebConf) m_pWebConf->SetData(siteUrl, aName);
}

int CConfWebAccess::Web_Login(const CRtString& aUser, const CRtString& aPassword) {
    CRtString siteName;
    {
        Guard guard(m_Mutex);
        // Taken from the site record now, so a login follows the last site answer. The user name
        // doubles as the display name until a join brings a nickname.
        m_siteName = m_siteInfo.siteName;
        siteName = m_siteName;
        m_userName = aUser;
        m_displayName = aUser;
    }
    if (!m_pWebBase) return -5;
    m_pWebBase->setSite(siteName);
    WAUserInfo user;
    // Runs without the lock, so other threads can read the records while the site is being asked.
    int rv = m_pWebBase->Login(user, aUser, aPassword);
    Guard guard(m_Mutex);
    // A refused login leaves nobody logged in, not the user of an earlier login.
    m_userInfo = rv == 0 ? user : WAUserInfo();
    m_loggedIn = rv == 0;
    return rv;
}

int CConfWebAccess::Web_LogOff() {
    {
        Guard guard(m_Mutex);
        m_userName.clear();
        m_displayName.clear();
        m_userInfo = WAUserInfo();
        m_loggedIn = false;
    }
    if (m_pWebConf) {
        WAUserInfo nobody;
        // The request object keeps its own user, so clearing the fields above is not enough.
        m_pWebConf->SetUserInfo(nobody);
    }
    return m_pWebBase ? m_pWebBase->LogOff() : -5;
}

// The site client keeps the roles of a user who logged off: nobody logged in has none.
int CConfWebAccess::Web_GetLoginUserRole() {
    if (!LoggedIn()) return 0;
    return m_pWebBase ? m_pWebBase->GetLoginUserRole() : 0;
}

int CConfWebAccess::Web_GetLoginUserMonitor() {
    if (!LoggedIn()) return 0;
    return m_pWebBase ? m_pWebBase->GetLoginUserMonitor() : 0;
}

bool CConfWebAccess::LoggedIn() const {
    Guard guard(m_Mutex);
    return m_loggedIn;
}

void CConfWebAccess::PrepareConfRequest() {
    WAUserInfo user;
    WASiteInfo site;
    {
        Guard guard(m_Mutex);
        user = m_userInfo;
        site = m_siteInfo;
    }
    // The caller must have checked m_pWebConf for null. User and site are given again before each
    // request, so a login or site change made since the last one takes effect.
    m_pWebConf->SetUserInfo(user);
    m_pWebConf->SetSiteInfo(site);
}

int CConfWebAccess::Web_Get_Conferece(const CRtString& aConfId, WAConfInfo& aInfo) {
    CRtString displayName, siteName;
    {
        Guard guard(m_Mutex);
        displayName = m_displayName;
        siteName = m_siteName;
    }
    Web_Set_DisplayName(displayName);
    if (!m_pWebConf) return 0;
    PrepareConfRequest();
    CRtString confId = aConfId, text;
    int rv = m_pWebConf->GetConferenceInfo(kUserData, confId, kServiceType, siteName, text, aInfo);
    Guard guard(m_Mutex);
    // Kept whatever the result, so GetConfInfoText gives the text of the last lookup, failed or
    // not.
    m_confInfoText = text;
    return rv;
}

void CConfWebAccess::Web_Get_ConfereceList() {
    RT_INFO_TRACE("CConfWebAccess::Web_Get_ConfereceList enter");
    CRtString displayName, siteName;
    {
        Guard guard(m_Mutex);
        displayName = m_displayName;
        siteName = m_siteName;
    }
    Web_Set_DisplayName(displayName);
    if (m_pWebConf) {
        PrepareConfRequest();
        // Returns no list: the conferences come later through OnGetConferenceList.
        m_pWebConf->GetConferenceList(kUserData, kConfType, kServiceType, siteName);
    }
    RT_INFO_TRACE("CConfWebAccess::Web_Get_ConfereceList leave");
}

int CConfWebAccess::FindConference(const CRtString& aConfId, WAConfInfo& aInfo) {
    {
        // The record is copied under the lock because the next list delivery deletes it. The map
        // holds the list delivered last, which after a full reply is the public one; other
        // conferences are looked up at the site.
        Guard guard(m_Mutex);
        auto it = m_confMap.find(aConfId);
        if (it != m_confMap.end()) {
            aInfo = *it->second;
            return 0;
        }
    }
    return Web_Get_Conferece(aConfId, aInfo);
}

int CConfWebAccess::SendJoinOrStart(const CRtString& aNickName, const CRtString& aConfId,
                                    const CRtString& aPassword, bool aForceStart) {
    {
        Guard guard(m_Mutex);
        // The manager takes a non-empty text as success, so the reply of an earlier join must be
        // gone before any early return below.
        m_joinXml.clear();
    }
    if (!m_pWebConf) return -5;
    {
        WAUserInfo user;
        {
            Guard guard(m_Mutex);
            user = m_userInfo;
        }
        // Needed here because a conference found in the map skips Web_Get_Conferece, which would
        // otherwise hand over the user.
        m_pWebConf->SetUserInfo(user);
    }
    WAConfInfo conf;
    int rv = FindConference(aConfId, conf);
    if (rv != 0) return rv;
    // Comes after the lookup and before the request, so the join or start goes out under the
    // nickname.
    Web_Set_DisplayName(aNickName);
    CRtString siteUrl;
    {
        Guard guard(m_Mutex);
        siteUrl = m_siteUrl;
    }
    // A conference that runs already, or a conference of the second type, is joined; any other
    // is started, which the site allows its host only.
    bool join = !aForceStart && (conf.status == 2 || conf.confType == 2);
    // Status 2 with type 0 joins, and so does status 0 with type 2; status 0 with type 0 starts.
    // With aForceStart even a running conference takes the start branch.
    rv = join ? m_pWebConf->JoinConference(kUserData, "box", aConfId, kConfType, kServiceType,
                                           aPassword, RT_CK_OS_MAC)
              : m_pWebConf->StartConference(kUserData, siteUrl, aConfId, kConfType, kServiceType,
                                            aPassword, RT_CK_OS_MAC);
    // A failed request may have delivered some text already; emptying it makes the manager report
    // -5.
    if (rv != 0) {
        Guard guard(m_Mutex);
        m_joinXml.clear();
    }
    // Returned for a failed request too: only the emptied reply shows that failure.
    return 0;
}

int CConfWebAccess::Web_JoinConference(const CRtString& aNickName, const CRtString& aConfId,
                                       const CRtString& aPassword) {
    int rv = SendJoinOrStart(aNickName, aConfId, aPassword, false);
    if (rv == 0) RT_INFO_TRACE("CConfWebAccess::Web_Get_ConfConfig Leave");
    return rv;
}

int CConfWebAccess::Web_StartConference(const CRtString& aNickName, const CRtString& aConfId,
                                        const CRtString& aPassword) {
    return SendJoinOrStart(aNickName, aConfId, aPassword, true);
}

int CConfWebAccess::Web_ScheduleConference(const char* aSubject, const char* aPassword, int,
                                           unsigned int aDuration, int aMaxAmount) {
    CRtString displayName;
    {
        Guard guard(m_Mutex);
        displayName = m_displayName;
    }
    Web_Set_DisplayName(displayName);
    if (!m_pWebConf) return -1;
    PrepareConfRequest();
    // No start time is passed, unlike in Web_ScheduleReservedConf; the third argument of this
    // method is ignored.
    return m_pWebConf->ScheduleConference(kUserData, Text(aSubject), Text(aPassword), 0, kConfType,
                                          kServiceType, std::vector<WAInvitedUser>(), aDuration, 0,
                                          kIgnoreCheckOptions, 0,
                                          static_cast<unsigned int>(aMaxAmount));
}

int CConfWebAccess::Web_ScheduleReservedConf(
    const char* aSubject, const char* aPassword, int aKind, const char* aStartTime,
    const char* aEndTime, int aHidden, int aPattern, int aMaxAmount, BREN_BandWidth aBandWidth,
    BREN_Resolution aResolution, BREN_AudioMode aAudioMode, const char* aAudioTransmission,
    bool aH323, BREN_H323_Resolution aH323Resolution, BREN_H323_BandWidth aH323BandWidth,
    BREN_H323_VideoEncode aH323VideoEncode, BREN_H323_AudioEncode aH323AudioEncode) {
    CRtString displayName;
    {
        Guard guard(m_Mutex);
        displayName = m_displayName;
    }
    Web_Set_DisplayName(displayName);
    time_t start = ParseLocalTime(aStartTime);
    time_t end = ParseLocalTime(aEndTime);
    // Whole minutes, the rest dropped: 10:00:00 to 11:30:00 is 5400 seconds and gives 90, while 59
    // seconds give 0. An unreadable time also gives 0.
    long duration = (start < 0 || end < 0) ? 0 : static_cast<long>(end - start) / 60;
    // A duration of 0 or less covers unreadable times, an end before the start and spans under a
    // minute. Kinds other than 0 and 1 have no code below.
    if (!m_pWebConf || duration <= 0 || (aKind != 0 && aKind != 1)) {
        RT_WARNING_TRACE("CConfWebAccess::Web_ScheduleReservedConf, nothing sent, kind="
                         << aKind << " duration=" << duration);
        return -1;
    }
    PrepareConfRequest();
    // Kind 0 goes out as conference type 2 and kind 1 as type 0. The start is sent as seconds
    // since 1970.
    return m_pWebConf->ScheduleReservedConf(
        kUserData, Text(aSubject), Text(aPassword), aHidden, aKind == 0 ? 2 : 0,
        static_cast<unsigned int>(aPattern), kServiceType, std::vector<WAInvitedUser>(),
        static_cast<unsigned int>(duration), static_cast<unsigned int>(start), 0,
        kIgnoreCheckOptions, static_cast<unsigned int>(aMaxAmount), aBandWidth, aResolution,
        aAudioMode, Text(aAudioTransmission), aH323 ? 1 : 0, aH323Resolution, aH323BandWidth,
        aH323VideoEncode, aH323AudioEncode);
}

CRtString CConfWebAccess::GetJoinConfXml() const {
    // Returned as a copy made under the lock; a reference could change while the caller reads it.
    Guard guard(m_Mutex);
    return m_joinXml;
}

CRtString CConfWebAccess::GetConfInfoText() const {
    Guard guard(m_Mutex);
    return m_confInfoText;
}

WASiteInfo CConfWebAccess::GetSiteInfo() const {
    Guard guard(m_Mutex);
    return m_siteInfo;
}

void CConfWebAccess::OnSetXMLString(char* aText, int) {
    Guard guard(m_Mutex);
    // The length is ignored, so the text must end in a zero. It has to arrive before the join or
    // start request returns, because the manager reads m_joinXml right after.
    m_joinXml = Text(aText);
}

void CConfWebAccess::OnSiteInfo(int aResult, const WASiteInfo& aInfo) {
    // Turned away once Shutdown has begun. Any return added after this line must call
    // LeaveCallback first, or Shutdown waits forever.
    if (!EnterCallback()) return;
    {
        Guard guard(m_Mutex);
        // Stored before the manager is told, so a sink that asks for the site at once gets the new
        // record. The lock is released first, since that question takes it again.
        m_siteInfo = aInfo;
        m_siteName = aInfo.siteName;
    }
    m_pManager->OnSiteInfo(aResult);
    LeaveCallback();
}

void CConfWebAccess::OnGetConferenceList(int aResult, unsigned int,
                                         const std::vector<WAConfInfo*>& aOwn,
                                         const std::vector<WAConfInfo*>& aPublic,
                                         const CRtString& aSiteName) {
    RT_INFO_TRACE("CConfWebAccess::OnGetConferenceList:nResult:" << aResult
                                                                 << " strSiteName:" << aSiteName);
    if (aOwn.empty() && aPublic.empty()) m_pManager->OnGetConfList(aResult, 0, nullptr);
    // Takes over the records of both lists: each ends up in the map or is deleted. With own A and
    // B and public B, A is told first with a count of 1, then B with a count of 1, then comes one
    // call with no record.
    std::set<CRtString> publicIds;
    for (const WAConfInfo* conf : aPublic) publicIds.insert(conf->confId);
    // A conference in both lists comes once, with the public list.
    std::vector<WAConfInfo*> ownOnly;
    for (WAConfInfo* conf : aOwn) {
        // The public record with the same id is delivered instead. The two lists must hold
        // separate objects, as this one is deleted while the other is still needed.
        if (publicIds.count(conf->confId))
            delete conf;
        else
            ownOnly.push_back(conf);
    }
    DeliverList(aResult, ownOnly);
    DeliverList(aResult, aPublic);
    // Every delivery ends in a call with no record: failures and an empty last list have made
    // it already.
    if (aResult == 0 && !aPublic.empty()) m_pManager->OnGetConfList(aResult, 0, nullptr);
}

void CConfWebAccess::DeliverList(int aResult, const std::vector<WAConfInfo*>& aList) {
    {
        // Each delivery replaces the map, so records of the previous list are gone from here on.
        Guard guard(m_Mutex);
        for (auto& entry : m_confMap) delete entry.second;
        m_confMap.clear();
    }
    for (WAConfInfo* conf : aList) {
        WAConfInfo copy;
        {
            Guard guard(m_Mutex);
            // A new id gets a null slot, and deleting null does nothing.
            WAConfInfo*& slot = m_confMap[conf->confId];
            // A repeated id replaces the record it repeats.
            if (slot != conf) delete slot;
            slot = conf;
            copy = *conf;
        }
        // The manager gets a copy, with the lock released: its sink may call back in and need the
        // lock, and a later delivery may delete the stored record. The count is the size of this
        // list, not of both together.
        m_pManager->OnGetConfList(aResult, aList.size(), &copy);
    }
    if (aResult != 0) m_pManager->OnGetConfList(aResult, 0, nullptr);
    if (aList.empty()) m_pManager->OnGetConfList(aResult, 0, nullptr);
}

void CConfWebAccess::OnScheduleConference(int aResult, unsigned int, const CRtString& aConfId,
                                          const CRtString&) {
    // The id is passed as the text and is valid only during the call. Not counted by
    // EnterCallback: Shutdown ends these replies by deleting m_pWebConf.
    m_pManager->OnScheduleConf(aResult, aConfId.c_str());
}
