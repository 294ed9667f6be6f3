// The receive half of CConference: decoding, dispatch by type word, join completion and
// the conference-wide indications.
#include <cstring>
#include <set>
#include <utility>

#include "Common/BrenSessionCommon/CAppDataBetweenClientAndTCS.h"
#include "Common/BrenSessionCommon/CBrenSvrAudioCombineData.h"
#include "Common/BrenSessionCommon/CBrenSvrAudioDataPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrConfApplicationData.h"
#include "Common/BrenSessionCommon/CBrenSvrDelayTimeIndicationPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrEnrollConfRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrEnrollConfRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrEnrollSessionRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrSessApplicationData.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionClosedIndicatePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionCreateIndicatePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionCreateRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessChannelIndicationPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessResourceIndicationPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessRosterPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrInviteH323UserRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrJoinConfRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrLeaveConfRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrLeaveNotifyPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrNotifyUserDisconnectPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrPduUserBeginRecordRspn.h"
#include "Common/BrenSessionCommon/CBrenSvrPduUserEndRecordRspn.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfChannelIndicationPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfResourceIndicationPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfStatusPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfUserStatusPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdatePriviledgePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateRolePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateRosterPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSubConferenceIndicationPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUserBindDataChannelRspnPdu.h"
#include "Common/BrenSessionCommon/CInviteTelUserResponsePdu.h"
#include "Common/BrenSessionCommon/CTelUserUpdateIndication.h"
#include "util/confcli/CConfSession.h"
#include "util/confcli/CConference.h"
#include "util/confcli/ConfAssert.h"
#include "util/h/Bind.h"
#include "util/h/RtBindAutoPtrWrapper.h"
#include "util/h/RtDebug.h"

namespace {

// Decodes a block into the factory's object; null (logged by the caller) on failure.
int Decode(CRtMessageBlock& aBlock, CRtAutoPtr<CBrenSvrPduBase>& aPdu) {
    return CBrenSvrPduBase::DecodePdu(aBlock, aPdu.ParaOut());
}

}  // namespace

bool CConference::RequireEnrolled() {
    if (m_conf_status == CONF_STATUS_ENROLL_SUCCESS) return true;
    CONF_ASSERT_LOG(CONF_MODULE_CONFERENCE, "m_conf_status == CONF_STATUS_ENROLL_SUCCESS");
    return false;
}

