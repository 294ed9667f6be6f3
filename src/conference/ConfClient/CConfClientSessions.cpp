#include <cctype>
#include <cstdlib>

#include "Common/apppdu/CBrenConfMsg.h"
#include "Common/apppdu/CBrenConfPduBase.h"
#include "conference/ConfClient/CConfClient.h"
#include "util/h/RtDebug.h"
#include "util/h/RtMessageBlock.h"

namespace {

const unsigned int kRoleHost = 0x80000000u;
const unsigned int kRolePresenter = 0x40000000u;
const unsigned int kRoleAssistant = 0x20000000u;
const unsigned int kRoleNotInRoster = 0x800u;
const unsigned int kNormalPriviledge = 31;
const unsigned char kConfMsgPduType = 18;
const unsigned char kMsgCalling = 10;
const unsigned char kMsgCallingResponse = 11;
const unsigned kConfMsgDataFlag = 1;
const size_t kCallingTextLength = 20;
const CRtTimeValue kPrivilegeDelay(2, 0);

bool IsHost(unsigned int aRole) { return (aRole & kRoleHost) != 0; }
bool IsPresentor(unsigned int aRole) { return !IsHost(aRole) && (aRole & kRolePresenter); }
bool IsAssistant(unsigned int aRole) { return !IsHost(aRole) && (aRole & kRoleAssistant); }

unsigned long RoleKind(unsigned int aRole) {
    if (IsHost(aRole)) return 1;
    if (IsPresentor(aRole)) return 2;
    if (IsAssistant(aRole)) return 4;
    return 0;
}

unsigned long DeviceKind(unsigned int aRole) {
    static const struct {
        unsigned int bit;
        unsigned long kind;
    } kKinds[] = {{0x80, 0x100},    {0x100, 0x200},    {0x200, 0x400},  {0x400, 0x800},
                  {0x800, 0x1000},  {0x2, 0x2000},     {0x4, 0x4000},   {0x8, 0x8000},
                  {0x10, 0x10000},  {0x20, 0x20000},   {0x40, 0x40000}, {0x1000, 0x80000},
                  {0x2000, 0x100000}};
    unsigned long kind = 0;
    for (const auto& row : kKinds) {
        if (aRole & row.bit) {
            kind = row.kind;
            break;
        }
    }
    if (aRole & 0x40) kind += 0x40000;
    return kind;
}

// The privilege bits in the order they are reported.
const struct {
    unsigned int bit;
    USER_PRIVILEDGE_TYPE type;
} kPriviledges[] = {{0x80000000u, USER_PRIVILEDGE_3}, {0x04000000u, USER_PRIVILEDGE_5},
                    {0x00400000u, USER_PRIVILEDGE_1}, {0x00200000u, USER_PRIVILEDGE_2},
                    {0x40000000u, USER_PRIVILEDGE_4}, {0x10000000u, USER_PRIVILEDGE_6},
                    {0x01000000u, USER_PRIVILEDGE_9}, {0x00800000u, USER_PRIVILEDGE_10}};

// Each session type, the component that takes it and whether the component wants the
// participant's record before the session.
const struct SessionRow {
    unsigned short type;
    const char* name;
    int component;
    bool userInfoFirst;
} kSessions[] = {
    {RT_SESS_TYPE_AS, "RT_SESS_TYPE_AS", COMPONENT_TYPE_AS, false},
    {RT_SESS_TYPE_CHAT, "RT_SESS_TYPE_CHAT", COMPONENT_TYPE_CHAT, false},
    {RT_SESS_TYPE_PD, "RT_SESS_TYPE_PD", COMPONENT_TYPE_DS, true},
    {RT_SESS_TYPE_POLLING, "RT_SESS_TYPE_POLLING", COMPONENT_TYPE_POLLING, false},
    {RT_SESS_TYPE_CB, "RT_SESS_TYPE_CB", COMPONENT_TYPE_CB, false},
    {RT_SESS_TYPE_FILETRANSFER, "RT_SESS_TYPE_FILETRANSFER", COMPONENT_TYPE_FT, false},
    {RT_SESS_TYPE_VOIP_PC, "RT_SESS_TYPE_VOIP_PC", COMPONENT_TYPE_AUDIO, true},
    {RT_SESS_TYPE_VIDEO, "RT_SESS_TYPE_VIDEO", COMPONENT_TYPE_VIDEO, true},
    {RT_SESS_TYPE_AV_SHARE, "RT_SESS_TYPE_AV_SHARE", COMPONENT_TYPE_AV_SHARE, true},
};

const SessionRow* FindSessionRow(unsigned short aType) {
    for (const SessionRow& row : kSessions) {
        if (row.type == aType) return &row;
    }
    return nullptr;
}

// Ten decimal digits, nothing else.
bool ReadTenDigits(const char* aText, int& aValue) {
    for (int i = 0; i < 10; ++i) {
        if (!isdigit(static_cast<unsigned char>(aText[i]))) return false;
    }
    aValue = static_cast<int>(strtoll(CRtString(aText, 10).c_str(), nullptr, 10));
    return true;
}

}  // namespace

