/*
 * Sends a group's ping request to the controllers and turns what comes back into one call of the
 * group's OnPingResult. PingRequest packs the group's description into the request; OnReceiveData
 * either starts another pass with Ping() or reports the final answer, and PingTimeOut reports the
 * failure. The last result code lives in m_rtPing, which both endings pass on. The group is held
 * by reference and must outlive the ping.
 */
#include "Common/sdcommon/CSDPing.h"

#include "Common/GcClientPdu/CGcClientPduSDGroupPingRqst.h"
#include "Common/GcClientPdu/CGcClientPduSDGroupPingRspn.h"
#include "Common/sdcommon/CSDGroup.h"
#include "util/h/RtDebug.h"

namespace {
const int kRedirect = 40101;  // ConfSysErrCode_Server_GC_Redirect
const int kOverUserLimit = 40200;
const int kServerUnavailable = 40208;  // INFO_ERROR_GC_SERVER_UNAVAILABLE
const int kExtendedPasses = 3;
}  // namespace

// The base is built from aGroup because m_group is not yet initialized at that point.
CSDPing::CSDPing(unsigned short aCount, const CRtString* aControllers, int aSingleServer,
                 ISDCliUserGroup& aGroup)
    : CPingBase(aGroup.GetGroupBase()->GetGroupInfo().m_clusterID, aCount, aControllers,
                aSingleServer),
      m_group(aGroup) {
    RT_INFO_TRACE_THIS(
        "CSDPing::CSDPing, sdgroup = " << RtPeerText(aGroup.GetGroupBase()->GetGroupID()));
}

CSDPing::~CSDPing() { RT_INFO_TRACE_THIS("CSDPing::~CSDPing, "); }

void CSDPing::PingRequest() {
    const CSDGroupInfo& info = m_group.GetGroupBase()->GetGroupInfo();
    CRtMessageBlock groupData(info.GetLength());
    if (info.Encode(groupData) != RT_OK) {
        RT_ERROR_TRACE_THIS("Assert failed: RT_SUCCEEDED(pingRequest.Encode(aData))");
        return;
    }
    CGcClientPduSDGroupPingRqst rqst(info.m_clusterID, info.m_groupID, m_group.GetUserID(),
                                     CRtString(), m_group.GetRosterInfo().GetAreaCode(),
                                     info.m_area, groupData);
    // A request that does not go out ends in the reply time-out, which moves on.
    if (SendPdu(rqst) != RT_OK)
        RT_ERROR_TRACE_THIS("Assert failed: RT_SUCCEEDED(pingRequest.Encode(aData))");
}

void CSDPing::OnReceiveData(CGcPduBase* aPdu) {
    // Holds the ping alive to the end of the method, since OnPingResult may make the group drop
    // its reference to it.
    CRtAutoPtr<CSDPing> self(this);
    // Set idle before the branches, so that each Ping() below starts from the idle state.
    m_PingStatus = PING_STATUS_IDLE;
    if (aPdu->GetType() != CGcClientPduSDGroupPingRspn::PDU_TYPE) {
        RT_WARNING_TRACE_THIS("CSDPing::OnReceiveData, unknown pdu type=" << aPdu->GetType());
        Ping();
        return;
    }
    CGcClientPduSDGroupPingRspn* rspn = static_cast<CGcClientPduSDGroupPingRspn*>(aPdu);
    // Stored in the member because PingTimeOut reports it if a later pass gets no answer.
    m_rtPing = rspn->GetJoinResult();
    switch (m_rtPing) {
        case kRedirect:
            RT_INFO_TRACE_THIS(
                "CSDPing::OnReceiveData, ConfSysErrCode_Server_GC_Redirect, redirect and reping");
            // The new addresses must be in place before Ping() starts the next pass.
            InsertRedirectAddress(rspn->GetServerAddRess());
            Ping();
            return;
        case kOverUserLimit:
            RT_INFO_TRACE_THIS("CSDPing::OnReceiveData, server over its user limit, reping");
            // The passes are set to 3 only on the first such answer; later ones leave the count
            // alone, so a server that stays full cannot keep renewing it.
            if (!m_bPassesExtended) {
                m_bPassesExtended = 1;
                m_nPassesLeft = kExtendedPasses;
            }
            Ping();
            return;
        case kServerUnavailable:
            RT_INFO_TRACE_THIS("CSDPing::OnReceiveData, INFO_ERROR_GC_SERVER_UNAVAILABLE, reping");
            Ping();
            return;
        // Success and the remaining error codes both end the run here; the group tells them apart
        // by m_rtPing.
        default:
            break;
    }
    RT_INFO_TRACE_THIS("CSDPing::OnReceiveData, m_rtPing=" << m_rtPing);
    TransportAddress root = rspn->GetRootSvrAddRess();
    const std::vector<TransportAddress>& servers = rspn->GetServerAddRess();
    TransportAddress* prepared = PrepareServerAddress(servers);
    // The count is 0 when there is no array, so the group is not led to read through a null
    // pointer. The array is freed right after the call, so the group must copy what it wants to
    // keep.
    m_group.OnPingResult(m_rtPing, rspn->GetServerID(),
                         static_cast<unsigned short>(prepared ? servers.size() : 0), prepared,
                         root);
    delete[] prepared;
}

void CSDPing::PingTimeOut() {
    // The same guard as in OnReceiveData: the group may let go of the ping during the callback.
    CRtAutoPtr<CSDPing> self(this);
    m_group.OnPingResult(m_rtPing, 0, 0, nullptr, TransportAddress());
}