void CConference::OnReceiveData(CRtMessageBlock& aBlock) {
    CRtAutoPtr<CBrenSvrPduBase> pdu;
    int rv = Decode(aBlock, pdu);
    if (RT_FAILED(rv)) {
        RT_WARNING_TRACE_THIS("CConference::OnReceiveData, receive wrong pdu, ret=" << rv);
        return;
    }
    if (!pdu.Get()) return;
    CRtAutoPtr<CConference> self(this);
    CBrenSvrPduBase* p = pdu.Get();
    switch (p->GetType()) {
        case 102: HandleJoinConfRspn(static_cast<CBrenSvrJoinConfRspnPdu*>(p)); break;
        case 104: HandleLeaveConfRspn(static_cast<CBrenSvrLeaveConfRspnPdu*>(p)); break;
        case 105: HandleLeaveNotify(static_cast<CBrenSvrLeaveNotifyPdu*>(p)); break;
        case 107: HandleEnrollConfRspn(static_cast<CBrenSvrEnrollConfRspnPdu*>(p)); break;
        case 110: HandleUpdateRoster(static_cast<CBrenSvrUpdateRosterPdu*>(p), 1); break;
        case 111: HandleUpdatePriviledge(static_cast<CBrenSvrUpdatePriviledgePdu*>(p)); break;
        case 112: HandleUpdateRole(static_cast<CBrenSvrUpdateRolePdu*>(p)); break;
        case 113: HandleUpdateConfStatus(static_cast<CBrenSvrUpdateConfStatusPdu*>(p)); break;
        case 115: HandleConfApplicationData(static_cast<CBrenSvrConfApplicationData*>(p)); break;
        case 116:
            HandleDelayTimeIndication(static_cast<CBrenSvrDelayTimeIndicationPdu*>(p));
            break;
        case 119: HandleInviteH323UserRspn(static_cast<CBrenSvrInviteH323UserRspnPdu*>(p)); break;
        case 121: HandleSessionCreateRspn(static_cast<CBrenSvrSessionCreateRspnPdu*>(p)); break;
        case 123:
            HandleSessionClosedIndicate(static_cast<CBrenSvrSessionClosedIndicatePdu*>(p));
            break;
        case 124:
            HandleSessionCreateIndicate(static_cast<CBrenSvrSessionCreateIndicatePdu*>(p));
            break;
        case 125:
            HandleUpdateConfResource(static_cast<CBrenSvrUpdateConfResourceIndicationPdu*>(p));
            break;
        case 126:
            HandleUpdateConfChannel(static_cast<CBrenSvrUpdateConfChannelIndicationPdu*>(p));
            break;
        case 127: HandleUpdateConfUserStatus(p); break;
        case 130:
            HandleUpdateSubConference(static_cast<CBrenSvrUpdateSubConferenceIndicationPdu*>(p));
            break;
        case 135: HandleConfUserDisconnect(static_cast<CBrenSvrNotifyUserDisconnectPdu*>(p)); break;
        case 202: HandleEnrollSessionRspn(static_cast<CBrenSvrEnrollSessionRspnPdu*>(p)); break;
        case 204:
            HandleUserBindDataChannelRspn(static_cast<CBrenSvrUserBindDataChannelRspnPdu*>(p));
            break;
        case 207: HandleUpdateSessRoster(static_cast<CBrenSvrUpdateSessRosterPdu*>(p)); break;
        case 208: HandleUpdateSessUserStatus(p); break;
        case 209: HandleSessApplicationData(static_cast<CBrenSvrSessApplicationData*>(p)); break;
        case 211: HandleQueryUserIdRspn(p); break;
        case 212:
            HandleUpdateSessResource(static_cast<CBrenSvrUpdateSessResourceIndicationPdu*>(p));
            break;
        case 214:
            HandleUpdateSessChannel(static_cast<CBrenSvrUpdateSessChannelIndicationPdu*>(p));
            break;
        case 216: HandleUserBeginRecordRspn(p); break;
        case 218: HandleUserEndRecordRspn(p); break;
        case 510:
            HandlePhoneInviteResponse(static_cast<CInviteTelUserResponsePdu*>(p));
            break;
        case 512:
            HandlePhoneUpdateIndication(static_cast<CTelUserUpdateIndication*>(p));
            break;
        case 514: HandlePhoneAppData(static_cast<CAppDataBetweenClientAndTCS*>(p)); break;
        case 0xC12E: HandleAudioCombineData(static_cast<CBrenSvrAudioCombineData*>(p)); break;
        case 0xD12C: HandleAudioData(static_cast<CBrenSvrAudioDataPdu*>(p)); break;
        default:
            RT_WARNING_TRACE_THIS("CConference::OnReceiveData, receive wrong pdu, pdu type="
                                  << p->GetType());
            break;
    }
}

void CConference::OnReceiveDataConnection(CRtMessageBlock& aBlock) {
    CRtAutoPtr<CBrenSvrPduBase> pdu;
    int rv = Decode(aBlock, pdu);
    if (RT_FAILED(rv)) {
        RT_WARNING_TRACE_THIS("CConference::OnReceiveData, receive wrong pdu, ret=" << rv);
        return;
    }
    if (!pdu.Get()) return;
    CRtAutoPtr<CConference> self(this);
    CBrenSvrPduBase* p = pdu.Get();
    // Everything else touches members that belong to the conference's thread.
    switch (p->GetType()) {
        case 204:
            HandleUserBindDataChannelRspn(static_cast<CBrenSvrUserBindDataChannelRspnPdu*>(p));
            break;
        case 0xC12E: HandleAudioCombineData(static_cast<CBrenSvrAudioCombineData*>(p)); break;
        case 0xD12C: HandleAudioData(static_cast<CBrenSvrAudioDataPdu*>(p)); break;
        default:
            RT_WARNING_TRACE_THIS("CConference::OnReceiveData, receive wrong pdu, pdu type="
                                  << p->GetType());
            break;
    }
}