IComponentBase* CConfClient::GetComponentFromList(int aType) const {
    for (int i = 0; m_ppComponents && i < m_componentCount; ++i) {
        tagComponetNode* node = m_ppComponents[i];
        if (node && node->m_nType == aType && node->m_pComponent) return node->m_pComponent;
    }
    return nullptr;
}

IComponentBaseEx* CConfClient::GetSessionComponent(int aType) const {
    return dynamic_cast<IComponentBaseEx*>(GetComponentFromList(aType));
}

void CConfClient::CreateAllSessions() {
    for (const SessionRow& row : kSessions) {
        CSessionKey key(row.type, 0);
        int result = -1;
        if (m_pConference) {
            result = m_pConference->CreateSession(key, 0, nullptr, m_join.m_roster.GetUserData());
        }
        RT_INFO_TRACE_THIS("CConfClient::CreateAllSessions( " << row.name
                                                              << " ) OK nResult= " << result);
        if (row.type == RT_SESS_TYPE_PD) {
            RT_INFO_TRACE_THIS("CConfClient::CreateAllSessions( RT_SESS_TYPE_PD DS) OK nResult= "
                               << result);
        }
        if (result != 0) {
            RT_ERROR_TRACE_THIS("CConfClient::CreateAllSessions( "
                                << row.name << " ) Error nResult= " << result);
        }
    }
}

void CConfClient::OnSessionCreateConfirm(int aResult, const CSessionKey& aKey,
                                         const CRtString&, ISessionClient* aSession) {
    RT_INFO_TRACE_THIS("sessKey.nSessionType::" << aKey.m_wType);
    if (aResult != 0) {
        // A refused create carries no session: there is nothing to hand over.
        RT_WARNING_TRACE_THIS("CConfClient::OnSessionCreateConfirm, session type "
                              << aKey.m_wType << " refused: " << aResult);
    } else {
        SetSessionAllInterface(aKey, aSession);
    }
    m_clientState = STATE_SESSIONS_READY;
}

void CConfClient::OnSessionCreateIndication(const CBrenSID&, const CSessionKey& aKey,
                                            const CRtString&, ISessionClient* aSession) {
    RT_INFO_TRACE_THIS("sessKey.nSessionType::" << aKey.m_wType);
    SetSessionAllInterface(aKey, aSession);
    UpdatePri(m_nodeID, m_join.m_roster.GetPri(), m_join.m_roster.GetPri());
    m_clientState = STATE_SESSIONS_READY;
}

