// The conference-wide requests of CConference, the roster it follows, its options and data
// key, the orientation's results, sub-conferences and recording.
#include <cstdio>
#include <cstring>
#include <vector>

#include "Common/BrenSessionCommon/CBrenSvrKickUserOutRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrPduUserBeginRecordRqst.h"
#include "Common/BrenSessionCommon/CBrenSvrPduUserEndRecordRqst.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfChannelPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfResourcePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfStatusPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfUserStatusPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdatePriviledgePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateRolePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateRosterPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSubConferencePdu.h"
#include "util/confcli/CConfProvider.h"
#include "util/confcli/CConfSession.h"
#include "util/confcli/CConference.h"
#include "util/confcli/ConfAssert.h"
#include "util/h/RtDebug.h"
#include "util/h/RtTimeValue.h"
#include "util/security/MD5.h"
#include "util/security/RtCryptoEncrypt.h"

namespace {

// Numbers the sub-conferences of the whole process; the conferences all live on the
// library's main thread.
int subconferenceID = 0;

// Checks that the conference is enrolled, and logs a failed assertion if it is not. It cannot make
// the caller return, so each request tests the result and returns RT_ERROR_INVALID_STATE itself.
// The status is a parameter because this is a free function with no access to m_conf_status.
bool RequireLive(int aStatus) {
    if (aStatus == CONF_STATUS_ENROLL_SUCCESS) return true;
    CONF_ASSERT_LOG(CONF_MODULE_CONFERENCE, "CONF_STATUS_ENROLL_SUCCESS == m_conf_status");
    return false;
}

}  // namespace

// Fixes the priority and data flag for the requests below. It does not choose the destination: the
// caller has to put m_top_serverID into the PDU.
int CConference::SendToTop(CBrenSvrPduBase& aPdu) {
    return SendData(&aPdu, DP_HIGH, CBrenSvrPduBase::DATA_FLAG_APPLICATION);
}

int CConference::UpdateResource(unsigned aCount, const CUpdateResource* aUpdates) {
    RT_INFO_TRACE_THIS("CConference::UpdateResource, m_conf_status=" << m_conf_status
                       << ": numberResource=" << aCount);
    if (!RequireLive(m_conf_status)) return RT_ERROR_INVALID_STATE;
    CBrenSvrUpdateConfResourcePdu pdu(GetNodeID(), m_top_serverID,
                                      static_cast<unsigned short>(aCount), aUpdates);
    return SendToTop(pdu);
}

// Asks the server to change conference channels, after naming this node as the requester in each
// entry. The caller's array is const, so the entries are copied and the copies are changed.
int CConference::UpdateChannel(unsigned aCount, const CUpdateChannel* aUpdates) {
    RT_INFO_TRACE_THIS("CConference::UpdateChannel, m_conf_status=" << m_conf_status
                       << ": numberResource=" << aCount);
    if (!RequireLive(m_conf_status)) return RT_ERROR_INVALID_STATE;
    // A null aUpdates gives an empty range, because the offset is then 0, and the caller's count
    // is not used to read from it.
    std::vector<CUpdateChannel> updates(aUpdates, aUpdates + (aUpdates ? aCount : 0));
    for (CUpdateChannel& update : updates) update.m_requester = GetNodeID();
    CBrenSvrUpdateConfChannelPdu pdu(GetNodeID(), m_top_serverID,
                                     static_cast<unsigned short>(aCount),
                                     updates.empty() ? nullptr : updates.data());
    return SendToTop(pdu);
}

