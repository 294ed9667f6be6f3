#ifndef C_AS_MGR_DATA_H
#define C_AS_MGR_DATA_H

#include <map>

#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "conference/AS/tagAsUserInfo.h"
#include "h/SDKInterfaces/interfaces.h"
#include "util/confcli/ISessionClient.h"
#include "util/confcli/ISessionClientSink.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtString.h"

class IASMgrDataSink;

// Application sharing's link to its session: it enrols, learns the two channels it sends on
// (the conference-wide "def_channel_all" and the sharing channel) and who is in the session,
// drops what the participant itself sent, hands everything else to its sink, and sends one
// PDU per operation. Lives on the library's main thread, where the session calls it; no lock.
class CAsMgrData : public ISessionClientSink {
public:
    enum { kEnrollFlag = 17, kAllChannelType = 30, kAsChannelType = 13 };

    CAsMgrData();
    ~CAsMgrData() override;

    void OnEnrollConfirm(int aResult, const CBrenSID& aUserID, const CBrenSID& aSecond,
                         const CBrenSID& aThird) override;
    void OnDetach(int aReason) override;
    void OnRosterUpdate(unsigned int aCount, const CUpdateSessRoster* aUpdates) override;
    void OnUpdateResource(unsigned int aCount, const CUpdateResource* aUpdates) override;
    void OnChannelUpdate(unsigned int aCount, const CUpdateChannel* aUpdates) override;
    void OnUserStatus(const CBrenSID& aSrcID, const CBrenSID& aUpdatedID, unsigned int aOldStatus,
                      unsigned int aNewStatus) override;
    void OnReceiveData(const CBrenSID& aSrcID, const CBrenSID& aDstID, DATA_Priority aPriority,
                       unsigned int aDataFlag, unsigned int aLength, unsigned char* aData) override;
    void OnQueryUserID(const CBrenSID& aNodeID, const CBrenSID& aUserID) override;
    virtual void SetUserInfo(const CBrenRosterInfo& aInfo);

    int Attach(ISessionClient* aSession);
    int Detach(int aReason);
    void SetSink(IASMgrDataSink* aSink) { m_ASMgrDataSink = aSink; }
    void SetAsMode(SHARE_MODE aMode);

    int SendShareInfo(unsigned char aRequest);
    int SendNotify(const CBrenSID& aDst, unsigned char aType, unsigned char aMode);
    int SendNotity(unsigned char aType);
    int SendNotifyToAllChannel(unsigned char aType, unsigned char aMode);
    int SendJoinChannelRequest(unsigned char aJoin);
    int SendControlCommand(const CBrenSID& aDst, unsigned char aCommand, unsigned int aRequestId,
                           unsigned int aParameter);
    int SendGrantCtrlCommand(unsigned int aNodeId, unsigned char aCommand, unsigned int aRequestId,
                             unsigned int aParameter);
    int SendGrantCtrlCommand(unsigned char aValue, unsigned int aRequestId, unsigned int aUnused);
    int SendCommentCommand(unsigned char aCommand);
    int SendMouseKeyb(const CBrenSID& aDst, const CRtString& aActions);
    int SendScreenData(unsigned int aDataFlag, unsigned int aLength, unsigned char* aData);
    int SendAsfData(unsigned int aDataFlag, unsigned int aLength, unsigned char* aData);
    int SendDataToAsChannel(unsigned int aDataFlag, unsigned int aLength, unsigned char* aData);
    int SendData(const CBrenSID& aDst, DATA_Priority aPriority, unsigned int aDataFlag,
                 unsigned int aLength, unsigned char* aData);

    const CBrenSID& GetOwnID() const { return m_UserInfo.GetUserId(); }
    // The session's node: join and leave requests go there, and share answers come from it.
    const CBrenSID& GetSessionNodeID() const { return m_SessionNodeID; }
    const CBrenSID& GetAllChannelID() const { return m_AllChannelID; }
    const CBrenSID& GetAsChannelID() const { return m_AsChannelID; }
    size_t GetUserCount() const { return m_AsUserMap.size(); }

private:
    int SendControlPdu(const CBrenSID& aDst, const CRtString& aBytes);
    void FreeUsers();

    CRtAutoPtr<ISessionClient> m_pSession;
    IASMgrDataSink* m_ASMgrDataSink;  // not owned
    CBrenRosterInfo m_UserInfo;
    CBrenSID m_AsChannelID;
    CBrenSID m_SessionNodeID;
    CBrenSID m_AllChannelID;
    std::map<unsigned int, tagAsUserInfo*> m_AsUserMap;  // owns its records

    CAsMgrData(const CAsMgrData&) = delete;
    CAsMgrData& operator=(const CAsMgrData&) = delete;
};

#endif
