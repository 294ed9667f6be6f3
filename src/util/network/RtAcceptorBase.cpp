/*
 * Ties an acceptor to the network thread's reactor at construction, leaving it null when there is
 * no such thread, and routes reference calls to the unlocked counter.
 */
#include "util/network/RtAcceptorBase.h"

#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"

CRtAcceptorBase::CRtAcceptorBase()
    : m_pThreadNetwork(CRtThreadManager::Instance()->GetThread(CRtThreadManager::TT_NETWORK)),
      m_pReactor(m_pThreadNetwork ? m_pThreadNetwork->GetReactor() : nullptr),
      m_pReactorNetwork(m_pReactor),
      m_pSink(nullptr) {}

uint32_t CRtAcceptorBase::AddReference() {
    // Qualified to reach the inherited counter; unqualified, it would call itself.
    return CRtReferenceControlT<CRtMutexNullSingleThread>::AddReference();
}

uint32_t CRtAcceptorBase::ReleaseReference() {
    return CRtReferenceControlT<CRtMutexNullSingleThread>::ReleaseReference();
}
