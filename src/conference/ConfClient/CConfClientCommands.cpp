/*
 * Carries out the application's commands on participants, phones and recording, and handles the
 * phone and recording events that come back. Commands look a participant up in the roster store
 * where they need its node id, role or name, then send a request on the conference; without a
 * conference no request goes out. Host, attendee and name changes are also written straight into
 * the roster store, so it does not wait for a conference event to show them. Phone events become
 * ordinary roster updates, while recording events go to the sink first and then to the video
 * component.
 */
#include "conference/ConfClient/CConfClient.h"

#include <cstring>
#include <list>
#include "util/h/RtDebug.h"

namespace {

const unsigned int kRoleHost = 0x80000000u;
const unsigned int kRolePresenter = 0x40000000u;
const unsigned int kRoleAssistant = 0x20000000u;
const unsigned int kRoleParticipant = 0x10000000u;
const unsigned int kRoleTelephone = 0x8u;
const unsigned int kStatusInvitedPhone = 0x08000000u;
// Equal in value to kRolePresenter, so the bit has meaning only by the word it sits in: this one
// goes into a record's status, the other into its role.
const unsigned int kStatusJoined = 0x40000000u;
const unsigned char kMsgCallingResponse = 11;

// A null pointer or a length of zero or less gives an empty string, so a negative length never
// reaches the cast to size_t.
CRtString Bytes(const char* aData, int aLength) {
    return aData && aLength > 0 ? CRtString(aData, static_cast<size_t>(aLength)) : CRtString();
}

}  // namespace

void CConfClient::KickUser(unsigned int aUserId) {
    if (!m_pConfData) return;
    CBrenRosterInfo record;
    m_pConfData->GetRosterInfo(aUserId, record);
    if (!m_pConference) return;
    // The role picks the request: a phone is ejected by a phone record rebuilt from the roster,
    // anyone else by node id alone.
    if (record.GetRole() & kRoleTelephone) {
        // A telephone participant's user data holds its number.
        CPhoneInfo phone;
        phone.m_phoneId = record.GetNodeId();
        phone.m_phoneNumber = record.GetUserData();
        phone.m_name = record.GetImUserName();
        phone.m_value = record.GetRole();
        m_pConference->EjectPhone(phone);
        return;
    }
    m_pConference->EjectUser(record.GetNodeId());
}

void CConfClient::UserRole2Host(unsigned int aUserId) {
    CBrenRosterInfo record;
    if (m_pConfData) m_pConfData->GetRosterInfo(aUserId, record);
    if (!m_pConference) return;
    // Only the host and assistant bits change here; the rest of the role is kept. An assistant
    // with 0x30000000 becomes 0x90000000.
    unsigned int newRole = (record.GetRole() | kRoleHost) & ~kRoleAssistant;
    CBrenRosterInfo host;
    if (m_pConfData && m_pConfData->GetHostInfo(host)) {
        // The user is already host. Going on would send a step-down for the very participant being
        // promoted.
        if (host.GetUserId().GetBuffer() == aUserId) return;
        // The old host steps down first and hands its presenter bit on.
        newRole |= host.GetRole() & kRolePresenter;
        unsigned int oldHostRole = host.GetRole();
        // A host that also presents, 0xC0000000, drops to 0x10000000, and the presenter bit has by
        // now been added to the new host's role.
        unsigned int hostNewRole =
            (oldHostRole | kRoleParticipant) & ~(kRoleHost | kRolePresenter | kRoleAssistant);
        m_pConference->SetUserRole(oldHostRole, hostNewRole, host.GetNodeId(), 0);
        // The role is changed in the record only after the request, which has to name both the old
        // and the new value.
        host.SetRole(hostNewRole);
        m_pConfData->UpdateCBrenRosterInfo(host, UPDATE_ROSTER_CHANGE);
    }
    m_pConference->SetUserRole(record.GetRole(), newRole, record.GetNodeId(), 0);
    record.SetRole(newRole);
    if (m_pConfData) m_pConfData->UpdateCBrenRosterInfo(record, UPDATE_ROSTER_CHANGE);
}

