#ifndef C_AS_H
#define C_AS_H

#include "conference/AS/CAsMgr.h"
#include "conference/AS/CAsMgrData.h"
#include "h/SDKInterfaces/IComponentBaseEx.h"
#include "h/SDKInterfaces/interfaces.h"

// The application-sharing component object: owns the data layer and the session logic and
// turns each public operation into calls on them. No lock and no thread of its own: session
// callbacks and the component calls come on the library's main thread; the sink and the
// hardware-decoding switch are plain stores from the SDK caller's thread.
class CAS : public IAS, public IComponentBaseEx {
public:
    CAS();
    ~CAS() override;

    void StartDesktopShare(SHARE_MODE aMode) override;
    void StopDesktopShare() override;
    void PauseDesktopShare() override;
    void ContinueDesktopShare() override;
    void PullProcessID2As(WndHandle_Type aType, unsigned int* aPids, int aCount) override;
    void StartApplyControl() override;
    void SendKeyBoardOrMouseData(const _tagActionNode& aAction) override;
    void ApplyControlRsp(unsigned int aNodeId, bool aResult) override;
    void CancleApplyCtrlRqst() override;
    void AdmissionControl(int aFlag) override;
    void GrantCtrlRqst(unsigned int aNodeId) override;
    void GrantCtrlRsp(bool aAccept) override;
    void AllowOthersComment(bool aAllow) override;
    void SetShareParam(int aFirst, int aSecond) override;

    virtual void SetSink(IASSink* aSink);
    int Attach(ISessionClient* aSession) override;
    int Detach(int aReason) override;
    void SetUserInfo(const CBrenRosterInfo& aInfo) override;
    int GetComponentType() override { return kComponentType; }
    void SetSecurity(bool) override {}
    void BeginRecord(bool) override {}
    void SetH323UserInside(bool aInside) override;
    void SetHardDecodeSuport(bool aHard);
    IASSink* GetSink() const { return m_pSink; }
    bool GetHardDecodeSuport() const { return m_bHardDecode; }

    enum { kComponentType = 2 };

    CAsMgrData& Data() { return m_AsMgrData; }
    CAsMgr& Mgr() { return m_AsMgr; }

private:
    CAsMgrData m_AsMgrData;
    IASSink* m_pSink = nullptr;  // not owned
    // Declared after the data layer, so it goes first.
    CAsMgr m_AsMgr;
    bool m_bH323UserInside = false;
    bool m_bHardDecode = true;
};

#endif
