#ifndef I_AUDIO_COMPONENT_H
#define I_AUDIO_COMPONENT_H

#include "h/SDKInterfaces/CIdleComponentBase.h"
#include "h/SDKInterfaces/IConfData.h"
#include "h/SDKInterfaces/tagComponetNode.h"

// The audio component (type 9); it takes its session and sends no media yet.
class IAudioComponent : public CIdleComponentBase<COMPONENT_TYPE_AUDIO> {
public:
    static IAudioComponent* CreateInstance(IAudioComponent** aComponent) {
        IAudioComponent* component = new IAudioComponent;
        if (aComponent) *aComponent = component;
        return component;
    }
    static IAudioComponent** DestoryInstance(IAudioComponent** aComponent) {
        if (aComponent && *aComponent) {
            delete *aComponent;
            *aComponent = nullptr;
        }
        return aComponent;
    }

    // Kept for roster look-ups; not owned, outlives the component.
    virtual void SetConfData(IConfData* aConfData) { m_pConfData = aConfData; }
    IConfData* GetConfData() const { return m_pConfData; }

private:
    IConfData* m_pConfData = nullptr;
};

#endif
