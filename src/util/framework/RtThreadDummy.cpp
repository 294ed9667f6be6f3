/*
 * Forwards stop, reactor and queue requests to another thread object, so one running thread can
 * also be found under a second type. Init comes first: until it binds a target, Stop returns
 * RT_ERROR_NOT_INITIALIZED and the getters return null.
 */
#include "util/framework/RtThreadDummy.h"

#include "util/h/RtDebug.h"

RtResult CRtThreadDummy::Init(CRtThread* aThread, int aType) {
    RT_ASSERTE_RETURN(!m_pActualThread, RT_ERROR_ALREADY_INITIALIZED);
    RT_ASSERTE_RETURN(aThread, RT_ERROR_INVALID_ARG);
    // Bound before RegisterAs, so forwarding already works once registration exposes this object.
    m_pActualThread = aThread;
    return RegisterAs(aType, *aThread);
}

RtResult CRtThreadDummy::Create(int, CRtThreadManager::TFlag) { return RT_ERROR_NOT_IMPLEMENTED; }

RtResult CRtThreadDummy::Stop(CRtTimeValue* aTimeout) {
    return m_pActualThread ? m_pActualThread->Stop(aTimeout) : RT_ERROR_NOT_INITIALIZED;
}

IRtReactor* CRtThreadDummy::GetReactor() {
    return m_pActualThread ? m_pActualThread->GetReactor() : nullptr;
}

IRtEventQueue* CRtThreadDummy::GetEventQueue() {
    return m_pActualThread ? m_pActualThread->GetEventQueue() : nullptr;
}

IRtTimerQueue* CRtThreadDummy::GetTimerQueue() {
    return m_pActualThread ? m_pActualThread->GetTimerQueue() : nullptr;
}