void CConfClient::UserRole2Attendee(unsigned int aUserId) {
    CBrenRosterInfo record;
    if (m_pConfData) m_pConfData->GetRosterInfo(aUserId, record);
    if (!m_pConference) return;
    // Bits outside these four survive, so a telephone presenter with 0x40000008 becomes 0x10000008
    // and KickUser still recognises it as a phone.
    unsigned int newRole =
        (record.GetRole() | kRoleParticipant) & ~(kRoleHost | kRolePresenter | kRoleAssistant);
    m_pConference->SetUserRole(record.GetRole(), newRole, record.GetNodeId(), 0);
    record.SetRole(newRole);
    if (m_pConfData) m_pConfData->UpdateCBrenRosterInfo(record, UPDATE_ROSTER_CHANGE);
}

// Forwards the caller's old and new roles as given; unlike the two methods above, it neither reads
// nor writes the roster store.
void CConfClient::SetUserRole(unsigned int aUserId, unsigned int aOldRole,
                              unsigned int aNewRole) {
    if (m_pConference) m_pConference->SetUserRole(aOldRole, aNewRole, CBrenSID(aUserId), 0);
}

void CConfClient::SetUserPriviledge(unsigned int, unsigned int aPriviledge) {
    if (!m_pConference) return;
    CUpdatePriviledge update;
    update.m_oldPriviledge = 0;
    update.m_newPriviledge = aPriviledge;
    update.m_userNodeId = m_join.m_roster.GetNodeId();
    m_pConference->SetUserPriviledge(1, &update);
}

void CConfClient::SetUserName(unsigned int aUserId, char* aName, int aLength) {
    if (!m_pConfData) return;
    CBrenRosterInfo record;
    m_pConfData->GetRosterInfo(aUserId, record);
    record.SetImUserName(aName && aLength > 0 ? CRtString(aName, static_cast<size_t>(aLength))
                                              : CRtString());
    // The store is updated even without a conference; the conference is told only when there is
    // one.
    m_pConfData->UpdateCBrenRosterInfo(record, UPDATE_ROSTER_CHANGE);
    if (m_pConference) m_pConference->UpdateRoster(record);
}

void CConfClient::BeginRecord(bool aStart) {
    if (m_pConference) m_pConference->BeginRecord(aStart);
}

void CConfClient::InvitePhones(char* aNumber, int aNumberLength, char* aName, int aNameLength) {
    RT_INFO_TRACE_THIS("CConfClient::InvitePhones ");
    CPhoneInfo phone;
    phone.m_phoneNumber = Bytes(aNumber, aNumberLength);
    phone.m_name = Bytes(aName, aNameLength);
    // The three bits combine to 0x48000008.
    phone.m_value = kRolePresenter | kStatusInvitedPhone | kRoleTelephone;
    phone.m_status = 0;
    if (m_pConference) m_pConference->InvitePhones(std::list<CPhoneInfo>(1, phone));
}

void CConfClient::CancelInvitePhone(char* aNumber, int aLength) {
    RT_INFO_TRACE_THIS("CConfClient::CancelInvitePhone");
    if (!m_pConference || !aNumber) return;
    // The number ends at its zero byte, but never past the length the caller gave.
    size_t length = aLength > 0 ? strnlen(aNumber, static_cast<size_t>(aLength)) : 0;
    // A length of zero or less counts as 0 and sends an empty number; "123" followed by zero bytes
    // in a buffer of 5 sends 3 characters.
    m_pConference->CancelInvitePhone(CRtString(aNumber, length));
}

