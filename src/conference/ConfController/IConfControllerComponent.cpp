/*
 * Gives the library root a handle on a CConfController: CreateInstance makes the two together, the
 * methods forward while the controller pointer is set, and deleting the wrapper deletes the
 * controller. The working order is SetSink, ConfInit, ConfExit, then DestoryInstance; a sink set
 * after ConfInit misses that call's notification.
 */
#include "conference/ConfController/IConfControllerComponent.h"

#include "conference/ConfController/CConfController.h"
#include "util/h/RtDebug.h"

IConfControllerComponent* IConfControllerComponent::CreateInstance(
    IConfControllerComponent** aComponent) {
    RT_INFO_TRACE("Create ConfControllerComponent");
    IConfControllerComponent* component = new IConfControllerComponent(new CConfController);
    if (aComponent) *aComponent = component;
    return component;
}

IConfControllerComponent** IConfControllerComponent::DestoryInstance(
    IConfControllerComponent** aComponent) {
    if (aComponent && *aComponent) {
        delete *aComponent;
        *aComponent = nullptr;
    }
    return aComponent;
}

IConfControllerComponent::IConfControllerComponent(CConfController* aController)
    : m_pController(aController) {}

IConfControllerComponent::~IConfControllerComponent() { delete m_pController; }

int IConfControllerComponent::ConfInit(char* aParam, int aLength) {
    RT_INFO_TRACE("IConfControllerComponent::ConfInit start");
    if (m_pController) return m_pController->ConfInit(aParam, aLength);
    RT_INFO_TRACE("IConfControllerComponent::ConfInit end");
    return 0;
}

int IConfControllerComponent::ConfExit(char* aParam, int aLength) {
    return m_pController ? m_pController->ConfExit(aParam, aLength) : 0;
}

void IConfControllerComponent::SetSink(IConfControllerSink* aSink) {
    if (m_pController) m_pController->SetSink(aSink);
}

void IConfControllerComponent::SetSinks(Sinks*) {}

tagComponentSet* IConfControllerComponent::GetComponentSet() {
    if (m_pController) return m_pController->GetComponentSet();
    // Lets callers read the members without testing the returned pointer. Being static, the set
    // outlives the call, and later calls return the same one.
    static tagComponentSet emptySet;
    return &emptySet;
}
