/*
 * Puts the component interfaces in front of a CAS object that does the work. The constructor
 * creates that object and the destructor deletes it, so both live equally long, and the methods
 * between them pass their arguments on unchanged. No state is kept here besides the pointer.
 */
#include "conference/AS/IASComponent.h"

#include "conference/AS/CAS.h"

IASComponent* IASComponent::CreateInstance(IASComponent** aComponent) {
    // Plain new reports failure by throwing, so the result needs no null check. The caller gets
    // the same pointer twice, by return value and through aComponent when that is given, and must
    // release it only once.
    IASComponent* component = new IASComponent;
    if (aComponent) *aComponent = component;
    return component;
}

// Clears the caller's pointer after the delete, so a second call with the same variable does
// nothing. Other copies of the pointer are left dangling.
IASComponent** IASComponent::DestoryInstance(IASComponent** aComponent) {
    if (aComponent && *aComponent) {
        delete *aComponent;
        *aComponent = nullptr;
    }
    return aComponent;
}

IASComponent::IASComponent() : m_pAS(new CAS) {}

// A pointer obtained through GetAS is invalid after this.
IASComponent::~IASComponent() { delete m_pAS; }

int IASComponent::GetComponentType() { return CAS::kComponentType; }

// Each forwarder tests the pointer first; without a CAS object, calls with a result give 0, null
// or false and the others do nothing.
int IASComponent::Attach(ISessionClient* aSession) { return m_pAS ? m_pAS->Attach(aSession) : 0; }

int IASComponent::Detach(int aReason) { return m_pAS ? m_pAS->Detach(aReason) : 0; }

void IASComponent::SetUserInfo(const CBrenRosterInfo& aInfo) {
    if (m_pAS) m_pAS->SetUserInfo(aInfo);
}

void IASComponent::SetH323UserInside(bool aInside) {
    if (m_pAS) m_pAS->SetH323UserInside(aInside);
}

void IASComponent::SetSink(IASSink* aSink) {
    if (m_pAS) m_pAS->SetSink(aSink);
}

void IASComponent::SetHardDecodeSuport(bool aHard) {
    if (m_pAS) m_pAS->SetHardDecodeSuport(aHard);
}

IASSink* IASComponent::GetSink() const { return m_pAS ? m_pAS->GetSink() : nullptr; }

bool IASComponent::GetHardDecodeSuport() const {
    return m_pAS ? m_pAS->GetHardDecodeSuport() : false;
}

void IASComponent::StartDesktopShare(SHARE_MODE aMode) {
    if (m_pAS) m_pAS->StartDesktopShare(aMode);
}

void IASComponent::StopDesktopShare() {
    if (m_pAS) m_pAS->StopDesktopShare();
}

void IASComponent::PauseDesktopShare() {
    if (m_pAS) m_pAS->PauseDesktopShare();
}

void IASComponent::ContinueDesktopShare() {
    if (m_pAS) m_pAS->ContinueDesktopShare();
}

// The array is handed on as a bare pointer with its count; nothing is copied or checked at this
// level.
void IASComponent::PullProcessID2As(WndHandle_Type aType, unsigned int* aPids, int aCount) {
    if (m_pAS) m_pAS->PullProcessID2As(aType, aPids, aCount);
}

void IASComponent::StartApplyControl() {
    if (m_pAS) m_pAS->StartApplyControl();
}

void IASComponent::SendKeyBoardOrMouseData(const _tagActionNode& aAction) {
    if (m_pAS) m_pAS->SendKeyBoardOrMouseData(aAction);
}

void IASComponent::ApplyControlRsp(unsigned int aNodeId, bool aResult) {
    if (m_pAS) m_pAS->ApplyControlRsp(aNodeId, aResult);
}

void IASComponent::CancleApplyCtrlRqst() {
    if (m_pAS) m_pAS->CancleApplyCtrlRqst();
}

void IASComponent::GrantCtrlRqst(unsigned int aNodeId) {
    if (m_pAS) m_pAS->GrantCtrlRqst(aNodeId);
}

void IASComponent::GrantCtrlRsp(bool aAccept) {
    if (m_pAS) m_pAS->GrantCtrlRsp(aAccept);
}

void IASComponent::AllowOthersComment(bool aAllow) {
    if (m_pAS) m_pAS->AllowOthersComment(aAllow);
}

void IASComponent::AdmissionControl(int aFlag) {
    if (m_pAS) m_pAS->AdmissionControl(aFlag);
}

void IASComponent::SetShareParam(int aFirst, int aSecond) {
    if (m_pAS) m_pAS->SetShareParam(aFirst, aSecond);
}
