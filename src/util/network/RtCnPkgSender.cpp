/*
 * Passes messages unchanged to the lower transport and keeps the unsent rest of at most one of
 * them. SendData retries that rest before it offers a new message; the lower transport's OnSend
 * retries it too and then tells the sink. Received data goes straight up. A connect report
 * attaches the lower transport, and SendData refuses everything until that succeeded and again
 * once the transport is detached.
 */
#include "util/network/RtCnPkgSender.h"

#include "util/h/RtDebug.h"
#include "util/h/RtMessageBlock.h"

CPkgSender::CPkgSender(unsigned aType) : CPkgSender(aType, RT_CONNECTION_TYPE_PACKAGE_SENDER) {}

CPkgSender::CPkgSender(unsigned /*aType*/, uint32_t aTypeBit)
    : m_pMbSend(nullptr), m_dwTypeBit(aTypeBit), m_pConnConnector(nullptr) {}

CPkgSender::~CPkgSender() {
    m_Timer.Cancel();
    // A rest still waiting here is discarded, not sent.
    if (m_pMbSend) m_pMbSend->DestroyChained();
    m_pMbSend = nullptr;
}

RtResult CPkgSender::SendData(CRtMessageBlock& inData, int /*aSendNow*/, int aHandOver,
                              DataPriority /*aPriority*/, int /*aNeedAck*/) {
    if (m_status != STATUS_OPEN || !m_lowerTransport.Get()) return RT_ERROR_NOT_AVAILABLE;
    RT_ASSERTE_RETURN(inData.GetChainedLength() > 0, RT_OK);
    // The earlier message goes out first; while it cannot, the new one is not taken.
    RtResult rv = Flush();
    if (rv == RT_OK) rv = SendOrKeep(inData);
    // On failure, including RT_ERROR_PARTIAL_DATA from Flush, the chain is not destroyed even with
    // aHandOver set, so the caller still owns it.
    if (rv == RT_OK && aHandOver) inData.DestroyChained();
    return rv;
}

RtResult CPkgSender::SendOrKeep(CRtMessageBlock& aChain) {
    // The hand-over argument is 0, so the chain survives the call and can be duplicated below.
    RtResult rv = m_lowerTransport->SendData(aChain, 1, 0, DP_MEDIUM, 1);
    if (rv != RT_ERROR_PARTIAL_DATA) return rv;
    // The lower transport moved the chain's read positions past what it wrote.
    m_pMbSend = aChain.DuplicateChained();
    if (!m_pMbSend) {
        // The peer would get a cut message: the stream can no longer be trusted.
        RT_ERROR_TRACE_THIS("CPkgSender::SendOrKeep, DuplicateChained() failed!");
        CloseConnection(RT_ERROR_OUT_OF_MEMORY, RT_ERROR_OUT_OF_MEMORY);
        return RT_ERROR_OUT_OF_MEMORY;
    }
    // Makes a partly written chain look consumed: of 1000 bytes with 600 written, the duplicate
    // covers the last 400 and aChain ends at length 0.
    aChain.AdvanceChainedReadPtr(aChain.GetChainedLength());
    return RT_OK;
}

RtResult CPkgSender::Flush() {
    if (!m_pMbSend) return RT_OK;
    if (!m_lowerTransport.Get()) return RT_ERROR_NOT_AVAILABLE;
    // After a partial write the read positions have moved, so the next call continues with the
    // remaining bytes.
    RtResult rv = m_lowerTransport->SendData(*m_pMbSend, 1, 0, DP_MEDIUM, 1);
    if (rv != RT_ERROR_PARTIAL_DATA) {
        m_pMbSend->DestroyChained();
        m_pMbSend = nullptr;
    }
    return rv;
}

void CPkgSender::ResumeSending(CRtTransportParameter* aPara) {
    m_status = STATUS_OPEN;
    RtResult rv = FlushWaiting();
    // A partial write is no failure here: the rest waits for the next OnSend.
    if (rv != RT_OK && rv != RT_ERROR_PARTIAL_DATA) {
        CloseConnection(rv, rv);
        return;
    }
    if (m_pSink) m_pSink->OnSend(this, aPara);
}

