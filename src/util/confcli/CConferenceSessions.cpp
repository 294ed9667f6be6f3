// The sessions of CConference: creating and closing them, routing session PDUs to them, the
// shared data connection they use, the channel map and the shared-data group.
#include <algorithm>
#include <cstring>

#include "Common/BrenSessionCommon/CBrenSvrAudioCombineData.h"
#include "Common/BrenSessionCommon/CBrenSvrAudioDataPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrConfApplicationData.h"
#include "Common/BrenSessionCommon/CBrenSvrEnrollSessionRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrQueryUserIdRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrSessApplicationData.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionClosedIndicatePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionClosedRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionCreateIndicatePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionCreateRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionCreateRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessChannelIndicationPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessResourceIndicationPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessRosterPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessUserStatusPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUserBindDataChannelRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrVoIPData.h"
#include "h/sharedata/ISDService.h"
#include "util/confcli/CConfProvider.h"
#include "util/confcli/CConfSession.h"
#include "util/confcli/CConference.h"
#include "util/confcli/ConfAssert.h"
#include "util/h/Bind.h"
#include "util/h/RtBindAutoPtrWrapper.h"
#include "util/h/RtDebug.h"

namespace {

// A session id is the index byte of the identifiers its roster uses; a wider one would
// change their node sequence.
const unsigned short kMaxSessionID = 255;

}  // namespace

// Sends the create request to the top server and makes no session object itself.
// HandleSessionCreateRspn makes the object when the server accepts, and
// HandleSessionCreateIndicate reports it to the sink, so RT_OK here means that the request went
// out, not that the session exists. The resource count travels as 16 bits, so 65535 is the largest
// that fits.
int CConference::CreateSession(const CSessionKey& aKey, unsigned aNumberResource,
                               const CBrenResource* aResources, const CRtString& aName) {
    RT_INFO_TRACE_THIS("CConference::CreateSession, m_conf_status=" << m_conf_status
                       << ": SessionType=" << aKey.m_wType);
    CONF_ASSERT_RETURN(CONF_MODULE_CONFERENCE, CONF_STATUS_ENROLL_SUCCESS == m_conf_status,
                       RT_ERROR_INVALID_STATE);
    CBrenSvrSessionCreateRqstPdu pdu(GetNodeID(), m_top_serverID, aKey,
                                     static_cast<unsigned short>(aNumberResource), aResources,
                                     aName);
    return SendData(&pdu, DP_HIGH, CBrenSvrPduBase::DATA_FLAG_APPLICATION);
}

// Asks the top server to close the session but leaves the local object in m_sessions.
// HandleSessionClosedIndicate detaches and removes it once the server's indication arrives, so the
// session can still receive data after this returns.
int CConference::CloseSession(const CSessionKey& aKey, int aReason) {
    RT_INFO_TRACE_THIS("CConference::CloseSession, m_conf_status=" << m_conf_status
                       << ": SessionType=" << aKey.m_wType);
    CONF_ASSERT_RETURN(CONF_MODULE_CONFERENCE,
                       CONF_STATUS_ENROLL_SUCCESS == m_conf_status && m_conn.Get(),
                       RT_ERROR_INVALID_STATE);
    CBrenSvrSessionClosedRqstPdu pdu(GetNodeID(), m_top_serverID, aKey, aReason);
    CONF_ASSERT_RETURN(CONF_MODULE_CONFERENCE,
                       RT_SUCCEEDED(SendData(&pdu, DP_HIGH,
                                             CBrenSvrPduBase::DATA_FLAG_APPLICATION)),
                       RT_ERROR_FAILURE);
    CConfSession* session = GetSession(aKey, 0);
    CONF_ASSERT_RETURN(CONF_MODULE_CONFERENCE, session, RT_ERROR_NOT_FOUND);
    return RT_OK;
}

// Searches m_sessions by key. With aRemove zero it returns a borrowed pointer: the list holds the
// reference, so a caller that goes on to run callbacks wraps it in CRtAutoPtr. With aRemove
// nonzero it returns nullptr whether or not an entry was erased, so the result says nothing about
// the removal.
CConfSession* CConference::GetSession(const CSessionKey& aKey, int aRemove) {
    for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it) {
        if (!((*it)->GetSessionKey() == aKey)) continue;
        if (aRemove) {
            // Erasing invalidates the iterator, so the search has to end here and cannot go on to
            // the next entry.
            m_sessions.erase(it);
            return nullptr;
        }
        return it->Get();
    }
    return nullptr;
}

// Looks the id up in m_ID2Session, the routing map that holds the user ids of enrolled sessions as
// well as channel ids. The result is a counted reference copied under the lock, so the session
// stays alive for the caller even if DetachSession drops the map entry right afterwards. An
// unmapped id gives an empty pointer.
CRtAutoPtr<CConfSession> CConference::GetSession(const CBrenSID& aId) {
    CRtMutexGuardT<CRtMutexThread> guard(m_mutex);
    auto it = m_ID2Session.find(aId);
    return it == m_ID2Session.end() ? CRtAutoPtr<CConfSession>() : it->second;
}

// Channel ids and enrolled user ids share one map, so this is also true for the user id that
// HandleEnrollSessionRspn stored.
bool CConference::IsChannelMapped(const CBrenSID& aId) { return GetSession(aId).Get() != nullptr; }

// Tells a late PDU from a misdirected one. DetachSession records the ids it unmaps, and the
// handlers ask here after a failed lookup: a remembered id is dropped quietly, while one that was
// not let go reaches an assertion or a warning. The memory is bounded, so an id let go long ago
// can count as unknown again.
bool CConference::IsLetGo(const CBrenSID& aId) {
    CRtMutexGuardT<CRtMutexThread> guard(m_mutex);
    return std::find(m_letGo.begin(), m_letGo.end(), aId) != m_letGo.end();
}

