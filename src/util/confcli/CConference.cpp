/*
 * Takes one conference from join to teardown as a state machine held in m_conf_status. A join
 * starts with orientation or directly with a ping; the addresses the ping finds go to the
 * connection provider, whose answer becomes the command connection that carries the join request.
 * A failed ping or connect is reported to the sink before Destroy runs. Destroy also ends leaves
 * and resets, and returns the object to idle with its conference and user ids kept, so that it can
 * join again. Join and leave timeouts are fed to the response handlers as locally built responses.
 */
#include "util/confcli/CConference.h"

#include <cstdio>
#include <cstring>

#include "Common/BrenSessionCommon/CBrenSvrJoinConfRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrJoinConfRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrLeaveConfRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrLeaveConfRspnPdu.h"
#include "h/sharedata/ISDService.h"
#include "util/confcli/CConfPingFirst.h"
#include "util/confcli/CConfPingNonFirst.h"
#include "util/confcli/CConfProvider.h"
#include "util/confcli/CConfSession.h"
#include "util/confcli/COrientationFirst.h"
#include "util/confcli/COrientationNonFirst.h"
#include "util/confcli/ConfAssert.h"
#include "util/confcli/ConfLogForms.h"
#include "util/framework/RtInetAddr.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtDebug.h"
#include "util/h/RtTimeValue.h"

// Shared by all conferences and zeroed by each constructor, so they count the conferences
// destroyed since the latest one was created.
int CConference::m_ReleaseMainConfTime = 0;
int CConference::m_ReleaseSubConfTime = 0;

// Must run on the thread that will serve the conference: its id is what IsOnConferenceThread
// compares with, and its event queue is where Switch2CnfThread delivers. On a thread the thread
// manager does not know, the queue stays null and Switch2CnfThread refuses its functors.
CConference::CConference(const CRtString& aConfID, const CCmUserID& aUserID,
                         unsigned aSpeedThreshold, const IConferenceSink* aSink)
    : m_lubo_status(0),
      m_sink(const_cast<IConferenceSink*>(aSink)),
      m_conf_status(CONF_STATUS_IDLE),
      m_threadID(CRtThreadManager::GetThreadSelfId()),
      m_selfEvtQueue(nullptr),
      m_support_security(0),
      m_shae_status(0),
      m_join_flag(0),
      m_single_server(0),
      m_server_real_id(0),
      m_data_transport_status(DATA_TRANSPORT_NONE),
      m_flags(FLAG_P2P),
      m_join_error_stage(0),
      m_speed_threshold(aSpeedThreshold),
      m_provider(nullptr),
      m_noServiceLogged(false) {
    m_conf_info.m_confID = aConfID;
    m_roster_info = CBrenRosterInfo(CBrenSID(), aUserID, CRtString(), 0, 0, CRtString());
    CRtThread* self = CRtThreadManager::Instance()->GetThread(CRtThreadManager::TT_CURRENT);
    if (self) m_selfEvtQueue = self->GetEventQueue();
    m_ReleaseMainConfTime = 0;
    m_ReleaseSubConfTime = 0;
    RT_INFO_TRACE_THIS("CConference::CConference, confID=" << aConfID << ",userID="
                       << aUserID.m_dwUserID << ",aSink=" << (const void*)aSink
                       << ",speedThreshold=" << aSpeedThreshold);
}

CConference::~CConference() {
    RT_INFO_TRACE_THIS("CConference::~CConference, confID=" << GetConfID() << ",userID="
                       << GetUserID().m_dwUserID);
    // Cleared first so that nothing in the rest of the teardown can reach the sink.
    m_sink = nullptr;
    if (m_sd_group.Get()) {
        SetFileService(nullptr);
        if (ISDService* service = ISDService::Instance()) service->DestoryGroup(m_sd_group.Get());
        m_sd_group = nullptr;
    }
    // Destroy resets the conference and roster data but leaves m_join_info alone, so the type of
    // the last join is still known here.
    if (m_join_info.getConfType() == CJoinInfo::CONF_TYPE_MAIN)
        ++m_ReleaseMainConfTime;
    else
        ++m_ReleaseSubConfTime;
    m_lubo_status = 0;
    ClearSecurityKey();
}

