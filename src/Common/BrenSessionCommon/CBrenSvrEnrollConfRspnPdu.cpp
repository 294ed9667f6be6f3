/*
 * Carries a signed result and an unsigned flag behind the fields of the base class. Encode and
 * Decode are mirror images, and both report RT_OK only if the stream is still good after the last
 * field.
 */
#include "Common/BrenSessionCommon/CBrenSvrEnrollConfRspnPdu.h"

#include "util/h/RtByteStream.h"

CBrenSvrEnrollConfRspnPdu::CBrenSvrEnrollConfRspnPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_enrollResult(0),
      m_enrollFlag(0) {}

CBrenSvrEnrollConfRspnPdu::CBrenSvrEnrollConfRspnPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                                     int aEnrollResult, unsigned int aEnrollFlag)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_enrollResult(aEnrollResult),
      m_enrollFlag(aEnrollFlag) {}

int CBrenSvrEnrollConfRspnPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_enrollResult << m_enrollFlag;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrEnrollConfRspnPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    // The result comes first, as in Encode. Both fields are 4 bytes, so a mismatch in order would
    // go unnoticed by the stream check and turn the flag into the result.
    stream >> m_enrollResult >> m_enrollFlag;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenSvrEnrollConfRspnPdu::GetLength() const {
    return CBrenSvrPduBase::GetLength() + 8;
}