void CConfClient::SetSessionAllInterface(const CSessionKey& aKey, ISessionClient* aSession) {
    RT_INFO_TRACE_THIS("CConfManage::SetSessionAllInterface(FT),sesskey:" << aKey.m_wType);
    if (!aSession) {
        RT_WARNING_TRACE_THIS("CConfManage::SetSessionAllInterface, no session for type "
                              << aKey.m_wType);
        return;
    }
    const SessionRow* row = FindSessionRow(aKey.m_wType);
    IComponentBaseEx* component = row ? GetSessionComponent(row->component) : nullptr;
    if (!component) return;
    if (row->userInfoFirst) {
        component->SetUserInfo(m_join.m_roster);
        component->Attach(aSession);
    } else {
        component->Attach(aSession);
        component->SetUserInfo(m_join.m_roster);
    }
}

void CConfClient::OnRosterUpdate(unsigned aCount, const CUpdateRoster* aUpdates) {
    RT_INFO_TRACE_THIS("CConfInstance::OnRosterUpdate, numberRoster=" << aCount);
    for (unsigned i = 0; aUpdates && i < aCount; ++i) {
        const CBrenRosterInfo& record = aUpdates[i].m_record;
        CUpdateType action = aUpdates[i].m_action;
        if (record.GetRole() & kRoleNotInRoster) continue;
        if (action > UPDATE_TYPE_MODIFY) {
            RT_WARNING_TRACE_THIS("CConfInstance::OnRosterUpdate, unknown action "
                                  << static_cast<unsigned>(action) << " skipped");
            continue;
        }
        if (action == UPDATE_TYPE_ADD) {
            if (m_pConfData) m_pConfData->UpdateCBrenRosterInfo(record, UPDATE_ROSTER_ADD);
            if (record.GetNodeId() == m_nodeID && !m_priTimer.IsScheduled()) {
                RT_INFO_TRACE_THIS("pri = " << record.GetPri() << " , "
                                            << m_join.m_roster.GetPri());
                m_priTimer.Schedule(this, kPrivilegeDelay, 1);
            }
        } else if (action == UPDATE_TYPE_DELETE) {
            const CBrenResource* sharer = m_resources.Find(RESOURCE_AS_USER);
            if (sharer && sharer->GetValue() == record.GetImUserId().m_dwUserID) {
                // The sharer left: tell everybody nobody shares, the list follows the echo.
                PublishResource(UPDATE_TYPE_MODIFY, RESOURCE_AS_USER, 0);
            }
            if (m_pConfData) m_pConfData->UpdateCBrenRosterInfo(record, UPDATE_ROSTER_REMOVE);
        } else {
            if (m_pConfData) m_pConfData->UpdateCBrenRosterInfo(record, UPDATE_ROSTER_CHANGE);
        }
        if (m_pSink) {
            unsigned long kinds = DeviceKind(record.GetRole()) + RoleKind(record.GetRole());
            const CRtString& name = record.GetImUserName();
            m_pSink->OnRosterInfoUpdate(static_cast<UpdateRosterInfoType>(action),
                                        record.GetUserId().GetBuffer(), name.data(),
                                        static_cast<int>(name.size()), kinds);
            RT_INFO_TRACE_THIS("m_ConfClientSink->OnRosterInfoUpdate: "
                               << static_cast<unsigned>(name.size()) << " , " << kinds);
        }
    }
    IComponentBaseEx* sharing = GetSessionComponent(COMPONENT_TYPE_AS);
    if (sharing && m_pConfData) sharing->SetH323UserInside(m_pConfData->HaveH323());
}

void CConfClient::OnPrivilegeTimer() {
    CUpdatePriviledge update;
    update.m_oldPriviledge = 0;
    update.m_newPriviledge = m_join.m_roster.GetPri();
    update.m_userNodeId = m_nodeID;
    OnUserPriviledge(CBrenSID(), 1, &update);
}

