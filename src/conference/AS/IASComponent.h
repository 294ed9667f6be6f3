#ifndef I_AS_COMPONENT_H
#define I_AS_COMPONENT_H

#include "h/SDKInterfaces/CIdleComponentBase.h"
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
};

#endif
