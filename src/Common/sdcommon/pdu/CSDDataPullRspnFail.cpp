#include "Common/sdcommon/pdu/CSDDataPullRspnFail.h"

#include "util/h/RtByteStream.h"

CSDDataPullRspnFail::CSDDataPullRspnFail()
    : CSDDataPullRspnFail(TYPE_DATA_PULL_RSPN_FAIL, CBrenSID(), CBrenSID(), 0, 0, 0) {}

CSDDataPullRspnFail::CSDDataPullRspnFail(const CBrenSID& aSrc, const CBrenSID& aDst,
                                         unsigned int aFileHandle, unsigned int aBlockID,
                                         int aResult)
    : CSDDataPullRspnFail(TYPE_DATA_PULL_RSPN_FAIL, aSrc, aDst, aFileHandle, aBlockID, aResult) {}

CSDDataPullRspnFail::CSDDataPullRspnFail(unsigned short aType, const CBrenSID& aSrc,
                                         const CBrenSID& aDst, unsigned int aFileHandle,
                                         unsigned int aBlockID, int aResult)
    : CSDPduBase(aType, aSrc, aDst, DATA_FLAG_CONTROL),
      m_fileHandle(aFileHandle),
      m_blockID(aBlockID),
      m_result(aResult) {}

int CSDDataPullRspnFail::Encode(CRtMessageBlock& aBlock) const {
    int header = CSDPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_dstID << m_fileHandle << m_blockID << m_result;
    return header == RT_OK && stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CSDDataPullRspnFail::Decode(CRtMessageBlock& aBlock) {
    int header = CSDPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_dstID >> m_fileHandle >> m_blockID >> m_result;
    return header == RT_OK && stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}
