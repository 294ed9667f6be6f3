#include "util/network/RtAcceptorUdp.h"

#include "util/h/RtDebug.h"
#include "util/network/RtUdpEndpointManager.h"

CRtAcceptorUdp::CRtAcceptorUdp()
    : m_pEndpointManager(CRtUdpEndpointManager::Instance()), m_bListenForRudp(0) {}

CRtAcceptorUdp::~CRtAcceptorUdp() { StopListen(RT_OK); }

RtResult CRtAcceptorUdp::StartListen(IRtAcceptorConnectorSink* aSink,
                                     const CRtInetAddr& aAddrListen) {
    RT_ASSERTE_RETURN(IsFlagStopped(), RT_ERROR_ALREADY_INITIALIZED);
    // The endpoint calls the sink for every new peer.
    RT_ASSERTE_RETURN(aSink, RT_ERROR_INVALID_ARG);
    RT_ASSERTE_RETURN(m_pEndpointManager, RT_ERROR_NOT_INITIALIZED);
    RtResult rv = m_pEndpointManager->StartListen(this, aSink, aAddrListen, m_bListenForRudp);
    if (rv != RT_OK) return rv;
    m_pSink = aSink;
    m_addrListen = aAddrListen;
    SetStartFlag();
    return RT_OK;
}

RtResult CRtAcceptorUdp::StopListen(int /*aReason*/) {
    if (IsFlagStopped()) return RT_OK;
    if (m_pEndpointManager) m_pEndpointManager->StopListen(m_addrListen);
    m_pSink = nullptr;
    SetStopFlag();
    return RT_OK;
}