// Creates a session and adds it to m_sessions, without checking for a duplicate key; both callers
// look the key up first. Success is judged by the pointer and not by a return code, and an empty
// pointer leaves the list unchanged, so callers must test the result.
CRtAutoPtr<CConfSession> CConference::MakeSession(const CSessionKey& aKey) {
    CRtAutoPtr<CConfSession> session;
    CConfSession::CreateSession(*this, aKey, session.ParaOut());
    if (session.Get()) m_sessions.push_back(session);
    return session;
}

// Handles the server's answer to CreateSession. A refusal goes straight to the sink with no
// session. An acceptance just creates the object and stays silent: the sink is told by
// HandleSessionCreateIndicate, which finds this object already in the list and takes that as the
// sign that the session was requested here.
int CConference::HandleSessionCreateRspn(CBrenSvrSessionCreateRspnPdu* aPdu) {
    const CSessionKey& key = aPdu->GetSessionKey();
    RT_INFO_TRACE_THIS("CConference::HandleSessionCreateRspn, m_conf_status="
                       << m_conf_status << " pdu: session type=" << key.m_wType
                       << ",id=" << key.m_wID << ",result" << aPdu->GetResult());
    if (!RequireEnrolled()) return RT_ERROR_INVALID_STATE;
    // The sink may release the conference from inside its callback; this reference keeps the
    // object alive until the method returns.
    CRtAutoPtr<CConference> self(this);
    if (aPdu->GetResult() != RT_OK) {
        if (m_sink) m_sink->OnSessionCreateConfirm(aPdu->GetResult(), key, "", nullptr);
        return RT_OK;
    }
    // GetSessRosterID keeps just the low byte of the session id. Id 300 would give 300 & 0xFF =
    // 44, the same roster ids as session 44, so ids above 255 are refused before an object is
    // made. 255 itself is accepted.
    if (key.m_wID > kMaxSessionID) {
        RT_WARNING_TRACE_THIS("CConference::HandleSessionCreateRspn, session id above "
                              << kMaxSessionID << " refused. id=" << key.m_wID);
        return RT_ERROR_INVALID_ARG;
    }
    // A repeated response for a known key is not an error; returning here keeps a second object
    // with the same key out of the list.
    if (GetSession(key, 0)) return RT_OK;
    CRtAutoPtr<CConfSession> session = MakeSession(key);
    CONF_ASSERT_RETURN(CONF_MODULE_CONFERENCE, session.Get(), RT_ERROR_OUT_OF_MEMORY);
    return RT_OK;
}

// Handles the news that a session exists on the server. Whether the key is already in m_sessions
// decides which callback the sink gets: OnSessionCreateConfirm if the session was there before,
// OnSessionCreateIndication with the creator's id if it had to be created now.
int CConference::HandleSessionCreateIndicate(CBrenSvrSessionCreateIndicatePdu* aPdu) {
    const CSessionKey& key = aPdu->GetSessionKey();
    RT_INFO_TRACE_THIS("CConference::HandleSessionCreateIndicate, m_conf_status="
                       << m_conf_status << " pdu: session type=" << key.m_wType << ",id="
                       << key.m_wID << ",sessSvrID=" << aPdu->GetSessTopServerID()
                       << ",CreatorID=" << aPdu->GetSessCreatorID());
    if (!RequireEnrolled()) return RT_ERROR_INVALID_STATE;
    if (key.m_wID > kMaxSessionID) {
        RT_WARNING_TRACE_THIS("CConference::HandleSessionCreateIndicate, session id above "
                              << kMaxSessionID << " refused. id=" << key.m_wID);
        return RT_ERROR_INVALID_ARG;
    }
    CRtAutoPtr<CConference> self(this);
    CRtAutoPtr<CConfSession> session(GetSession(key, 0));
    // Recorded before MakeSession runs, because afterwards the session pointer is set in both
    // cases and could no longer tell them apart.
    bool existing = session.Get() != nullptr;
    if (!existing) {
        session = MakeSession(key);
        CONF_ASSERT_RETURN(CONF_MODULE_CONFERENCE, session.Get(), RT_ERROR_OUT_OF_MEMORY);
    }
    // The server ids are set before the sink is called, so a sink that uses the session from
    // inside its callback finds them in place. They are set even when there is no sink.
    session->SetServerID(m_src_serverID, aPdu->GetSessTopServerID());
    if (!m_sink) return RT_OK;
    if (existing)
        m_sink->OnSessionCreateConfirm(0, key, aPdu->GetUserData(), session.Get());
    else
        m_sink->OnSessionCreateIndication(aPdu->GetSessCreatorID(), key, aPdu->GetUserData(),
                                          session.Get());
    return RT_OK;
}

// Ends a session on the server's word, in a fixed order: the session is detached, the sink is
// told, and then the list entry goes. This method does not touch m_ID2Session; the ids that route
// to the session are removed by DetachSession.
int CConference::HandleSessionClosedIndicate(CBrenSvrSessionClosedIndicatePdu* aPdu) {
    const CSessionKey& key = aPdu->GetSessionKey();
    RT_INFO_TRACE_THIS("CConference::HandleSessionClosedIndicate, m_conf_status="
                       << m_conf_status << " pdu: session type=" << key.m_wType
                       << ",id=" << key.m_wID << ",result" << aPdu->GetResult());
    CONF_ASSERT_RETURN(CONF_MODULE_CONFERENCE,
                       m_conf_status == CONF_STATUS_ENROLL_SUCCESS && m_conn.Get(),
                       RT_ERROR_INVALID_STATE);
    // Holds a reference of its own, since the removal at the end drops the one in m_sessions and
    // the callbacks before it may drop others.
    CRtAutoPtr<CConfSession> session(GetSession(key, 0));
    CONF_ASSERT_RETURN(CONF_MODULE_CONFERENCE, session.Get(), RT_ERROR_NOT_FOUND);
    CRtAutoPtr<CConference> self(this);
    session->OnDetach(aPdu->GetResult());
    if (m_sink) m_sink->OnSessionClose(aPdu->GetResult(), key, aPdu->GetsrcID());
    // Removal comes last, so the session can still be found by key while the sink handles
    // OnSessionClose. If a callback has already removed it, the search finds nothing and does no
    // harm.
    GetSession(key, 1);
    return RT_OK;
}

