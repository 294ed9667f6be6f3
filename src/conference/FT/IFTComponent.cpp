/*
 * Puts a thin component front over a CFt, which does the file transfer work. Each component
 * creates one CFt and deletes it at its own end; in between, the calls pass their arguments on and
 * hand back its answer unchanged. Every forwarding call first checks m_pFt and falls back to 0,
 * null or false without it.
 */
#include "conference/FT/IFTComponent.h"

#include "conference/FT/CFt.h"
#include "h/SDKInterfaces/tagComponetNode.h"

// The new component is both returned and stored through aComponent when that is not null. Both
// pointers name one object, so it must be destroyed only once.
IFTComponent* IFTComponent::CreateInstance(IFTComponent** aComponent) {
    IFTComponent* component = new IFTComponent;
    if (aComponent) *aComponent = component;
    return component;
}

// Clearing the caller's pointer makes a second call with it do nothing. Other copies of the
// pointer are not cleared.
IFTComponent** IFTComponent::DestoryInstance(IFTComponent** aComponent) {
    if (aComponent && *aComponent) {
        delete *aComponent;
        *aComponent = nullptr;
    }
    return aComponent;
}

IFTComponent::IFTComponent() : m_pFt(new CFt) {}

IFTComponent::~IFTComponent() { delete m_pFt; }

int IFTComponent::GetComponentType() { return COMPONENT_TYPE_FT; }
int IFTComponent::Attach(ISessionClient* aSession) { return m_pFt ? m_pFt->Attach(aSession) : 0; }
int IFTComponent::Detach(int aReason) { return m_pFt ? m_pFt->Detach(aReason) : 0; }
void IFTComponent::SetUserInfo(const CBrenRosterInfo& aInfo) {
    if (m_pFt) m_pFt->SetUserInfo(aInfo);
}
void IFTComponent::SetSink(IFtSink* aSink) {
    if (m_pFt) m_pFt->SetSink(aSink);
}

IFtSink* IFTComponent::GetSink() const { return m_pFt ? m_pFt->GetSink() : nullptr; }

// aHandle is passed on by reference, so a value CFt stores in it reaches the caller.
int IFTComponent::FT_Update_File(std::string aPath, int& aHandle, int aSize,
                                 std::string aDescription) {
    return m_pFt ? m_pFt->FT_Update_File(aPath, aHandle, aSize, aDescription) : 0;
}
int IFTComponent::FT_Cancel_DownLoadFile(int aHandle) {
    return m_pFt ? m_pFt->FT_Cancel_DownLoadFile(aHandle) : 0;
}
int IFTComponent::FT_Cancel_UpdateFile(int aHandle) {
    return m_pFt ? m_pFt->FT_Cancel_UpdateFile(aHandle) : 0;
}
int IFTComponent::FT_Delete_File(int aHandle) { return m_pFt ? m_pFt->FT_Delete_File(aHandle) : 0; }
int IFTComponent::FT_Set_MaxFileSize(int aMegabytes) {
    return m_pFt ? m_pFt->FT_Set_MaxFileSize(aMegabytes) : 0;
}
int IFTComponent::FT_DownLoad_File(int aHandle, std::string aSavePath) {
    return m_pFt ? m_pFt->FT_DownLoad_File(aHandle, aSavePath) : 0;
}
bool IFTComponent::FT_Get_FileInfo(int aHandle, tagConfBrenFileInfo& aInfo) {
    return m_pFt && m_pFt->FT_Get_FileInfo(aHandle, aInfo);
}
int IFTComponent::FT_CleanUpFileList() { return m_pFt ? m_pFt->FT_CleanUpFileList() : 0; }
int IFTComponent::FT_Set_TransferConfig(int aUnused, int aBlockKilobytes, int aMaxMegabytes) {
    return m_pFt ? m_pFt->FT_Set_TransferConfig(aUnused, aBlockKilobytes, aMaxMegabytes) : 0;
}
int IFTComponent::FT_init(int aUnused, int aBlockKilobytes, int aMaxMegabytes) {
    return m_pFt ? m_pFt->FT_init(aUnused, aBlockKilobytes, aMaxMegabytes) : 0;
}
