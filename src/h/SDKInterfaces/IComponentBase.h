#ifndef I_COMPONENT_BASE_H
#define I_COMPONENT_BASE_H

// The part of every component that the component controller knows.
class IComponentBase {
public:
    // One of the _COMPONENT_TYPE values.
    virtual int GetComponentType() = 0;
    virtual void DestroyComponent() {}
};

#endif