// Applies the new record locally first and then sends it as a single modification, so the local
// copy does not wait for the server.
int CConference::UpdateRoster(const CBrenRosterInfo& aInfo) {
    RT_INFO_TRACE_THIS("CConference::UpdateRoster, m_conf_status="
                       << m_conf_status << ": roster Id=" << aInfo.GetUserId()
                       << ",name=" << aInfo.GetImUserName());
    if (!RequireLive(m_conf_status)) return RT_ERROR_INVALID_STATE;
    UpdateRoster_i(aInfo);
    CUpdateRoster update(UPDATE_TYPE_MODIFY, aInfo);
    CBrenSvrUpdateRosterPdu pdu(GetNodeID(), m_top_serverID, 1, &update);
    return SendToTop(pdu);
}

int CConference::SetUserRole(unsigned aOldRole, unsigned aNewRole, const CBrenSID& aNodeID, int) {
    RT_INFO_TRACE_THIS("CConference::SetUserRole, m_conf_status="
                       << m_conf_status << ": nodeID=" << aNodeID << ",oldRole=" << aOldRole
                       << ",newRole=" << aNewRole);
    if (!RequireLive(m_conf_status)) return RT_ERROR_INVALID_STATE;
    // The role is stored locally just for this node. For another node nothing changes here; the
    // request alone is sent. SetUserStatus follows the same rule.
    if (aNodeID == GetNodeID()) m_roster_info.SetRole(aNewRole);
    CBrenSvrUpdateRolePdu pdu(GetNodeID(), m_top_serverID, aNodeID, aOldRole, aNewRole);
    return SendToTop(pdu);
}

int CConference::SetUserPriviledge(unsigned aCount, const CUpdatePriviledge* aUpdates) {
    RT_INFO_TRACE_THIS("CConference::SetUserPriviledge, m_conf_status="
                       << m_conf_status << ": numberPriviledge=" << aCount);
    if (!RequireLive(m_conf_status)) return RT_ERROR_INVALID_STATE;
    // As in UpdateRoster, the local state changes before the request goes out, without waiting for
    // an answer.
    UpdateUserPriviledge_i(aCount, aUpdates);
    CBrenSvrUpdatePriviledgePdu pdu(GetNodeID(), m_top_serverID,
                                    static_cast<unsigned short>(aCount), aUpdates);
    return SendToTop(pdu);
}

int CConference::SetUserStatus(unsigned aOldStatus, unsigned aNewStatus, const CBrenSID& aNodeID) {
    RT_INFO_TRACE_THIS("CConference::SetUserStatus, m_conf_status="
                       << m_conf_status << ": nodeID=" << aNodeID << ",oldStatus=" << aOldStatus
                       << ",newStatus=" << aNewStatus);
    if (!RequireLive(m_conf_status)) return RT_ERROR_INVALID_STATE;
    if (aNodeID == GetNodeID()) m_roster_info.SetStatus(aNewStatus);
    CBrenSvrUpdateConfUserStatusPdu pdu(GetNodeID(), m_top_serverID, aNodeID, aOldStatus,
                                        aNewStatus);
    return SendToTop(pdu);
}

int CConference::SetConferenceStatus(CONF_STATUS_TYPE aStatus) {
    RT_INFO_TRACE_THIS("CConference::SetConferenceStatus, m_conf_status="
                       << m_conf_status << ": nStaus=" << static_cast<unsigned>(aStatus));
    if (!RequireLive(m_conf_status)) return RT_ERROR_INVALID_STATE;
    CBrenSvrUpdateConfStatusPdu pdu(GetNodeID(), m_top_serverID, aStatus);
    return SendToTop(pdu);
}

int CConference::EjectUser(const CBrenSID& aNodeID) {
    RT_INFO_TRACE_THIS("CConference::EjectUser, m_conf_status=" << m_conf_status
                       << ": nodeID=" << aNodeID);
    if (!RequireLive(m_conf_status)) return RT_ERROR_INVALID_STATE;
    CBrenSvrKickUserOutRqstPdu pdu(GetNodeID(), m_top_serverID, aNodeID);
    return SendToTop(pdu);
}

