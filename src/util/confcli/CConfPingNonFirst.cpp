/*
 * Asks for one thing, the client's public address, so a single matching reply completes the ping.
 * OnReceiveData closes the connection whatever arrives, then either stops, having told the sink,
 * or starts the ping again. A timeout is passed to the sink as a failure.
 */
#include "util/confcli/CConfPingNonFirst.h"

#include "Common/GcClientPdu/CGcClientPduGetClientPublicAddressRqst.h"
#include "Common/GcClientPdu/CGcClientPduGetClientPublicAddressRspn.h"
#include "util/h/RtDebug.h"

CConfPingNonFirst::CConfPingNonFirst(unsigned short aCount, const CRtString* aControllers,
                                     int aSingleServer, IConfPingSink* aConference)
    : CConfPingEx(aCount, aControllers, aSingleServer, aConference), m_sink(nullptr) {}

void CConfPingNonFirst::PingRequest() {
    SendPdu(CGcClientPduGetClientPublicAddressRqst());
    RT_INFO_TRACE_THIS("CConfPingNonFirst::PingRequest");
}

void CConfPingNonFirst::OnReceiveData(CGcPduBase* aPdu) {
    // Held because the sink may release the ping in OnPingSuccess, while Disconnect and the
    // members are still needed below.
    CRtAutoPtr<CConfPingNonFirst> self(this);
    bool answered = aPdu->GetType() == CGcClientPduGetClientPublicAddressRspn::PDU_TYPE;
    if (answered) {
        const CRtString& addr =
            static_cast<CGcClientPduGetClientPublicAddressRspn*>(aPdu)->GetClientPubAddr();
        RT_INFO_TRACE_THIS(
            "CConfPingNonFirst::OnReceiveData, got client public address, addr=" << addr);
        // Set before the callback, so the ping already counts as completed while the sink runs.
        m_PingStatus = PING_STATUS_COMPLETED;
        if (m_sink) {
            m_sink->OnPingSuccess(addr);
        } else {
            RT_ASSERTE(m_sink);
        }
    } else {
        RT_WARNING_TRACE_THIS(
            "CConfPingNonFirst::OnReceiveData, unknown pdu type=" << aPdu->GetType());
    }
    RT_INFO_TRACE_THIS("CConfPingNonFirst::OnReceiveData, disconnect connection conn="
                       << (void*)m_pConnection.Get());
    Disconnect();
    // Completed pings stop here; only an unknown PDU goes on to ask again.
    if (answered) return;
    // Nothing else would move the ping on once the connection is gone.
    m_PingStatus = PING_STATUS_IDLE;
    Ping();
}

void CConfPingNonFirst::PingTimeOut() {
    if (!m_sink) {
        RT_ASSERTE(m_sink);
        return;
    }
    m_sink->OnPingFailure();
}
