/*
 * Supplies CPingBase with one request and the handling of its one reply: the base connects, calls
 * PingRequest, and passes the decoded answer to OnReceiveData here.
 */
#include "util/confcli/CPing.h"

#include "Common/GcClientPdu/CGcClientPduGetClientPublicAddressRqst.h"
#include "Common/GcClientPdu/CGcClientPduGetClientPublicAddressRspn.h"
#include "util/h/RtDebug.h"

CPing::CPing(unsigned short aCount, const CRtString* aControllers, int aSingleServer,
             IConfPingSink* aConference)
    : CPingBase(ClusterIdOf(aConference), aCount, aControllers, aSingleServer),
      m_pConference(aConference) {}

void CPing::PingRequest() { SendPdu(CGcClientPduGetClientPublicAddressRqst()); }

void CPing::OnReceiveData(CGcPduBase* aPdu) {
    if (aPdu->GetType() != CGcClientPduGetClientPublicAddressRspn::PDU_TYPE) {
        RT_WARNING_TRACE_THIS("CPing::OnReceiveData, unknown pdu type=" << aPdu->GetType());
        return;
    }
    RT_INFO_TRACE_THIS(
        "CPing::OnReceiveData, got client public address, addr="
        << static_cast<CGcClientPduGetClientPublicAddressRspn*>(aPdu)->GetClientPubAddr());
    // Takes the status out of AwaitingReply(), so an OnDisconnect for this connection does not
    // walk on to the next server.
    m_PingStatus = PING_STATUS_COMPLETED;
}

void CPing::PingTimeOut() { RT_INFO_TRACE_THIS("CPing::PingTimeOut"); }
