#include "Common/BrenSessionCommon/CInviteTelUserResponsePdu.h"

#include "util/h/RtByteStream.h"

CInviteTelUserResponsePdu::CInviteTelUserResponsePdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_result(0),
      m_inviteState(0) {}

CInviteTelUserResponsePdu::CInviteTelUserResponsePdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                                     int aResult, unsigned short aInviteState,
                                                     const CPhoneInfo& aPhoneNo)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_phoneNo(aPhoneNo),
      m_result(aResult),
      m_inviteState(aInviteState) {}

int CInviteTelUserResponsePdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_phoneNo << m_result << m_inviteState;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CInviteTelUserResponsePdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_phoneNo >> m_result >> m_inviteState;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CInviteTelUserResponsePdu::GetLength() const {
    return CBrenSvrPduBase::GetLength() + 6 + m_phoneNo.GetLength();
}
