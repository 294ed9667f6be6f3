#include "util/network/RtChannelHttpBase.h"

#include <string>

#include "util/h/RtDebug.h"
#include "util/h/RtMessageBlock.h"
#include "util/network/RtChannelInterface.h"
#include "util/network/RtHttpAtomList.h"

namespace {
RtResult SendToTransport(IRtTransport* aTransport, CRtMessageBlock& aData) {
    return aTransport->SendData(aData, 1, 0, IRtTransport::DP_MEDIUM, 1);
}
}  // namespace

CRtChannelHttpBase::CRtChannelHttpBase(IRtTransport* aTransportFace)
    : m_pTransportFace(aTransportFace),
      m_pSink(nullptr),
      m_bNeedHead(1),
      m_pPending(nullptr),
      m_dwPendingLimit(kDefaultPendingLimit),
      m_bNoContentLength(0),
      m_bHeadOnce(0),
      m_bResponseFinished(0),
      m_bBlocked(0),
      m_bCloseWhenSent(0) {}

CRtChannelHttpBase::~CRtChannelHttpBase() {
    if (m_pPending) m_pPending->DestroyChained();
}

RtResult CRtChannelHttpBase::SetContentLength_i(CRtHttpHeaderArray& aHeaders,
                                                CRtMessageBlock* aBody) {
    unsigned length = aBody ? aBody->GetChainedLength() : 0;
    CRtString value;
    if (length != 0) value = std::to_string(length);
    aHeaders.SetHeader(CRtHttpAtomList::Content_Length, value);
    return RT_OK;
}

RtResult CRtChannelHttpBase::SendData_i(CRtMessageBlock& aData) {
    RT_ASSERTE_RETURN(m_pTransport, RT_ERROR_NOT_INITIALIZED);
    if (m_bBlocked || (m_pPending && m_pPending->GetChainedLength() >= m_dwPendingLimit)) {
        m_bBlocked = 1;
        return RT_ERROR_PARTIAL_DATA;
    }
    if (m_pPending) {
        // Behind what waits, so that the order on the wire stays the order of the sends.
        CRtMessageBlock* copy = aData.DuplicateChained();
        if (!copy) return RT_ERROR_OUT_OF_MEMORY;
        m_pPending->Append(copy);
        return RT_OK;
    }
    if (SendToTransport(m_pTransport.Get(), aData) != RT_OK) {
        // The transport moved the read positions past what it took, so this is the rest. A
        // hard failure is not reported here: the loss of the connection follows as OnDisconnect.
        m_pPending = aData.DuplicateChained();
        if (!m_pPending) return RT_ERROR_OUT_OF_MEMORY;
    }
    return RT_OK;
}

void CRtChannelHttpBase::OnSend(IRtTransport* /*aTrpt*/, CRtTransportParameter* /*aPara*/) {
    if (!m_pPending || !m_pTransport) return;
    if (SendToTransport(m_pTransport.Get(), *m_pPending) != RT_OK) {
        m_pPending = m_pPending->ReclaimGarbage();
    } else {
        m_pPending->DestroyChained();
        m_pPending = nullptr;
        if (m_bCloseWhenSent) {
            CloseAndNotify(RT_OK);
            return;
        }
    }
    if (m_bBlocked && (!m_pPending || m_pPending->GetChainedLength() < m_dwPendingLimit) &&
        m_pSink) {
        m_bBlocked = 0;
        m_pSink->OnSend(m_pTransportFace, nullptr);
    }
}

void CRtChannelHttpBase::OnReceive(CRtMessageBlock& aData, IRtTransport* /*aTrpt*/,
                                   CRtTransportParameter* /*aPara*/) {
    RtResult rv = ParserHttpProtocol_t(aData);
    if (rv == RT_ERROR_PARTIAL_DATA) return;
    if (rv != RT_OK) {
        CloseAndNotify(rv);
        return;
    }
    if (m_pSink && aData.GetChainedLength() != 0)
        m_pSink->OnReceive(aData, m_pTransportFace, nullptr);
}