void CConfClient::OnUserPriviledge(const CBrenSID&, unsigned aCount,
                                   const CUpdatePriviledge* aUpdates) {
    for (unsigned i = 0; aUpdates && i < aCount; ++i) {
        const CUpdatePriviledge& update = aUpdates[i];
        if (update.m_userNodeId == m_nodeID) {
            RT_INFO_TRACE_THIS("CConfClient::OnUserPriviledge local new Priviledge is:<<"
                               << update.m_newPriviledge << " local old priviledge is:"
                               << update.m_oldPriviledge);
            m_join.m_roster.SetPriviledge(update.m_newPriviledge);
            if (m_join.m_roster.IsHost()) SetPriNormal(0);
            UpdatePri(update.m_userNodeId, update.m_newPriviledge, update.m_oldPriviledge);
        }
        if (m_pConfData) {
            CBrenRosterInfo record;
            record.SetUserId(update.m_userNodeId);
            m_pConfData->GetRosterInfo(update.m_userNodeId.GetBuffer(), record);
            record.SetPriviledge(update.m_newPriviledge);
            m_pConfData->UpdateCBrenRosterInfo(record, UPDATE_ROSTER_CHANGE);
        }
    }
}

void CConfClient::UpdatePri(const CBrenSID& aUser, unsigned int aNew, unsigned int) {
    if (aUser != m_join.m_roster.GetNodeId() || !m_pSink) return;
    for (const auto& row : kPriviledges) m_pSink->OnUpdateUserPriviledge(row.type, aNew & row.bit);
}

void CConfClient::PublishResource(CUpdateType aAction, unsigned int aType, unsigned int aValue) {
    CBrenResource resource;
    resource.Reset(static_cast<RESOURCE_TYPE>(aType), CRtString(), aValue, 0, 0);
    CUpdateResource update(aAction, resource);
    SetConferenceResource(&update, 1);
}

void CConfClient::SetPriNormal(int aApply) {
    unsigned int own = m_join.m_roster.GetPri();
    m_savedPriviledge = own;
    const CBrenResource* normal = m_resources.Find(kNormalPriviledge);
    if (normal) {
        if (normal->GetValue() == own) return;
        if (aApply) {
            if (m_pConference) {
                CUpdatePriviledge update;
                update.m_oldPriviledge = own;
                update.m_newPriviledge = normal->GetValue();
                update.m_userNodeId = m_nodeID;
                m_pConference->SetUserPriviledge(1, &update);
            }
            return;
        }
        PublishResource(UPDATE_TYPE_MODIFY, kNormalPriviledge, own);
    } else {
        PublishResource(UPDATE_TYPE_ADD, kNormalPriviledge, own);
    }
    m_bPriNormal = 1;
}

void CConfClient::OnResourceUpdate(unsigned aCount, const CUpdateResource* aUpdates) {
    for (unsigned i = 0; aUpdates && i < aCount; ++i) {
        const CBrenResource& resource = aUpdates[i].m_record;
        switch (aUpdates[i].m_action) {
            case UPDATE_TYPE_ADD: m_resources.Add(resource); break;
            case UPDATE_TYPE_DELETE: m_resources.Delete(resource.m_type); break;
            case UPDATE_TYPE_MODIFY: m_resources.Change(resource); break;
            default: break;
        }
        if (resource.m_type == 3) {
            const char* text = reinterpret_cast<const char*>(resource.m_value);
            m_join.m_hostKey = CRtString(text, strnlen(text, sizeof(resource.m_value)));
        }
    }
    const CBrenResource* normal = m_resources.Find(kNormalPriviledge);
    if (!normal || m_bPriNormal) return;
    unsigned int own = m_join.m_roster.GetPri();
    if (own == normal->GetValue()) {
        m_bPriNormal = 1;
        return;
    }
    if (m_pConference) {
        CUpdatePriviledge update;
        update.m_oldPriviledge = own;
        update.m_newPriviledge = normal->GetValue();
        update.m_userNodeId = m_nodeID;
        if (m_pConference->SetUserPriviledge(1, &update) == 0) m_bPriNormal = 1;
    }
    RT_INFO_TRACE_THIS("CConfInstance::OnResourceUpdate m_bPriNormal = " << m_bPriNormal);
}

