/*
 * Session callbacks supply the addresses that the senders use later: enrolment gives the own ID
 * and the session node, channel updates give the two channel IDs, and the roster gives one user
 * record per node. SetUserInfo and SetSink belong before Attach, because enrolment uses the stored
 * user ID and incoming data is dropped while no sink is set. PDUs built here are encoded into a
 * byte string and leave through SendControlPdu at low priority, whereas screen data goes to the
 * sharing channel at high priority, exactly as the caller supplied it.
 */
#include "conference/AS/CAsMgrData.h"

#include <cstdlib>

#include "conference/AS/ASComponentState.h"
#include "conference/AS/CAsActionPdu.h"
#include "conference/AS/CAsControlPdu.h"
#include "conference/AS/CAsGrantCtrlPdu.h"
#include "conference/AS/CAsJoinChannelPdu.h"
#include "conference/AS/CAsNotifyPdu.h"
#include "conference/AS/CAsShareInfoPdu.h"
#include "conference/AS/IASMgrDataSink.h"
#include "util/h/RtDebug.h"

namespace {

const char kAllChannelName[] = "def_channel_all";
constexpr DATA_Priority kControlPriority = DP_LOW;  // 3
constexpr DATA_Priority kScreenPriority = DP_HIGH;  // 1

// User records are keyed by the node part of an ID, so two IDs on the same node share one record.
unsigned int NodeKey(const CBrenSID& aId) { return aId.GetNodeId().GetBuffer(); }

unsigned int Length(const CRtString& aBytes) { return static_cast<unsigned int>(aBytes.size()); }

unsigned char* Bytes(CRtString& aBytes) { return reinterpret_cast<unsigned char*>(&aBytes[0]); }

}  // namespace

CAsMgrData::CAsMgrData() : m_ASMgrDataSink(nullptr) {
    RT_INFO_TRACE_THIS("[AS]"
                       << "CAsMgrData::CAsMgrData");
}

CAsMgrData::~CAsMgrData() {
    RT_INFO_TRACE_THIS("[AS]"
                       << "CAsMgrData::~CAsMgrData(void)");
    // The session is let go while the user records still exist, so a callback raised by detaching
    // would not meet freed records. After an earlier Detach this call does nothing.
    Detach(0);
    FreeUsers();
}

void CAsMgrData::FreeUsers() {
    for (auto& entry : m_AsUserMap) delete entry.second;
    m_AsUserMap.clear();
}

// A null session gives RT_ERROR_NULL_POINTER, but the session held before has been replaced by
// then.
int CAsMgrData::Attach(ISessionClient* aSession) {
    m_pSession = aSession;
    if (!m_pSession.Get()) return RT_ERROR_NULL_POINTER;
    // The session must know this object before enrolment starts, since the outcome comes back
    // through OnEnrollConfirm.
    m_pSession->OpenWith(this);
    m_pSession->Enroll(0, nullptr, CSessRosterInfo(m_UserInfo.GetUserId(), 0, CRtString()),
                       kEnrollFlag);
    return RT_OK;
}

int CAsMgrData::Detach(int aReason) {
    if (m_pSession.Get()) {
        m_pSession->Detach(aReason);
        m_pSession = nullptr;
    }
    return RT_OK;
}

void CAsMgrData::SetUserInfo(const CBrenRosterInfo& aInfo) { m_UserInfo = aInfo; }

void CAsMgrData::SetAsMode(SHARE_MODE aMode) {
    RT_ASSERTE_RETURN_VOID(NULL != m_ASMgrDataSink);
    m_ASMgrDataSink->SetAsMode(aMode);
}

// A failed enrolment leaves the stored IDs as they were. On success the confirmed ID replaces the
// one set by SetUserInfo; it becomes the sender in outgoing PDUs and the value OnReceiveData
// compares against.
void CAsMgrData::OnEnrollConfirm(int aResult, const CBrenSID& aUserID, const CBrenSID& aSecond,
                                 const CBrenSID&) {
    RT_INFO_TRACE_THIS("[AS]"
                       << "AS.CAsMgrData::OnEnrollConfirm, UserID = " << aUserID);
    if (aResult != RT_OK) return;
    m_UserInfo.SetUserId(aUserID);
    m_SessionNodeID = aSecond;
}

