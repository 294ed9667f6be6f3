#include "Common/BrenSessionCommon/CSubscribeAudioDataUpdatePdu.h"

#include "util/h/RtByteStream.h"

CSubscribeAudioDataUpdatePdu::CSubscribeAudioDataUpdatePdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_opType(static_cast<OpType>(0)) {}

CSubscribeAudioDataUpdatePdu::CSubscribeAudioDataUpdatePdu(const CBrenSID& aSrc,
                                                           const CBrenSID& aDst,
                                                           const CBrenSID& aSubscribedID,
                                                           OpType aOpType)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_opType(aOpType),
      m_subscribedID(aSubscribedID) {}

int CSubscribeAudioDataUpdatePdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << static_cast<unsigned char>(m_opType) << m_subscribedID;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CSubscribeAudioDataUpdatePdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    unsigned char opType = 0;
    stream >> opType;
    m_opType = static_cast<OpType>(opType);
    stream >> m_subscribedID;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CSubscribeAudioDataUpdatePdu::GetLength() const {
    return CBrenSvrPduBase::GetLength() + 17;
}
