#include "Common/BrenSessionCommon/CCancelInviteTelUserPdu.h"

#include "util/h/RtByteStream.h"

CCancelInviteTelUserPdu::CCancelInviteTelUserPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH) {}

CCancelInviteTelUserPdu::CCancelInviteTelUserPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                                 const CRtString& aPhoneNo)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH), m_phoneNo(aPhoneNo) {}

int CCancelInviteTelUserPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_phoneNo;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CCancelInviteTelUserPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_phoneNo;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CCancelInviteTelUserPdu::GetLength() const {
    return CBrenSvrPduBase::GetLength() + CRtByteStreamIntel::StringStreamLength(m_phoneNo);
}
