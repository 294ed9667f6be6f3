#include "util/network/RtConnBase.h"

CRtConnBase::CRtConnBase() : m_pSink(nullptr), m_status(STATUS_INIT) {}

CRtConnBase::~CRtConnBase() { Release(); }

uint32_t CRtConnBase::AddReference() {
    return CRtReferenceControlTimerDeleteT<CRtMutexNullSingleThread>::AddReference();
}

uint32_t CRtConnBase::ReleaseReference() {
    return CRtReferenceControlTimerDeleteT<CRtMutexNullSingleThread>::ReleaseReference();
}

RtResult CRtConnBase::OpenWithSink(IRtTransportSink* aSink) {
    m_pSink = aSink;
    return RT_OK;
}

void CRtConnBase::Release() {
    m_pSink = nullptr;
    if (m_lowerTransport.Get()) {
        // Taken out first: the lower transport's Disconnect must find this object done with it.
        CRtAutoPtr<IRtTransport> lower(m_lowerTransport);
        m_lowerTransport = nullptr;
        lower->Disconnect(RT_OK);
    }
    m_Timer.Cancel();
}