// Applies roster changes from the server, then reports them twice: to the sink with plain node
// ids, and to each session that wants roster updates with ids converted for that session. A zero
// aNotifySink silences the sink alone; the sessions are still told.
int CConference::HandleUpdateRoster(CBrenSvrUpdateRosterPdu* aPdu, int aNotifySink) {
    RT_INFO_TRACE_THIS("CConference::HandleUpdateRoster, m_conf_status="
                       << m_conf_status << " pdu: srcID=" << aPdu->GetsrcID()
                       << ",num=" << aPdu->GetNumRoster());
    CONF_ASSERT_RETURN(CONF_MODULE_CONFERENCE, m_conf_status == CONF_STATUS_ENROLL_SUCCESS,
                       RT_ERROR_INVALID_STATE);
    CRtAutoPtr<CConference> self(this);
    unsigned count = aPdu->GetNumRoster();
    const CUpdateRoster* rosters = aPdu->GetUpdateRosters();
    std::vector<CUpdateSessRoster> sessionUpdates(count);
    for (unsigned i = 0; rosters && i < count; ++i) {
        const CUpdateRoster& update = rosters[i];
        const CBrenSID node = update.m_record.GetUserId();
        RT_INFO_TRACE_THIS("CConference::HandleUpdateRoster, type="
                           << static_cast<unsigned>(update.m_action) << ",name="
                           << update.m_record.GetImUserName() << ",id=" << node);
        // The actions are the same for each session, so they are filled in once here. The loop
        // over the sessions below replaces just the records.
        sessionUpdates[i].m_action = update.m_action;
        sessionUpdates[i].m_record = CSessRosterInfo(node, 0, CRtString());
        switch (update.m_action) {
            case UPDATE_TYPE_ADD:
                // Stored under the plain node id with an empty text, since GetSessionRosters
                // converts the id when a session asks. A second addition of the same node replaces
                // the first entry, and deleting an unknown node does nothing.
                m_sess_rosters[node] = CSessRosterInfo(node, update.m_record.GetStatus(), "");
                break;
            case UPDATE_TYPE_DELETE:
                m_sess_rosters.erase(node);
                break;
            case UPDATE_TYPE_MODIFY:
                // A modification is applied locally only if it concerns this node. For others
                // m_sess_rosters stays as it is, and the change is just passed on to the sink and
                // the sessions.
                if (node == GetNodeID()) UpdateRoster_i(update.m_record);
                break;
            default:
                break;
        }
    }
    if (aNotifySink && m_sink) m_sink->OnRosterUpdate(count, rosters);
    if (count == 0 || !rosters) return RT_OK;
    // The list is copied because a callback may create or close sessions, which would change
    // m_sessions during the walk. The copy also holds a reference to each session.
    std::list<CRtAutoPtr<CConfSession> > sessions(m_sessions);
    for (CRtAutoPtr<CConfSession>& session : sessions) {
        if (!session->IsRosterUpdate()) continue;
        // The records are rebuilt for each session because the id contains the session's number:
        // one node becomes index 3 for session 3 and index 7 for session 7.
        for (unsigned k = 0; k < count; ++k)
            sessionUpdates[k].m_record = CSessRosterInfo(
                GetSessRosterID(rosters[k].m_record.GetUserId(), session->GetSessionKey().m_wID),
                rosters[k].m_record.GetStatus(), CRtString());
        session->OnRosterUpdate(count, sessionUpdates.data());
    }
    return RT_OK;
}