void CConference::RebuildDataAddresses(const CBrenSvrJoinConfRspnPdu& aPdu) {
    m_data_addrs.clear();
    std::vector<std::pair<unsigned short, Net_Protocol_Type> > pairs;
    CRtString usedPorts, noUse;
    const TransportAddress* addrs = aPdu.GetTransportAddress();
    for (unsigned short i = 0; addrs && i < aPdu.GetNumAddress(); ++i) {
        std::pair<unsigned short, Net_Protocol_Type> pair(addrs[i].m_wPort, addrs[i].m_nType);
        bool seen = false;
        for (const auto& p : pairs) seen = seen || p == pair;
        if (seen) continue;
        pairs.push_back(pair);
        char text[128];
        if (addrs[i].m_strHost == m_cmd_addr.m_strHost) {
            m_data_addrs.push_back(addrs[i]);
            snprintf(text, sizeof(text), "%d,", addrs[i].m_wPort);
            usedPorts += text;
        } else {
            snprintf(text, sizeof(text), "%s:%d,", addrs[i].m_strHost.c_str(), addrs[i].m_wPort);
            noUse += text;
        }
    }
    RT_INFO_TRACE_THIS("CConference::HandleJoinConfRspn, Receive data connection ports: "
                       << usedPorts << ", no use: " << noUse);
    if (m_data_addrs.empty() && !pairs.empty()) {
        RT_INFO_TRACE_THIS("CConference::HandleJoinConfRspn, no same ip. so add command ip and "
                           "all data ports. ");
        for (const auto& p : pairs)
            m_data_addrs.push_back(TransportAddress(m_cmd_addr.m_strHost, p.first, p.second));
    }
    m_data_addrs.push_back(m_cmd_addr);
}

int CConference::HandleJoinConfRspn(CBrenSvrJoinConfRspnPdu* aPdu) {
    RT_INFO_TRACE_THIS("CConference::HandleJoinConfRspn, m_conf_status="
                       << m_conf_status << " pdu: JoinResult=" << aPdu->GetJoinResult()
                       << ",confID=" << aPdu->GetConfID() << ",nodeID=" << aPdu->GetLocalNodeId()
                       << ",src_serverID=" << aPdu->GetServerId()
                       << ",top_serverID=" << aPdu->GetTopServerId()
                       << ",addrNum=" << aPdu->GetNumAddress());
    // A response that answers nothing must not restart the enrolment of a live conference.
    if (m_conf_status != CONF_STATUS_JOIN_REQUEST) {
        RT_WARNING_TRACE_THIS("CConference::HandleJoinConfRspn, not waiting for a join response,"
                              " dropped. m_conf_status=" << m_conf_status);
        return RT_ERROR_INVALID_STATE;
    }
    m_join_timer.Cancel();
    int result = aPdu->GetJoinResult();
    if (result != RT_OK) {
        CRtAutoPtr<CConference> self(this);
        Destroy(result);
        ReportJoinConfirm(result);
        return RT_OK;
    }
    SetStatus(CONF_STATUS_JOIN_SUCCESS, "HandleJoinConfRspn");
    m_src_serverID = aPdu->GetServerId();
    m_top_serverID = aPdu->GetTopServerId();
    m_roster_info.SetUserId(aPdu->GetLocalNodeId());
    RebuildDataAddresses(*aPdu);
    CBrenSvrEnrollConfRqstPdu enroll(GetNodeID(), m_src_serverID, m_join_flag, m_roster_info);
    SendData(&enroll, DP_HIGH, CBrenSvrPduBase::DATA_FLAG_APPLICATION);
    SetStatus(CONF_STATUS_ENROLL_REQUEST, "HandleJoinConfRspn");
    return RT_OK;
}

int CConference::HandleEnrollConfRspn(CBrenSvrEnrollConfRspnPdu* aPdu) {
    RT_INFO_TRACE_THIS("CConference::HandleEnrollConfRspn, m_conf_status="
                       << m_conf_status << " pdu: EnrollResult=" << aPdu->GetEnrollResult());
    CONF_ASSERT_RETURN(CONF_MODULE_CONFERENCE, m_conf_status == CONF_STATUS_ENROLL_REQUEST,
                       RT_ERROR_INVALID_STATE);
    CRtAutoPtr<CConference> self(this);
    int result = aPdu->GetEnrollResult();
    if (result != RT_OK)
        Destroy(result);
    else
        SetStatus(CONF_STATUS_ENROLL_SUCCESS, "HandleEnrollConfRspn");
    if (m_sink)
        m_sink->OnConferenceJoinConfirm(result, GetNodeID(), m_src_serverID, m_top_serverID,
                                        aPdu->GetEnrollFlag(), m_pub_addr, m_area,
                                        m_ping_svr_addr);
    return RT_OK;
}

