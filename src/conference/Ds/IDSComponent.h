#ifndef I_DS_COMPONENT_H
#define I_DS_COMPONENT_H

#include "h/SDKInterfaces/CIdleComponentBase.h"
#include "h/SDKInterfaces/IConfData.h"
#include "h/SDKInterfaces/interfaces.h"
#include "h/SDKInterfaces/tagComponetNode.h"

// The document-sharing component (type 3); it takes its session and shares nothing yet: a
// command is answered with 0.
class IDSComponent : public CIdleComponentBase<COMPONENT_TYPE_DS>, public IDs {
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
    // Not owned; null allowed.
    virtual void SetSink(IDsSink* aSink) { m_pSink = aSink; }
    IDsSink* GetSink() const { return m_pSink; }

    int SendCommend(void*) override { return 0; }

private:
    IConfData* m_pConfData = nullptr;
    IDsSink* m_pSink = nullptr;
};

#endif
