/*
 * Wraps a CConfClient behind the component interface. CreateInstance makes the client and its
 * wrapper together; from then on the calls test the client pointer and forward their arguments as
 * given. DestroyComponent deletes the client and nulls the pointer, which turns later calls into
 * no-ops. DestoryInstance does both steps, client and then wrapper, so an instance is released
 * through it.
 */
#include "conference/ConfClient/IConfClientComponent.h"

#include "conference/ConfClient/CConfClient.h"
#include "util/h/RtDebug.h"

IConfClientComponent* IConfClientComponent::CreateInstance(IConfClientComponent** aComponent) {
    IConfClientComponent* component = new IConfClientComponent(new CConfClient());
    // The out parameter is optional. It receives the same pointer that is returned, so there is
    // one instance to release, not two.
    if (aComponent) *aComponent = component;
    return component;
}

IConfClientComponent** IConfClientComponent::DestoryInstance(IConfClientComponent** aComponent) {
    // A second call with the same variable finds null here and does nothing.
    if (aComponent && *aComponent) {
        (*aComponent)->DestroyComponent();
        // The client has to be gone by now, because the destructor does not delete it and the
        // pointer to it is lost with the wrapper.
        delete *aComponent;
        *aComponent = nullptr;
    }
    return aComponent;
}

IConfClientComponent::IConfClientComponent(CConfClient* aClient) : m_pClient(aClient) {}

IConfClientComponent::~IConfClientComponent() {}

void IConfClientComponent::DestroyComponent() {
    // Deleting null is allowed, so this may run twice. The forwarding methods rely on the pointer
    // being nulled afterwards.
    delete m_pClient;
    m_pClient = nullptr;
}

int IConfClientComponent::GetComponentType() { return COMPONENT_TYPE_CONFCLIENT; }

int IConfClientComponent::JoinConference(const char* aParam, int aLength) {
    return m_pClient ? m_pClient->JoinConference(aParam, aLength) : 0;
}

int IConfClientComponent::LeaveConference(int aReason) {
    return m_pClient ? m_pClient->LeaveConference(aReason) : 0;
}

void IConfClientComponent::GetSelfID(unsigned int* aId) {
    // Without a client *aId keeps its old value, so a caller should set it beforehand.
    if (m_pClient) m_pClient->GetSelfID(aId);
}

void IConfClientComponent::CloseConference() {
    if (m_pClient) m_pClient->CloseConference();
}

void IConfClientComponent::KickUser(unsigned int aUserId) {
    if (m_pClient) m_pClient->KickUser(aUserId);
}

void IConfClientComponent::UserRole2Host(unsigned int aUserId) {
    if (m_pClient) m_pClient->UserRole2Host(aUserId);
}

void IConfClientComponent::UserRole2Attendee(unsigned int aUserId) {
    if (m_pClient) m_pClient->UserRole2Attendee(aUserId);
}

void IConfClientComponent::SetUserRole(unsigned int aUserId, unsigned int aOldRole,
                                       unsigned int aNewRole) {
    if (m_pClient) m_pClient->SetUserRole(aUserId, aOldRole, aNewRole);
}

void IConfClientComponent::SetUserPriviledge(unsigned int aUnused, unsigned int aPriviledge) {
    if (m_pClient) m_pClient->SetUserPriviledge(aUnused, aPriviledge);
}

void IConfClientComponent::SetUserName(unsigned int aUserId, char* aName, int aLength) {
    if (m_pClient) m_pClient->SetUserName(aUserId, aName, aLength);
}

void IConfClientComponent::BeginRecord(bool aStart) {
    if (m_pClient) m_pClient->BeginRecord(aStart);
}

void IConfClientComponent::InvitePhones(char* aNumber, int aNumberLength, char* aName,
                                        int aNameLength) {
    if (m_pClient) m_pClient->InvitePhones(aNumber, aNumberLength, aName, aNameLength);
}

void IConfClientComponent::CancelInvitePhone(char* aNumber, int aLength) {
    if (m_pClient) m_pClient->CancelInvitePhone(aNumber, aLength);
}

void IConfClientComponent::CallRespose(bool aAccept, int aValue, unsigned long aUserId) {
    if (m_pClient) m_pClient->CallRespose(aAccept, aValue, aUserId);
}

void IConfClientComponent::SetSink(IConfClientSink* aSink) {
    // Traced before the client is tested, so the address is logged even when nothing takes the
    // sink.
    RT_INFO_TRACE("IConfClientComponent::SetSink:" << static_cast<const void*>(aSink));
    if (m_pClient) m_pClient->SetSink(aSink);
}

IConfClientSink* IConfClientComponent::GetSink() {
    return m_pClient ? m_pClient->GetSink() : nullptr;
}

void IConfClientComponent::SetComponents(tagComponetNode** aComponents, int aCount) {
    // Passes on the array itself, not a copy. CConfController hands over its own list here and
    // frees it only after destroying this component.
    if (m_pClient) m_pClient->SetComponents(aComponents, aCount);
}

void IConfClientComponent::SetConfdata(IConfData* aConfData) {
    if (m_pClient) m_pClient->SetConfdata(aConfData);
}