int CConference::HandleLeaveConfRspn(CBrenSvrLeaveConfRspnPdu*) {
    RT_INFO_TRACE_THIS("CConference::HandleLeaveConfRspn, m_conf_status=" << m_conf_status);
    CONF_ASSERT_RETURN(CONF_MODULE_CONFERENCE, m_conf_status == CONF_STATUS_ENROLL_SUCCESS,
                       RT_ERROR_INVALID_STATE);
    CRtAutoPtr<CConference> self(this);
    Destroy(0);
    if (m_sink) m_sink->OnConferenceLeaveConfirm();
    return RT_OK;
}

int CConference::HandleLeaveNotify(CBrenSvrLeaveNotifyPdu* aPdu) {
    RT_INFO_TRACE_THIS("CConference::HandleLeaveNotify, m_conf_status="
                       << m_conf_status << " pdu: reason=" << aPdu->GetReason()
                       << ",rqstID=" << aPdu->GetRequestID() << ",srcId=" << aPdu->GetsrcID()
                       << ",dstId=" << aPdu->GetdstID());
    if (!RequireEnrolled()) return RT_ERROR_INVALID_STATE;
    CRtAutoPtr<CConference> self(this);
    if (m_sink) m_sink->OnConferenceLeave(aPdu->GetReason(), aPdu->GetRequestID());
    return RT_OK;
}

void CConference::OnDisconnect(int aIsCommand) {
    RT_INFO_TRACE_THIS("CConference::OnDisconnect, m_conf_status=" << m_conf_status
                       << ",isCommand=" << aIsCommand);
    if (aIsCommand) {
        int before = m_conf_status;
        CRtAutoPtr<CConference> self(this);
        Destroy(ConfJoinErr_ClientFailed);
        if (!m_sink) return;
        if (before >= CONF_STATUS_ENROLL_SUCCESS && before != CONF_STATUS_DESTROYING)
            m_sink->OnConferenceLeave(ConfJoinErr_ClientFailed, CBrenSID());
        else
            ReportJoinConfirm(ConfJoinErr_ClientFailed);
        return;
    }
    m_bind_timer.Cancel();
    if (!m_conn.Get()) return;
    m_data_transport_status = DATA_TRANSPORT_NONE;
    m_conn->SetConnection(nullptr, 0);
    m_data_timer.Schedule(this, CRtTimeValue(kDataLostRetrySec, 0), 1);
}

int CConference::HandleUserBindDataChannelRspn(CBrenSvrUserBindDataChannelRspnPdu* aPdu) {
    RT_INFO_TRACE_THIS("CConference::HandleUserBindDataChannelRspn, m_conf_status="
                       << m_conf_status << " pdu: dstID=" << aPdu->GetdstID()
                       << ",result=" << aPdu->GetResult());
    if (!RequireEnrolled()) return RT_ERROR_INVALID_STATE;
    if (IsOnConferenceThread()) {
        BindDataChannelResult(aPdu->GetResult());
        return RT_OK;
    }
    return Switch2CnfThread(Bind::bind(CRtBindAutoPtrWrapper<CConference>(this),
                                       &CConference::BindDataChannelResult, aPdu->GetResult()),
                            1);
}

void CConference::BindDataChannelResult(int aResult) {
    CONF_ASSERT_RETURN_VOID(CONF_MODULE_CONFERENCE, m_conn.Get());
    std::list<CRtAutoPtr<CConfSession> > waiting;
    waiting.swap(m_wait_data_sessions);
    for (CRtAutoPtr<CConfSession>& session : waiting) session->OnDataConnection(aResult);
    m_bind_timer.Cancel();
    if (aResult != RT_OK) {
        if (m_conn.Get()) m_conn->DestroyDataTransport();
        m_data_transport_status = DATA_TRANSPORT_NONE;
    } else {
        m_data_transport_status = DATA_TRANSPORT_BOUND;
    }
}