IConference::~IConference() { RT_INFO_TRACE_THIS("~IConference()"); }

uint32_t CConference::AddReference() {
    return CRtReferenceControlT<CRtMutexThread>::AddReference();
}

uint32_t CConference::ReleaseReference() {
    return CRtReferenceControlT<CRtMutexThread>::ReleaseReference();
}

// An injected provider takes precedence over the process-wide one. PreparePing hands the same
// provider to the pings, so that pinging and connecting go through one implementation.
IConnProvider* CConference::Provider() const {
    return m_provider ? m_provider : IConnProvider::Instance();
}

template <class PingType>
PingType* CConference::PreparePing(PingType* aPing) {
    if (aPing && m_provider) aPing->SetConnProvider(m_provider);
    return aPing;
}

bool CConference::IsOnConferenceThread() const {
    return CRtThreadManager::IsThreadEqual(m_threadID, CRtThreadManager::GetThreadSelfId());
}

// Logs the status before and after the change, with the calling method's name. JoinConference and
// Destroy write m_conf_status directly, so their changes do not show up as such a pair.
void CConference::SetStatus(int aStatus, const char* aWhere) {
    RT_INFO_TRACE_THIS("CConference::" << aWhere << ",m_conf_status" << m_conf_status);
    m_conf_status = aStatus;
    RT_INFO_TRACE_THIS("CConference::" << aWhere << ",m_conf_status" << m_conf_status);
}

// Accepted only when idle. Box mode pings the controllers at once; service mode first runs an
// orientation, which is given the ping object, and chooses the first or non-first kind of both
// from aJoinInfo. An unknown mode or join kind returns RT_ERROR_INVALID_ARG with the status still
// idle, though the arguments have already been stored.
int CConference::JoinConference(const CConfDetailInfo& aConfInfo, const CBrenRosterInfo& aUserInfo,
                                unsigned short aNumberController, const CRtString* aControllers,
                                int aIsSingleServer, unsigned aJoinFlag, unsigned aOrientWord,
                                const CJoinInfo& aJoinInfo) {
    RT_INFO_TRACE_THIS("CConference::JoinConference, m_conf_status="
                       << m_conf_status << ": " << ConfLogForms::Of(aConfInfo)
                       << ConfLogForms::Of(aUserInfo) << "\n numberController=" << aNumberController
                       << ",isSingleServer=" << aIsSingleServer << ",joinFlag=" << aJoinFlag
                       << ConfLogForms::Of(aJoinInfo));
    CONF_ASSERT_RETURN(CONF_MODULE_CONFERENCE, CONF_STATUS_IDLE == m_conf_status,
                       RT_ERROR_INVALID_STATE);
    m_conf_info = aConfInfo;
    // The conference keeps the id it was made for; the user keeps the id it was made for.
    CCmUserID userID = GetUserID();
    m_roster_info = aUserInfo;
    CBrenRosterInfo own(aUserInfo.GetUserId(), userID, aUserInfo.GetImUserName(),
                        aUserInfo.GetRole(), aUserInfo.GetPri(), aUserInfo.GetUserData());
    own.SetAreaCode(aUserInfo.GetAreaCode());
    own.SetStatus(aUserInfo.GetStatus());
    m_roster_info = own;
    m_join_flag = aJoinFlag;
    m_single_server = aIsSingleServer;
    // A null array is taken as zero controllers whatever the count says, so the range is empty and
    // the ping gets a count of 0.
    m_controllers.assign(aControllers, aControllers + (aControllers ? aNumberController : 0));
    m_join_info = aJoinInfo;
    ChangeRoleService(m_roster_info.GetRole());

    if (aJoinInfo.mode() == CJoinInfo::JOIN_MODE_BOX) return Ping();
    if (aJoinInfo.mode() != CJoinInfo::JOIN_MODE_SERVICE) return RT_ERROR_INVALID_ARG;

    // The cast loses nothing: the list was filled from an unsigned short count.
    unsigned short count = static_cast<unsigned short>(m_controllers.size());
    if (aJoinInfo.IsFirstJoin()) {
        CRtAutoPtr<CConfPingFirst> ping(
            PreparePing(new CConfPingFirst(count, m_controllers.data(), m_single_server, this)));
        CRtAutoPtr<COrientation> orientation(
            new COrientationFirst(this, ping.Get(), m_speed_threshold, aOrientWord));
        // Until Go succeeds only the local references hold the ping and the orientation. On
        // failure both are released on return, the members are untouched and the status stays
        // idle, so the caller can try again.
        int rv = orientation->Go();
        if (RT_FAILED(rv)) return rv;
        m_ping = ping.Get();
        m_orientation = orientation;
    } else if (aJoinInfo.NonFirstJoin()) {
        CRtAutoPtr<CConfPingNonFirst> ping(PreparePing(
            new CConfPingNonFirst(count, m_controllers.data(), m_single_server, this)));
        CRtAutoPtr<COrientation> orientation(new COrientationNonFirst(
            this, ping.Get(), m_speed_threshold, aJoinInfo.lastPubAddr(), aJoinInfo.pingSvrAddr(),
            aJoinInfo.lastUserArea(), aOrientWord));
        int rv = orientation->Go();
        if (RT_FAILED(rv)) return rv;
        m_ping = ping.Get();
        m_orientation = orientation;
    } else {
        return RT_ERROR_INVALID_ARG;
    }
    m_conf_status = CONF_STATUS_ORIENTING;
    return RT_OK;
}

