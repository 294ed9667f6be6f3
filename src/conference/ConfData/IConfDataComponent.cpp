/*
 * Gives the conference code a roster store behind a component interface. CreateInstance builds the
 * component, whose constructor makes the CConfData it owns; each roster call then goes straight to
 * that object, and DestoryInstance deletes both. Forwarding calls test the pointer first and fall
 * back to nothing, null or false.
 */
#include "conference/ConfData/IConfDataComponent.h"

#include "conference/ConfData/CConfData.h"
#include "h/SDKInterfaces/tagComponetNode.h"

// The private constructor makes this the way in for callers. The returned pointer and the one
// stored in aComponent are the same object, so it is destroyed once.
IConfDataComponent* IConfDataComponent::CreateInstance(IConfDataComponent** aComponent) {
    IConfDataComponent* component = new IConfDataComponent;
    if (aComponent) *aComponent = component;
    return component;
}

// Nulls the caller's pointer after deleting, so a second call with the same variable does nothing.
IConfDataComponent** IConfDataComponent::DestoryInstance(IConfDataComponent** aComponent) {
    if (aComponent && *aComponent) {
        delete *aComponent;
        *aComponent = nullptr;
    }
    return aComponent;
}

IConfDataComponent::IConfDataComponent() : m_pConfData(new CConfData) {}

// Defined here because delete needs the full CConfData, which the header only forward-declares.
IConfDataComponent::~IConfDataComponent() { delete m_pConfData; }

void IConfDataComponent::ClearAllRosterInfo() {
    if (m_pConfData) m_pConfData->ClearAllRosterInfo();
}

void IConfDataComponent::GetRosterInfo(unsigned long aUserId, CBrenRosterInfo& aInfo) {
    if (m_pConfData) m_pConfData->GetRosterInfo(aUserId, aInfo);
}

void IConfDataComponent::UpdateCBrenRosterInfo(const CBrenRosterInfo& aInfo,
                                               UpdateRosterInfoType aType) {
    if (m_pConfData) m_pConfData->UpdateCBrenRosterInfo(aInfo, aType);
}

const char* IConfDataComponent::GetUserInfoXml() {
    return m_pConfData ? m_pConfData->GetUserInfoXml() : nullptr;
}

bool IConfDataComponent::GetHostInfo(CBrenRosterInfo& aInfo) {
    return m_pConfData ? m_pConfData->GetHostInfo(aInfo) : false;
}

bool IConfDataComponent::HaveH323() { return m_pConfData ? m_pConfData->HaveH323() : false; }

int IConfDataComponent::GetComponentType() { return COMPONENT_TYPE_CONFDATA; }