int CConfClient::SetConferenceResource(const CUpdateResource* aUpdate, unsigned aCount) {
    unsigned int type = aUpdate->m_record.m_type;
    if (type == RESOURCE_AS_USER) {
        RT_INFO_TRACE_THIS("SetConferenceResource nResourceType = RESOURCE_AS_USER");
    } else if (type == RESOURCE_PLAYER_USER) {
        RT_INFO_TRACE_THIS("SetConferenceResource nResourceType = RESOURCE_PLAYER_USER");
    } else {
        RT_INFO_TRACE_THIS("SetConferenceResource nResourceType = " << type);
    }
    if (type == 1 || type == 3) {
        // Type 3 is the host key: its text stays out of the log.
        RT_INFO_TRACE_THIS("SetConferenceResource value = ******");
    } else {
        RT_INFO_TRACE_THIS("SetConferenceResource value = " << aUpdate->m_record.GetValue());
    }
    if (!m_pConference) return -1;
    return m_pConference->UpdateResource(aCount, aUpdate);
}

void CConfClient::OnUserRole(const CBrenSID&, const CBrenSID& aUpdated, unsigned aOldRole,
                             unsigned aNewRole) {
    if (aOldRole == aNewRole) return;
    unsigned long kind = RoleKind(aNewRole);
    bool own = aUpdated == m_nodeID;
    if (own) {
        if (IsHost(aNewRole) && !IsHost(aOldRole)) {
            RT_INFO_TRACE_THIS("CConfClient::OnUserRole SetPriNormal");
            SetPriNormal(1);
        } else if (IsHost(aOldRole) && !IsHost(aNewRole) && m_pConference) {
            RT_INFO_TRACE_THIS("CConfClient::OnUserRole setUserPriviledge LocalOldPrivilege:"
                               << m_savedPriviledge);
            CUpdatePriviledge update;
            update.m_oldPriviledge = m_join.m_roster.GetPri();
            update.m_newPriviledge = m_savedPriviledge;
            update.m_userNodeId = m_nodeID;
            m_pConference->SetUserPriviledge(1, &update);
        }
    }
    if (m_pConfData) {
        CBrenRosterInfo record;
        record.SetUserId(aUpdated);
        m_pConfData->GetRosterInfo(aUpdated.GetBuffer(), record);
        record.SetRole(aNewRole);
        m_pConfData->UpdateCBrenRosterInfo(record, UPDATE_ROSTER_CHANGE);
        if (own) {
            m_join.m_roster.SetRole(aNewRole);
            IComponentBaseEx* sharing = GetSessionComponent(COMPONENT_TYPE_DS);
            if (sharing) sharing->SetUserInfo(m_join.m_roster);
        }
    }
    if (m_pSink) m_pSink->OnUserRoleUpdate(aUpdated.GetNodeId().GetBuffer(), kind);
}

void CConfClient::OnUserStatus(const CBrenSID& aSrc, const CBrenSID& aUpdated,
                               unsigned aOldStatus, unsigned aNewStatus) {
    RT_INFO_TRACE_THIS("CConfClient::OnUserStatus, src_nodeID: "
                       << aSrc.GetBuffer() << ", nodeID: " << aUpdated.GetBuffer()
                       << ", oldStatus: " << aOldStatus << ", newStatus: " << aNewStatus);
    if (!m_pConfData) return;
    CBrenRosterInfo record;
    record.SetUserId(aUpdated);
    m_pConfData->GetRosterInfo(aUpdated.GetBuffer(), record);
    record.SetStatus(aNewStatus);
    m_pConfData->UpdateCBrenRosterInfo(record, UPDATE_ROSTER_CHANGE);
}

