#ifndef RT_BIND_AUTO_PTR_WRAPPER_H
#define RT_BIND_AUTO_PTR_WRAPPER_H

#include "util/h/RtUtilTemplates.h"

// The object holder of a bound call that must keep its object alive until the event is gone:
// holds one reference, released on whichever thread deletes the event.
template <class T>
class CRtBindAutoPtrWrapper {
public:
    CRtBindAutoPtrWrapper(T* aObject) : m_pObject(aObject) {}
    operator T*() const { return m_pObject.Get(); }

private:
    CRtAutoPtr<T> m_pObject;
};

#endif
