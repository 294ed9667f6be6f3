/*
 * Traces each step of an application share and hands the work to CAsBase, which owns the sharer
 * thread.
 */
#include "conference/AS/CAsAppShare.h"

#include "util/h/RtDebug.h"

// The base destructor ends a share that still runs; it calls CAsBase::EndShare directly, so the
// EndShare below is not entered.
CAsAppShare::~CAsAppShare() {
    RT_INFO_TRACE_THIS("[AS]"
                       << "CAsAppShare::~CAsAppShare join");
}

void CAsAppShare::BeginShare() {
    RT_INFO_TRACE_THIS("[AS]"
                       << "CAsAppShare::BeginShare join");
    RT_ASSERTE_RETURN_VOID(NULL != m_pSink);
    CAsBase::BeginShare();
}

void CAsAppShare::PauseShare() {
    RT_INFO_TRACE_THIS("[AS]"
                       << "CAsAppShare::PauseShare join");
    CAsBase::PauseShare();
}

void CAsAppShare::EndShare() {
    RT_INFO_TRACE_THIS("[AS]"
                       << "CAsAppShare::EndShare join");
    CAsBase::EndShare();
}

void CAsAppShare::ContinueShare() {
    RT_INFO_TRACE_THIS("[AS]"
                       << "CAsAppShare::ContinueShare join");
    CAsBase::ContinueShare();
}
