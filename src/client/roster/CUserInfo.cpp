/*
 * Keeps the roster as a vector of records, each with a name, role word, audio state and video
 * channels, and announces changes as Qt signals. Roster notices enter at OnRosterInfoUpdate, which
 * decodes the name and passes it to the add, remove or change handler; device notices enter at the
 * audio and video setters. A handler takes m_lock, finds the record by linear search, changes it
 * and emits the matching signal. An arrival has to come first: a later roster or device notice
 * about an unlisted user is dropped without a signal, and the getters answer false, an empty name
 * or channel 0.
 */
#include "client/roster/CUserInfo.h"

#include <QDebug>
#include <algorithm>

#include "client/login/CUtil.h"

namespace {

const char* BoolText(bool value) { return value ? "true" : "false"; }

// The role classes that may call a roll: host, presenter and assistant.
bool IsRollCaller(unsigned long role) {
    // The class is the low four bits, compared as a whole value; higher bits are ignored. Role
    // 0x101 gives 1 and passes, while 0x8 or a mixed value such as 3 does not.
    const unsigned long roleClass = role & 0xF;
    return roleClass == 1 || roleClass == 2 || roleClass == 4;
}

}  // namespace

CUserInfo::CUserInfo(QObject* parent) : QObject(parent) {}

CUserInfo::~CUserInfo() { RemoveAll(); }

void CUserInfo::OnCallAtt(bool bStart, int nSeconds, unsigned long dwCallerID) {
    // A start opens a modal question on every screen, so it must come from someone the
    // roster lists with a role that may call a roll; a stop only closes it and always passes.
    if (bStart && !MayCallRoll(dwCallerID)) {
        qWarning() << "CUserInfo::OnCallAtt ignored, caller is not host, presenter or assistant"
                   << "id=" << dwCallerID;
        return;
    }
    // Unlike the roster signals, this one goes out without m_lock held, because MayCallRoll has
    // released it on return.
    emit call_signal(bStart, nSeconds, dwCallerID);
}

bool CUserInfo::MayCallRoll(unsigned long dwCallerID) {
    std::lock_guard<std::mutex> locker(m_lock);
    tagRosterUser* caller = FindUserInfo(dwCallerID);
    return caller && IsRollCaller(caller->dwUserRole);
}

void CUserInfo::OnCallingResponseAtt(int) {}

void CUserInfo::OnJoinConference(int) {}

void CUserInfo::OnLeaveConference(int) {}

void CUserInfo::OnReconnectServer(int) {}

void CUserInfo::OnRosterInfoUpdate(UpdateRosterInfoType type, unsigned long dwUserID,
                                   const char* strUserName, int nLength, unsigned long dwUserRole) {
    // A null name pointer becomes an empty string and is never handed to the decoder.
    const QString name =
        strUserName
            ? CUtil::UnicodeToString(reinterpret_cast<const unsigned char*>(strUserName), nLength)
            : QString();
    if (CUtil::DebugEnable()) {
        qDebug() << "CUserInfo::OnRosterInfoUpdate "
                 << "type=" << type << " dwUserID=" << dwUserID << " strUserName=" << name
                 << " nlength=" << nLength << " dwUserRole=" << dwUserRole;
    }
    // No lock is held here: each handler takes m_lock itself, and since the mutex is not
    // recursive, locking around this switch would deadlock.
    switch (type) {
        case UPDATE_ROSTER_ADD:
            OnAddUser(dwUserID, name, dwUserRole);
            break;
        case UPDATE_ROSTER_REMOVE:
            OnRemoveUser(dwUserID, name, dwUserRole);
            break;
        case UPDATE_ROSTER_CHANGE:
            ModifyUser(dwUserID, name, dwUserRole);
            break;
        default:
            qDebug() << "CUserInfo::OnRosterInfoUpdate Type_Unknown !!! "
                     << "type=" << type << " ID=" << dwUserID << " role=" << dwUserRole;
            break;
    }
}

void CUserInfo::OnAddUser(unsigned long dwUserID, const QString& strUserName,
                          unsigned long dwUserRole) {
    // A role with this bit set, such as 0x40001, never enters the list, so later notices for that
    // ID find no record and stop there.
    if (dwUserRole & kUnlistedKind) return;
    std::lock_guard<std::mutex> locker(m_lock);
    if (CUtil::DebugEnable()) {
        qDebug() << "CUserInfo::OnAddUser dwUserID=" << dwUserID << " strUserName=" << strUserName
                 << " dwUserRole=" << dwUserRole;
    }
    // A repeated arrival keeps the first record with its role, audio state and channels. It must
    // not signal again, since a listener that appends a row per signal, as Frm_UserInfo::OnAddUser
    // does, would show the user twice.
    if (FindUserInfo(dwUserID)) return;
    auto user = std::make_unique<tagRosterUser>();
    user->strUserName = strUserName.toUtf8();
    user->dwUserID = dwUserID;
    user->dwUserRole = dwUserRole;
    m_users.push_back(std::move(user));
    emit sgl_OnAddUser(dwUserID, strUserName, dwUserRole);
}

