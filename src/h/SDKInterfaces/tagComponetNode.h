#ifndef TAG_COMPONET_NODE_H
#define TAG_COMPONET_NODE_H

#include "h/SDKInterfaces/IComponentBase.h"

// The component types; a plain int on every interface.
enum _COMPONENT_TYPE {
    COMPONENT_TYPE_CONFCLIENT = 1,
    COMPONENT_TYPE_AS = 2,
    COMPONENT_TYPE_DS = 3,
    COMPONENT_TYPE_CHAT = 4,
    COMPONENT_TYPE_POLLING = 5,
    COMPONENT_TYPE_CB = 6,
    COMPONENT_TYPE_FT = 7,
    COMPONENT_TYPE_VIDEO = 8,
    COMPONENT_TYPE_AUDIO = 9,
    COMPONENT_TYPE_AV_SHARE = 12,
    COMPONENT_TYPE_CONFDATA = 14,
};

// One entry of the component controller's list. The pointer is the component's
// IComponentBase part, which need not be the start of its object.
struct tagComponetNode {
    tagComponetNode() : m_pComponent(nullptr), m_nType(0) {}

    IComponentBase* m_pComponent;  // not owned
    int m_nType;
};

#endif
