#include <vector>

#include "Common/BrenSessionCommon/CAppDataBetweenClientAndTCS.h"
#include "Common/BrenSessionCommon/CBrenSvrInviteH323UserRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateRosterPdu.h"
#include "Common/BrenSessionCommon/CCancelInviteTelUserPdu.h"
#include "Common/BrenSessionCommon/CInviteTelUserRequestPdu.h"
#include "Common/BrenSessionCommon/CInviteTelUserResponsePdu.h"
#include "Common/BrenSessionCommon/CTelUserUpdateIndication.h"
#include "Common/BrenSessionCommon/CUserDataInfo.h"
#include "util/confcli/CConference.h"
#include "util/confcli/ConfAssert.h"
#include "util/h/RtDebug.h"

// The telephone participants and H.323 endpoints: invitations go out as conference
// requests, and what the telephone server reports comes back as sink events and roster
// records. Conference thread only.

int CConference::InviteH323User(const CRtString& aGatewayIP, const CRtString& aMcuIP,
                                const CRtString& aUserName, InviteType aType) {
    RT_INFO_TRACE_THIS("CConference::InviteH323User, m_conf_status="
                       << m_conf_status << ": strH322GatewayIP=" << aGatewayIP
                       << ",strH323MCUIP=" << aMcuIP << ",strH323UserName=" << aUserName);
    CONF_ASSERT_RETURN(CONF_MODULE_CONFERENCE, m_conf_status == CONF_STATUS_ENROLL_SUCCESS,
                       RT_ERROR_INVALID_STATE);
    // The gateway reads the invite type from the description it is given; the conference's
    // own description stays as the server sent it.
    CConfDetailInfo info = m_conf_info;
    unsigned char type = static_cast<unsigned char>(aType);
    tagUserInfoPair pair;
    pair.m_byKey = CUserDataInfo::KEY_H323_INVITE_TYPE;
    pair.m_pValue = &type;
    CUserDataInfo::ConvertDataToString(m_conf_info.m_userData, pair, info.m_userData);
    CRtMessageBlock description(info.GetLength());
    info.Encode(description);
    CBrenSvrInviteH323UserRqstPdu pdu(GetNodeID(), m_src_serverID, aGatewayIP, aMcuIP, aUserName,
                                      description);
    return SendData(&pdu, DP_HIGH, CBrenSvrPduBase::DATA_FLAG_APPLICATION);
}

int CConference::InvitePhones(const std::list<CPhoneInfo>& aPhones) {
    RT_INFO_TRACE_THIS("CConference::InvitePhones, phoneNos=" << aPhones.size());
    CInviteTelUserRequestPdu pdu(GetNodeID(), m_top_serverID, OP_TYPE_INVITE,
                                 GetUserID().m_dwSiteID, GetNodeID(), 0, aPhones);
    return SendToTop(pdu);
}

int CConference::CancelInvitePhone(const CRtString& aPhoneNo) {
    RT_INFO_TRACE_THIS("CConference::CancelInvitePhone, phoneNo=" << aPhoneNo);
    CCancelInviteTelUserPdu pdu(GetNodeID(), m_top_serverID, aPhoneNo);
    return SendToTop(pdu);
}

int CConference::EjectPhone(const CPhoneInfo& aPhone) {
    RT_INFO_TRACE_THIS("CConference::EjectPhone, phoneId=" << aPhone.m_phoneId
                       << ",phoneNo=" << aPhone.m_phoneNumber);
    CInviteTelUserRequestPdu pdu(GetNodeID(), m_top_serverID, OP_TYPE_EJECT,
                                 GetUserID().m_dwSiteID, GetNodeID(), 0,
                                 std::list<CPhoneInfo>(1, aPhone));
    return SendToTop(pdu);
}

int CConference::Send2TCSData(unsigned aLength, unsigned char* aData) {
    RT_INFO_TRACE_THIS("CConference::Send2TCSData, dwLength=" << aLength);
    CONF_ASSERT_RETURN(CONF_MODULE_CONFERENCE, m_tcs_serverID.IsValid(), RT_ERROR_INVALID_STATE);
    CRtMessageBlock data(aLength, reinterpret_cast<const char*>(aData), 0, aLength);
    CAppDataBetweenClientAndTCS pdu(GetNodeID(), m_tcs_serverID, &data);
    return SendData(&pdu, DP_HIGH, CBrenSvrPduBase::DATA_FLAG_APPLICATION);
}

int CConference::HandlePhoneInviteResponse(CInviteTelUserResponsePdu* aPdu) {
    const CRtString& phone = aPdu->GetPhoneNo().m_phoneNumber;
    RT_INFO_TRACE_THIS("CConference::HandlePhoneInviteResponse, phone="
                       << phone << ",result=" << aPdu->GetResult()
                       << ",state=" << aPdu->GetInviteState());
    if (m_sink) m_sink->OnInvitePhoneConfirm(aPdu->GetResult(), phone);
    return RT_OK;
}

int CConference::HandlePhoneUpdateIndication(CTelUserUpdateIndication* aPdu) {
    const std::list<CPhoneInfo>& phones = aPdu->GetPhoneNos();
    RT_INFO_TRACE_THIS("CConference::HandlePhoneUpdateIndication, updateNumber=" << phones.size());
    if (phones.empty()) return RT_OK;
    CUpdateType kind = aPdu->GetUpdateType() == OP_TYPE_INVITE ? UPDATE_TYPE_ADD
                                                                : UPDATE_TYPE_DELETE;
    if (m_sink) m_sink->OnConferencePhone(kind, phones);
    // Telephone participants enter the roster like any other, but the sink has just heard of
    // them and is not told twice.
    std::vector<CUpdateRoster> records;
    records.reserve(phones.size());
    for (const CPhoneInfo& phone : phones) {
        CBrenRosterInfo info;
        info.SetUserId(phone.m_phoneId);
        info.SetImUserName(phone.m_name);
        info.SetRole(phone.m_value);
        info.SetStatus(phone.m_status);
        records.push_back(CUpdateRoster(kind, info));
    }
    CBrenSvrUpdateRosterPdu roster(aPdu->GetsrcID(), aPdu->GetdstID(),
                                   static_cast<unsigned short>(records.size()), records.data());
    HandleUpdateRoster(&roster, 0);
    return RT_OK;
}

int CConference::HandlePhoneAppData(CAppDataBetweenClientAndTCS* aPdu) {
    RT_INFO_TRACE_THIS("CConference::HandlePhoneAppData, ");
    if (!aPdu->GetData()) return RT_OK;
    CRtString bytes = aPdu->GetData()->FlattenChained();
    if (bytes.empty()) return RT_OK;
    if (m_sink)
        m_sink->OnReceiveTCSData(static_cast<unsigned>(bytes.size()),
                                 reinterpret_cast<unsigned char*>(&bytes[0]));
    return RT_OK;
}