int CConference::Ping() {
    SetStatus(CONF_STATUS_PINGING, "Ping");
    m_gcPing = PreparePing(new CConfPing(static_cast<unsigned short>(m_controllers.size()),
                                         m_controllers.data(), m_single_server, this));
    CONF_ASSERT_RETURN(CONF_MODULE_CONFERENCE, m_gcPing.Get(), RT_ERROR_OUT_OF_MEMORY);
    int rv = m_gcPing->StartPing();
    if (RT_FAILED(rv)) {
        // A ping that never started would leave every later join refused.
        CRtAutoPtr<CConference> self(this);
        Destroy(rv);
        return rv;
    }
    if ((m_flags & FLAG_SD_GROUP_AT_PING) && !m_sd_group.Get()) CreateSharedataGroup(nullptr);
    return rv;
}

// Answers only while a failed join is being reported: Destroy resets the stage and the address
// lists, so the sink has to call this from inside OnConferenceJoinConfirm. Stage 1 returns the
// addresses that were pinged, any other non-zero stage those the connect tried. With stage 0 the
// result is RT_ERROR_INVALID_STATE and the outputs are left as they were.
int CConference::GetJoinConferenceErrorInfo(bool& aPingStage,
                                            std::list<TransportAddress>& aAddresses) {
    if (m_join_error_stage == 0) return RT_ERROR_INVALID_STATE;
    if (m_join_error_stage == 1) {
        aPingStage = true;
        // Box mode keeps its ping in m_gcPing and service mode in m_ping, so whichever one this
        // join made is used.
        CPingBase* ping = m_gcPing.Get() ? static_cast<CPingBase*>(m_gcPing.Get()) : m_ping.Get();
        aAddresses = ping ? ping->GetPingAddrs() : std::list<TransportAddress>();
    } else {
        aPingStage = false;
        aAddresses = m_connect_addrs;
    }
    return RT_OK;
}

void CConference::ReportJoinConfirm(int aResult) {
    // The sink may release the conference during the callback; this reference keeps the object
    // alive until the method returns.
    CRtAutoPtr<CConference> self(this);
    if (m_sink)
        m_sink->OnConferenceJoinConfirm(aResult, GetNodeID(), m_src_serverID, m_top_serverID, 0,
                                        "", "", "");
}

// The report comes before Destroy, which wipes the error stage and the addresses the sink may ask
// for. The two codes can differ: a failed connect reports ConfJoinErr_ClientFailed, while the
// sessions are detached with the connection's own error.
void CConference::ReportJoinFailure(int aReport, int aDestroyReason) {
    CRtAutoPtr<CConference> self(this);
    ReportJoinConfirm(aReport);
    Destroy(aDestroyReason);
}