int CConference::OnObserve(const char*, void*) {
    RT_INFO_TRACE_THIS("CConference::OnObserve, udp drop pkg much, reset to tcp. curr: "
                       << ((m_flags & FLAG_DATA_TCP_ONLY) ? 1 : 0));
    // The flag changes on the conference's thread, where the option writes it too.
    Switch2CnfThread(Bind::bind(CRtBindAutoPtrWrapper<CConference>(this),
                                &CConference::SetTcpOnlyAndReset),
                     1);
    return 0;
}

void CConference::SetTcpOnlyAndReset() {
    if (m_flags & FLAG_DATA_TCP_ONLY) return;
    m_flags |= FLAG_DATA_TCP_ONLY;
    ResetDataConnection();
}

void CConference::ResetDataConnection() {
    if (m_conn.Get()) m_conn->DestroyDataTransport();
    if (m_data_transport_status == DATA_TRANSPORT_CONNECTING)
        Provider()->CancelConnect(this, nullptr, 0);
    m_data_transport_status = DATA_TRANSPORT_NONE;
    CreateDataConnection(nullptr);
}

void CConference::UpdateUserPriviledge_i(unsigned aCount, const CUpdatePriviledge* aUpdates) {
    for (unsigned i = 0; aUpdates && i < aCount; ++i) {
        if (aUpdates[i].m_userNodeId == GetNodeID()) {
            m_roster_info.SetPriviledge(aUpdates[i].m_newPriviledge);
            return;
        }
    }
}

void CConference::UpdateRoster_i(const CBrenRosterInfo& aInfo) {
    CBrenSID node = GetNodeID();
    CCmUserID user = GetUserID();
    CBrenRosterInfo own(node, user, aInfo.GetImUserName(), aInfo.GetRole(), aInfo.GetPri(),
                        aInfo.GetUserData());
    own.SetAreaCode(aInfo.GetAreaCode());
    own.SetStatus(aInfo.GetStatus());
    m_roster_info = own;
}

int CConference::HandleUpdatePriviledge(CBrenSvrUpdatePriviledgePdu* aPdu) {
    RT_INFO_TRACE_THIS("CConference::HandleUpdatePriviledge, m_conf_status="
                       << m_conf_status << " pdu: srcID=" << aPdu->GetsrcID()
                       << ",num=" << aPdu->GetNumPriviledge());
    if (!RequireEnrolled()) return RT_ERROR_INVALID_STATE;
    UpdateUserPriviledge_i(aPdu->GetNumPriviledge(), aPdu->GetUpdatePriviledges());
    if (m_sink)
        m_sink->OnUserPriviledge(aPdu->GetsrcID(), aPdu->GetNumPriviledge(),
                                 aPdu->GetUpdatePriviledges());
    return RT_OK;
}

int CConference::HandleUpdateRole(CBrenSvrUpdateRolePdu* aPdu) {
    RT_INFO_TRACE_THIS("CConference::HandleUpdateRole, m_conf_status="
                       << m_conf_status << " pdu: srcID=" << aPdu->GetsrcID() << ",updatedID="
                       << aPdu->GetUpdatedID() << ",old=" << aPdu->GetOldRole()
                       << ",new=" << aPdu->GetNewRole());
    if (!RequireEnrolled()) return RT_ERROR_INVALID_STATE;
    if (aPdu->GetUpdatedID() == GetNodeID()) {
        ChangeRoleService(aPdu->GetNewRole());
        m_roster_info.SetRole(aPdu->GetNewRole());
    }
    if (m_sink)
        m_sink->OnUserRole(aPdu->GetsrcID(), aPdu->GetUpdatedID(), aPdu->GetOldRole(),
                           aPdu->GetNewRole());
    return RT_OK;
}

int CConference::HandleUpdateConfStatus(CBrenSvrUpdateConfStatusPdu* aPdu) {
    RT_INFO_TRACE_THIS("CConference::HandleUpdateConfStatus, m_conf_status="
                       << m_conf_status << " pdu: srcID=" << aPdu->GetsrcID()
                       << ",confstatus" << static_cast<unsigned>(aPdu->GetStatus()));
    if (!RequireEnrolled()) return RT_ERROR_INVALID_STATE;
    if (m_sink) m_sink->OnConferenceStatus(aPdu->GetsrcID(), aPdu->GetStatus());
    return RT_OK;
}

