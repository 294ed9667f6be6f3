/*
 * Carries three strings and a signed return code behind the fields of the base class. Encode and
 * Decode stream the four fields in one fixed order and report the state of the stream at the end.
 * GetLength has to measure the strings each time, as their encoded size depends on their content.
 */
#include "Common/BrenSessionCommon/CBrenSvrInviteH323UserRspnPdu.h"

#include "util/h/RtByteStream.h"

CBrenSvrInviteH323UserRspnPdu::CBrenSvrInviteH323UserRspnPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_retCode(0) {}

CBrenSvrInviteH323UserRspnPdu::CBrenSvrInviteH323UserRspnPdu(
    const CBrenSID& aSrc, const CBrenSID& aDst, const CRtString& aH323GatewayIP,
    const CRtString& aH323MCUIP, const CRtString& aH323UserName, int aRetCode)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_h323GatewayIP(aH323GatewayIP),
      m_h323MCUIP(aH323MCUIP),
      m_h323UserName(aH323UserName),
      m_retCode(aRetCode) {}

int CBrenSvrInviteH323UserRspnPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_h323GatewayIP << m_h323MCUIP << m_h323UserName << m_retCode;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrInviteH323UserRspnPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_h323GatewayIP >> m_h323MCUIP >> m_h323UserName >> m_retCode;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenSvrInviteH323UserRspnPdu::GetLength() const {
    // The 4 bytes are the return code. An empty string still takes 2 bytes, so with three empty
    // strings the result is the base length plus 4 + 3 * 2 = 10.
    return CBrenSvrPduBase::GetLength() + 4 +
           CRtByteStreamIntel::StringStreamLength(m_h323GatewayIP) +
           CRtByteStreamIntel::StringStreamLength(m_h323MCUIP) +
           CRtByteStreamIntel::StringStreamLength(m_h323UserName);
}
