#include "Common/sdcommon/pdu/CSDDataSendItem.h"

#include "util/h/RtByteStream.h"
#include "util/h/RtDebug.h"

CSDDataSendItem::CSDDataSendItem()
    : CSDPduBase(TYPE_DATA_SEND_ITEM, CBrenSID(), CBrenSID(), DATA_FLAG_BLOCK_DATA),
      sendPos(0),
      m_sendLen(0),
      m_fileHandle(0),
      m_blockID(0),
      m_blockLen(0),
      m_priority(SD_PRIORITY_NORMAL) {}

CSDDataSendItem::CSDDataSendItem(const CBrenSID& aSrc, const CBrenSID& aDst,
                                 unsigned int aFileHandle, unsigned int aBlockID,
                                 unsigned int aBlockLen, SDDataPriority aPriority,
                                 unsigned int aSendLen, unsigned int aSendPos,
                                 CRtMessageBlock* aData)
    : CSDPduBase(TYPE_DATA_SEND_ITEM, aSrc, aDst, DATA_FLAG_BLOCK_DATA),
      sendPos(aSendPos),
      m_sendLen(aSendLen),
      m_fileHandle(aFileHandle),
      m_blockID(aBlockID),
      m_blockLen(aBlockLen),
      m_priority(aPriority) {
    m_blockData.Keep(aData);
}

int CSDDataSendItem::Encode(CRtMessageBlock& aBlock) const {
    if (m_blockData.IsLost()) return RT_ERROR_OUT_OF_MEMORY;
    int header = CSDPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_fileHandle << m_blockID << m_blockLen << static_cast<unsigned short>(m_priority)
           << sendPos << m_sendLen;
    if (header != RT_OK || !stream.IsGood()) return RT_ERROR_FAILURE;
    m_blockData.LinkBehind(aBlock);
    return RT_OK;
}

int CSDDataSendItem::Decode(CRtMessageBlock& aBlock) {
    int header = CSDPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    unsigned short priority = static_cast<unsigned short>(m_priority);
    stream >> m_fileHandle >> m_blockID >> m_blockLen >> priority >> sendPos >> m_sendLen;
    m_priority = static_cast<SDDataPriority>(priority);
    if (header != RT_OK || !stream.IsGood()) return RT_ERROR_FAILURE;
    m_blockData.TakeRest(aBlock);
    // The pieces are cut from the send position on, so the data must reach past it by the
    // whole send length, not only hold that many bytes.
    unsigned long long needed = static_cast<unsigned long long>(sendPos) + m_sendLen;
    if (!m_blockData.Get() || m_blockData.GetLength() < needed) {
        RT_ERROR_TRACE(__FILE__ << ":" << __LINE__ << " Assert failed: "
                                << "m_blockData && m_blockData->GetChainedLength() >=m_sendLen");
        return RT_ERROR_INVALID_STATE;
    }
    m_blockData.Get()->AdvanceChainedReadPtr(sendPos);
    return RT_OK;
}
