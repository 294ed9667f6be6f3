#ifndef C_AS_MGR_H
#define C_AS_MGR_H

#include <vector>

#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "conference/AS/ASComponentState.h"
#include "conference/AS/IASMgrDataSink.h"
#include "util/h/RtString.h"

class CASBrowser;
class CASSharer;
class CAsMgrData;

// Application sharing's session logic: every received PDU is dispatched here by type. It keeps
// the participant's sharing state (23 while its own share runs, 33 while it views another's),
// finishes the start handshake of an own share, joins and leaves the sharing channel as others
// start and stop sharing, runs the remote-control protocol and reacts to leavers. It owns the
// sharer and the viewer; only the viewer calls the client's sink.
//
// Remote control is accepted only from whom it concerns: keyboard and mouse actions only from
// the participant holding control, a control cancel only from that controller while one holds
// it, and a share answer only from the session's node.
//
// Lives on the library's main thread; no lock.
class CAsMgr : public IASMgrDataSink {
public:
    CAsMgr();
    ~CAsMgr() override;

    // IASMgrDataSink
    void OnEnrollConfirm(int, const CBrenSID&, const CBrenSID&, const CBrenSID&) override {}
    void OnDetach(int) override {}
    void OnRosterUpdate(unsigned int, const CUpdateSessRoster*) override {}
    void OnUpdateResource(unsigned int, const CUpdateResource*) override {}
    void OnChannelUpdate(unsigned int, const CUpdateChannel*) override {}
    void OnUserStatus(const CBrenSID&, const CBrenSID&, unsigned int, unsigned int) override {}
    void OnReceiveData(const CBrenSID& aSrcID, const CBrenSID& aDstID, DATA_Priority aPriority,
                       unsigned int aDataFlag, unsigned int aLength, unsigned char* aData) override;
    void OnQueryUserID(const CBrenSID&, const CBrenSID&) override {}
    void SetAsMode(SHARE_MODE aMode) override;
    void OnSharerLeaveConf(unsigned int aNodeId) override;

    virtual void SetApplyControl(ASComponentState aState);
    virtual void EndControl();
    virtual void InitializeASShare(int aFirst, int aSecond, int aThird);
    virtual bool ApplyDeskTopControl();
    virtual int SendBrowseDesktopData(void* aData, int aLength, SendDataType aType);
    virtual void SetUserInfo(const CBrenRosterInfo& aInfo);

    void SetDataSource(CAsMgrData* aData);
    void SetASSink(IASSink* aSink);
    void SetH323UserInside(bool aInside);
    void SetHardDecodeSuport(bool aHard);
    void SetShareParam(int aFirst, int aSecond);
    void SetProcessID(WndHandle_Type aType, unsigned int* aPids, int aCount);
    void StartShareDeskTop(SHARE_MODE aMode);
    void PauseShareDeskTop();
    void ContinueDesktopShare();
    void StopShareDeskTop();
    int SendMouseKeyb(const CRtString& aActions);
    bool ApplyDeskTopControlRsp(unsigned int aNodeId, bool aResult);
    void GrantCtrlRsp(bool aAccept);
    void CancleApplyDesktopCtrlRqst();
    int SendShareDesktopData(void* aData, int aLength, SendDataType aType);

    int GetCurState() const { return m_CurState; }
    SHARE_MODE GetShareMode() const { return m_ShareMode; }
    const CBrenSID& GetRemoteShareID() const { return m_RemoteShareID; }
    const CBrenSID& GetRemoteCtrlID() const { return m_RemoteCtrlID; }
    CASSharer* GetSharer() const { return m_Sharer; }
    CASBrowser* GetBrowser() const { return m_Browser; }

private:
    void ProcShareInfo(const CBrenSID& aSrcID, unsigned int aLength, unsigned char* aData);
    void ProcActions(const CBrenSID& aSrcID, unsigned int aLength, unsigned char* aData);
    void ProcControl(const CBrenSID& aSrcID, unsigned int aLength, unsigned char* aData);
    void ProcCommandData(const CBrenSID& aSrcID, unsigned char aCommand, unsigned int aParameter);
    void ProcNotifyData(const CBrenSID& aSrcID, unsigned int aLength, unsigned char* aData);
    // Frees the own share of its controller.
    void ClearController();
    bool IsController(const CBrenSID& aSrcID) const;

    bool m_bH323UserInside = false;
    bool m_bHardDecode = true;
    SHARE_MODE m_ShareMode{};
    CASSharer* m_Sharer;                 // owned
    CASBrowser* m_Browser;               // owned
    CAsMgrData* m_pAsMgrData = nullptr;  // not owned
    int m_CurState = AS_STATE_NONE;
    IASSink* m_ASSink = nullptr;  // not owned
    std::vector<CBrenSID> m_ApplyCtrlList;
    CBrenSID m_RemoteShareID;
    CBrenSID m_RemoteCtrlID;

    CAsMgr(const CAsMgr&) = delete;
    CAsMgr& operator=(const CAsMgr&) = delete;
};

#endif
