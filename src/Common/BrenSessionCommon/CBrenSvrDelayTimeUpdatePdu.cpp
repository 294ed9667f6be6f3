/*
 * Carries one unsigned delay value behind the fields of the base class. Encode and Decode run the
 * base step first, because the value follows the base part in the block, and take their result
 * from the state of the stream.
 */
#include "Common/BrenSessionCommon/CBrenSvrDelayTimeUpdatePdu.h"

#include "util/h/RtByteStream.h"

CBrenSvrDelayTimeUpdatePdu::CBrenSvrDelayTimeUpdatePdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_delayValue(0) {}

CBrenSvrDelayTimeUpdatePdu::CBrenSvrDelayTimeUpdatePdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                                       unsigned int aDelayValue)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_delayValue(aDelayValue) {}

int CBrenSvrDelayTimeUpdatePdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_delayValue;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrDelayTimeUpdatePdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_delayValue;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenSvrDelayTimeUpdatePdu::GetLength() const {
    // The single unsigned value takes 4 bytes; a field added to Encode and Decode must be added
    // here as well.
    return CBrenSvrPduBase::GetLength() + 4;
}
