/*
 * Offers chat as a component by handing calls to a CChat that lives exactly as long as the facade.
 * CreateInstance and DestoryInstance frame its lifetime. Calls run directly on the caller's
 * thread, and those that return a value give 0 when there is no worker.
 */
#include "conference/Chat/IChatComponent.h"

#include "conference/Chat/CChat.h"
#include "h/SDKInterfaces/tagComponetNode.h"

// The out parameter is optional; when given, it receives the same pointer that is returned, so the
// object must be destroyed once.
IChatComponent* IChatComponent::CreateInstance(IChatComponent** aComponent) {
    IChatComponent* component = new IChatComponent;
    if (aComponent) *aComponent = component;
    return component;
}

// Nulls the caller's variable, which makes a repeated call harmless. Returns its own argument,
// even when that is null.
IChatComponent** IChatComponent::DestoryInstance(IChatComponent** aComponent) {
    if (aComponent && *aComponent) {
        delete *aComponent;
        *aComponent = nullptr;
    }
    return aComponent;
}

IChatComponent::IChatComponent() : m_pChat(new CChat) {}

IChatComponent::~IChatComponent() { delete m_pChat; }

int IChatComponent::SendData(unsigned int aUserId, const char* aSender, int aSenderLength,
                             const char* aMessage, int aMessageLength, bool aToAll) {
    return m_pChat ? m_pChat->SendData(aUserId, aSender, aSenderLength, aMessage, aMessageLength,
                                       aToAll)
                   : 0;
}

void IChatComponent::SendChatPermission(int aPermission) {
    if (m_pChat) m_pChat->SendChatPermission(aPermission);
}

int IChatComponent::Attach(ISessionClient* aSession) {
    return m_pChat ? m_pChat->Attach(aSession) : 0;
}

int IChatComponent::Detach(int aReason) { return m_pChat ? m_pChat->Detach(aReason) : 0; }

// Answered here without asking the worker.
int IChatComponent::GetComponentType() { return COMPONENT_TYPE_CHAT; }

void IChatComponent::SetSecurity(bool aOn) {
    if (m_pChat) m_pChat->SetSecurity(aOn);
}

void IChatComponent::BeginRecord(bool aStart) {
    if (m_pChat) m_pChat->BeginRecord(aStart);
}

void IChatComponent::SetH323UserInside(bool aInside) {
    if (m_pChat) m_pChat->SetH323UserInside(aInside);
}

// Not forwarded; CChat learns its own id from the enrolment answer.
void IChatComponent::SetUserInfo(const CBrenRosterInfo&) {}

void IChatComponent::SetSink(IChatSink* aSink) {
    if (m_pChat) m_pChat->SetSink(aSink);
}

void IChatComponent::SetConfData(IConfData* aConfData) {
    if (m_pChat) m_pChat->SetConfData(aConfData);
}
