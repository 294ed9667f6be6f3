#include "util/httpcli/HttpUseTPWorkerEvent.h"

#include "util/h/RtDebug.h"

CHttpUseTPWorkerEvent::CHttpUseTPWorkerEvent(CSiteRTTP* aSite, CRTTPItem* aRequest)
    : m_site(aSite), m_request(aRequest) {}

CHttpUseTPWorkerEvent::~CHttpUseTPWorkerEvent() {
    m_site = nullptr;
    m_request = nullptr;
}

RtResult CHttpUseTPWorkerEvent::OnEventFire() {
    RT_INFO_TRACE_THIS(
        "CHttpUseTPWorkerEvent::OnEventFire, requ=" << (m_request ? m_request->GetKey() : 0));
    RT_ASSERTE_RETURN(m_site.Get() && m_request.Get(), RT_ERROR_INVALID_ARG);
    return m_site->Request_i(m_request.Get());
}