// Sets one option; the type that aValue points to depends on it: a zero-terminated string for
// OPT_SECURITY_KEY_TEXT, an int for the others. The two security options leave the switch with
// break to reach the log at the end, which reports encryption as supported only when it is
// switched on and a key exists. The others return directly.
int CConference::SetOption(unsigned aOption, void* aValue) {
    RT_INFO_TRACE_THIS("CConference::SetOption, m_conf_status=" << m_conf_status
                       << ": optType=" << aOption);
    int rv = RT_OK;
    switch (aOption) {
        case OPT_SECURITY: {
            // A null pointer becomes -1, which the range check on the next line refuses together
            // with other values that are neither 0 nor 1.
            int value = aValue ? *static_cast<int*>(aValue) : -1;
            if (value != 0 && value != 1) return RT_ERROR_INVALID_ARG;
            m_support_security = value;
            break;
        }
        case OPT_SECURITY_KEY_TEXT:
            if (!aValue) return RT_ERROR_INVALID_ARG;
            CalcSecurityKEY(static_cast<const char*>(aValue));
            break;
        case OPT_P2P:
            if (!aValue) return RT_ERROR_INVALID_ARG;
            if (*static_cast<int*>(aValue))
                m_flags |= FLAG_P2P;
            else
                m_flags &= ~static_cast<unsigned>(FLAG_P2P);
            return RT_OK;
        case OPT_DATA_TCP_ONLY: {
            if (!aValue) return RT_ERROR_INVALID_ARG;
            // The old flags are kept for comparison so that setting the value already in force
            // does not reset a working data connection. With no connection begun there is nothing
            // to reset, and the flag simply applies to the next attempt.
            unsigned before = m_flags;
            if (*static_cast<int*>(aValue))
                m_flags |= FLAG_DATA_TCP_ONLY;
            else
                m_flags &= ~static_cast<unsigned>(FLAG_DATA_TCP_ONLY);
            if (before != m_flags && m_data_transport_status != DATA_TRANSPORT_NONE)
                ResetDataConnection();
            return RT_OK;
        }
        case OPT_SD_GROUP_AT_PING:
            if (!aValue) return RT_ERROR_INVALID_ARG;
            // A zero value leaves the flag as it is.
            if (*static_cast<int*>(aValue)) m_flags |= FLAG_SD_GROUP_AT_PING;
            return RT_OK;
        default:
            return RT_ERROR_NOT_IMPLEMENTED;
    }
    if (m_support_security && !m_security_key.empty())
        RT_INFO_TRACE_THIS("CConference::SetOpt, conference support security");
    else
        RT_INFO_TRACE_THIS("CConference::SetOpt, conference not support security");
    return rv;
}

// Reads one option into aValue, whose type the caller must match: a TransportAddress for
// OPT_COMMAND_ADDRESS, an int for OPT_SECURITY and OPT_DATA_TCP_ONLY. The first group is answered
// by the port, so it needs m_conn and fails with RT_ERROR_INVALID_STATE without it.
int CConference::GetOption(unsigned aOption, void* aValue) {
    RT_INFO_TRACE_THIS("CConference::GetOption");
    switch (aOption) {
        case OPT_RTT:
        case OPT_COMMAND_4100:
        case OPT_COMMAND_4101:
            if (!m_conn.Get()) return RT_ERROR_INVALID_STATE;
            return m_conn->GetOption(aOption, aValue);
        case OPT_COMMAND_ADDRESS:
            if (!aValue) return RT_ERROR_INVALID_ARG;
            *static_cast<TransportAddress*>(aValue) = m_cmd_addr;
            return RT_OK;
        case OPT_SECURITY:
            if (!aValue) return RT_ERROR_INVALID_ARG;
            *static_cast<int*>(aValue) = m_support_security;
            return RT_OK;
        case OPT_DATA_TCP_ONLY:
            if (!aValue) return RT_ERROR_INVALID_ARG;
            *static_cast<int*>(aValue) = (m_flags & FLAG_DATA_TCP_ONLY) ? 1 : 0;
            return RT_OK;
        case OPT_4353:
            return RT_ERROR_INVALID_STATE;
        default:
            return RT_ERROR_NOT_IMPLEMENTED;
    }
}

