#include "util/confcli/CConfPing.h"

#include "Common/GcClientPdu/CGcClientPduConfPingRqst.h"
#include "Common/GcClientPdu/CGcClientPduConfPingRspn.h"
#include "util/h/RtDebug.h"

namespace {
const int kRedirect = 40101;  // ConfSysErrCode_Server_GC_Redirect
const int kCapacityUsedUp = 40200;
const int kServerUnavailable = 40208;  // BREN_ERROR_GC_SERVER_UNAVAILABLE
const int kExtendedPasses = 3;
}  // namespace

CConfPing::CConfPing(unsigned short aCount, const CRtString* aControllers, int aSingleServer,
                     IConfPingSink* aConference)
    : CPingBase(ClusterIdOf(aConference), aCount, aControllers, aSingleServer),
      m_pConference(aConference),
      m_bSingle(aSingleServer) {
    if (aControllers) m_controllers.assign(aControllers, aControllers + aCount);
    RT_INFO_TRACE_THIS("CConfPing::CConfPing, conference=" << (void*)aConference);
}

CConfPing::~CConfPing() { RT_INFO_TRACE_THIS("CConfPing::~CConfPing, "); }

void CConfPing::PingRequest() {
    if (!m_pConference.Get()) return;
    const CBrenRosterInfo& self = m_pConference->GetRosterInfo();
    CGcClientPduConfPingRqst rqst(1, m_pConference->GetConferenceInfo(), self.GetImUserId(),
                                  self.GetAreaCode(), self.GetRole(),
                                  m_pConference->GetMainConfServerRealID());
    // A lost request ends in the reply time-out.
    SendPdu(rqst);
}

void CConfPing::OnReceiveData(CGcPduBase* aPdu) {
    CRtAutoPtr<CConfPing> self(this);
    if (aPdu->GetType() != CGcClientPduConfPingRspn::PDU_TYPE) {
        RT_WARNING_TRACE_THIS("CConfPing::OnReceiveData, unknown pdu type=" << aPdu->GetType());
        m_PingStatus = PING_STATUS_IDLE;
        Ping();
        return;
    }
    CGcClientPduConfPingRspn* rspn = static_cast<CGcClientPduConfPingRspn*>(aPdu);
    m_rtPing = rspn->GetJoinResult();
    m_PingStatus = PING_STATUS_IDLE;
    switch (m_rtPing) {
        case kRedirect:
            RT_INFO_TRACE_THIS(
                "CConfPing::OnReceiveData, ConfSysErrCode_Server_GC_Redirect, redirect and reping");
            InsertRedirectAddress(rspn->GetServerAddRess());
            Ping();
            return;
        case kCapacityUsedUp:
            RT_INFO_TRACE_THIS("CConfPing::OnReceiveData, controllers are full, reping");
            if (!m_bPassesExtended) {
                m_bPassesExtended = 1;
                m_nPassesLeft = kExtendedPasses;
            }
            Ping();
            return;
        case kServerUnavailable:
            RT_INFO_TRACE_THIS(
                "CConfPing::OnReceiveData, BREN_ERROR_GC_SERVER_UNAVAILABLE, reping");
            Ping();
            return;
        default:
            HandleFinalAnswer(m_rtPing, aPdu);
    }
}

void CConfPing::HandleFinalAnswer(int aResult, CGcPduBase* aPdu) {
    RT_INFO_TRACE_THIS("CConfPing::OnReceiveData,result = " << aResult);
    if (!m_pConference.Get()) return;
    int code = m_pConference->HandleBillingErr(aResult);
    if (code != 0) {
        m_pConference->Destroy(code);
        return;
    }
    CGcClientPduConfPingRspn* rspn = static_cast<CGcClientPduConfPingRspn*>(aPdu);
    TransportAddress root = rspn->GetRootSvrAddRess();
    const std::vector<TransportAddress>& servers = rspn->GetServerAddRess();
    TransportAddress* prepared = PrepareServerAddress(servers);
    m_pConference->OnPingResult(aResult, rspn->GetServerID(),
                                static_cast<unsigned short>(prepared ? servers.size() : 0),
                                prepared, root);
    delete[] prepared;
}

void CConfPing::PingTimeOut() {
    if (m_pConference.Get())
        m_pConference->OnPingResult(m_rtPing, 0, 0, nullptr, TransportAddress());
}