// Handles the answer to a session's enrolment. On success the assigned user id is entered in
// m_ID2Session, which is what lets later PDUs addressed to that id find the session. On failure
// nothing is mapped, but the session still gets the result.
int CConference::HandleEnrollSessionRspn(CBrenSvrEnrollSessionRspnPdu* aPdu) {
    const CSessionKey& key = aPdu->GetSessionKey();
    RT_INFO_TRACE_THIS("CConference::HandleEnrollSessionRspn, m_conf_status="
                       << m_conf_status << " pdu: session type=" << key.m_wType << ",id="
                       << key.m_wID << ",result" << aPdu->GetResult() << ",userID="
                       << aPdu->GetUserID() << ",svrID=" << aPdu->GetSessServerID()
                       << ",topID=" << aPdu->GetSessTopServerID());
    if (!RequireEnrolled()) return RT_ERROR_INVALID_STATE;
    CRtAutoPtr<CConfSession> session(GetSession(key, 0));
    CONF_ASSERT_RETURN(CONF_MODULE_CONFERENCE, session.Get(), RT_ERROR_NOT_FOUND);
    if (aPdu->GetResult() == RT_OK) {
        CRtMutexGuardT<CRtMutexThread> guard(m_mutex);
        // Overwrites an older entry for the same id, unlike UpdateSessionChannel, which leaves an
        // existing entry alone. The mapping precedes OnEnrollConfirm so that the id can already be
        // looked up during that callback, and the guard's scope ends first so that the callback
        // does not run with m_mutex held.
        m_ID2Session[aPdu->GetUserID()] = session;
    }
    session->OnEnrollConfirm(aPdu->GetResult(), aPdu->GetUserID(), aPdu->GetSessServerID(),
                             aPdu->GetSessTopServerID());
    return RT_OK;
}

// Passes resource changes to the session that the destination id maps to. This handler and the
// similar ones below follow one pattern: check enrolment, look the id up, drop the PDU quietly if
// the id was let go, assert if it is unknown, then call the session through a counted reference.
int CConference::HandleUpdateSessResource(CBrenSvrUpdateSessResourceIndicationPdu* aPdu) {
    RT_INFO_TRACE_THIS("CConference::HandleUpdateSessResource, m_conf_status="
                       << m_conf_status << " pdu: dstID=" << aPdu->GetdstID()
                       << ",resourceNum=" << aPdu->GetNumResource());
    if (!RequireEnrolled()) return RT_ERROR_INVALID_STATE;
    CRtAutoPtr<CConfSession> session = GetSession(aPdu->GetdstID());
    if (!session.Get() && IsLetGo(aPdu->GetdstID())) return RT_ERROR_NOT_FOUND;
    CONF_ASSERT_RETURN(CONF_MODULE_CONFERENCE, session.Get(), RT_ERROR_NOT_FOUND);
    session->OnUpdateResource(aPdu->GetNumResource(), aPdu->GetUpdateResources());
    return RT_OK;
}

// Applies a channel change from the server to the routing map and then tells the session. This is
// where an added channel becomes routable, as the final argument 0 marks the updates as the
// server's and not as a local request.
int CConference::HandleUpdateSessChannel(CBrenSvrUpdateSessChannelIndicationPdu* aPdu) {
    RT_INFO_TRACE_THIS("CConference::HandleUpdateSessChannel, m_conf_status="
                       << m_conf_status << " pdu: dstID=" << aPdu->GetdstID()
                       << ",channelNum=" << aPdu->GetNumChannel());
    if (!RequireEnrolled()) return RT_ERROR_INVALID_STATE;
    CRtAutoPtr<CConfSession> session = GetSession(aPdu->GetdstID());
    if (!session.Get() && IsLetGo(aPdu->GetdstID())) return RT_ERROR_NOT_FOUND;
    CONF_ASSERT_RETURN(CONF_MODULE_CONFERENCE, session.Get(), RT_ERROR_NOT_FOUND);
    // The map is updated before the session hears of the change, so a channel announced in
    // OnChannelUpdate can already be looked up there.
    UpdateSessionChannel(session.Get(), aPdu->GetNumChannel(), aPdu->GetUpdateChannels(), 1, 0);
    session->OnChannelUpdate(aPdu->GetNumChannel(), aPdu->GetUpdateChannels());
    return RT_OK;
}