int CConference::HandleUpdateConfUserStatus(CBrenSvrPduBase* aPdu) {
    CBrenSvrUpdateConfUserStatusPdu* pdu = static_cast<CBrenSvrUpdateConfUserStatusPdu*>(aPdu);
    RT_INFO_TRACE_THIS("CConference::HandleUpdateConfUserStatus, m_conf_status="
                       << m_conf_status << " pdu: updateID=" << pdu->GetUpdatedID()
                       << ",old=" << pdu->GetOldStatus() << ",new=" << pdu->GetNewStatus());
    if (!RequireEnrolled()) return RT_ERROR_INVALID_STATE;
    if (pdu->GetUpdatedID() == GetNodeID()) m_roster_info.SetStatus(pdu->GetNewStatus());
    // A session that enrols later takes each participant's status from this roster, and the
    // session's own status update may have passed before it enrolled: keep the roster current.
    auto participant = m_sess_rosters.find(pdu->GetUpdatedID().GetNodeId());
    if (participant != m_sess_rosters.end())
        participant->second = CSessRosterInfo(participant->second.GetUserId(), pdu->GetNewStatus(),
                                              participant->second.GetText());
    if (m_sink)
        m_sink->OnUserStatus(pdu->GetsrcID(), pdu->GetUpdatedID(), pdu->GetOldStatus(),
                             pdu->GetNewStatus());
    return RT_OK;
}

int CConference::HandleConfUserDisconnect(CBrenSvrNotifyUserDisconnectPdu* aPdu) {
    RT_INFO_TRACE_THIS("CConference::HandleConfUserDisconnect, m_conf_status="
                       << m_conf_status << " pdu: userInfo=" << aPdu->GetUserInfo().GetUserId()
                       << ", userRole=" << aPdu->GetRole());
    if (!RequireEnrolled()) return RT_ERROR_INVALID_STATE;
    CBrenRosterInfo user = aPdu->GetUserInfo();
    if (m_sink) m_sink->OnUserDisconnected(user, aPdu->GetRole());
    return RT_OK;
}

int CConference::HandleUpdateSubConference(CBrenSvrUpdateSubConferenceIndicationPdu* aPdu) {
    RT_INFO_TRACE_THIS("CConference::HandleUpdateSubConference, m_conf_status="
                       << m_conf_status << " pdu: srcID=" << aPdu->GetsrcID()
                       << ",num=" << aPdu->GetNumSubConference());
    if (!RequireEnrolled()) return RT_ERROR_INVALID_STATE;
    if (m_sink)
        m_sink->OnSubConferenceUpdate(aPdu->GetNumSubConference(),
                                      aPdu->GetUpdateSubConferences());
    return RT_OK;
}

int CConference::HandleUpdateConfResource(CBrenSvrUpdateConfResourceIndicationPdu* aPdu) {
    RT_INFO_TRACE_THIS("CConference::HandleUpdateConfResource, m_conf_status="
                       << m_conf_status << " pdu: srcID=" << aPdu->GetsrcID()
                       << ",num=" << aPdu->GetNumResource());
    if (!RequireEnrolled()) return RT_ERROR_INVALID_STATE;
    if (m_sink) m_sink->OnResourceUpdate(aPdu->GetNumResource(), aPdu->GetUpdateResources());
    return RT_OK;
}

int CConference::HandleUpdateConfChannel(CBrenSvrUpdateConfChannelIndicationPdu* aPdu) {
    RT_INFO_TRACE_THIS("CConference::HandleUpdateConfChannel, m_conf_status="
                       << m_conf_status << " pdu: srcID=" << aPdu->GetsrcID()
                       << ",num=" << aPdu->GetNumChannel());
    if (!RequireEnrolled()) return RT_ERROR_INVALID_STATE;
    if (m_sink) m_sink->OnChannelUpdate(aPdu->GetNumChannel(), aPdu->GetUpdateChannels());
    return RT_OK;
}

