/*
 * Traces each step of the share and hands it to CAsBase, which does the work; beginning is the one
 * step with a check of its own.
 */
#include "conference/AS/AsConfAppShare.h"

#include "util/h/RtDebug.h"

AsConfAppShare::~AsConfAppShare() {
    RT_INFO_TRACE_THIS("[AS]"
                       << "AsConfAppShare::~AsConfAppShare join");
}

void AsConfAppShare::BeginShare() {
    RT_INFO_TRACE_THIS("[AS]"
                       << "AsConfAppShare::BeginShare join");
    // The base begins with both the screen data manager and the sink in place; if either is null,
    // this returns first.
    RT_ASSERTE_RETURN_VOID(NULL != m_screenDataMgr && NULL != m_pSink);
    CAsBase::BeginShare();
}

void AsConfAppShare::PauseShare() {
    RT_INFO_TRACE_THIS("[AS]"
                       << "AsConfAppShare::PauseShare join");
    CAsBase::PauseShare();
}

void AsConfAppShare::EndShare() {
    RT_INFO_TRACE_THIS("[AS]"
                       << "AsConfAppShare::EndShare join");
    CAsBase::EndShare();
}

void AsConfAppShare::ContinueShare() {
    RT_INFO_TRACE_THIS("[AS]"
                       << "AsConfAppShare::ContinueShare join");
    CAsBase::ContinueShare();
}
