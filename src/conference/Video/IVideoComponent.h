#ifndef I_VIDEO_COMPONENT_H
#define I_VIDEO_COMPONENT_H

#include "h/SDKInterfaces/CIdleComponentBase.h"
#include "h/SDKInterfaces/tagComponetNode.h"

// The video component (type 8); it takes its session and sends no media yet.
class IVideoComponent : public CIdleComponentBase<COMPONENT_TYPE_VIDEO> {
public:
    static IVideoComponent* CreateInstance(IVideoComponent** aComponent) {
        IVideoComponent* component = new IVideoComponent;
        if (aComponent) *aComponent = component;
        return component;
    }
    static IVideoComponent** DestoryInstance(IVideoComponent** aComponent) {
        if (aComponent && *aComponent) {
            delete *aComponent;
            *aComponent = nullptr;
        }
        return aComponent;
    }
};

#endif
