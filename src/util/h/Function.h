#ifndef RT_FUNCTION_H
#define RT_FUNCTION_H

#include <tuple>
#include <utility>

#include "util/h/RtDebug.h"
#include "util/h/RtThreadInterface.h"

// Bound member-function calls: events that call a member function with stored copies of its
// arguments on whichever thread runs them. Built by Bind::bind.
namespace Function {

class Functor : public IRtEvent {
public:
    RtResult OnEventFire() override { return RT_OK; }
};

template <class TFn>
struct MemberFunctionTraits;
template <class TRet, class TClass, class... TParams>
struct MemberFunctionTraits<TRet (TClass::*)(TParams...)> {
    typedef TClass Class;
};
template <class TRet, class TClass, class... TParams>
struct MemberFunctionTraits<TRet (TClass::*)(TParams...) const> {
    typedef const TClass Class;
};

// TObj is a raw object pointer (the object must outlive the event) or a
// CRtBindAutoPtrWrapper, which keeps the object alive for as long as the event exists.
template <class TObj, class TFn, class... TStored>
class MemFunctor : public Functor {
public:
    template <class... TArgs>
    MemFunctor(const TObj& aObject, TFn aFn, TArgs&&... aArgs)
        : m_Object(aObject), m_pFn(aFn), m_Args(std::forward<TArgs>(aArgs)...) {}

    // The member function's own result is not reported: a sent call gives its sender 0.
    RtResult OnEventFire() override {
        typename MemberFunctionTraits<TFn>::Class* pObject = m_Object;
        if (!pObject) {
            RT_ERROR_TRACE_THIS("Function::MemFunctor::OnEventFire, no target object!");
            return RT_ERROR_NULL_POINTER;
        }
        TFn pFn = m_pFn;
        std::apply([pObject, pFn](TStored&... aArgs) { (pObject->*pFn)(aArgs...); }, m_Args);
        return RT_OK;
    }

private:
    TObj m_Object;
    TFn m_pFn;
    std::tuple<TStored...> m_Args;
};

template <class TObj, class TFn>
using MemFunctor0 = MemFunctor<TObj, TFn>;
template <class TObj, class TFn, class T1>
using MemFunctor1 = MemFunctor<TObj, TFn, T1>;
template <class TObj, class TFn, class T1, class T2>
using MemFunctor2 = MemFunctor<TObj, TFn, T1, T2>;
template <class TObj, class TFn, class T1, class T2, class T3>
using MemFunctor3 = MemFunctor<TObj, TFn, T1, T2, T3>;
template <class TObj, class TFn, class T1, class T2, class T3, class T4>
using MemFunctor4 = MemFunctor<TObj, TFn, T1, T2, T3, T4>;
template <class TObj, class TFn, class T1, class T2, class T3, class T4, class T5>
using MemFunctor5 = MemFunctor<TObj, TFn, T1, T2, T3, T4, T5>;

}  // namespace Function

#endif
