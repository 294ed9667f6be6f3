#include "Common/BrenSessionCommon/CInviteTelUserRequestPdu.h"

#include "util/h/RtByteStream.h"

CInviteTelUserRequestPdu::CInviteTelUserRequestPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_inviteType(static_cast<OpType>(0)),
      m_siteID(0),
      m_telMeetingID(0) {}

CInviteTelUserRequestPdu::CInviteTelUserRequestPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                                   OpType aInviteType, unsigned int aSiteID,
                                                   const CBrenSID& aInviterNodeID,
                                                   unsigned int aTelMeetingID,
                                                   const std::list<CPhoneInfo>& aPhoneNos)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_inviteType(aInviteType),
      m_siteID(aSiteID),
      m_inviterNodeID(aInviterNodeID),
      m_telMeetingID(aTelMeetingID),
      m_phoneNos(aPhoneNos) {}

int CInviteTelUserRequestPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << static_cast<unsigned char>(m_inviteType) << m_siteID << m_inviterNodeID
           << m_telMeetingID;
    if (RT_FAILED(CBrenSvrPduList::Write(stream, m_phoneNos))) return RT_ERROR_FAILURE;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CInviteTelUserRequestPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    unsigned char inviteType = 0;
    stream >> inviteType;
    m_inviteType = static_cast<OpType>(inviteType);
    stream >> m_siteID;
    m_inviterNodeID.Decode(aBlock);
    stream >> m_telMeetingID;
    CBrenSvrPduList::Read(stream, m_phoneNos);
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CInviteTelUserRequestPdu::GetLength() const {
    return CBrenSvrPduBase::GetLength() + 25 + CBrenSvrPduList::GetLength(m_phoneNos);
}
