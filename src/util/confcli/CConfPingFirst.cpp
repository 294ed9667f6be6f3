/*
 * Sends two requests over one connection and reports success only when both replies are in.
 * m_PingStatus remembers which reply came first, so OnReceiveData can recognise the second and
 * pass on to HandleCompleted, which stops the timer, calls the sink and disconnects. A timeout
 * goes to the same sink as a failure. Without a sink, either outcome is only asserted on.
 */
#include "util/confcli/CConfPingFirst.h"

#include "Common/GcClientPdu/CGcClientPduGetClientPublicAddressRqst.h"
#include "Common/GcClientPdu/CGcClientPduGetClientPublicAddressRspn.h"
#include "Common/GcClientPdu/CGcClientPduGetPingServerAddressRqst.h"
#include "Common/GcClientPdu/CGcClientPduGetPingServerAddressRspn.h"
#include "util/h/RtDebug.h"

CConfPingFirst::CConfPingFirst(unsigned short aCount, const CRtString* aControllers,
                               int aSingleServer, IConfPingSink* aConference)
    : CConfPingEx(aCount, aControllers, aSingleServer, aConference), m_sink(nullptr) {}

// A failed first send skips the second request, because the ping completes only when both replies
// arrive.
void CConfPingFirst::PingRequest() {
    int rv = SendPdu(CGcClientPduGetClientPublicAddressRqst());
    if (RT_FAILED(rv)) {
        RT_WARNING_TRACE_THIS(
            "CConfPingFirst::PingRequest, send clntPubAddrRqst failed, rv=" << rv);
        return;
    }
    CGcClientPduGetPingServerAddressRqst pingSvrAddrRqst;
    rv = SendPdu(pingSvrAddrRqst);
    RT_INFO_TRACE_THIS("CConfPingFirst::PingRequest " << pingSvrAddrRqst.GetAllSvr());
    if (RT_FAILED(rv))
        RT_WARNING_TRACE_THIS(
            "CConfPingFirst::PingRequest, send pingSvrAddrRqst failed, rv=" << rv);
}

void CConfPingFirst::OnReceiveData(CGcPduBase* aPdu) {
    switch (aPdu->GetType()) {
        case CGcClientPduGetClientPublicAddressRspn::PDU_TYPE:
            m_strPubAddr =
                static_cast<CGcClientPduGetClientPublicAddressRspn*>(aPdu)->GetClientPubAddr();
            RT_INFO_TRACE_THIS(
                "CConfPingFirst::OnReceiveData, got client public address, addr=" << m_strPubAddr);
            // The address completes the ping only if the servers came before it: they set
            // PING_STATUS_GOT_PINGSVR, which the address then finds here. The same reply twice
            // just overwrites the stored value and keeps waiting.
            if (m_PingStatus == PING_STATUS_GOT_PINGSVR) {
                HandleCompleted();
                return;
            }
            m_PingStatus = PING_STATUS_GOT_PUBADDR;
            break;
        case CGcClientPduGetPingServerAddressRspn::PDU_TYPE:
            m_ispServers =
                static_cast<CGcClientPduGetPingServerAddressRspn*>(aPdu)->GetSelfIspSvrs();
            RT_INFO_TRACE_THIS("CConfPingFirst::OnReceiveData, got ping server addresses, size="
                               << m_ispServers.m_servers.size());
            if (m_PingStatus == PING_STATUS_GOT_PUBADDR) {
                HandleCompleted();
                return;
            }
            m_PingStatus = PING_STATUS_GOT_PINGSVR;
            break;
        default:
            RT_WARNING_TRACE_THIS(
                "CConfPingFirst::OnReceiveData, unknown pdu type=" << aPdu->GetType());
            break;
    }
    // A reply is still owed; without this the controller could keep the join waiting.
    if (AwaitingReply()) RestartReplyTimer();
}

void CConfPingFirst::HandleCompleted() {
    m_replyTimer.Cancel();
    m_PingStatus = PING_STATUS_COMPLETED;
    // The sink may drop its reference to this ping in the callback; self keeps the object alive
    // until Disconnect has run.
    CRtAutoPtr<CConfPingFirst> self(this);
    if (m_sink) {
        m_sink->OnPingSuccess(m_strPubAddr, m_ispServers);
    } else {
        RT_ASSERTE(m_sink);
    }
    Disconnect();
}

void CConfPingFirst::PingTimeOut() {
    if (!m_sink) {
        RT_ASSERTE(m_sink);
        return;
    }
    m_sink->OnPingFailure();
}
