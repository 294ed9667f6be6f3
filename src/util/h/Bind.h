#ifndef RT_BIND_H
#define RT_BIND_H

#include <type_traits>

#include "util/h/Function.h"
#include "util/h/RtBindMessageBlockWrapper.h"

// Bind::bind(obj, &Class::Method, args...) allocates the bound call of that arity, ready to be
// posted or sent to a thread's event queue. obj is a raw pointer or a CRtBindAutoPtrWrapper;
// each argument is copied into its stored type, a message block as an independent duplicate.
namespace Bind {

template <class T>
struct StoredType {
    typedef T type;
};
template <>
struct StoredType<CRtMessageBlock*> {
    typedef CRtBindMessageBlockWrapper type;
};

template <class TObj, class TFn, class... TArgs>
inline Function::Functor* bindMember(const TObj& aObject, TFn aFn, TArgs&&... aArgs) {
    static_assert(sizeof...(TArgs) <= 5, "bound calls take at most five arguments");
    return new Function::MemFunctor<TObj, TFn,
                                    typename StoredType<typename std::decay<TArgs>::type>::type...>(
        aObject, aFn, std::forward<TArgs>(aArgs)...);
}

template <class TObj, class TClass, class TRet, class... TParams, class... TArgs>
inline Function::Functor* bind(const TObj& aObject, TRet (TClass::*aFn)(TParams...),
                               TArgs&&... aArgs) {
    static_assert(sizeof...(TParams) == sizeof...(TArgs), "one argument per parameter");
    return bindMember(aObject, aFn, std::forward<TArgs>(aArgs)...);
}

template <class TObj, class TClass, class TRet, class... TParams, class... TArgs>
inline Function::Functor* bind(const TObj& aObject, TRet (TClass::*aFn)(TParams...) const,
                               TArgs&&... aArgs) {
    static_assert(sizeof...(TParams) == sizeof...(TArgs), "one argument per parameter");
    return bindMember(aObject, aFn, std::forward<TArgs>(aArgs)...);
}

}  // namespace Bind

#endif
