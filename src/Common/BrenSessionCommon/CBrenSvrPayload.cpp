/*
 * Manages the single payload chain of a PDU: Keep, Adopt and TakeRest each release the old chain
 * before they set a new one.
 */
#include "Common/BrenSessionCommon/CBrenSvrPayload.h"

#include "util/h/RtDebug.h"

void CBrenSvrPayload::Keep(const CRtMessageBlock* aData) {
    Release();
    if (!aData || aData->GetChainedLength() == 0) return;
    m_pChain = aData->DuplicateChained();
    if (!m_pChain) {
        RT_WARNING_TRACE_THIS("CBrenSvrPayload::Keep, can't duplicate the payload, len="
                              << aData->GetChainedLength());
        // Tells a failed duplicate from a PDU without payload, since Get returns null for both.
        m_bLost = true;
    }
}

void CBrenSvrPayload::Adopt(CRtMessageBlock* aChain) {
    Release();
    m_pChain = aChain;
}

void CBrenSvrPayload::TakeRest(CRtMessageBlock& aBlock) {
    Release();
    if (aBlock.GetChainedLength() == 0) return;
    m_pChain = aBlock.Disjoint(0);
}

void CBrenSvrPayload::LinkBehind(CRtMessageBlock& aBlock) const {
    if (m_pChain) aBlock.Append(m_pChain);
}

void CBrenSvrPayload::Release() {
    if (m_pChain) m_pChain->DestroyChained();
    m_pChain = nullptr;
    // Cleared here so that the mark describes the latest Keep only.
    m_bLost = false;
}
