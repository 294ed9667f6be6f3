/*
 * Forwards each call to the one CDs object that the facade creates and deletes. Instances come
 * from CreateInstance and go through DestoryInstance, as the constructor is private. Where the
 * inner object is null, calls answer with a default instead.
 */
#include "conference/Ds/IDSComponent.h"

#include "conference/Ds/Component/CDs.h"

IDSComponent::IDSComponent() : m_pDs(new CDs) {}

IDSComponent::~IDSComponent() { delete m_pDs; }

IDSComponent* IDSComponent::CreateInstance(IDSComponent** aComponent) {
    auto* component = new IDSComponent;
    // The out parameter is optional; the same pointer is also returned.
    if (aComponent) *aComponent = component;
    return component;
}

IDSComponent** IDSComponent::DestoryInstance(IDSComponent** aComponent) {
    // Clearing the caller's pointer makes a second call with it do nothing.
    if (aComponent && *aComponent) {
        delete *aComponent;
        *aComponent = nullptr;
    }
    return aComponent;
}

// The fallback repeats this component's own type number.
int IDSComponent::GetComponentType() { return m_pDs ? m_pDs->GetComponentType() : 3; }

int IDSComponent::Attach(ISessionClient* aSession) { return m_pDs ? m_pDs->Attach(aSession) : 0; }

int IDSComponent::Detach(int aReason) { return m_pDs ? m_pDs->Detach(aReason) : 0; }

void IDSComponent::SetUserInfo(const CBrenRosterInfo& aInfo) {
    if (m_pDs) m_pDs->SetUserInfo(aInfo);
}

void IDSComponent::SetSink(IDsSink* aSink) {
    if (m_pDs) m_pDs->SetSink(aSink);
}

int IDSComponent::SendCommend(void* aCommand) { return m_pDs ? m_pDs->SendCommend(aCommand) : 0; }

void IDSComponent::SetConfData(IConfData* aConfData) {
    if (m_pDs) m_pDs->SetConfData(aConfData);
}

IDsSink* IDSComponent::GetSink() const { return m_pDs ? m_pDs->GetSink() : nullptr; }

IConfData* IDSComponent::GetConfData() const { return m_pDs ? m_pDs->GetConfData() : nullptr; }
