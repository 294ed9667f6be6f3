#ifndef I_AS_COMPONENT_H
#define I_AS_COMPONENT_H

#include "h/SDKInterfaces/IComponentBaseEx.h"
#include "h/SDKInterfaces/interfaces.h"

class CAS;

// The application-sharing component (type 2) as the component controller makes it: a facade
// that forwards every call to the component object it owns. Same threads as CAS.
class IASComponent : public IComponentBaseEx, public IAS {
public:
    static IASComponent* CreateInstance(IASComponent** aComponent);
    static IASComponent** DestoryInstance(IASComponent** aComponent);

    IASComponent();
    ~IASComponent() override;

    int GetComponentType() override;
    int Attach(ISessionClient* aSession) override;
    int Detach(int aReason) override;
    void SetUserInfo(const CBrenRosterInfo& aInfo) override;
    void SetSecurity(bool) override {}
    void BeginRecord(bool) override {}
    void SetH323UserInside(bool aInside) override;
    // Not owned; null allowed.
    virtual void SetSink(IASSink* aSink);
    void StartDesktopShare(SHARE_MODE aMode) override;
    void StopDesktopShare() override;
    void PauseDesktopShare() override;
    void ContinueDesktopShare() override;
    void PullProcessID2As(WndHandle_Type aType, unsigned int* aPids, int aCount) override;
    void StartApplyControl() override;
    void SendKeyBoardOrMouseData(const _tagActionNode& aAction) override;
    void ApplyControlRsp(unsigned int aNodeId, bool aResult) override;
    void CancleApplyCtrlRqst() override;
    void GrantCtrlRqst(unsigned int aNodeId) override;
    void GrantCtrlRsp(bool aAccept) override;
    void AllowOthersComment(bool aAllow) override;
    void AdmissionControl(int aFlag) override;
    void SetShareParam(int aFirst, int aSecond) override;

    // Whether received screen data may be decoded in hardware.
    void SetHardDecodeSuport(bool aHard);
    IASSink* GetSink() const;
    bool GetHardDecodeSuport() const;

    CAS* GetAS() const { return m_pAS; }

private:
    CAS* m_pAS;  // owned

    IASComponent(const IASComponent&) = delete;
    IASComponent& operator=(const IASComponent&) = delete;
};

#endif