void CConference::OnPingResult(int aResult, unsigned int aServerID, unsigned short aCount,
                               const TransportAddress* aAddresses,
                               const TransportAddress& aTopAddress) {
    CRtString text = " src_svr: ";
    char item[64];
    for (unsigned short i = 0; aAddresses && i < aCount; ++i) {
        // A host too long for the 64 bytes is cut in the log text only; the connect uses the full
        // addresses.
        snprintf(item, sizeof(item), "%s%s:%d", ProtocolName(aAddresses[i].m_nType).c_str(),
                 aAddresses[i].m_strHost.c_str(), aAddresses[i].m_wPort);
        text += item;
    }
    snprintf(item, sizeof(item), "%s%s:%d", ProtocolName(aTopAddress.m_nType).c_str(),
             aTopAddress.m_strHost.c_str(), aTopAddress.m_wPort);
    text += " top_svr: ";
    text += item;
    RT_INFO_TRACE_THIS("CConference::OnPingResult, aResult=" << aResult << ",serverID="
                       << aServerID << text);
    if (aResult != RT_OK) {
        // Only a failure with no server id, no count and no addresses is marked as a ping-stage
        // error; for other failures the stage is not set here.
        if (aServerID == 0 && aCount == 0 && !aAddresses) m_join_error_stage = 1;
        ReportJoinFailure(aResult, aResult);
        return;
    }
    m_server_real_id = aServerID;
    // Kept so that a failed connect can still name the addresses it tried.
    for (unsigned short i = 0; aAddresses && i < aCount; ++i) m_connect_addrs.push_back(aAddresses[i]);
    SetStatus(CONF_STATUS_CONNECTING, "OnPingResult");
    CRtTimeValue timeout(kConnectTimeoutSec, 0);
    int rv = RT_ERROR_INVALID_ARG;
    if (aCount && aAddresses)
        rv = Provider()->Connect(this, aCount, aAddresses, EVENT_TYPE_DATA, &timeout, 1);
    // A refused connect never answers: it is a command connection that could not be built.
    if (RT_FAILED(rv)) OnConnectionReady(rv, nullptr, nullptr);
}

// Told apart by status alone: the first answer after a successful ping is the command connection,
// and any answer in another status belongs to the data path. The command handler therefore has to
// leave CONF_STATUS_CONNECTING before a data connection can be accepted.
void CConference::OnConnectionReady(int aResult, IConnection* aConn, const CRtInetAddr*) {
    if (m_conf_status == CONF_STATUS_CONNECTING)
        OnConnectionReadyCommand(aResult, aConn);
    else
        OnConnectionReadyData(aResult, aConn);
}

void CConference::OnConnectionReadyCommand(int aResult, IConnection* aConn) {
    if (aResult != RT_OK || !aConn) {
        RT_WARNING_TRACE_THIS(
            "CConference::OnConnectionReady, build command connection failed. aResult="
            << aResult);
        CRtAutoPtr<CConference> self(this);
        m_join_error_stage = 2;
        // A missing connection with a result of zero still needs a failure reason for Destroy,
        // hence the fallback to RT_ERROR_FAILURE.
        ReportJoinFailure(ConfJoinErr_ClientFailed, aResult ? aResult : RT_ERROR_FAILURE);
        return;
    }
    m_conn = new CConfPort(*this);
    m_conn->SetConnection(aConn, 1);
    aConn->GetOption(RT_OPT_TRANSPORT_PEER_ADDR, &m_cmd_addr);
    RT_INFO_TRACE_THIS("CConference::OnConnectionReady, real command connection: "
                       << ProtocolName(m_cmd_addr.m_nType) << m_cmd_addr.m_strHost << ":"
                       << m_cmd_addr.m_wPort);
    SetStatus(CONF_STATUS_JOIN_REQUEST, "OnConnectionReady");
    CBrenSvrJoinConfRqstPdu pdu(m_conf_info);
    SendData(&pdu, DP_HIGH, CBrenSvrPduBase::DATA_FLAG_APPLICATION);
    // Bounds the wait for the join response; OnTimer turns the expiry into a failed join.
    m_join_timer.Schedule(this, CRtTimeValue(kJoinTimeoutSec, 0), 1);
}

