#ifndef I_FT_COMPONENT_H
#define I_FT_COMPONENT_H

#include "h/SDKInterfaces/CIdleComponentBase.h"
#include "h/SDKInterfaces/tagComponetNode.h"

// The file-transfer component (type 7); it takes its session and sends no file yet.
class IFTComponent : public CIdleComponentBase<COMPONENT_TYPE_FT> {
public:
    static IFTComponent* CreateInstance(IFTComponent** aComponent) {
        IFTComponent* component = new IFTComponent;
        if (aComponent) *aComponent = component;
        return component;
    }
    static IFTComponent** DestoryInstance(IFTComponent** aComponent) {
        if (aComponent && *aComponent) {
            delete *aComponent;
            *aComponent = nullptr;
        }
        return aComponent;
    }
};

#endif