// Builds the 32-byte key from two MD5 digests of 16 bytes each: the first half from the key text,
// the second from the conference id joined with the password. The key is a snapshot, so a later
// change of id or password has no effect on it until this runs again.
void CConference::CalcSecurityKEY(const CRtString& aKeyText) {
    unsigned char key[32];
    MD5(aKeyText.data(), static_cast<int>(aKeyText.size()), key);
    const CConference* source = this;
    // A sub-conference uses the id and password of its main conference, so the same key text gives
    // the same key in both.
    if (CConference* main = GetMainConference()) source = main;
    CRtString idAndPassword = source->m_conf_info.m_confID + source->m_conf_info.m_confPassword;
    MD5(idAndPassword.data(), static_cast<int>(idAndPassword.size()), key + 16);
    std::fill(idAndPassword.begin(), idAndPassword.end(), '\0');
    ClearSecurityKey();
    m_security_key.assign(reinterpret_cast<const char*>(key), sizeof(key));
    memset(key, 0, sizeof(key));
}

void CConference::ClearSecurityKey() {
    // The key must not linger in freed memory.
    std::fill(m_security_key.begin(), m_security_key.end(), '\0');
    m_security_key.clear();
}

// Encrypts a buffer with the conference key. It needs enrolment, security switched on and a key,
// and returns RT_ERROR_NOT_IMPLEMENTED if either of the last two is absent. On entry aOutLength is
// the size of aOut; after the cipher has run it is the length produced, or 0 on failure. The
// earlier error returns leave it unchanged.
int CConference::EncryptData(unsigned char* aIn, unsigned aLength, unsigned char* aOut,
                             unsigned& aOutLength) {
    CONF_ASSERT_RETURN(CONF_MODULE_CONFERENCE, m_conf_status == CONF_STATUS_ENROLL_SUCCESS,
                       RT_ERROR_INVALID_STATE);
    if (m_support_security != 1 || m_security_key.empty()) return RT_ERROR_NOT_IMPLEMENTED;
    if (aOutLength < aLength) return RT_ERROR_INVALID_ARG;
    int outLength = 0;
    int rv = RtCryptoEncrypt(aIn, static_cast<int>(aLength),
                             reinterpret_cast<const unsigned char*>(m_security_key.data()),
                             static_cast<int>(m_security_key.size()), true, aOut, outLength, true);
    aOutLength = RT_SUCCEEDED(rv) ? static_cast<unsigned>(outLength) : 0;
    return rv;
}

// The counterpart of EncryptData, with the same conditions and the same use of aOutLength. The
// call differs just in the direction flag, false here and true there, so the other cipher
// arguments must be kept equal in both.
int CConference::DecryptData(unsigned char* aIn, unsigned aLength, unsigned char* aOut,
                             unsigned& aOutLength) {
    CONF_ASSERT_RETURN(CONF_MODULE_CONFERENCE, m_conf_status == CONF_STATUS_ENROLL_SUCCESS,
                       RT_ERROR_INVALID_STATE);
    if (m_support_security != 1 || m_security_key.empty()) return RT_ERROR_NOT_IMPLEMENTED;
    if (aOutLength < aLength) return RT_ERROR_INVALID_ARG;
    int outLength = 0;
    int rv = RtCryptoEncrypt(aIn, static_cast<int>(aLength),
                             reinterpret_cast<const unsigned char*>(m_security_key.data()),
                             static_cast<int>(m_security_key.size()), false, aOut, outLength,
                             true);
    aOutLength = RT_SUCCEEDED(rv) ? static_cast<unsigned>(outLength) : 0;
    return rv;
}

