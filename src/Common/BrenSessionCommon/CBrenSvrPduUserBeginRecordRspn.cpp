/*
 * Writes and reads a PDU whose body is a single int result after the common header. The result
 * passes through the local stream, so a block that ends before it makes Decode fail.
 */
#include "CBrenSvrPduUserBeginRecordRspn.h"

#include "RtByteStream.h"

CBrenSvrPduUserBeginRecordRspn::CBrenSvrPduUserBeginRecordRspn()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_result(0) {}

// Takes only the result; source and destination stay default identifiers, as in the default
// constructor.
CBrenSvrPduUserBeginRecordRspn::CBrenSvrPduUserBeginRecordRspn(int aResult)
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_result(aResult) {}

int CBrenSvrPduUserBeginRecordRspn::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_result;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrPduUserBeginRecordRspn::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_result;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenSvrPduUserBeginRecordRspn::GetLength() const {
    return CBrenSvrPduBase::GetLength() + 4;
}