// Before the join request there is nothing for the server to answer, so the call returns RT_OK
// without acting. Later it detaches the sessions, sends the leave request and then ends in one of
// three ways: immediate destruction with the shared-data service stopped, immediate destruction
// with a confirmation to the sink, or a wait for the server's answer. The comparisons rely on the
// status values growing as the join proceeds.
int CConference::LeaveConference(unsigned aReason, int aConfClose) {
    RT_INFO_TRACE_THIS("CConference::LeaveConference, m_conf_status="
                       << m_conf_status << ": confClose=" << aConfClose
                       << ",reason=" << ConfSysErrCode_User_Leave_Noraml);
    if (m_conf_status < CONF_STATUS_JOIN_REQUEST) return RT_OK;
    CRtAutoPtr<CConference> self(this);
    std::list<CRtAutoPtr<CConfSession> > sessions;
    // Taking the list away first keeps the loop valid if a component removes sessions from within
    // OnDetach, and keeps a following Destroy from detaching the same sessions again.
    sessions.swap(m_sessions);
    for (CRtAutoPtr<CConfSession>& session : sessions)
        session->OnDetach(ConfSysErrCode_User_Leave_Noraml);
    RT_INFO_TRACE_THIS("CConference::LeaveConference, send leaveconfrqst pdu");
    CBrenSvrLeaveConfRqstPdu pdu(GetNodeID(), m_src_serverID, aConfClose,
                                 ConfSysErrCode_User_Leave_Noraml);
    // Has to precede any Destroy below, which closes the connection and clears the server ids.
    SendData(&pdu, DP_HIGH, CBrenSvrPduBase::DATA_FLAG_APPLICATION);
    if (aReason == ConfSysErrCode_User_Leave_Destroy) {
        Destroy(0);
        // Stopped after Destroy, which still needs the service to give back the shared-data group.
        // This path does not call OnConferenceLeaveConfirm itself.
        if (ISDService* service = ISDService::Instance()) service->StopService();
        return RT_OK;
    }
    if (m_conf_status < CONF_STATUS_ENROLL_SUCCESS) {
        // No leave response is accepted before enrolment: without this the leave would end
        // only in a late join report after the user has gone.
        Destroy(0);
        if (m_sink) m_sink->OnConferenceLeaveConfirm();
        return RT_OK;
    }
    // If the server never answers, the timer's expiry completes the leave.
    m_leave_timer.Schedule(this, CRtTimeValue(kLeaveTimeoutSec, 0), 1);
    return RT_OK;
}

// Drops everything locally without telling the server, from any status but idle. aReason is what
// the sessions get in OnDetach.
int CConference::ResetConference(unsigned aReason) {
    RT_INFO_TRACE_THIS("CConference::ResetConference, m_conf_status=" << m_conf_status
                       << ",reason=" << aReason);
    if (m_conf_status == CONF_STATUS_IDLE) return RT_ERROR_INVALID_STATE;
    CRtAutoPtr<CConference> self(this);
    Destroy(static_cast<int>(aReason));
    return RT_OK;
}

