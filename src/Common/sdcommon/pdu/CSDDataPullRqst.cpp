#include "Common/sdcommon/pdu/CSDDataPullRqst.h"

#include "util/h/RtByteStream.h"

CSDDataPullRqst::CSDDataPullRqst()
    : CSDPduBase(TYPE_DATA_PULL_RQST, CBrenSID(), CBrenSID(), DATA_FLAG_CONTROL),
      m_fileHandle(0),
      m_blockID(0),
      m_priority(SD_PRIORITY_NORMAL) {}

CSDDataPullRqst::CSDDataPullRqst(const CBrenSID& aSrc, const CBrenSID& aDst,
                                 SDDataPriority aPriority, unsigned int aFileHandle,
                                 unsigned int aBlockID)
    : CSDPduBase(TYPE_DATA_PULL_RQST, aSrc, aDst, DATA_FLAG_CONTROL),
      m_fileHandle(aFileHandle),
      m_blockID(aBlockID),
      m_priority(aPriority) {}

int CSDDataPullRqst::Encode(CRtMessageBlock& aBlock) const {
    int header = CSDPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_fileHandle << m_blockID << static_cast<unsigned char>(m_priority);
    return header == RT_OK && stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CSDDataPullRqst::Decode(CRtMessageBlock& aBlock) {
    int header = CSDPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    unsigned char priority = static_cast<unsigned char>(m_priority);
    stream >> m_fileHandle >> m_blockID >> priority;
    m_priority = static_cast<SDDataPriority>(priority);
    return header == RT_OK && stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}