int CConfClient::InviteH323User(const char* aGatewayIP, const char* aMcuIP,
                                const unsigned short* aUserName, int aType) {
    RT_INFO_TRACE_THIS("CConfClient::InviteH323User "
                       << " h322GatewayIP:" << (aGatewayIP ? aGatewayIP : "")
                       << " h323MCUIP:" << (aMcuIP ? aMcuIP : "")
                       << " h323UserName:" << (void*)aUserName << " type:" << aType);
    int result = -1;
    if (m_pConference) {
        // The gateway takes the name as UTF-16 units with their terminating zero unit.
        size_t units = 0;
        if (aUserName) {
            while (aUserName[units]) ++units;
            // Counts the terminating unit too; a null name skips this and leaves the count at 0.
            ++units;
        }
        // The size is given in bytes because UTF-16 text can contain zero bytes well before its
        // end. "Bob" is 3 units plus the terminator, so 8 bytes.
        CRtString name(reinterpret_cast<const char*>(aUserName), units * 2);
        result = m_pConference->InviteH323User(aGatewayIP ? aGatewayIP : "",
                                               aMcuIP ? aMcuIP : "", name,
                                               static_cast<IConference::InviteType>(aType));
    }
    RT_INFO_TRACE_THIS("CConfClient::InviteH323User rt:" << result);
    return result;
}

void CConfClient::CallRespose(bool, int, unsigned long aUserId) {
    CBrenSID destination(0);
    destination.SetId(static_cast<unsigned int>(aUserId));
    // The application supplies only the id; the virtual IP half of the address comes from the
    // stored m_callerVirtualIP.
    destination.SetVirtualIP(m_callerVirtualIP);
    SendConfMsg(kMsgCallingResponse, 0, CRtString(), destination, m_pConference);
}

void CConfClient::OnInvitePhoneConfirm(int aResult, const CRtString& aPhone) {
    RT_INFO_TRACE_THIS("CConfClient::OnInvitePhoneConfirm,aResult=" << aResult);
    if (m_pSink) {
        m_pSink->OnInvitePhoneConfirm(aPhone.data(), static_cast<int>(aPhone.size()),
                                      aResult == 0);
    }
}

// Turns each phone into a roster record and feeds it through OnRosterUpdate, one update per phone.
// Types other than add and delete are ignored.
void CConfClient::OnConferencePhone(CUpdateType aType, const std::list<CPhoneInfo>& aPhones) {
    RT_INFO_TRACE_THIS("CConfClient::OnConferencePhone , type = " << static_cast<unsigned>(aType));
    if (aType != UPDATE_TYPE_ADD && aType != UPDATE_TYPE_DELETE) return;
    for (const CPhoneInfo& phone : aPhones) {
        // The number goes into the user data, which is where KickUser reads it back to eject the
        // phone.
        CBrenRosterInfo record(phone.m_phoneId, CCmUserID(), phone.m_name, kRoleTelephone, 0,
                               phone.m_phoneNumber);
        if (aType == UPDATE_TYPE_ADD) {
            // A phone reported with status 0 counts as invited, giving 0x48000000; any other
            // status is kept and gains the joined bit.
            record.SetStatus((phone.m_status ? phone.m_status : kStatusInvitedPhone) |
                             kStatusJoined);
            RT_INFO_TRACE_THIS("add tel userid:" << phone.m_phoneId.GetBuffer());
        } else {
            record.SetStatus(0);
            RT_INFO_TRACE_THIS("remove tel userid:" << phone.m_phoneId.GetBuffer());
        }
        CUpdateRoster update(aType, record);
        OnRosterUpdate(1, &update);
    }
}

void CConfClient::OnBeginRecordFailed(bool aBegin) {
    if (!m_pSink) return;
    m_pSink->OnBeginRecordFailed(aBegin);
    IComponentBaseEx* video = GetSessionComponent(COMPONENT_TYPE_VIDEO);
    // Only a failed start stops the video component's recording; a failed stop leaves the
    // component as it is.
    if (aBegin && video) video->BeginRecord(false);
}

void CConfClient::OnRecordNotify(bool aBegin) {
    // Without a sink the video component is not told either.
    if (!m_pSink) return;
    m_pSink->OnRecordNotify(aBegin);
    IComponentBaseEx* video = GetSessionComponent(COMPONENT_TYPE_VIDEO);
    if (video) video->BeginRecord(aBegin);
}