int CConference::HandleUpdateSessUserStatus(CBrenSvrPduBase* aPdu) {
    // The cast is unchecked, so the caller must have picked this handler by the PDU's type.
    CBrenSvrUpdateSessUserStatusPdu* pdu = static_cast<CBrenSvrUpdateSessUserStatusPdu*>(aPdu);
    RT_INFO_TRACE_THIS("CConference::HandleUpdateSessUserStatus, m_conf_status="
                       << m_conf_status << " pdu: dstID=" << pdu->GetdstID() << ",UpdatedID="
                       << pdu->GetUpdatedID() << ",old=" << pdu->GetOldStatus()
                       << ",new=" << pdu->GetNewStatus());
    if (!RequireEnrolled()) return RT_ERROR_INVALID_STATE;
    CRtAutoPtr<CConfSession> session = GetSession(pdu->GetdstID());
    if (!session.Get() && IsLetGo(pdu->GetdstID())) return RT_ERROR_NOT_FOUND;
    CONF_ASSERT_RETURN(CONF_MODULE_CONFERENCE, session.Get(), RT_ERROR_NOT_FOUND);
    session->OnUserStatus(pdu->GetsrcID(), pdu->GetUpdatedID(), pdu->GetOldStatus(),
                          pdu->GetNewStatus());
    return RT_OK;
}

int CConference::HandleUpdateSessRoster(CBrenSvrUpdateSessRosterPdu* aPdu) {
    RT_INFO_TRACE_THIS("CConference::HandleUpdateSessRoster, m_conf_status="
                       << m_conf_status << " pdu: dstID=" << aPdu->GetdstID()
                       << ",rosterNum=" << aPdu->GetNumRoster());
    if (!RequireEnrolled()) return RT_ERROR_INVALID_STATE;
    CRtAutoPtr<CConfSession> session = GetSession(aPdu->GetdstID());
    if (!session.Get() && IsLetGo(aPdu->GetdstID())) return RT_ERROR_NOT_FOUND;
    CONF_ASSERT_RETURN(CONF_MODULE_CONFERENCE, session.Get(), RT_ERROR_NOT_FOUND);
    session->OnRosterUpdate(aPdu->GetNumRoster(), aPdu->GetUpdateRosters());
    return RT_OK;
}

// Delivers the answer to a user id query to the session that the destination id maps to. The
// session gets the node number taken from the answer and, next to it, the full id. As with
// HandleUpdateSessUserStatus, the PDU's real type must match the cast.
int CConference::HandleQueryUserIdRspn(CBrenSvrPduBase* aPdu) {
    CBrenSvrQueryUserIdRspnPdu* pdu = static_cast<CBrenSvrQueryUserIdRspnPdu*>(aPdu);
    RT_INFO_TRACE_THIS("CConference::HandleQueryUserIdRspn, m_conf_status="
                       << m_conf_status << " pdu: dstID=" << pdu->GetdstID()
                       << ",query NodeID=" << pdu->GetQueryNodeID());
    if (!RequireEnrolled()) return RT_ERROR_INVALID_STATE;
    CRtAutoPtr<CConfSession> session = GetSession(pdu->GetdstID());
    if (!session.Get() && IsLetGo(pdu->GetdstID())) return RT_ERROR_NOT_FOUND;
    CONF_ASSERT_RETURN(CONF_MODULE_CONFERENCE, session.Get(), RT_ERROR_NOT_FOUND);
    session->OnQueryUserID(pdu->GetQueryNodeID().GetNodeId(), pdu->GetQueryNodeID());
    return RT_OK;
}

// Delivers application data to the session that the destination id maps to. An unknown destination
// gets a warning here instead of the assertion used by the update handlers, and a PDU without a
// data block is logged and counted as handled.
int CConference::HandleSessApplicationData(CBrenSvrSessApplicationData* aPdu) {
    if (!RequireEnrolled()) return RT_ERROR_INVALID_STATE;
    CRtAutoPtr<CConfSession> session = GetSession(aPdu->GetdstID());
    if (!session.Get()) {
        if (IsLetGo(aPdu->GetdstID())) return RT_ERROR_NOT_FOUND;
        RT_WARNING_TRACE_THIS("CConference::HandleSessApplicationData, m_conf_status="
                              << m_conf_status << " pdu: dstID=" << aPdu->GetdstID()
                              << ",id=" << aPdu->GetDataFlag());
        return RT_ERROR_NOT_FOUND;
    }
    CRtMessageBlock* data = aPdu->GetData();
    if (!data) {
        RT_WARNING_TRACE_THIS("CConference::HandleSessApplicationData, m_conf_status="
                              << m_conf_status << " pdu: dstID=" << aPdu->GetdstID()
                              << ",dataflag=" << aPdu->GetDataFlag());
        return RT_OK;
    }
    // The payload may be a chain of blocks, while OnReceiveData takes one pointer and a length, so
    // the chain is joined first. The bytes belong to this local string, so the pointer is good
    // only for the duration of the call.
    CRtString bytes = data->FlattenChained();
    session->OnReceiveData(aPdu->GetsrcID(), aPdu->GetdstID(), aPdu->GetPriority(),
                           aPdu->GetDataFlag(), static_cast<unsigned>(bytes.size()),
                           reinterpret_cast<unsigned char*>(&bytes[0]));
    return RT_OK;
}

void CConference::CancelBindTimer() { m_bind_timer.Cancel(); }

// Delivers one audio PDU, and also takes its arrival as the sign that the bind request sent by
// BindDataChannelRequest has worked, so the bind timer is cancelled. That happens before the
// session lookup, so audio for a session already let go stops the timer too. The method can run
// off the conference thread, which is why the id lookups take m_mutex.
int CConference::HandleAudioData(CBrenSvrAudioDataPdu* aPdu) {
    if (!RequireEnrolled()) return RT_ERROR_INVALID_STATE;
    // The bind timer belongs to the conference thread's timer queue.
    if (IsOnConferenceThread())
        CancelBindTimer();
    else
        Switch2CnfThread(
            Bind::bind(CRtBindAutoPtrWrapper<CConference>(this), &CConference::CancelBindTimer), 1);
    CRtAutoPtr<CConfSession> session = GetSession(aPdu->GetdstID());
    if (!session.Get() && IsLetGo(aPdu->GetdstID())) return RT_ERROR_NOT_FOUND;
    CONF_ASSERT_RETURN(CONF_MODULE_CONFERENCE, session.Get(), RT_ERROR_NOT_FOUND);
    CRtString audio = aPdu->GetAudioData();
    session->OnReceiveData(aPdu->GetsrcID(), aPdu->GetdstID(), aPdu->GetPriority(),
                           aPdu->GetDataFlag(), static_cast<unsigned>(audio.size()),
                           reinterpret_cast<unsigned char*>(&audio[0]));
    return RT_OK;
}