void CUserInfo::OnRemoveUser(unsigned long dwUserID, const QString& strUserName,
                             unsigned long dwUserRole) {
    std::lock_guard<std::mutex> locker(m_lock);
    if (CUtil::DebugEnable()) {
        qDebug() << "CUserInfo::OnRemoveUser dwUserID=" << dwUserID
                 << " strUserName=" << strUserName << " dwUserRole=" << dwUserRole;
    }
    // Searches here instead of through FindUserInfo because erase needs the iterator, not a record
    // pointer.
    auto it = std::find_if(m_users.begin(), m_users.end(),
                           [dwUserID](const auto& user) { return user->dwUserID == dwUserID; });
    if (it == m_users.end()) return;
    // Frees the record together with its video entries; no sgl_OnDeleteVideo is sent for them. The
    // signal below uses only the arguments, so nothing reads the freed record.
    m_users.erase(it);
    emit sgl_OnRemoveUser(dwUserID, strUserName, dwUserRole);
}

void CUserInfo::ModifyUser(unsigned long dwUserID, const QString& strUserName,
                           unsigned long dwUserRole) {
    std::lock_guard<std::mutex> locker(m_lock);
    if (CUtil::DebugEnable()) {
        qDebug() << "CUserInfo::ModifyUser dwUserID=" << dwUserID << " strUserName=" << strUserName
                 << " dwUserRole=" << dwUserRole;
    }
    tagRosterUser* user = FindUserInfo(dwUserID);
    if (!user) return;
    // The role stays as stored: only arrivals and role updates decide it.
    user->strUserName = strUserName.toUtf8();
    emit sgl_OnModifyUser(dwUserID, strUserName, dwUserRole);
}

void CUserInfo::OnUpdateUserPriviledge(USER_PRIVILEDGE_TYPE type, bool bState) {
    if (CUtil::DebugEnable()) {
        qDebug() << "CUserInfo::OnUpdateUserPriviledge "
                 << "type=" << type << " state=" << bState;
    }
}

void CUserInfo::OnBeginRecordFailed(bool) {}

void CUserInfo::OnRecordNotify(bool) {}

void CUserInfo::OnInvitePhoneConfirm(const char*, int, bool) {}

void CUserInfo::OnUserRoleUpdate(unsigned long dwUserID, unsigned long dwNewRole) {
    std::lock_guard<std::mutex> locker(m_lock);
    if (CUtil::DebugEnable()) {
        qDebug() << "CUserInfo::OnUserRoleUpdate id=" << dwUserID << " newRole=" << dwNewRole;
    }
    tagRosterUser* user = FindUserInfo(dwUserID);
    if (!user) return;
    // Replaces the whole role word, higher bits included, so the next MayCallRoll or IsHost
    // already judges by the new role.
    user->dwUserRole = dwNewRole;
    emit sgl_OnUserRoleUpdate(dwUserID, dwNewRole);
}

void CUserInfo::SetAudioState(unsigned long dwUserID, bool bHaveDev, bool bOpenDev) {
    std::lock_guard<std::mutex> locker(m_lock);
    if (CUtil::DebugEnable()) {
        qDebug() << "CUserInfo::SetAudioState dwUserID=" << dwUserID
                 << " bHaveDev=" << BoolText(bHaveDev) << " bOpenDev=" << BoolText(bOpenDev);
    }
    tagRosterUser* user = FindUserInfo(dwUserID);
    if (!user) return;
    // Packs both flags into one number: 0 without a device, 1 for a closed device, 2 for an open
    // one. Without a device bOpenDev is ignored, so (false, true) still gives 0.
    user->nAudioState = bHaveDev ? 1 + (bOpenDev ? 1 : 0) : 0;
    emit sgl_OnSetAudioState(dwUserID, bHaveDev, bOpenDev);
}

void CUserInfo::SetVideoState(unsigned long dwChannelID, bool bOpenDev) {
    std::lock_guard<std::mutex> locker(m_lock);
    if (CUtil::DebugEnable()) {
        qDebug() << "CUserInfo::SetVideoState dwChannelID=" << dwChannelID
                 << " bOpenDev=" << BoolText(bOpenDev);
    }
    // The notice names only a channel, so every user's channels are searched and the first match
    // wins. This relies on channel IDs being unique across users; an unknown channel changes
    // nothing and sends no signal.
    for (const auto& user : m_users) {
        for (const auto& video : user->videos) {
            if (video->dwChannelID != dwChannelID) continue;
            video->bOpen = bOpenDev;
            emit sgl_OnSetVideoState(dwChannelID, bOpenDev);
            return;
        }
    }
}

