/*
 * Writes and reads a PDU with one int result as its body, placed right behind the common header.
 * Base and body each use a stream of their own on the same block, and only the body's stream
 * decides the result.
 */
#include "CBrenSvrPduUserEndRecordRspn.h"

#include "RtByteStream.h"

CBrenSvrPduUserEndRecordRspn::CBrenSvrPduUserEndRecordRspn()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_result(0) {}

CBrenSvrPduUserEndRecordRspn::CBrenSvrPduUserEndRecordRspn(int aResult)
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_result(aResult) {}

int CBrenSvrPduUserEndRecordRspn::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_result;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrPduUserEndRecordRspn::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_result;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenSvrPduUserEndRecordRspn::GetLength() const {
    // Behind a full 32-byte header this makes 36.
    return CBrenSvrPduBase::GetLength() + 4;
}
