#include "Common/sdcommon/pdu/CSDDataPullAbort.h"

#include "util/h/RtByteStream.h"

CSDDataPullAbort::CSDDataPullAbort()
    : CSDDataPullAbort(TYPE_DATA_PULL_ABORT, CBrenSID(), CBrenSID(), 0, 0, 0) {}

CSDDataPullAbort::CSDDataPullAbort(const CBrenSID& aSrc, const CBrenSID& aDst,
                                   unsigned int aFileHandle, unsigned int aBlockID, int aFileAbort)
    : CSDDataPullAbort(TYPE_DATA_PULL_ABORT, aSrc, aDst, aFileHandle, aBlockID, aFileAbort) {}

CSDDataPullAbort::CSDDataPullAbort(unsigned short aType, const CBrenSID& aSrc, const CBrenSID& aDst,
                                   unsigned int aFileHandle, unsigned int aBlockID, int aFileAbort)
    : CSDPduBase(aType, aSrc, aDst, DATA_FLAG_CONTROL),
      m_fileHandle(aFileHandle),
      m_blockID(aBlockID),
      m_fileAbort(aFileAbort) {}

int CSDDataPullAbort::Encode(CRtMessageBlock& aBlock) const {
    int header = CSDPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_fileHandle << m_blockID << m_fileAbort;
    return header == RT_OK && stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CSDDataPullAbort::Decode(CRtMessageBlock& aBlock) {
    int header = CSDPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_fileHandle >> m_blockID >> m_fileAbort;
    return header == RT_OK && stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}
