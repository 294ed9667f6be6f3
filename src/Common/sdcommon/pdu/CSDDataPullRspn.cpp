#include "Common/sdcommon/pdu/CSDDataPullRspn.h"

#include "util/h/RtByteStream.h"

CSDDataPullRspn::CSDDataPullRspn()
    : CSDPduBase(TYPE_DATA_PULL_RSPN, CBrenSID(), CBrenSID(), DATA_FLAG_BLOCK_DATA),
      m_fileHandle(0),
      m_blockID(0),
      m_blockLen(0),
      m_dataPos(0) {}

CSDDataPullRspn::CSDDataPullRspn(const CBrenSID& aSrc, const CBrenSID& aDst,
                                 unsigned int aFileHandle, unsigned int aBlockID,
                                 unsigned int aBlockLen, unsigned int aDataPos,
                                 CRtMessageBlock* aData)
    : CSDDataPullRspn(TYPE_DATA_PULL_RSPN, aSrc, aDst, aFileHandle, aBlockID, aBlockLen, aDataPos,
                      aData) {}

CSDDataPullRspn::CSDDataPullRspn(unsigned short aType, const CBrenSID& aSrc, const CBrenSID& aDst,
                                 unsigned int aFileHandle, unsigned int aBlockID,
                                 unsigned int aBlockLen, unsigned int aDataPos,
                                 CRtMessageBlock* aData)
    : CSDPduBase(aType, aSrc, aDst, DATA_FLAG_BLOCK_DATA),
      m_fileHandle(aFileHandle),
      m_blockID(aBlockID),
      m_blockLen(aBlockLen),
      m_dataPos(aDataPos) {
    m_data.Keep(aData);
}

int CSDDataPullRspn::Encode(CRtMessageBlock& aBlock) const {
    if (m_data.IsLost()) return RT_ERROR_OUT_OF_MEMORY;
    int header = CSDPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_fileHandle << m_blockID << m_blockLen << m_dataPos;
    if (header != RT_OK || !stream.IsGood()) return RT_ERROR_FAILURE;
    m_data.LinkBehind(aBlock);
    return RT_OK;
}

int CSDDataPullRspn::Decode(CRtMessageBlock& aBlock) {
    int header = CSDPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_fileHandle >> m_blockID >> m_blockLen >> m_dataPos;
    if (header != RT_OK || !stream.IsGood()) return RT_ERROR_FAILURE;
    m_data.TakeRest(aBlock);
    return RT_OK;
}
