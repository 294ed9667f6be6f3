#include "Common/BrenSessionCommon/CNetworkUserUpdateNotifyPdu.h"

#include "util/h/RtByteStream.h"

CNetworkUserUpdateNotifyPdu::CNetworkUserUpdateNotifyPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_opType(static_cast<OpType>(0)) {}

CNetworkUserUpdateNotifyPdu::CNetworkUserUpdateNotifyPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                                         OpType aOpType,
                                                         const std::list<CBrenSID>& aIds)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_opType(aOpType),
      m_ids(aIds) {}

int CNetworkUserUpdateNotifyPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << static_cast<unsigned char>(m_opType);
    if (RT_FAILED(CBrenSvrPduList::Write(stream, m_ids))) return RT_ERROR_FAILURE;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CNetworkUserUpdateNotifyPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    unsigned char opType = 0;
    stream >> opType;
    m_opType = static_cast<OpType>(opType);
    CBrenSvrPduList::ReadIdentifiers(stream, aBlock, m_ids);
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CNetworkUserUpdateNotifyPdu::GetLength() const {
    return CBrenSvrPduBase::GetLength() + 1 + CBrenSvrPduList::GetLength(m_ids);
}