// Splits a combined PDU into its packets and hands each to the session as a separate OnReceiveData
// call. The packets share the source, destination and priority of the combined PDU, and their flag
// is set to raw audio whatever flag the PDU carries.
int CConference::HandleAudioCombineData(CBrenSvrAudioCombineData* aPdu) {
    if (!RequireEnrolled()) return RT_ERROR_INVALID_STATE;
    CRtAutoPtr<CConfSession> session = GetSession(aPdu->GetdstID());
    if (!session.Get()) {
        if (IsLetGo(aPdu->GetdstID())) return RT_ERROR_NOT_FOUND;
        RT_WARNING_TRACE_THIS("CConference::HandleAudioCombineData, m_conf_status="
                              << m_conf_status << " pdu: dstID=" << aPdu->GetdstID()
                              << ",id=" << aPdu->GetDataFlag());
        return RT_ERROR_NOT_FOUND;
    }
    for (unsigned i = 0; i < aPdu->GetPacketNum(); ++i) {
        CBrenSvrVoIPData packet;
        // A packet that cannot be read or has no data is skipped, so the others in the same PDU
        // are still delivered.
        if (RT_FAILED(aPdu->GetPacket(static_cast<unsigned char>(i), packet)) || !packet.m_pData)
            continue;
        CRtString bytes = packet.m_pData->FlattenChained();
        session->OnReceiveData(aPdu->GetsrcID(), aPdu->GetdstID(), aPdu->GetPriority(),
                               CBrenSvrPduBase::DATA_FLAG_RAW_AUDIO,
                               static_cast<unsigned>(bytes.size()),
                               reinterpret_cast<unsigned char*>(&bytes[0]));
    }
    return RT_OK;
}

// Builds the id a user has within one session: the node's id with its index replaced by the low
// byte of the session id. The same node therefore has index 3 in session 3 and index 7 in session
// 7, while its type, server, sequence and virtual address stay the same.
CBrenSID CConference::GetSessRosterID(const CBrenSID& aNodeID, unsigned short aId) {
    return CBrenSID(aNodeID.GetType(), aNodeID.GetServerId(), aNodeID.GetNodeSequence(),
                    aId & 0xFF, aNodeID.GetVirtualIP());
}

// Works in two calls. With aCount 0 it returns the roster size and leaves aUpdates alone; with a
// nonzero aCount it fills up to that many entries and sets aCount to the number written. For five
// users, a capacity of 3 yields 3 entries and a capacity of 8 yields 5. The ids are converted for
// the given session on the way out, because m_sess_rosters stores plain node ids.
void CConference::GetSessionRosters(unsigned short aSessionID, unsigned& aCount,
                                    CUpdateSessRoster* aUpdates) {
    if (aCount == 0) {
        aCount = static_cast<unsigned>(m_sess_rosters.size());
        return;
    }
    unsigned filled = 0;
    for (auto it = m_sess_rosters.begin(); it != m_sess_rosters.end() && filled < aCount;
         ++it, ++filled) {
        const CSessRosterInfo& info = it->second;
        aUpdates[filled] = CUpdateSessRoster(
            UPDATE_TYPE_ADD, CSessRosterInfo(GetSessRosterID(info.GetUserId(), aSessionID),
                                             info.GetStatus(), info.GetText()));
    }
    aCount = filled;
}

// Gives a session access to the one data connection that all sessions share. If it is bound the
// session is answered at once, otherwise it is queued in m_wait_data_sessions. A connection
// attempt starts only from DATA_TRANSPORT_NONE, so sessions that ask during connecting or binding
// join the attempt under way. A null aSession just starts the connection.
int CConference::CreateDataConnection(CConfSession* aSession) {
    RT_INFO_TRACE_THIS("CConference::CreateDataConnection, session=" << (void*)aSession);
    CONF_ASSERT_RETURN(CONF_MODULE_CONFERENCE, m_conf_status == CONF_STATUS_ENROLL_SUCCESS,
                       RT_ERROR_INVALID_STATE);
    CONF_ASSERT_RETURN(CONF_MODULE_CONFERENCE, m_conn.Get(), RT_ERROR_INVALID_STATE);
    if (aSession) {
        if (m_data_transport_status == DATA_TRANSPORT_BOUND)
            aSession->OnDataConnection(0);
        else
            m_wait_data_sessions.push_back(CRtAutoPtr<CConfSession>(aSession));
    }
    if (m_data_transport_status != DATA_TRANSPORT_NONE) return RT_OK;
    std::vector<TransportAddress> candidates;
    // With the TCP-only flag set, other address types are left out. One UDP and one TCP address
    // then give a single candidate, and a list with no TCP address gives none, which is treated
    // below as a failed connection.
    for (const TransportAddress& address : m_data_addrs)
        if (!(m_flags & FLAG_DATA_TCP_ONLY) || address.m_nType == NET_PROTOCOL_TCP)
            candidates.push_back(address);
    // Set before ConnectData, because the failure path puts the status back to NONE. Setting it
    // afterwards would overwrite that and block later attempts.
    m_data_transport_status = DATA_TRANSPORT_CONNECTING;
    int rv = RT_ERROR_INVALID_ARG;
    if (!candidates.empty())
        rv = Provider()->ConnectData(this, static_cast<unsigned>(candidates.size()),
                                     candidates.data(), EVENT_TYPE_DATA);
    // A refused request is never answered: treat it as a failed connection, retried later.
    if (RT_FAILED(rv)) OnConnectionReadyData(rv, nullptr);
    return RT_OK;
}

