#include "Common/sdcommon/pdu/CSDDataOwnnNotify.h"

#include "util/h/RtByteStream.h"
#include "util/h/RtDebug.h"

CSDDataOwnnNotify::CSDDataOwnnNotify()
    : CSDPduBase(TYPE_DATA_OWNN_NOTIFY, CBrenSID(), CBrenSID(), DATA_FLAG_CONTROL),
      m_fileHandle(0),
      m_hasBlock(0),
      m_secondValue(0) {}

CSDDataOwnnNotify::CSDDataOwnnNotify(const CBrenSID& aSrc, const CBrenSID& aDst,
                                     unsigned int aFileHandle, int aHasBlock, int aSecondValue)
    : CSDPduBase(TYPE_DATA_OWNN_NOTIFY, aSrc, aDst, DATA_FLAG_CONTROL),
      m_fileHandle(aFileHandle),
      m_hasBlock(aHasBlock),
      m_secondValue(aSecondValue) {}

unsigned int CSDDataOwnnNotify::GetLength() const { return FIXED_LENGTH + 4 * GetBlockCount(); }

int CSDDataOwnnNotify::Encode(CRtMessageBlock& aBlock) const {
    int header = CSDPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_fileHandle << m_hasBlock << m_secondValue << GetBlockCount();
    for (unsigned int id : m_blockIDs) stream << id;
    return header == RT_OK && stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CSDDataOwnnNotify::Decode(CRtMessageBlock& aBlock) {
    m_blockIDs.clear();
    int header = CSDPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    unsigned int count = 0;
    stream >> m_fileHandle >> m_hasBlock >> m_secondValue >> count;
    if (header != RT_OK || !stream.IsGood()) return RT_ERROR_FAILURE;
    if (static_cast<unsigned long long>(count) * 4 > aBlock.GetChainedLength()) {
        RT_ERROR_TRACE("CSDDataOwnnNotify::Decode, count beyond the data, count="
                       << count << " left=" << aBlock.GetChainedLength());
        return RT_ERROR_FAILURE;
    }
    m_blockIDs.resize(count);
    for (unsigned int& id : m_blockIDs) stream >> id;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CSDDataOwnnNotify::GetBlockID(unsigned int aIndex, unsigned int& aBlockID) const {
    if (aIndex >= m_blockIDs.size()) return RT_ERROR_FAILURE;
    aBlockID = m_blockIDs[aIndex];
    return RT_OK;
}