void CAsMgrData::OnDetach(int) {}
void CAsMgrData::OnUpdateResource(unsigned int, const CUpdateResource*) {}
void CAsMgrData::OnUserStatus(const CBrenSID&, const CBrenSID&, unsigned int, unsigned int) {}
void CAsMgrData::OnQueryUserID(const CBrenSID&, const CBrenSID&) {}

// Additions and removals are applied in array order; other actions are ignored, and a null array
// counts as empty.
void CAsMgrData::OnRosterUpdate(unsigned int aCount, const CUpdateSessRoster* aUpdates) {
    for (unsigned int i = 0; aUpdates && i < aCount; ++i) {
        const CBrenSID& id = aUpdates[i].m_record.GetUserId();
        const unsigned int key = NodeKey(id);
        if (aUpdates[i].m_action == UPDATE_TYPE_ADD) {
            tagAsUserInfo* user = new tagAsUserInfo;
            user->m_nodeKey = key;
            user->m_userId = id;
            auto it = m_AsUserMap.find(key);
            if (it != m_AsUserMap.end()) {
                // A second addition for the same node replaces the record, so the old one is
                // deleted here because the map is its only owner.
                delete it->second;
                it->second = user;
            } else {
                m_AsUserMap[key] = user;
            }
        } else if (aUpdates[i].m_action == UPDATE_TYPE_DELETE) {
            if (NULL == m_ASMgrDataSink) {
                RT_ASSERTE(NULL != m_ASMgrDataSink);
                continue;
            }
            // The sink is told first, while the record is still in the map, and also for a leaver
            // without a record. It receives the GetBuffer value of the ID, not the node key used
            // for the map.
            m_ASMgrDataSink->OnSharerLeaveConf(id.GetBuffer());
            auto it = m_AsUserMap.find(key);
            if (it == m_AsUserMap.end()) continue;
            delete it->second;
            m_AsUserMap.erase(it);
            // When the departed node is also the master's, the sink's control state and master ID
            // are reset, so that neither keeps referring to someone who has left.
            const CBrenSID* master = m_ASMgrDataSink->GetMasterID();
            if (master->IsValid() && NodeKey(*master) == key) {
                RT_WARNING_TRACE("[AS]"
                                 << "CAsMgrData::OnRosterUpdate Master Leave conference");
                m_ASMgrDataSink->SetBCtrled();
                m_ASMgrDataSink->ResetMasterID();
            }
        }
    }
}

void CAsMgrData::OnChannelUpdate(unsigned int aCount, const CUpdateChannel* aUpdates) {
    RT_INFO_TRACE("CAsMgrData::OnChannelUpdate join");
    for (unsigned int i = 0; aUpdates && i < aCount; ++i) {
        // Only additions are taken, so each ID keeps its last value until another matching channel
        // is added.
        if (aUpdates[i].m_action != UPDATE_TYPE_ADD) continue;
        const CBrenChannel& channel = aUpdates[i].m_channel;
        // The conference-wide channel must match both type 30 and the name, while type 13 alone
        // identifies the sharing channel. A type 30 channel with another name is ignored.
        if (channel.m_type == kAllChannelType && channel.m_data == kAllChannelName) {
            m_AllChannelID = channel.m_channelId;
        } else if (channel.m_type == kAsChannelType) {
            RT_INFO_TRACE_THIS("[AS]"
                               << "AS.CAsChannel::OnChannelUpdate.UPDATE_TYPE_ADD"
                               << " channel=" << channel.m_channelId);
            m_AsChannelID = channel.m_channelId;
        }
    }
}

