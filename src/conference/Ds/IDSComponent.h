#ifndef I_DS_COMPONENT_H
#define I_DS_COMPONENT_H

#include "h/SDKInterfaces/CIdleComponentBase.h"
#include "h/SDKInterfaces/IConfData.h"
#include "h/SDKInterfaces/tagComponetNode.h"

// The document-sharing component (type 3); it takes its session and shares nothing yet.
class IDSComponent : public CIdleComponentBase<COMPONENT_TYPE_DS> {
public:
    static IDSComponent* CreateInstance(IDSComponent** aComponent) {
        IDSComponent* component = new IDSComponent;
        if (aComponent) *aComponent = component;
        return component;
    }
    static IDSComponent** DestoryInstance(IDSComponent** aComponent) {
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