void CConfClient::OnReceiveData(const CBrenSID&, const CBrenSID& aSrc, DATA_Priority,
                                unsigned aDataFlag, unsigned aLength, unsigned char* aData) {
    RT_INFO_TRACE_THIS("CConfClient::OnReceiveData, from " << aSrc.GetBuffer() << " flag "
                                                           << aDataFlag << " length " << aLength);
    if (aLength == 0 || !aData || aDataFlag != kConfMsgDataFlag) return;
    CRtMessageBlock block(aLength, reinterpret_cast<const char*>(aData),
                          0, aLength);
    CBrenConfPduBase* pdu = nullptr;
    int result = CBrenConfPduBase::DecodePdu(block, pdu);
    if (result != 0 || !pdu) {
        RT_WARNING_TRACE_THIS("CConfClient::OnReceiveData, undecodable data ignored: " << result);
        if (pdu) pdu->ReleaseReference();
        return;
    }
    if (pdu->GetType() == kConfMsgPduType) {
        CBrenConfMsg* message = static_cast<CBrenConfMsg*>(pdu);
        if (message->GetMsgType() == kMsgCalling) {
            if (MayCallRoll(aSrc)) {
                m_callerVirtualIP = aSrc.GetVirtualIP();
                OnCalling(message->GetMsg(), aSrc);
            }
        } else if (message->GetMsgType() == kMsgCallingResponse) {
            OnCallingResponse(aSrc);
        }
    }
    pdu->ReleaseReference();
}

// Only the host, a presenter or an assistant may call a roll.
bool CConfClient::MayCallRoll(const CBrenSID& aUser) {
    CBrenRosterInfo record;
    if (m_pConfData) m_pConfData->GetRosterInfo(aUser.GetBuffer(), record);
    if (record.GetRole() & (kRoleHost | kRolePresenter | kRoleAssistant)) return true;
    RT_WARNING_TRACE_THIS("CConfManage::OnCalling, roll call from " << aUser.GetBuffer()
                                                                    << " without the right dropped");
    return false;
}

void CConfClient::OnCalling(const CRtString& aText, const CBrenSID& aUser) {
    int start = 0;
    int timeLimit = 0;
    if (aText.size() < kCallingTextLength || !ReadTenDigits(aText.data(), start) ||
        !ReadTenDigits(aText.data() + 10, timeLimit)) {
        RT_WARNING_TRACE_THIS("CConfManage::OnCalling, malformed calling text of "
                              << static_cast<unsigned>(aText.size()) << " bytes ignored");
        return;
    }
    RT_INFO_TRACE_THIS("CConfManage::OnCalling bStart = " << start << " TimeLimit = "
                                                           << timeLimit
                                                           << " UserId = " << aUser.GetBuffer());
    if (m_pSink) m_pSink->OnCallAtt(start != 0, timeLimit, aUser.GetBuffer());
}

void CConfClient::OnCallingResponse(const CBrenSID& aUser) {
    RT_INFO_TRACE_THIS("CConfManage::OnCallingResponse From UserID = " << aUser.GetBuffer());
    if (m_pSink) m_pSink->OnCallingResponseAtt(static_cast<int>(aUser.GetBuffer()));
}

int CConfClient::SendConfMsg(unsigned char aMsgType, unsigned int aValue, const CRtString& aText,
                             const CBrenSID& aDest, IConference* aConference) {
    RT_INFO_TRACE_THIS("CConfManage::SendConfMsg type = "
                       << static_cast<int>(aMsgType) << ", dwVal = " << aValue << ", strMsg = "
                       << aText << " , destID = " << aDest.GetBuffer());
    CBrenConfMsg message(aMsgType, aValue, aText);
    CRtMessageBlock block(message.GetLength());
    int result = message.Encode(block);
    if (result != 0) return result;
    if (!aConference) return -1;
    CRtString bytes = block.FlattenChained();
    return aConference->SendData(aDest, DP_HIGH, kConfMsgDataFlag,
                                 static_cast<unsigned>(bytes.size()),
                                 reinterpret_cast<unsigned char*>(&bytes[0]));
}
