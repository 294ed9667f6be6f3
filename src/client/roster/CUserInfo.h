#ifndef CLIENT_ROSTER_CUSERINFO_H
#define CLIENT_ROSTER_CUSERINFO_H

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>
#include <mutex>
#include <vector>

#include "client/roster/tagRosterUser.h"
#include "h/SDKInterfaces/interfaces.h"

// The client's model of the conference's participants and its conference-client sink.
// The library calls the sink operations on its main thread, the audio sink calls
// SetAudioState on another library thread, and the video display calls the video setters and
// the getters on the GUI thread. One non-recursive lock guards the list and every record, and
// the signals are emitted under it: a slot connected to them that runs on the emitting thread
// must never call back into this object.
class CUserInfo : public QObject, public IConfClientSink {
    Q_OBJECT
public:
    explicit CUserInfo(QObject* parent = nullptr);
    ~CUserInfo() override;

    // IConfClientSink
    void OnCallAtt(bool bStart, int nSeconds, unsigned long dwCallerID) override;
    void OnCallingResponseAtt(int nUserID) override;
    void OnJoinConference(int nResult) override;
    void OnLeaveConference(int nReason) override;
    void OnReconnectServer(int nResult) override;
    void OnRosterInfoUpdate(UpdateRosterInfoType type, unsigned long dwUserID,
                            const char* strUserName, int nLength,
                            unsigned long dwUserRole) override;
    void OnUpdateUserPriviledge(USER_PRIVILEDGE_TYPE type, bool bState) override;
    void OnBeginRecordFailed(bool bStart) override;
    void OnRecordNotify(bool bOn) override;
    void OnInvitePhoneConfirm(const char* strNumber, int nLength, bool bOk) override;
    void OnUserRoleUpdate(unsigned long dwUserID, unsigned long dwNewRole) override;

    void SetAudioState(unsigned long dwUserID, bool bHaveDev, bool bOpenDev);
    void SetVideoState(unsigned long dwChannelID, bool bOpenDev);
    void AddNewVideo(unsigned long dwUserID, unsigned long dwChannelID);
    void DeleteVideo(unsigned long dwUserID, unsigned long dwChannelID);
    bool IsHost(unsigned long dwUserID);
    QByteArray GetUserName(unsigned long dwUserID);
    unsigned long GetChannelId(unsigned long dwUserID);
    void SetMaxUserNum(int nMaxUserNum);
    void RemoveAll();
    void Cleanup();

    // The caller holds the roster lock.
    tagRosterUser* FindUserInfo(unsigned long dwUserID);
    tagRosterVideo* FindVideoChannel(unsigned long dwUserID, unsigned long dwChannelID);

signals:
    void sgl_OnAddUser(unsigned long dwUserID, QString strUserName, unsigned long dwUserRole);
    void sgl_OnRemoveUser(unsigned long dwUserID, QString strUserName, unsigned long dwUserRole);
    void sgl_OnModifyUser(unsigned long dwUserID, QString strUserName, unsigned long dwUserRole);
    void sgl_OnUserRoleUpdate(unsigned long dwUserID, unsigned long dwNewRole);
    void sgl_OnSetAudioState(unsigned long dwUserID, bool bHaveDev, bool bOpenDev);
    void sgl_OnSetVideoState(unsigned long dwChannelID, bool bOpenDev);
    void sgl_OnAddNewVideo(unsigned long dwUserID, unsigned long dwChannelID);
    void sgl_OnDeleteVideo(unsigned long dwUserID, unsigned long dwChannelID);
    void sgl_OnSetMaxUserNum(int nMaxUserNum);
    void call_signal(bool bStart, int nSeconds, unsigned long dwCallerID);

private:
    static constexpr unsigned long kUnlistedKind = 0x40000;

    void OnAddUser(unsigned long dwUserID, const QString& strUserName, unsigned long dwUserRole);
    void OnRemoveUser(unsigned long dwUserID, const QString& strUserName, unsigned long dwUserRole);
    void ModifyUser(unsigned long dwUserID, const QString& strUserName, unsigned long dwUserRole);
    bool MayCallRoll(unsigned long dwCallerID);

    int m_nMaxUserNum = 0;
    std::vector<std::unique_ptr<tagRosterUser>> m_users;  // guarded by m_lock
    // A standard mutex, which the race checker sees, unlike Qt's own.
    std::mutex m_lock;
};

#endif
