/*
 * Traces the steps of a desktop share and leaves the thread work to CAsBase.
 */
#include "conference/AS/CAsDestopShare.h"

#include "util/h/RtDebug.h"

CAsDestopShare::~CAsDestopShare() {
    RT_INFO_TRACE_THIS("[AS]"
                       << "CAsDestopShare::~CAsDestopShare join");
}

// Unlike CAsAppShare::BeginShare, this does not require a sharer; the CAsBase constructor accepts
// a null one and then sets a null data source.
void CAsDestopShare::BeginShare() {
    RT_INFO_TRACE_THIS("[AS]"
                       << "CAsDestopShare::BeginShare() join");
    CAsBase::BeginShare();
}

void CAsDestopShare::PauseShare() {
    RT_INFO_TRACE_THIS("[AS]"
                       << "CAsDestopShare::PauseShare() join");
    CAsBase::PauseShare();
}

void CAsDestopShare::EndShare() {
    RT_INFO_TRACE_THIS("[AS]"
                       << "CAsDestopShare::EndShare join");
    CAsBase::EndShare();
}

void CAsDestopShare::ContinueShare() {
    RT_INFO_TRACE_THIS("[AS]"
                       << "CAsDestopShare::ContinueShare join");
    CAsBase::ContinueShare();
}