// Tears down sessions, connection and join state, and ends in CONF_STATUS_IDLE, ready for the next
// JoinConference. It does not call the sink, so callers report before or after it. The local
// reference keeps the object valid if a detached session or its component gives up the last one.
void CConference::Destroy(int aReason) {
    if (m_conf_status == CONF_STATUS_DESTROYING) return;
    CRtAutoPtr<CConference> self(this);
    RT_INFO_TRACE_THIS("CConference::Destory, status=" << m_conf_status << ",aReason=" << aReason
                       << ",selfref=" << GetReference());
    // Set before any callback: a component that answers OnDetach by leaving or resetting ends up
    // in a nested Destroy, which returns at once.
    m_conf_status = CONF_STATUS_DESTROYING;
    m_join_timer.Cancel();
    m_data_timer.Cancel();
    m_bind_timer.Cancel();
    m_leave_timer.Cancel();
    if (m_sd_group.Get()) {
        SetFileService(nullptr);
        m_shae_status = 0;
    }
    // The pending connect has this object as its sink. An answer arriving after the return to idle
    // would be taken for a data connection.
    if (m_data_transport_status == DATA_TRANSPORT_CONNECTING)
        Provider()->CancelConnect(this, nullptr, 0);
    // The local list stays valid while OnDetach runs component code that may change m_sessions,
    // and its references keep each session alive until its link is cleared.
    std::list<CRtAutoPtr<CConfSession> > sessions;
    sessions.swap(m_sessions);
    for (CRtAutoPtr<CConfSession>& session : sessions) {
        session->OnDetach(aReason);
        // The session may outlive this conference in its component's hands.
        session->ClearConference();
    }
    std::map<CBrenSID, CRtAutoPtr<CConfSession> > channels;
    {
        // Only the containers are emptied under m_mutex; the sessions are called after it is
        // released, so that their own locking is not nested inside it.
        CRtMutexGuardT<CRtMutexThread> guard(m_mutex);
        channels.swap(m_ID2Session);
        m_letGo.clear();
    }
    for (auto& entry : channels) entry.second->ClearConference();
    channels.clear();
    if (m_conn.Get()) {
        m_conn->Destory();
        m_conn = nullptr;
    }
    // Copied out because the next line resets the structure that holds the id. The user id is
    // likewise carried over into the empty roster entry.
    CRtString confID = GetConfID();
    m_conf_info = CConfDetailInfo();
    m_conf_info.m_confID = confID;
    m_roster_info = CBrenRosterInfo(CBrenSID(), GetUserID(), CRtString(), 0, 0, CRtString());
    m_join_flag = 0;
    m_gcPing = nullptr;
    m_src_serverID = CBrenSID();
    m_top_serverID = CBrenSID();
    m_tcs_serverID = CBrenSID();
    m_cmd_addr = TransportAddress();
    m_data_addrs.clear();
    m_data_transport_status = DATA_TRANSPORT_NONE;
    // Sessions still waiting for a data transport or a shared-data group lose their link too,
    // before the lists let go of them.
    for (auto& session : m_wait_data_sessions) session->ClearConference();
    for (auto& session : m_wait_sd_sessions) session->ClearConference();
    m_wait_data_sessions.clear();
    m_wait_sd_sessions.clear();
    m_support_security = 0;
    ClearSecurityKey();
    m_conf_status = CONF_STATUS_IDLE;
    m_server_real_id = 0;
    m_sess_rosters.clear();
    m_join_error_stage = 0;
    m_connect_addrs.clear();
    m_ping = nullptr;
    m_pub_addr.clear();
    m_area.clear();
    m_ping_svr_addr.clear();
    // The group is given back only now, after the sessions that could use it have been detached.
    if (m_sd_group.Get()) {
        SetFileService(nullptr);
        if (ISDService* service = ISDService::Instance()) service->DestoryGroup(m_sd_group.Get());
        m_sd_group = nullptr;
    }
    RT_INFO_TRACE_THIS("CConference::Destory end");
}

void CConference::OnTimer(CRtTimerWrapper* aTimer) {
    if (aTimer == &m_join_timer) {
        RT_INFO_TRACE_THIS("CConference::OnTimer, wait join response time out.");
        // The expiry is presented as a server response carrying ConfJoinErr_NoJoinResponse, so a
        // silent server and a refusing one are handled in one place.
        CBrenSvrJoinConfRspnPdu pdu(GetConfID(), ConfJoinErr_NoJoinResponse, CBrenSID(),
                                    CBrenSID(), CBrenSID(), 0, nullptr);
        HandleJoinConfRspn(&pdu);
    } else if (aTimer == &m_data_timer) {
        CreateDataConnection(nullptr);
    } else if (aTimer == &m_bind_timer) {
        BindDataChannelRequest();
    } else if (aTimer == &m_leave_timer) {
        RT_INFO_TRACE_THIS("CConference::OnTimer, wait leave response time out, close conference.");
        // Same approach as for the join: a response built here, with the node's own id in both
        // places, lets HandleLeaveConfRspn finish the leave.
        CBrenSvrLeaveConfRspnPdu pdu(GetNodeID(), GetNodeID());
        HandleLeaveConfRspn(&pdu);
    } else if (aTimer == &m_begin_record_timer) {
        RT_INFO_TRACE_THIS("CConference::OnTimer, wait begin record response time out.");
        m_lubo_status = 2;
        // One callback serves both recording timers; true marks the begin request, false the end
        // request.
        if (m_sink) m_sink->OnBeginRecordFailed(true);
    } else if (aTimer == &m_end_record_timer) {
        RT_INFO_TRACE_THIS("CConference::OnTimer, wait end record response time out.");
        m_lubo_status = 3;
        if (m_sink) m_sink->OnBeginRecordFailed(false);
    }
}

