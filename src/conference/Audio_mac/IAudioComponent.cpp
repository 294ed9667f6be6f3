/*
 * Puts a component face on a CAudio that it creates in its constructor and deletes in its
 * destructor. Callers obtain the object from CreateInstance and give it back through
 * DestoryInstance; in between, calls go straight to the worker on the calling thread, with no
 * queueing or locking here. Session calls, settings and device calls share nothing but the worker
 * pointer, which is tested before each use.
 */
#include "conference/Audio_mac/IAudioComponent.h"

#include "conference/Audio_mac/CAudio.h"
#include "h/SDKInterfaces/tagComponetNode.h"
#include "util/h/RtDebug.h"

IAudioComponent::IAudioComponent() : m_pAudio(new CAudio) {}

IAudioComponent::~IAudioComponent() { delete m_pAudio; }

// The constructor is private, so instances come from here. The same pointer is returned and, when
// aComponent is not null, stored there too: one object to destroy, not two.
IAudioComponent* IAudioComponent::CreateInstance(IAudioComponent** aComponent) {
    IAudioComponent* component = new IAudioComponent;
    if (aComponent) *aComponent = component;
    return component;
}

// Clears the caller's pointer after the delete, so a second call with the same variable does
// nothing. What comes back is the argument itself, not a component.
IAudioComponent** IAudioComponent::DestoryInstance(IAudioComponent** aComponent) {
    if (aComponent && *aComponent) {
        delete *aComponent;
        *aComponent = nullptr;
    }
    return aComponent;
}

int IAudioComponent::GetComponentType() {
    RT_INFO_TRACE_THIS("IAudioComponent::GetComponentType");
    return COMPONENT_TYPE_AUDIO;
}

int IAudioComponent::Attach(ISessionClient* aSession) {
    return m_pAudio ? m_pAudio->Attach(aSession) : 0;
}
int IAudioComponent::Detach(int aReason) { return m_pAudio ? m_pAudio->Detach(aReason) : 0; }
void IAudioComponent::SetUserInfo(const CBrenRosterInfo& aInfo) {
    if (m_pAudio) m_pAudio->SetUserInfo(aInfo);
}
void IAudioComponent::SetSecurity(bool aOn) {
    if (m_pAudio) m_pAudio->SetSecurity(aOn);
}
void IAudioComponent::SetSink(IAudioSink* aSink) {
    if (m_pAudio) m_pAudio->SetSink(aSink);
}
// The worker's result is not passed on: the answer is 0 whatever CAudio::OpenAudio returned.
int IAudioComponent::OpenAudio(int aOpen) {
    if (m_pAudio) m_pAudio->OpenAudio(aOpen);
    return 0;
}
void IAudioComponent::SetStatus(int aStatus) {
    if (m_pAudio) m_pAudio->SetStatus(aStatus);
}
void IAudioComponent::SetConfData(IConfData* aConfData) {
    if (m_pAudio) m_pAudio->SetConfData(aConfData);
}
// With no worker the && stops early, so aCount keeps the value the caller gave it.
bool IAudioComponent::GetRecordDeviceNum(int& aCount) {
    return m_pAudio && m_pAudio->GetRecordDeviceNum(aCount);
}
bool IAudioComponent::GetRecordDeviceName(int aIndex, char* aName) {
    return m_pAudio && m_pAudio->GetRecordDeviceName(aIndex, aName);
}
bool IAudioComponent::SetRecordDevice(int aIndex) {
    return m_pAudio && m_pAudio->SetRecordDevice(aIndex);
}
bool IAudioComponent::GetPlayoutDeviceNum(int& aCount) {
    return m_pAudio && m_pAudio->GetPlayoutDeviceNum(aCount);
}
bool IAudioComponent::GetPlayoutDeviceName(int aIndex, char* aName) {
    return m_pAudio && m_pAudio->GetPlayoutDeviceName(aIndex, aName);
}
bool IAudioComponent::SetPlayoutDevice(int aIndex) {
    return m_pAudio && m_pAudio->SetPlayoutDevice(aIndex);
}
bool IAudioComponent::SetPlayoutVolume(int aVolume) {
    return m_pAudio && m_pAudio->SetPlayoutVolume(aVolume);
}
int IAudioComponent::GetPlayoutVolume() { return m_pAudio ? m_pAudio->GetPlayoutVolume() : 0; }
bool IAudioComponent::SetRecordVolume(int aVolume) {
    return m_pAudio && m_pAudio->SetRecordVolume(aVolume);
}
int IAudioComponent::GetRecordVolume() { return m_pAudio ? m_pAudio->GetRecordVolume() : 0; }
IConfData* IAudioComponent::GetConfData() const {
    return m_pAudio ? m_pAudio->GetConfData() : nullptr;
}
IAudioSink* IAudioComponent::GetSink() const { return m_pAudio ? m_pAudio->GetSink() : nullptr; }
