#include "util/network/RtConnectorWrapper.h"

#include <cerrno>
#include <new>

#include "util/framework/RtInetAddr.h"
#include "util/framework/RtSocketDgram.h"
#include "util/framework/RtSocketStream.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtDebug.h"
#include "util/h/RtReactor.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtConnectorProxyT.h"
#include "util/network/RtConnectorTcpT.h"
#include "util/network/RtConnectorUdpT.h"
#include "util/network/RtSystemErrorInfo.h"
#include "util/network/RtTransportTcp.h"
#include "util/network/RtTransportUdp.h"

namespace {
typedef CRtConnectorTcpT<CRtConnectorWrapper, CRtTransportTcp, CRtSocketStream> CTcpConnector;
typedef CRtConnectorUdpT<CRtConnectorWrapper, CRtTransportUdp, CRtSocketDgram> CUdpConnector;
typedef CRtConnectorProxyT<CRtConnectorWrapper, CRtTransportTcp, CRtSocketStream> CProxyConnector;

void* TokenOf(RtResult aReason) { return reinterpret_cast<void*>(static_cast<intptr_t>(aReason)); }
}  // namespace

CRtConnectorWrapper::CRtConnectorWrapper()
    : m_pReactor(nullptr), m_pSink(nullptr), m_pConnector(nullptr), m_bClosed(1) {}

CRtConnectorWrapper::~CRtConnectorWrapper() {
    Close_i();
    delete m_pConnector;
}

uint32_t CRtConnectorWrapper::AddReference() {
    return CRtReferenceControlT<CRtMutexNullSingleThread>::AddReference();
}

uint32_t CRtConnectorWrapper::ReleaseReference() {
    return CRtReferenceControlT<CRtMutexNullSingleThread>::ReleaseReference();
}

RtResult CRtConnectorWrapper::Init(uint32_t aType) {
    RT_ASSERTE_RETURN(!m_pConnector, RT_ERROR_ALREADY_INITIALIZED);
    m_pReactor = CRtThreadManager::Instance()->GetThreadReactor(CRtThreadManager::TT_NETWORK);
    RT_ASSERTE_RETURN(m_pReactor, RT_ERROR_NOT_INITIALIZED);

    switch (aType) {
        case RT_CONNECTION_TYPE_TCP:
            m_pConnector = new (std::nothrow) CTcpConnector(m_pReactor, *this);
            break;
        case RT_CONNECTION_TYPE_UDP:
            m_pConnector = new (std::nothrow) CUdpConnector(m_pReactor, *this);
            break;
        case RT_CONNECTION_TYPE_TCP_WITH_PROXY:
            m_pConnector = new (std::nothrow) CProxyConnector(m_pReactor, *this);
            break;
        default:
            RT_ERROR_TRACE_THIS("CRtConnectorWrapper::Init, error type=" << aType);
            Close_i();
            return RT_ERROR_INVALID_ARG;
    }
    if (!m_pConnector) {
        Close_i();
        return RT_ERROR_OUT_OF_MEMORY;
    }
    return RT_OK;
}

void CRtConnectorWrapper::AsycConnect(IRtAcceptorConnectorSink* aSink, const CRtInetAddr& aAddrPeer,
                                      CRtTimeValue* aTimeout, CRtInetAddr* aAddrLocal) {
    // Without a sink nobody could hear of the attempt.
    RT_ASSERTE_RETURN_VOID(aSink);
    m_pSink = aSink;
    m_bClosed = 0;
    int rv = m_pConnector ? m_pConnector->Connect(aAddrPeer, aAddrLocal) : -1;
    if (rv == -1) {
        RT_WARNING_TRACE_THIS("CRtConnectorWrapper::AsycConnect, connect failed. addr="
                              << aAddrPeer.GetIpDisplayName()
                              << " err=" << RtGetSystemErrorInfo(errno));
        if (m_pReactor)
            m_pReactor->ScheduleTimer(this, TokenOf(RT_ERROR_NETWORK_CONNECT_FAILED),
                                      CRtTimeValue::s_tvZero, 1);
    } else if (aTimeout) {
        m_pReactor->ScheduleTimer(this, TokenOf(RT_ERROR_NETWORK_CONNECT_TIMEOUT), *aTimeout, 1);
    }
}

RtResult CRtConnectorWrapper::CancelConnect() {
    Close_i();
    m_pSink = nullptr;
    return RT_OK;
}

int CRtConnectorWrapper::OnConnectIndication(int aReason, IRtTransport* aTrpt,
                                             IRtConnectorInternal* /*aConnector*/) {
    RT_ASSERTE_RETURN(m_pSink, 0);
    // A transport the sink does not keep goes when this reference does.
    CRtAutoPtr<IRtTransport> transport(aTrpt);
    IRtAcceptorConnectorSink* sink = m_pSink;
    Close_i();
    sink->OnConnectIndication(aReason, aReason == RT_OK ? aTrpt : nullptr, this);
    return 0;
}

void CRtConnectorWrapper::OnTimeout(const CRtTimeValue& /*aCurTime*/, void* aArg) {
    RtResult reason = static_cast<RtResult>(reinterpret_cast<intptr_t>(aArg));
    if (reason == RT_ERROR_NETWORK_CONNECT_FAILED) {
        RT_INFO_TRACE_THIS("CRtConnectorWrapper::OnTimeout, connect failed.");
    } else if (reason == RT_ERROR_NETWORK_CONNECT_TIMEOUT) {
        RT_INFO_TRACE_THIS("CRtConnectorWrapper::OnTimeout, connect timeout.");
    } else {
        RT_ERROR_TRACE_THIS("CRtConnectorWrapper::OnTimeout, unkown nReason=" << reason);
        return;
    }
    Close_i();
    if (m_pSink) m_pSink->OnConnectIndication(reason, nullptr, this);
}

void CRtConnectorWrapper::Close_i() {
    if (m_bClosed) return;
    m_bClosed = 1;
    if (m_pConnector) m_pConnector->Close();
    if (m_pReactor) m_pReactor->CancelTimer(this);
}