// Takes the result of the data connection attempt. A good one is given to the port, which already
// holds the command connection, and the bind step begins. A failed one resets the status to NONE
// and leaves the queued sessions waiting for a later attempt.
void CConference::OnConnectionReadyData(int aResult, IConnection* aConn) {
    // A successful result is not enough: the conference may have lost its port or its enrolment
    // while the attempt was running, and the new connection is then not used.
    if (aResult != RT_OK || !aConn || !m_conn.Get() ||
        m_conf_status != CONF_STATUS_ENROLL_SUCCESS) {
        RT_WARNING_TRACE_THIS("CConference::OnConnectionReady, build data connection failed. aResult="
                              << aResult);
        m_data_transport_status = DATA_TRANSPORT_NONE;
        // The retry timer is set only while enrolled, so a conference that has left does not keep
        // trying to connect.
        if (m_conf_status == CONF_STATUS_ENROLL_SUCCESS)
            m_data_timer.Schedule(this, CRtTimeValue(kDataRetrySec, 0), 1);
        return;
    }
    m_conn->SetConnection(aConn, 0);
    TransportAddress peer;
    aConn->GetOption(RT_OPT_TRANSPORT_PEER_ADDR, &peer);
    RT_INFO_TRACE_THIS("CConference::OnConnectionReady, real data connection: "
                       << ProtocolName(peer.m_nType) << peer.m_strHost << ":" << peer.m_wPort);
    // Getting TCP although other types were allowed makes TCP the fixed choice: with the flag set,
    // CreateDataConnection offers just TCP addresses on the next attempt. The sink is told the new
    // value once, since the flag then stops this branch from running again until SetOption clears
    // it.
    if (peer.m_nType == NET_PROTOCOL_TCP && !(m_flags & FLAG_DATA_TCP_ONLY)) {
        m_flags |= FLAG_DATA_TCP_ONLY;
        int one = 1;
        if (m_sink) m_sink->OnOptionUpdate(OPT_DATA_TCP_ONLY, &one);
    }
    m_data_transport_status = DATA_TRANSPORT_BINDING;
    BindDataChannelRequest();
}

// Runs in two passes. On the conference thread it posts itself to the network thread and sets the
// bind timer; in the second pass, off the conference thread, it sends the bind request. The timer
// is left to HandleAudioData to cancel when audio arrives.
void CConference::BindDataChannelRequest() {
    if (IsOnConferenceThread()) {
        CConfProvider::Instance()->Switch2NetThread(
            Bind::bind(CRtBindAutoPtrWrapper<CConference>(this),
                       &CConference::BindDataChannelRequest),
            0);
        m_bind_timer.Schedule(this, CRtTimeValue(kBindRepeatSec, 0), 1);
        return;
    }
    CBrenSvrUserBindDataChannelRqstPdu pdu(GetNodeID(), m_src_serverID, GetConfID());
    SendData(&pdu, DP_HIGH, CBrenSvrPduBase::DATA_FLAG_RAW_AUDIO);
    RT_INFO_TRACE_THIS("CConference::BindDataChannelRequest, ");
}

// Keeps the channel entries of m_ID2Session in step with a list of updates, all under one lock.
// aIsRequest tells a local request (nonzero) from the server's indication (zero), and it matters
// for additions alone. A null list changes nothing, and unknown actions are skipped.
int CConference::UpdateSessionChannel(CConfSession* aSession, unsigned aCount,
                                      const CUpdateChannel* aUpdates, int, int aIsRequest) {
    CRtMutexGuardT<CRtMutexThread> guard(m_mutex);
    for (unsigned i = 0; aUpdates && i < aCount; ++i) {
        const CUpdateChannel& update = aUpdates[i];
        const CBrenSID& id = update.m_channel.m_channelId;
        switch (update.m_action) {
            case UPDATE_TYPE_SUBSCRIBE:
                // The first session mapped to an id keeps it, so a repeated subscription or
                // addition does not move the channel to another session.
                if (!m_ID2Session.count(id)) {
                    m_ID2Session[id] = aSession;
                    RT_INFO_TRACE_THIS("CConference::UpdateSessionChannel, sub channel="
                                       << id << ",session=" << (void*)aSession);
                }
                break;
            case UPDATE_TYPE_ADD:
                // A requested addition is just logged. It is mapped when the server's own update
                // comes through HandleUpdateSessChannel with aIsRequest 0.
                if (aIsRequest) {
                    RT_INFO_TRACE_THIS("CConference::UpdateSessionChannel, i add channel: requ="
                                       << update.m_requester << ",id=" << id << ",type="
                                       << static_cast<int>(update.m_channel.m_type)
                                       << ",owner=" << update.m_channel.m_ownerId);
                } else if (!m_ID2Session.count(id)) {
                    m_ID2Session[id] = aSession;
                    RT_INFO_TRACE_THIS("CConference::UpdateSessionChannel, add channel=" << id);
                }
                break;
            case UPDATE_TYPE_DELETE:
                // Checking first means that a deletion of an unmapped id is ignored and the log
                // names just the channels really removed.
                if (m_ID2Session.count(id)) {
                    RT_INFO_TRACE_THIS("CConference::UpdateSessionChannel, remove channel=" << id);
                    m_ID2Session.erase(id);
                }
                break;
            default:
                break;
        }
    }
    return RT_OK;
}