// Continues the join after the first orientation. Success stores the addresses and area it found
// and goes on to Ping. A missing server is not fatal: the roster gets the default area code, the
// other fields keep their values, and Ping runs as well. Any other result ends the join with an
// error.
void CConference::OnFirstResult(OrientResult aResult, const CRtString& aPubAddr,
                                const CRtString& aArea, const CRtString& aSvrAddr) {
    RT_INFO_TRACE_THIS("CConference::OnFirstResult, result=" << static_cast<int>(aResult)
                       << ", pubaddr=" << aPubAddr << ", area=" << aArea
                       << ", svraddr=" << aSvrAddr);
    if (aResult == ORIENT_SUCCESS) {
        m_roster_info.SetAreaCode(aArea);
        m_pub_addr = aPubAddr;
        m_area = aArea;
        m_ping_svr_addr = aSvrAddr;
        Ping();
        return;
    }
    if (aResult == ORIENT_NO_SERVER) {
        m_roster_info.SetAreaCode(DefaultIdcName);
        Ping();
        return;
    }
    CRtAutoPtr<CConference> self(this);
    // Set before ReportJoinFailure, so the stage is already in place when the failure is reported.
    if (aResult == ORIENT_PING_FAILED) m_join_error_stage = 1;
    ReportJoinFailure(ConfJoinErr_ClientFailed, ConfJoinErr_ClientFailed);
}

// The counterpart of OnFirstResult when details from an earlier join exist: it receives no
// addresses and takes them from m_join_info. ORIENT_NO_SERVER has no branch of its own here and so
// ends the join, whereas OnFirstResult carries on. A changed public address is reported with its
// own code.
void CConference::OnNonFirstResult(OrientResult aResult) {
    RT_INFO_TRACE_THIS("CConference::OnNonFirstResult, result=" << static_cast<int>(aResult));
    if (aResult == ORIENT_SUCCESS) {
        m_roster_info.SetAreaCode(m_join_info.lastUserArea());
        m_pub_addr = m_join_info.lastPubAddr();
        m_area = m_join_info.lastUserArea();
        m_ping_svr_addr = m_join_info.pingSvrAddr();
        Ping();
        return;
    }
    CRtAutoPtr<CConference> self(this);
    if (aResult == ORIENT_PUBADDR_CHANGED) {
        ReportJoinFailure(ConfJoinErr_PubAddrChanged, ConfJoinErr_ClientFailed);
        return;
    }
    if (aResult == ORIENT_PING_FAILED) m_join_error_stage = 1;
    ReportJoinFailure(ConfJoinErr_ClientFailed, ConfJoinErr_ClientFailed);
}

// Joins the conference id, the node number and a process-wide counter. With id "abc", node number
// 7 and a first call in the process, the result is "abc_7_1"; the next call gives "abc_7_2". The
// counter keeps ids from one node apart, and the node number separates those of different nodes.
CRtString CConference::GetNewSubConferenceID() {
    ++subconferenceID;
    char text[512];
    snprintf(text, sizeof(text), "%s_%d_%d", GetConfID().c_str(),
             static_cast<int>(GetNodeID().GetBuffer()), subconferenceID);
    return text;
}

// An empty conference id means a new sub-conference: the id, start time, main conference and
// creator are filled in and announced to the server. aSubConf is changed in place, so the caller
// gets the new id back. With an id already set nothing is announced, and the method just creates
// the local object.
int CConference::CreateSubConference(CBrenSubConference& aSubConf, const CCmUserID& aUserID,
                                     const IConferenceSink* aSink, IConference*& aConference) {
    RT_INFO_TRACE_THIS("CConference::CreateSubConference, m_conf_status="
                       << m_conf_status << ": aSink=" << (const void*)aSink
                       << ",confInfo=" << aSubConf.m_info.m_confName);
    if (!RequireLive(m_conf_status)) return RT_ERROR_INVALID_STATE;
    if (aSubConf.m_info.m_confID.empty()) {
        aSubConf.m_info.m_confID = GetNewSubConferenceID();
        aSubConf.m_info.m_startTime =
            static_cast<unsigned int>(CRtTimeValue::GetTimeOfDay().GetSec());
        aSubConf.m_info.m_mainConfID = GetConfID();
        aSubConf.m_creator = GetUserID();
        CUpdateSubConference update;
        // Copies the base part of the update from aSubConf; the action exists only in the derived
        // type and is set separately.
        static_cast<CBrenSubConference&>(update) = aSubConf;
        update.m_action = UPDATE_TYPE_ADD;
        CBrenSvrUpdateSubConferencePdu pdu(GetNodeID(), m_top_serverID, 1, &update);
        SendToTop(pdu);
        RT_INFO_TRACE_THIS("CConference::CreateSubConference, new sub confID="
                           << aSubConf.m_info.m_confID);
    }
    // Without a sink no local conference object is created and aConference is left untouched, so a
    // caller can announce a sub-conference without entering it.
    if (aSink)
        CConfProvider::Instance()->CreateConference(aSubConf.m_info.m_confID, aUserID,
                                                    m_speed_threshold, aSink, aConference);
    return RT_OK;
}