RtResult CPkgSender::SetOption(unsigned int aCommand, void* aArg) {
    CRtMutexGuardT<CRtMutexThreadRecursive> guard(m_Mutex);
    if (!m_lowerTransport.Get()) return RT_ERROR_NOT_AVAILABLE;
    return m_lowerTransport->SetOption(aCommand, aArg);
}

RtResult CPkgSender::GetOption(unsigned int aCommand, void* aArg) {
    // Held across the lower call, so the network thread cannot detach the transport in the middle
    // of it.
    CRtMutexGuardT<CRtMutexThreadRecursive> guard(m_Mutex);
    if (!m_lowerTransport.Get()) return RT_ERROR_NOT_AVAILABLE;
    RtResult rv = m_lowerTransport->GetOption(aCommand, aArg);
    if (aCommand == RT_OPT_TRANSPORT_TYPE && rv == RT_OK && aArg)
        *static_cast<uint32_t*>(aArg) |= m_dwTypeBit;
    return rv;
}

RtResult CPkgSender::Disconnect(int aReason) {
    // Cleared first, so a user who disconnects gets no OnDisconnect, even if the lower transport
    // reports one during the call below.
    m_pSink = nullptr;
    CRtAutoPtr<IRtTransport> lower = DetachLower();
    if (lower.Get()) lower->Disconnect(aReason);
    return RT_OK;
}

void CPkgSender::OnConnectIndication(int aReason, IRtTransport* aTrpt,
                                     IRtAcceptorConnectorId* /*aRequestId*/) {
    ReportConnect(aReason, aTrpt, m_pConnConnector, m_pConnAcceptor.Get());
}

void CPkgSender::OnReceive(CRtMessageBlock& aData, IRtTransport* /*aTrpt*/,
                           CRtTransportParameter* aPara) {
    if (m_pSink) m_pSink->OnReceive(aData, this, aPara);
}

void CPkgSender::OnSend(IRtTransport* /*aTrpt*/, CRtTransportParameter* aPara) {
    RT_INFO_TRACE_THIS("CPkgSender::OnSend");
    ResumeSending(aPara);
}

void CPkgSender::OnDisconnect(int aReason, IRtTransport* /*aTrpt*/) {
    CloseConnection(RT_ERROR_NETWORK_CONNECT_FAILED, aReason);
}

void CPkgSender::CloseConnection(int aLowerReason, int aUserReason) {
    m_status = STATUS_CLOSED;
    CRtAutoPtr<IRtTransport> lower = DetachLower();
    if (lower.Get()) lower->Disconnect(aLowerReason);
    IRtTransportSink* sink = m_pSink;
    // Cleared before the callback, so a nested or later close reports nothing. The callback comes
    // last because user code runs in it.
    m_pSink = nullptr;
    if (sink) sink->OnDisconnect(aUserReason, this);
}

RtResult CPkgSender::AttachLower(IRtTransport* aTrpt) {
    RT_ASSERTE_RETURN(aTrpt, RT_ERROR_INVALID_ARG);
    {
        CRtMutexGuardT<CRtMutexThreadRecursive> guard(m_Mutex);
        m_lowerTransport = aTrpt;
    }
    // Called outside the lock, so option calls from other threads do not wait for the open.
    RtResult rv = aTrpt->OpenWithSink(this);
    if (rv != RT_OK) {
        RT_WARNING_TRACE_THIS("CPkgSender::AttachLower, OpenWithSink() failed! rv="
                              << rv << " trpt=" << (const void*)aTrpt);
        DetachLower();
        return rv;
    }
    m_status = STATUS_OPEN;
    return RT_OK;
}

CRtAutoPtr<IRtTransport> CPkgSender::DetachLower() {
    CRtMutexGuardT<CRtMutexThreadRecursive> guard(m_Mutex);
    // This reference keeps the transport alive once the member is cleared, letting the caller
    // disconnect it without the lock.
    CRtAutoPtr<IRtTransport> lower(m_lowerTransport);
    m_lowerTransport = nullptr;
    return lower;
}