void CAsMgrData::OnReceiveData(const CBrenSID& aSrcID, const CBrenSID& aDstID,
                               DATA_Priority aPriority, unsigned int aDataFlag,
                               unsigned int aLength, unsigned char* aData) {
    if (!m_ASMgrDataSink) return;
    if (aSrcID.GetBuffer() == m_UserInfo.GetUserId().GetBuffer()) {
        RT_WARNING_TRACE("[AS]"
                         << "void CAsMgr::OnReceiveData");
        return;
    }
    m_ASMgrDataSink->OnReceiveData(aSrcID, aDstID, aPriority, aDataFlag, aLength, aData);
}

// Without a session the data is dropped and RT_OK is returned, unlike SendControlPdu, which
// returns RT_ERROR_FAILURE.
int CAsMgrData::SendData(const CBrenSID& aDst, DATA_Priority aPriority, unsigned int aDataFlag,
                         unsigned int aLength, unsigned char* aData) {
    if (!m_pSession.Get()) return RT_OK;
    return m_pSession->SendData(aDst, aPriority, aDataFlag, aLength, aData);
}

int CAsMgrData::SendControlPdu(const CBrenSID& aDst, const CRtString& aBytes) {
    if (!m_pSession.Get()) return RT_ERROR_FAILURE;
    // The session takes a writable pointer, so a local copy provides one without exposing the
    // caller's const string.
    CRtString bytes(aBytes);
    return m_pSession->SendData(aDst, kControlPriority, AS_DATA_FLAG_CONTROL, Length(bytes),
                                Bytes(bytes));
}

int CAsMgrData::SendShareInfo(unsigned char aRequest) {
    RT_INFO_TRACE_THIS("[AS]"
                       << "CAsMgrData::SendNotify request:" << static_cast<int>(aRequest));
    CRtString bytes;
    // The encoding and the session are both checked before anything is sent, so either failure
    // ends here with RT_ERROR_FAILURE.
    if (!CAsShareInfoPdu(GetOwnID().GetBuffer(), aRequest).Encode(bytes) || !m_pSession.Get())
        return RT_ERROR_FAILURE;
    RT_INFO_TRACE_THIS("[AS]"
                       << "CAsMgrData::SendShareInfo m_pSession->SendData");
    const int result = SendControlPdu(m_AllChannelID, bytes);
    if (result != RT_OK)
        RT_INFO_TRACE_THIS("[AS]"
                           << "CAsMgrData::SendShareInfo SendData fail");
    return result;
}

int CAsMgrData::SendNotify(const CBrenSID& aDst, unsigned char aType, unsigned char aMode) {
    RT_INFO_TRACE_THIS("[AS]"
                       << "CAsMgrData::SendNotify DestID:" << aDst << "selfID:" << GetOwnID());
    CRtString bytes;
    if (!CAsNotifyPdu(aType, GetOwnID(), aMode).Encode(bytes)) return RT_ERROR_FAILURE;
    return SendControlPdu(aDst, bytes);
}

// Shorthand for a notification to the whole conference with share mode 0.
int CAsMgrData::SendNotity(unsigned char aType) { return SendNotify(m_AllChannelID, aType, 0); }

int CAsMgrData::SendNotifyToAllChannel(unsigned char aType, unsigned char aMode) {
    CRtString bytes;
    if (!CAsNotifyPdu(aType, GetOwnID(), aMode).Encode(bytes)) return RT_ERROR_FAILURE;
    return SendControlPdu(m_AllChannelID, bytes);
}

int CAsMgrData::SendJoinChannelRequest(unsigned char aJoin) {
    CRtString bytes;
    if (!CAsJoinChannelPdu(aJoin, GetOwnID()).Encode(bytes)) return RT_ERROR_FAILURE;
    return SendControlPdu(m_SessionNodeID, bytes);
}

