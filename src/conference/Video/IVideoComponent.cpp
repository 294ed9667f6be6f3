/*
 * Passes each call to the video manager made in the constructor and adds only a null check.
 * CreateInstance and DestoryInstance are the pair that makes and frees a component, since the
 * constructor is private. When there is no manager, calls without a result do nothing and the
 * others answer with a fixed value.
 */
#include "conference/Video/IVideoComponent.h"

#include <new>

#include "conference/Video/CVideoManager.h"

// With nothrow, a failed allocation leaves m_pManager null instead of throwing, which is why each
// method below tests it before use.
IVideoComponent::IVideoComponent() : m_pManager(new (std::nothrow) CVideoManager) {}

IVideoComponent::~IVideoComponent() { delete m_pManager; }

// Gives the same object twice, as the result and through aComponent when that is not null, so it
// must be deleted only once. A pointer already held in *aComponent is overwritten, not deleted.
IVideoComponent* IVideoComponent::CreateInstance(IVideoComponent** aComponent) {
    IVideoComponent* component = new IVideoComponent;
    if (aComponent) *aComponent = component;
    return component;
}

// Clears the caller's pointer after the delete, so a second call with the same variable does
// nothing; other copies of the pointer are left dangling. The result is the argument itself, null
// included.
IVideoComponent** IVideoComponent::DestoryInstance(IVideoComponent** aComponent) {
    if (aComponent && *aComponent) delete *aComponent;
    if (aComponent) *aComponent = nullptr;
    return aComponent;
}

int IVideoComponent::GetComponentType() {
    // The type is a constant of the class, so the component can still be identified without a
    // manager.
    return m_pManager ? m_pManager->GetComponentType() : CVideoManager::kComponentType;
}

int IVideoComponent::Attach(ISessionClient* aSession) {
    return m_pManager ? m_pManager->Attach(aSession) : 0;
}

int IVideoComponent::Detach(int aReason) { return m_pManager ? m_pManager->Detach(aReason) : 0; }

void IVideoComponent::SetUserInfo(const CBrenRosterInfo& aInfo) {
    if (m_pManager) m_pManager->SetUserInfo(aInfo);
}

void IVideoComponent::BeginRecord(bool aStart) {
    if (m_pManager) m_pManager->BeginRecord(aStart);
}

void IVideoComponent::SetSink(IVideoSink* aSink) {
    if (m_pManager) m_pManager->SetSink(aSink);
}

IVideoSink* IVideoComponent::GetSink() const {
    // Null means either that there is no manager or that the manager has no sink to give.
    return m_pManager ? m_pManager->GetSink() : nullptr;
}

void IVideoComponent::SetLiveVideo(unsigned long aChannelID, int aIsLive) {
    if (m_pManager) m_pManager->SetLiveVideo(aChannelID, aIsLive);
}

void IVideoComponent::SendMyVideoData(const unsigned char* aData, int aLength, bool aKeyFrame,
                                      int aWidth, int aHeight, bool aIsHardEncode) {
    if (m_pManager)
        m_pManager->SendMyVideoData(aData, aLength, aKeyFrame, aWidth, aHeight, aIsHardEncode);
}

void IVideoComponent::InitializeMyVideo(int aWidth, int aHeight, int aFrameRate) {
    if (m_pManager) m_pManager->InitializeMyVideo(aWidth, aHeight, aFrameRate);
}

void IVideoComponent::OpenVideo(unsigned long aVideoID) {
    if (m_pManager) m_pManager->OpenVideo(aVideoID);
}

void IVideoComponent::CloseVideo(unsigned long aVideoID) {
    if (m_pManager) m_pManager->CloseVideo(aVideoID);
}

void IVideoComponent::CloseMyVideo() {
    if (m_pManager) m_pManager->CloseMyVideo();
}

void IVideoComponent::OpenMyVideo() {
    if (m_pManager) m_pManager->OpenMyVideo();
}

void IVideoComponent::SetVideoSync(unsigned long aChannelID, int aIsSync) {
    if (m_pManager) m_pManager->SetVideoSync(aChannelID, aIsSync);
}

void IVideoComponent::EXchange(int aWidth, int aHeight) {
    if (m_pManager) m_pManager->EXchange(aWidth, aHeight);
}

void IVideoComponent::SetHardDecoder(unsigned long aVideoID, bool aHard) {
    if (m_pManager) m_pManager->SetHardDecoder(aVideoID, aHard);
}

void IVideoComponent::RemoveLocalChannel(unsigned long aChannelID) {
    if (m_pManager) m_pManager->RemoveLocalChannel(aChannelID);
}

void IVideoComponent::CreateLocalChannel(int aValue) {
    if (m_pManager) m_pManager->CreateLocalChannel(aValue);
}

void IVideoComponent::SetLocalChannelPaused(bool aPaused) {
    if (m_pManager) m_pManager->SetLocalChannelPaused(aPaused);
}