// Takes over the functor in every case: it goes to the queue or, when there is no queue, is
// disposed of through OnDestorySelf, so the caller must not touch it afterwards. A null functor is
// answered as a failed allocation. A non-zero aAsync posts it, and the result then only says
// whether it was queued.
int CConference::Switch2CnfThread(Function::Functor* aFunctor, int aAsync) {
    if (!aFunctor) {
        CONF_ASSERT_LOG(CONF_MODULE_CONFERENCE, "aFunctor");
        return RT_ERROR_OUT_OF_MEMORY;
    }
    if (!m_selfEvtQueue) {
        CONF_ASSERT_LOG(CONF_MODULE_CONFERENCE, "m_selfEvtQueue");
        aFunctor->OnDestorySelf();
        return RT_ERROR_INVALID_STATE;
    }
    if (aAsync) return m_selfEvtQueue->PostEvent(aFunctor, IRtEventQueue::EPRIORITY_NORMAL);
    return m_selfEvtQueue->SendEvent(aFunctor);
}

// The three top role bits (mask 0xE0000000) rule out P2P: role 0x20000001 stops it, role
// 0x00000001 does not. The change is one-way, because nothing here sets FLAG_P2P again, and once
// it is cleared later calls return at the first test.
void CConference::ChangeRoleService(unsigned aRole) {
    const unsigned kP2pStoppingRoles = 0x80000000u | 0x40000000u | 0x20000000u;
    if (!(m_flags & FLAG_P2P) || !(aRole & kP2pStoppingRoles)) return;
    RT_INFO_TRACE_THIS("CConference::ChangeRoleService, update p2p support as role change: "
                       << aRole);
    m_flags &= ~static_cast<unsigned>(FLAG_P2P);
    ISDService* service = ISDService::Instance();
    if (service && service->IsSupportP2P()) service->StoppP2P();
}

// Matches single values only: a combination such as 3 gives an empty string.
CRtString CConference::ProtocolName(Net_Protocol_Type aType) {
    switch (static_cast<unsigned>(aType)) {
        case 0: return "none";
        case 1: return "udp";
        case 2: return "tcp";
        case 4: return "http";
        case 16: return "ssl";
        case 32: return "rudp";
        default: return "";
    }
}

// A result of 0 can mean that no main conference is named, that it was not found, or that it has
// no server id yet from its own ping.
unsigned int CConference::GetMainConfServerRealID() const {
    CConference* main = GetMainConference();
    return main ? main->GetServerRealID() : 0;
}

// An empty main id is the normal case for a conference without a parent and is not logged; only a
// named conference that the provider cannot find for this user leaves a warning.
CConference* CConference::GetMainConference() const {
    if (m_conf_info.m_mainConfID.empty()) return nullptr;
    CConference* main =
        CConfProvider::Instance()->GetConference(m_conf_info.m_mainConfID, GetUserID(), 0);
    if (!main)
        RT_WARNING_TRACE_THIS("CConference::GetMainConference, mainID="
                              << m_conf_info.m_mainConfID << ",userID=" << GetUserID().m_dwUserID);
    return main;
}

// Without a command connection the result is a default-constructed address, so callers cannot take
// it as proof that one exists.
TransportAddress CConference::GetLocalAddress() {
    TransportAddress local;
    if (m_conn.Get()) m_conn->GetOption(RT_OPT_TRANSPORT_LOCAL_ADDR, &local);
    return local;
}