// Asks the server to delete a sub-conference, identified by its own id and that of this main
// conference; the other fields of the update keep their defaults. A local conference object for it
// is not closed here.
int CConference::DestorySubConference(const CRtString& aConfID) {
    RT_INFO_TRACE_THIS("CConference::DestorySubConference, m_conf_status="
                       << m_conf_status << ": confID=" << aConfID);
    if (!RequireLive(m_conf_status)) return RT_ERROR_INVALID_STATE;
    CUpdateSubConference update;
    update.m_info.m_confID = aConfID;
    update.m_info.m_mainConfID = GetConfID();
    update.m_action = UPDATE_TYPE_DELETE;
    CBrenSvrUpdateSubConferencePdu pdu(GetNodeID(), m_top_serverID, 1, &update);
    return SendToTop(pdu);
}

int CConference::UpdateSubConference(unsigned aCount, const CUpdateSubConference* aUpdates) {
    RT_INFO_TRACE_THIS("CConference::UpdateSubConference, m_conf_status="
                       << m_conf_status << ": numberSubConference=" << aCount);
    if (!RequireLive(m_conf_status)) return RT_ERROR_INVALID_STATE;
    CBrenSvrUpdateSubConferencePdu pdu(GetNodeID(), m_top_serverID,
                                       static_cast<unsigned short>(aCount), aUpdates);
    return SendToTop(pdu);
}

// Starts or stops recording, driven by m_lubo_status. A start is accepted in status 0, 2 or 5 and
// moves it to 1; a stop is accepted in status 3 alone and moves it to 4. Any other combination is
// ignored, so a second start in status 1 sends nothing.
void CConference::BeginRecord(bool aIsBegin) {
    RT_INFO_TRACE_THIS("CConference::BeginRecord isBegin = " << aIsBegin
                       << " , m_lubo_status = " << m_lubo_status);
    const unsigned kRecordValue = 3;
    unsigned status = m_lubo_status;
    if (aIsBegin && (status == 0 || status == 2 || status == 5)) {
        CBrenSvrPduUserBeginRecordRqst pdu(GetNodeID(), m_top_serverID, GetConfID(), GetNodeID(),
                                           kRecordValue);
        if (RT_FAILED(SendToTop(pdu))) {
            RT_INFO_TRACE_THIS("CConference::BeginRecord send failed ");
            return;
        }
        // The status changes and the timer starts only after the request was sent. A failed send
        // leaves the status as it was, so the same call can be made again. The stop branch keeps
        // the same order.
        m_lubo_status = 1;
        m_begin_record_timer.Schedule(this, CRtTimeValue(kRecordTimeoutSec, 0), 1);
    } else if (!aIsBegin && status == 3) {
        CBrenSvrPduUserEndRecordRqst pdu(GetNodeID(), m_top_serverID, GetConfID(), kRecordValue);
        if (RT_FAILED(SendToTop(pdu))) {
            RT_INFO_TRACE_THIS("CConference::BeginRecord send failed ");
            return;
        }
        m_lubo_status = 4;
        m_end_record_timer.Schedule(this, CRtTimeValue(kRecordTimeoutSec, 0), 1);
    }
}
