#include "Common/connmgr/CRtIMConnection.h"

#include "util/framework/RtInetAddr.h"
#include "util/h/RtDebug.h"
#include "util/h/RtUtilities.h"

namespace {
Net_Protocol_Type KindOfTypeWord(uint32_t aType) {
    if (aType & RT_CONNECTION_TYPE_TCP) return NET_PROTOCOL_TCP;
    if (aType == RT_CONNECTION_TYPE_RUDP) return NET_PROTOCOL_RUDP;
    if (aType & RT_CONNECTION_TYPE_UDP) return NET_PROTOCOL_UDP;
    if (aType & 0x30) return NET_PROTOCOL_HTTP;
    return NET_PROTOCOL_NONE;
}
}  // namespace

CRtIMConnection::CRtIMConnection(IRtTransport* aTransport)
    : m_transport(aTransport), m_pSink(nullptr), m_bCanSend(1), m_llStartTime(GetTickCountEx()) {
    if (m_transport.Get()) m_transport->OpenWithSink(this);
    GetAddress(RT_OPT_TRANSPORT_LOCAL_ADDR, m_addrLocal);
    GetAddress(RT_OPT_TRANSPORT_PEER_ADDR, m_addrPeer);
}

CRtIMConnection::~CRtIMConnection() {
    if (m_transport.Get()) {
        m_transport->Disconnect(0);
        m_transport = nullptr;
    }
    m_pSink = nullptr;
}

uint32_t CRtIMConnection::AddReference() {
    return CRtReferenceControlT<CRtMutexThread>::AddReference();
}

uint32_t CRtIMConnection::ReleaseReference() {
    return CRtReferenceControlT<CRtMutexThread>::ReleaseReference();
}

RtResult CRtIMConnection::GetAddress(unsigned int aCommand, TransportAddress& aAddr) {
    if (!m_transport.Get()) return RT_ERROR_NULL_POINTER;
    CRtInetAddr addr;
    RtResult rv = m_transport->GetOption(aCommand, &addr);
    if (RT_FAILED(rv)) return rv;
    aAddr.m_strHost = addr.GetIpDisplayName();
    aAddr.m_wPort = addr.GetPort();
    uint32_t type = 0;
    rv = m_transport->GetOption(RT_OPT_TRANSPORT_TYPE, &type);
    aAddr.m_nType = KindOfTypeWord(type);
    return rv;
}

// Each callback holds the object: the sink may release the last outside reference in it.
void CRtIMConnection::OnReceive(CRtMessageBlock& aData, IRtTransport* /*aTrpt*/,
                                CRtTransportParameter* /*aPara*/) {
    CRtAutoPtr<CRtIMConnection> self(this);
    if (m_pSink) m_pSink->OnReceiveData(aData, this);
}

void CRtIMConnection::OnSend(IRtTransport* /*aTrpt*/, CRtTransportParameter* /*aPara*/) {
    CRtAutoPtr<CRtIMConnection> self(this);
    m_bCanSend = 1;
    if (m_pSink) m_pSink->OnSend(this);
}

void CRtIMConnection::OnDisconnect(int aReason, IRtTransport* aTrpt) {
    RT_INFO_TRACE("CRtIMConnection::OnDisconnect trpt=" << (const void*)aTrpt
                                                        << ", aReason=" << aReason
                                                        << " this=" << (const void*)this);
    CRtAutoPtr<CRtIMConnection> self(this);
    if (m_transport.Get()) {
        m_transport->Disconnect(0);
        m_transport = nullptr;
    }
    m_bCanSend = 0;
    if (m_pSink) m_pSink->OnDisconnect(aReason, this);
}

RtResult CRtIMConnection::Initialize(IConnectionSink* aSink) {
    m_pSink = aSink;
    return RT_OK;
}

RtResult CRtIMConnection::SendData(CRtMessageBlock& aData, int aSendNow,
                                   RtRudpReliability aReliability, unsigned char aChannel,
                                   int aResendLimit) {
    if (!m_bCanSend || !m_transport.Get()) return RT_ERROR_INVALID_STATE;
    return m_transport->SendData(aData, aReliability, aResendLimit, aSendNow, 0,
                                 IRtTransport::DP_MEDIUM, aChannel);
}

RtResult CRtIMConnection::Disconnect(int aReason) {
    m_pSink = nullptr;
    m_bCanSend = 0;
    if (!m_transport.Get()) return RT_OK;
    RtResult rv = m_transport->Disconnect(aReason);
    m_transport = nullptr;
    return rv;
}

RtResult CRtIMConnection::GetOption(unsigned int aCommand, void* aArg) {
    void* lpData = aArg;
    RT_ASSERTE_RETURN(lpData, RT_ERROR_INVALID_ARG);
    if (!m_transport.Get()) return RT_ERROR_FAILURE;
    if (aCommand == RT_OPT_TRANSPORT_LOCAL_ADDR || aCommand == RT_OPT_TRANSPORT_PEER_ADDR) {
        TransportAddress& out = *static_cast<TransportAddress*>(lpData);
        out = aCommand == RT_OPT_TRANSPORT_LOCAL_ADDR ? m_addrLocal : m_addrPeer;
        return out.m_strHost.empty() ? RT_ERROR_FAILURE : RT_OK;
    }
    return m_transport->GetOption(aCommand, lpData);
}

RtResult CRtIMConnection::SetOption(unsigned int aCommand, void* aArg) {
    if (aCommand != RT_OPT_LOWER_TRANSPORT) {
        if (m_transport.Get()) m_transport->SetOption(aCommand, aArg);
        return RT_OK;
    }
    CRtAutoPtr<IRtTransport> next(static_cast<IRtTransport*>(aArg));
    CRtAutoPtr<IRtTransport> old(m_transport);
    if (old.Get()) old->SetOption(RT_OPT_LOWER_TRANSPORT, nullptr);
    m_transport = next;
    RT_INFO_TRACE("CRtIMConnection::SetOption, RT_OPT_LOWER_TRANSPORT old="
                  << (const void*)old.Get() << ", cur" << (const void*)next.Get()
                  << " this=" << (const void*)this);
    RT_ASSERTE_RETURN(m_transport.Get(), RT_ERROR_FAILURE);
    m_transport->OpenWithSink(this);
    return RT_OK;
}