void CRtChannelHttpBase::OnDisconnect(int aReason, IRtTransport* aTrpt) {
    RT_WARNING_TRACE_THIS("CRtChannelHttpBase::OnDisconnect, rv="
                          << aReason << " trpt=" << static_cast<void*>(aTrpt)
                          << " sink=" << static_cast<void*>(m_pSink));
    CloseAndNotify(aReason);
}

void CRtChannelHttpBase::CloseAndNotify(int aReason) {
    IRtTransportSink* sink = m_pSink;
    Close_t(aReason);
    if (sink) sink->OnDisconnect(aReason, m_pTransportFace);
}

void CRtChannelHttpBase::CloseWhenSent() {
    m_bCloseWhenSent = 1;
    if (!m_pPending) CloseAndNotify(RT_OK);
}

RtResult CRtChannelHttpBase::Close_t(int aReason) {
    RtResult rv = RT_OK;
    if (m_pTransport) {
        rv = m_pTransport->Disconnect(aReason);
        m_pTransport = nullptr;
    }
    m_pSink = nullptr;
    return rv;
}

void CRtChannelHttpBase::OnResponseFinished() { m_bResponseFinished = 1; }

RtResult CRtChannelHttpBase::SetOption_i(unsigned int aCommand, void* aArg) {
    switch (aCommand) {
        case RT_OPT_TRANSPORT_MAX_SEND_BUFFER:
            RT_ASSERTE_RETURN(aArg, RT_ERROR_INVALID_ARG);
            m_dwPendingLimit = *static_cast<unsigned*>(aArg);
            return RT_OK;
        case RT_OPT_CHANNEL_HTTP_NO_CONTENT_LENGTH:
            RT_ASSERTE_RETURN(aArg, RT_ERROR_INVALID_ARG);
            m_bNoContentLength = *static_cast<int*>(aArg);
            return RT_OK;
        case RT_OPT_CHANNEL_HTTP_HEAD_ONCE:
            RT_ASSERTE_RETURN(aArg, RT_ERROR_INVALID_ARG);
            m_bHeadOnce = *static_cast<int*>(aArg);
            m_bNeedHead = 1;
            return RT_OK;
        default:
            // The transport type included: the channel's own answer is only read.
            if (!m_pTransport) return RT_ERROR_NULL_POINTER;
            return m_pTransport->SetOption(aCommand, aArg);
    }
}

RtResult CRtChannelHttpBase::GetOption_i(unsigned int aCommand, void* aArg) {
    switch (aCommand) {
        case RT_OPT_TRANSPORT_TYPE:
            RT_ASSERTE_RETURN(aArg, RT_ERROR_INVALID_ARG);
            *static_cast<uint32_t*>(aArg) = RT_CONNECTION_TYPE_HTTP;
            return RT_OK;
        case RT_OPT_TRANSPORT_MAX_SEND_BUFFER:
            RT_ASSERTE_RETURN(aArg, RT_ERROR_INVALID_ARG);
            *static_cast<unsigned*>(aArg) = m_dwPendingLimit;
            return RT_OK;
        case RT_OPT_CHANNEL_HTTP_NO_CONTENT_LENGTH:
            RT_ASSERTE_RETURN(aArg, RT_ERROR_INVALID_ARG);
            *static_cast<int*>(aArg) = m_bNoContentLength;
            return RT_OK;
        case RT_OPT_CHANNEL_HTTP_HEAD_ONCE:
            RT_ASSERTE_RETURN(aArg, RT_ERROR_INVALID_ARG);
            *static_cast<int*>(aArg) = m_bHeadOnce;
            return RT_OK;
        default:
            if (!m_pTransport) return RT_ERROR_NULL_POINTER;
            return m_pTransport->GetOption(aCommand, aArg);
    }
}