// Removes each route to the session, for its user id and its channels alike, and remembers the ids
// so that PDUs still on their way are recognised by IsLetGo. The session's entry in m_sessions is
// not touched here.
void CConference::DetachSession(CConfSession* aSession) {
    CONF_ASSERT_RETURN_VOID(CONF_MODULE_CONFERENCE, aSession);
    RT_INFO_TRACE_THIS("CConference::DetachSession start");
    std::vector<CRtAutoPtr<CConfSession> > released;
    {
        CRtMutexGuardT<CRtMutexThread> guard(m_mutex);
        if (m_ID2Session.empty()) {
            RT_INFO_TRACE_THIS("CConference::DetachSession m_ID2Session empty");
            return;
        }
        for (auto it = m_ID2Session.begin(); it != m_ID2Session.end();) {
            if (it->second.Get() == aSession) {
                // Released outside the lock: the last reference may run the destructor.
                released.push_back(it->second);
                m_letGo.push_back(it->first);
                // The oldest id goes first once the limit is passed, so the list that IsLetGo
                // searches never grows beyond kLetGoRemembered entries.
                if (m_letGo.size() > kLetGoRemembered) m_letGo.pop_front();
                it = m_ID2Session.erase(it);
            } else {
                ++it;
            }
        }
    }
    RT_INFO_TRACE_THIS("CConference::DetachSession end");
}

// Empties the queue before answering it. A session that calls CreateSharedataGroup from its
// callback then joins the fresh member list and not the one being walked, and each queued entry is
// answered once.
void CConference::AnswerSharedDataWaiters(int aResult) {
    std::list<CRtAutoPtr<CConfSession> > waiting;
    waiting.swap(m_wait_sd_sessions);
    for (CRtAutoPtr<CConfSession>& session : waiting) session->OnSharedataGroup(aResult);
}

// Answers the session at once if a file service is already there, otherwise queues it, then
// creates the group and joins it if that has not been done. m_shae_status guards the join: 0
// allows one, 1 means one is in progress, and 2 is set by OnJoinSDGroup after success. A null
// aSession is used for the retry, which has nobody new to answer.
int CConference::CreateSharedataGroup(CConfSession* aSession) {
    RT_INFO_TRACE_THIS("CConference::CreateSharedataGroup, session=" << (void*)aSession);
    ISDService* service = ISDService::Instance();
    if (!service) {
        // Without a shared-data service nothing will ever answer: say so once, and refuse.
        if (!m_noServiceLogged)
            RT_WARNING_TRACE_THIS("CConference::CreateSharedataGroup, no shared-data service");
        m_noServiceLogged = true;
        // The caller is put in the queue and answered through it, so sessions that were already
        // waiting get the same refusal.
        if (aSession) m_wait_sd_sessions.push_back(CRtAutoPtr<CConfSession>(aSession));
        AnswerSharedDataWaiters(RT_ERROR_INVALID_STATE);
        return RT_OK;
    }
    if (aSession) {
        if (GetFileService().Get())
            aSession->OnSharedataGroup(0);
        else
            m_wait_sd_sessions.push_back(CRtAutoPtr<CConfSession>(aSession));
    }
    if (!m_sd_group.Get())
        service->CreateGroup(GetConfID(), GetUserID(), this, m_sd_group.ParaOut());
    if (m_shae_status == 0 && m_sd_group.Get()) {
        CSDGroupInfo info(GetConfID());
        info.m_value = 0;
        info.m_groupName = m_conf_info.m_confName;
        info.m_p2p = (m_flags & FLAG_P2P) ? 1 : 0;
        info.m_area = m_area;
        RT_INFO_TRACE_THIS("CConference::CreateSharedataGroup, Join Group gID="
                           << info.m_groupID << ",p2p=" << info.m_p2p);
        if (info.m_p2p && !service->IsSupportP2P()) service->StartP2P(GetLocalAddress());
        // Set before JoinGroup, so that a result delivered during that call finds the join marked
        // as in progress. Setting it afterwards could overwrite the status written by
        // OnJoinSDGroup.
        m_shae_status = 1;
        // The controller list and the single-server setting come from m_gcPing when there is one.
        // Without it the group gets no controllers and falls back on m_single_server; a count of 0
        // goes with a null pointer.
        unsigned short count = m_gcPing.Get() ? m_gcPing->GetControllerNumber() : 0;
        const CRtString* controllers =
            m_gcPing.Get() && count ? m_gcPing->GetControllers().data() : nullptr;
        int single = m_gcPing.Get() ? m_gcPing->IsSingleServer() : m_single_server;
        // A local reference keeps the group alive through JoinGroup even if m_sd_group is released
        // meanwhile.
        CRtAutoPtr<ISDGroup> group(m_sd_group);
        group->JoinGroup(info, m_roster_info, count, controllers, single);
    }
    return RT_OK;
}

// Returns a counted copy made under the lock, so the caller can go on using the service after
// SetFileService has replaced it.
CRtAutoPtr<ISDFileService> CConference::GetFileService() const {
    CRtMutexGuardT<CRtMutexThread> guard(m_fileServiceMutex);
    return m_sd_file_service;
}

bool CConference::HasFileService() const {
    CRtMutexGuardT<CRtMutexThread> guard(m_fileServiceMutex);
    return m_sd_file_service.Get() != nullptr;
}

void CConference::SetFileService(ISDFileService* aService) {
    CRtMutexGuardT<CRtMutexThread> guard(m_fileServiceMutex);
    m_sd_file_service = aService;
}