int CConference::HandleDelayTimeIndication(CBrenSvrDelayTimeIndicationPdu* aPdu) {
    RT_INFO_TRACE_THIS("CConference::HandleDelayTimeIndication, m_conf_status="
                       << m_conf_status << " pdu: delayCount=" << aPdu->GetDelayCount()
                       << ",delaySecond=" << aPdu->GetDelaySecond());
    if (!RequireEnrolled()) return RT_ERROR_INVALID_STATE;
    if (m_sink) m_sink->OnDelayTime(aPdu->GetDelayCount(), aPdu->GetDelaySecond());
    return RT_OK;
}

int CConference::HandleInviteH323UserRspn(CBrenSvrInviteH323UserRspnPdu* aPdu) {
    RT_INFO_TRACE_THIS("CConference::HandleInviteH323UserRspn, m_conf_status="
                       << m_conf_status << " pdu: H323UserName=" << aPdu->GetH323UserName()
                       << ",retcode=" << aPdu->GetRetCode());
    if (!RequireEnrolled()) return RT_ERROR_INVALID_STATE;
    if (m_sink)
        m_sink->OnInviteH323Response(aPdu->GetH323GatewayIP(), aPdu->GetH323MCUIP(),
                                     aPdu->GetH323UserName(), aPdu->GetRetCode());
    return RT_OK;
}

int CConference::HandleConfApplicationData(CBrenSvrConfApplicationData* aPdu) {
    if (!RequireEnrolled()) return RT_ERROR_INVALID_STATE;
    CRtMessageBlock* data = aPdu->GetData();
    if (!data) {
        RT_WARNING_TRACE_THIS("CConference::HandleConfApplicationData, m_conf_status="
                              << m_conf_status << " pdu: dstID=" << aPdu->GetdstID()
                              << ",dataflag=" << aPdu->GetDataFlag());
        return RT_OK;
    }
    CRtString bytes = data->FlattenChained();
    if (m_sink)
        m_sink->OnReceiveData(aPdu->GetdstID(), aPdu->GetsrcID(), aPdu->GetPriority(),
                              aPdu->GetDataFlag(), static_cast<unsigned>(bytes.size()),
                              reinterpret_cast<unsigned char*>(&bytes[0]));
    return RT_OK;
}

int CConference::HandleBillingErr(int aResult) {
    int code = aResult;
    switch (static_cast<unsigned>(aResult)) {
        case 0: return 0;
        case 161061273u: code = 51001; break;
        case 3: code = 51002; break;
        case 17: code = 51003; break;
        case 16777217u: code = 51004; break;
        case 16777218u: code = 51005; break;
        case 16781315u: case 16781316u: case 16781317u: case 16781318u: case 16781319u:
        case 16781320u:
            code = 51006 + (aResult - 16781315);
            break;
        case 16781456u: code = 51012; break;
        case 16781457u: code = 51013; break;
        default: break;
    }
    ReportJoinFailure(code, code);
    return code;
}

int CConference::HandleUserBeginRecordRspn(CBrenSvrPduBase* aPdu) {
    int result = static_cast<CBrenSvrPduUserBeginRecordRspn*>(aPdu)->GetResult();
    RT_INFO_TRACE_THIS("CConference::HandleUserBeginRecordRspn, m_lubo_status="
                       << m_lubo_status << ", result=" << result);
    CRtAutoPtr<CConference> self(this);
    if (result != RT_OK) {
        m_lubo_status = 2;
        if (m_sink) m_sink->OnBeginRecordFailed(true);
    } else {
        m_lubo_status = 3;
        if (m_sink) m_sink->OnRecordNotify(true);
    }
    if (m_begin_record_timer.IsScheduled()) m_begin_record_timer.Cancel();
    return RT_OK;
}

int CConference::HandleUserEndRecordRspn(CBrenSvrPduBase* aPdu) {
    int result = static_cast<CBrenSvrPduUserEndRecordRspn*>(aPdu)->GetResult();
    RT_INFO_TRACE_THIS("CConference::HandleUserEndRecordRspn, m_lubo_status="
                       << m_lubo_status << ", result=" << result);
    CRtAutoPtr<CConference> self(this);
    if (result != RT_OK) {
        m_lubo_status = 3;
        if (m_sink) m_sink->OnBeginRecordFailed(false);
    } else {
        m_lubo_status = 5;
        if (m_sink) m_sink->OnRecordNotify(false);
    }
    if (m_end_record_timer.IsScheduled()) m_end_record_timer.Cancel();
    return RT_OK;
}
