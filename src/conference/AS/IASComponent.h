#ifndef I_AS_COMPONENT_H
#define I_AS_COMPONENT_H

#include "h/SDKInterfaces/CIdleComponentBase.h"
#include "h/SDKInterfaces/interfaces.h"
#include "h/SDKInterfaces/tagComponetNode.h"

// The application-sharing component (type 2); it takes its session and shares nothing yet.
class IASComponent : public CIdleComponentBase<COMPONENT_TYPE_AS> {
public:
    static IASComponent* CreateInstance(IASComponent** aComponent) {
        IASComponent* component = new IASComponent;
        if (aComponent) *aComponent = component;
        return component;
    }
    static IASComponent** DestoryInstance(IASComponent** aComponent) {
        if (aComponent && *aComponent) {
            delete *aComponent;
            *aComponent = nullptr;
        }
        return aComponent;
    }

    // Not owned; null allowed.
    virtual void SetSink(IASSink* aSink) { m_pSink = aSink; }
    IASSink* GetSink() const { return m_pSink; }
    // Whether received screen data may be decoded in hardware.
    virtual void SetHardDecodeSuport(bool aHard) { m_bHardDecode = aHard; }
    bool GetHardDecodeSuport() const { return m_bHardDecode; }

private:
    IASSink* m_pSink = nullptr;
    bool m_bHardDecode = false;
};

#endif