// Takes the result of the join, and also a failure that comes after the group had connected, as
// the check for a nonzero status covers both 1 and 2. A failure drops the file service and joins
// again; the waiting sessions stay queued and are answered when a later attempt succeeds.
void CConference::OnJoinSDGroup(const CRtString& aGroupID, int aResult) {
    CRtAutoPtr<CConference> self(this);
    if (aResult != RT_OK) {
        RT_WARNING_TRACE_THIS("CConference::OnJoinSDGroup, group can't connect!  retry... gID="
                              << aGroupID << ",aResult=" << aResult
                              << ",m_shae_status=" << m_shae_status);
        SetFileService(nullptr);
        // Status 0 means that no join is in progress or complete, so no retry starts. Otherwise it
        // must return to 0 first, because CreateSharedataGroup joins from that status alone.
        if (m_shae_status != 0) {
            m_shae_status = 0;
            CreateSharedataGroup(nullptr);
        }
        return;
    }
    RT_INFO_TRACE_THIS("CConference::OnJoinSDGroup, group connect. gID=" << aGroupID);
    // The group may have been released while the join was running; its late success then has
    // nothing to apply to.
    if (!m_sd_group.Get()) return;
    // The order matters: the file service is stored and the status is set before the waiters are
    // answered, so a session that reacts at once finds the service ready.
    SetFileService(m_sd_group->GetFileService());
    if (CRtAutoPtr<ISDFileService> service = GetFileService()) service->Register(this);
    m_shae_status = 2;
    AnswerSharedDataWaiters(0);
}

// Finds the session by the user id the block was sent under. If that session has been detached
// meanwhile, the confirmation is dropped without an error.
void CConference::OnShareBlockConfirm(ISDFileService*, const CBrenSID& aUserId,
                                      unsigned int aFileHandle, unsigned int aBlockID,
                                      int aResult) {
    CRtAutoPtr<CConfSession> session = GetSession(aUserId);
    if (session.Get()) session->OnSendShareDataConfirm(aFileHandle, aBlockID, aResult);
}

void CConference::OnRetrieveBlockConfirm(ISDFileService*, const CBrenSID& aUserId,
                                         unsigned int aFileHandle, unsigned int aBlockID,
                                         unsigned int aLength, unsigned char* aData) {
    CRtAutoPtr<CConfSession> session = GetSession(aUserId);
    if (session.Get()) session->OnRetrieveShareDataConfirm(aFileHandle, aBlockID, aLength, aData);
}

// Wraps a raw buffer in an application data PDU and passes it to the PDU overload below. It needs
// full enrolment and a non-empty buffer. An invalid destination id is logged, but the data is
// still sent.
int CConference::SendData(const CBrenSID& aDestID, DATA_Priority aPriority, unsigned aDataFlag,
                          unsigned aLength, unsigned char* aData) {
    CONF_ASSERT_RETURN(CONF_MODULE_CONFERENCE, CONF_STATUS_ENROLL_SUCCESS == m_conf_status,
                       RT_ERROR_INVALID_STATE);
    unsigned char* lpData = aData;
    unsigned length = aLength;
    CONF_ASSERT_RETURN(CONF_MODULE_CONFERENCE, length && lpData, RT_ERROR_INVALID_ARG);
    if (!aDestID.IsValid())
        RT_WARNING_TRACE_THIS("CConference::SendData, dataFlag=" << aDataFlag << ",length="
                              << aLength << ": destID=" << aDestID << " is invalid");
    CRtMessageBlock block(aLength, reinterpret_cast<const char*>(aData), 0, aLength);
    CBrenSvrConfApplicationData pdu(GetNodeID(), aDestID, aPriority, aDataFlag, block);
    return SendData(&pdu, aPriority, aDataFlag);
}

void CConference::ResumeMediaSends() {
    // Copied, so that each session is held while it sends.
    std::list<CRtAutoPtr<CConfSession> > sessions(m_sessions);
    for (CRtAutoPtr<CConfSession>& session : sessions) session->ResumeSend();
}

// The common exit for PDUs. Its status check is wider than that of the public requests: sending is
// allowed from CONF_STATUS_JOIN_REQUEST on, before enrolment is complete, and refused while the
// conference is being destroyed. The local reference keeps the port alive through the send.
int CConference::SendData(CBrenSvrPduBase* aPdu, DATA_Priority aPriority, unsigned aDataFlag) {
    CRtAutoPtr<CConfPort> port(m_conn);
    CONF_ASSERT_RETURN(CONF_MODULE_CONFERENCE, m_conn.Get(), RT_ERROR_INVALID_STATE);
    if (m_conf_status < CONF_STATUS_JOIN_REQUEST || m_conf_status == CONF_STATUS_DESTROYING)
        return RT_ERROR_INVALID_STATE;
    return port->SendData(aPdu, aPriority, aDataFlag);
}

// Sends a ready-made block under the same rules as the PDU overload, and also needs a data
// connection that is at least being set up: connecting, binding and bound pass this check, and
// DATA_TRANSPORT_NONE does not.
int CConference::SendData(CRtMessageBlock& aBlock, DATA_Priority aPriority, unsigned aDataFlag) {
    if (m_data_transport_status == DATA_TRANSPORT_NONE) return RT_ERROR_INVALID_STATE;
    CRtAutoPtr<CConfPort> port(m_conn);
    CONF_ASSERT_RETURN(CONF_MODULE_CONFERENCE, m_conn.Get(), RT_ERROR_INVALID_STATE);
    if (m_conf_status < CONF_STATUS_JOIN_REQUEST || m_conf_status == CONF_STATUS_DESTROYING)
        return RT_ERROR_INVALID_STATE;
    return port->SendData(aBlock, aPriority, aDataFlag);
}