void CUserInfo::AddNewVideo(unsigned long dwUserID, unsigned long dwChannelID) {
    std::lock_guard<std::mutex> locker(m_lock);
    if (CUtil::DebugEnable()) {
        qDebug() << "CUserInfo::AddNewVideo dwUserID=" << dwUserID
                 << " dwChannelID=" << dwChannelID;
    }
    tagRosterUser* user = FindUserInfo(dwUserID);
    if (!user) return;
    // A channel announced again is reset to closed instead of being stored twice, and the signal
    // below is sent in both cases.
    if (tagRosterVideo* known = FindVideoChannel(dwUserID, dwChannelID)) {
        known->bOpen = false;
    } else {
        auto video = std::make_unique<tagRosterVideo>();
        video->dwChannelID = dwChannelID;
        user->videos.push_back(std::move(video));
    }
    emit sgl_OnAddNewVideo(dwUserID, dwChannelID);
}

void CUserInfo::DeleteVideo(unsigned long dwUserID, unsigned long dwChannelID) {
    std::lock_guard<std::mutex> locker(m_lock);
    if (CUtil::DebugEnable()) {
        qDebug() << "CUserInfo::DeleteVideo dwUserID=" << dwUserID
                 << " dwChannelID=" << dwChannelID;
    }
    tagRosterUser* user = FindUserInfo(dwUserID);
    if (!user) return;
    auto& videos = user->videos;
    auto it = std::find_if(videos.begin(), videos.end(), [dwChannelID](const auto& video) {
        return video->dwChannelID == dwChannelID;
    });
    if (it != videos.end()) videos.erase(it);
    // Sent for a listed user even if the channel was not on record, so listeners must accept a
    // channel they do not know.
    emit sgl_OnDeleteVideo(dwUserID, dwChannelID);
}

bool CUserInfo::IsHost(unsigned long dwUserID) {
    std::lock_guard<std::mutex> locker(m_lock);
    if (CUtil::DebugEnable()) qDebug() << "CUserInfo::IsHost dwUserID=" << dwUserID;
    tagRosterUser* user = FindUserInfo(dwUserID);
    // Tests bit 0 alone, so higher bits do not matter: 0x101 counts as host.
    return user && (user->dwUserRole & 1);
}

QByteArray CUserInfo::GetUserName(unsigned long dwUserID) {
    std::lock_guard<std::mutex> locker(m_lock);
    tagRosterUser* user = FindUserInfo(dwUserID);
    // Returned by value, so the caller can keep the UTF-8 name after the lock is released and the
    // record is gone.
    return user ? user->strUserName : QByteArray();
}

unsigned long CUserInfo::GetChannelId(unsigned long dwUserID) {
    std::lock_guard<std::mutex> locker(m_lock);
    tagRosterUser* user = FindUserInfo(dwUserID);
    if (!user || user->videos.empty()) return 0;
    // Channels stand in order of arrival and the oldest is reported: with 5 then 9 added the
    // answer is 5, and 9 once 5 is deleted. 0 means no channel.
    return user->videos.front()->dwChannelID;
}

// Takes no lock itself, as its callers already hold the non-recursive one. The pointer survives
// growth of the vector, because records are held by unique_ptr, but not removal of the user, so it
// must not be used after the lock is released.
tagRosterUser* CUserInfo::FindUserInfo(unsigned long dwUserID) {
    if (CUtil::DebugEnable()) qDebug() << "CUserInfo::FindUserInfo dwUserID=" << dwUserID;
    for (const auto& user : m_users) {
        if (user->dwUserID == dwUserID) return user.get();
    }
    return nullptr;
}

// Null means either an unknown user or an unknown channel; a caller that must tell them apart
// looks up the user first, as AddNewVideo does.
tagRosterVideo* CUserInfo::FindVideoChannel(unsigned long dwUserID, unsigned long dwChannelID) {
    tagRosterUser* user = FindUserInfo(dwUserID);
    if (!user) return nullptr;
    for (const auto& video : user->videos) {
        if (video->dwChannelID == dwChannelID) return video.get();
    }
    return nullptr;
}

void CUserInfo::SetMaxUserNum(int nMaxUserNum) {
    std::lock_guard<std::mutex> locker(m_lock);
    m_nMaxUserNum = nMaxUserNum;
    emit sgl_OnSetMaxUserNum(nMaxUserNum);
}

// Empties the list without sending sgl_OnRemoveUser, so a listener that mirrors the roster has to
// be cleared separately, as Frm_UserInfo::Cleanup does for its rows.
void CUserInfo::RemoveAll() {
    std::lock_guard<std::mutex> locker(m_lock);
    if (CUtil::DebugEnable()) qDebug() << "CUserInfo::RemoveAll";
    m_users.clear();
}

void CUserInfo::Cleanup() { RemoveAll(); }