int CAsMgrData::SendControlCommand(const CBrenSID& aDst, unsigned char aCommand,
                                   unsigned int aRequestId, unsigned int aParameter) {
    CRtString bytes;
    // The PDU takes the parameter before the request ID, the reverse of this method's order. Both
    // are unsigned int, so the compiler would not notice a swap.
    const CAsControlPdu pdu(aCommand, aParameter, aRequestId, CRtString(), GetOwnID().GetBuffer(),
                            GetOwnID().GetVirtualIP());
    if (!pdu.Encode(bytes)) {
        RT_ASSERTE(!"pdu.Encode(data)");
        return RT_ERROR_FAILURE;
    }
    if (!m_pSession.Get()) {
        RT_INFO_TRACE(" CAsMgrData::SendControlCommand RT_ERROR_FAILURE");
        return RT_ERROR_FAILURE;
    }
    const int result = SendControlPdu(aDst, bytes);
    RT_INFO_TRACE(" CAsMgrData::SendControlCommand res:" << result);
    return result;
}

int CAsMgrData::SendGrantCtrlCommand(unsigned int aNodeId, unsigned char aCommand,
                                     unsigned int aRequestId, unsigned int aParameter) {
    auto it = m_AsUserMap.find(aNodeId);
    // A node missing from the roster gives destination ID 0, and the command is still sent. A
    // known node is addressed by its recorded user ID, with the participant's own virtual IP
    // added.
    CBrenSID destination(it != m_AsUserMap.end() ? it->second->m_userId.GetBuffer() : 0);
    destination.SetVirtualIP(GetOwnID().GetVirtualIP());
    return SendControlCommand(destination, aCommand, aRequestId, aParameter);
}

// Unlike the overload with four arguments, this one sends a grant PDU to the whole conference, and
// its last two arguments have no effect.
int CAsMgrData::SendGrantCtrlCommand(unsigned char aValue, unsigned int, unsigned int) {
    if (NULL == m_ASMgrDataSink) {
        RT_ASSERTE(NULL != m_ASMgrDataSink);
        return RT_ERROR_FAILURE;
    }
    if (m_ASMgrDataSink->GetBCtrled() == 0) {
        m_ASMgrDataSink->SetBCtrled();
        m_ASMgrDataSink->ResetMasterID();
    }
    CRtString bytes;
    if (!CAsGrantCtrlPdu(aValue, GetOwnID()).Encode(bytes)) {
        RT_ASSERTE(!"pdu.Encode(data)");
        return RT_ERROR_FAILURE;
    }
    return SendControlPdu(m_AllChannelID, bytes);
}

// Each recorded node gets its own control PDU with its own random request ID: three records mean
// three sends. Single results are ignored, so RT_OK does not prove delivery.
int CAsMgrData::SendCommentCommand(unsigned char aCommand) {
    for (const auto& entry : m_AsUserMap) {
        // The destination is built from the map key, the node part, and not from the recorded user
        // ID.
        CBrenSID destination(entry.first);
        destination.SetVirtualIP(GetOwnID().GetVirtualIP());
        SendControlCommand(destination, aCommand, static_cast<unsigned int>(std::rand()), 0);
    }
    return RT_OK;
}

int CAsMgrData::SendMouseKeyb(const CBrenSID& aDst, const CRtString& aActions) {
    CRtString bytes;
    if (!CAsActionPdu(aActions).Encode(bytes)) return RT_ERROR_FAILURE;
    return SendControlPdu(aDst, bytes);
}

int CAsMgrData::SendScreenData(unsigned int aDataFlag, unsigned int aLength, unsigned char* aData) {
    // Sends just as SendDataToAsChannel does, but treats a missing session as a broken
    // precondition and asserts.
    RT_ASSERTE_RETURN(NULL != m_pSession.Get(), RT_ERROR_FAILURE);
    return m_pSession->SendData(m_AsChannelID, kScreenPriority, aDataFlag, aLength, aData);
}

int CAsMgrData::SendAsfData(unsigned int aDataFlag, unsigned int aLength, unsigned char* aData) {
    return SendDataToAsChannel(aDataFlag, aLength, aData);
}

// The bytes must already form a complete packet, as no header is added here.
int CAsMgrData::SendDataToAsChannel(unsigned int aDataFlag, unsigned int aLength,
                                    unsigned char* aData) {
    if (!m_pSession.Get()) return RT_ERROR_FAILURE;
    return m_pSession->SendData(m_AsChannelID, kScreenPriority, aDataFlag, aLength, aData);
}
