/*
 * Carries two unsigned values, a delay count and a delay in seconds, behind the fields of the base
 * class. Both constructors pass the PDU type, application data flag and high priority to the base.
 * Encode and Decode let the base handle its part of the block first, then stream the two values in
 * the same order, and GetLength adds their size.
 */
#include "Common/BrenSessionCommon/CBrenSvrDelayTimeIndicationPdu.h"

#include "util/h/RtByteStream.h"

CBrenSvrDelayTimeIndicationPdu::CBrenSvrDelayTimeIndicationPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_delayCount(0),
      m_delaySecond(0) {}

CBrenSvrDelayTimeIndicationPdu::CBrenSvrDelayTimeIndicationPdu(const CBrenSID& aSrc,
                                                               const CBrenSID& aDst,
                                                               unsigned int aDelayCount,
                                                               unsigned int aDelaySecond)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_delayCount(aDelayCount),
      m_delaySecond(aDelaySecond) {}

int CBrenSvrDelayTimeIndicationPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    // Both values are 4 bytes wide, so swapping them here but not in Decode would raise no error
    // and just exchange them.
    stream << m_delayCount << m_delaySecond;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrDelayTimeIndicationPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_delayCount >> m_delaySecond;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenSvrDelayTimeIndicationPdu::GetLength() const {
    return CBrenSvrPduBase::GetLength() + 8;
}
