/*
 * Carries three strings and an opaque payload behind the fields of the base class. The strings go
 * through the stream, while the payload is kept as a message block chain and is attached or taken
 * over as a whole. It has no length field here, so it must come last: Decode gives it all that the
 * strings leave.
 */
#include "Common/BrenSessionCommon/CBrenSvrInviteH323UserRqstPdu.h"

#include "util/h/RtByteStream.h"

CBrenSvrInviteH323UserRqstPdu::CBrenSvrInviteH323UserRqstPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH) {}

CBrenSvrInviteH323UserRqstPdu::CBrenSvrInviteH323UserRqstPdu(
    const CBrenSID& aSrc, const CBrenSID& aDst, const CRtString& aH323GatewayIP,
    const CRtString& aH323MCUIP, const CRtString& aH323UserName, CRtMessageBlock& aData)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_h323GatewayIP(aH323GatewayIP),
      m_h323MCUIP(aH323MCUIP),
      m_h323UserName(aH323UserName) {
    m_data.Keep(&aData);
}

int CBrenSvrInviteH323UserRqstPdu::Encode(CRtMessageBlock& aBlock) const {
    // Tested before anything is written, so a lost payload leaves the caller's block untouched.
    if (m_data.IsLost()) return RT_ERROR_OUT_OF_MEMORY;
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_h323GatewayIP << m_h323MCUIP << m_h323UserName;
    if (!stream.IsGood()) return RT_ERROR_FAILURE;
    m_data.LinkBehind(aBlock);
    return RT_OK;
}

int CBrenSvrInviteH323UserRqstPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_h323GatewayIP >> m_h323MCUIP >> m_h323UserName;
    if (!stream.IsGood()) return RT_ERROR_FAILURE;
    // Runs only after the three strings were read, since the payload starts where they end; after
    // a failed read that position would be meaningless.
    m_data.TakeRest(aBlock);
    return RT_OK;
}

unsigned int CBrenSvrInviteH323UserRqstPdu::GetLength() const {
    return CBrenSvrPduBase::GetLength() + CRtByteStreamIntel::StringStreamLength(m_h323GatewayIP) +
           CRtByteStreamIntel::StringStreamLength(m_h323MCUIP) +
           CRtByteStreamIntel::StringStreamLength(m_h323UserName);
}
