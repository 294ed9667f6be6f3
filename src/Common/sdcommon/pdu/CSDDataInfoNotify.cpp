/*
 * Carries a list of address items for one block of a file, as a base header, fixed fields with a
 * count, and then the items one after another. A PDU built for sending borrows the caller's array,
 * while a decoded one owns its items in m_decodedItems; m_pDataAddress points at whichever
 * applies. Decode checks the count against the bytes left before it allocates.
 */
#include "Common/sdcommon/pdu/CSDDataInfoNotify.h"

#include <new>

#include "util/h/RtByteStream.h"
#include "util/h/RtDebug.h"

namespace {
// An item's node id, flag, port, empty host and kind.
const unsigned kSmallestItem = 21;
}  // namespace

CSDDataInfoNotify::CSDDataInfoNotify()
    : CSDPduBase(TYPE_DATA_INFO_NOTIFY, CBrenSID(), CBrenSID(), DATA_FLAG_CONTROL),
      m_fileHandle(0),
      m_blockID(0),
      m_count(0),
      m_pDataAddress(nullptr) {}

// The items are not copied, so the array must outlive the last GetLength or Encode. A null array
// forces the count to 0, which keeps the loops off the pointer.
CSDDataInfoNotify::CSDDataInfoNotify(const CBrenSID& aSrc, const CBrenSID& aDst,
                                     unsigned int aFileHandle, unsigned int aBlockID,
                                     unsigned short aCount, const SDDataAddressItem* aItems)
    : CSDPduBase(TYPE_DATA_INFO_NOTIFY, aSrc, aDst, DATA_FLAG_CONTROL),
      m_fileHandle(aFileHandle),
      m_blockID(aBlockID),
      m_count(aItems ? aCount : 0),
      m_pDataAddress(aItems) {}

unsigned int CSDDataInfoNotify::GetLength() const {
    unsigned int length = FIXED_LENGTH;
    for (unsigned i = 0; i < m_count; ++i) length += m_pDataAddress[i].GetLength();
    return length;
}

int CSDDataInfoNotify::Encode(CRtMessageBlock& aBlock) const {
    int header = CSDPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_dstID << m_fileHandle << m_blockID << m_count;
    if (header != RT_OK || !stream.IsGood()) return RT_ERROR_FAILURE;
    for (unsigned i = 0; i < m_count; ++i)
        if (m_pDataAddress[i].Encode(aBlock) != RT_OK) return RT_ERROR_FAILURE;
    return RT_OK;
}

int CSDDataInfoNotify::Decode(CRtMessageBlock& aBlock) {
    m_decodedItems.reset();
    m_pDataAddress = nullptr;
    int header = CSDPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    unsigned short count = 0;
    stream >> m_dstID >> m_fileHandle >> m_blockID >> count;
    if (header != RT_OK || !stream.IsGood()) return RT_ERROR_FAILURE;
    m_count = 0;
    if (count == 0) return RT_OK;
    // The count comes from the data, so it is bounded before memory is taken for it: 1000 items
    // need at least 21000 bytes still unread.
    if (static_cast<unsigned long long>(count) * kSmallestItem > aBlock.GetChainedLength()) {
        RT_ERROR_TRACE("CSDDataInfoNotify::Decode, count beyond the data, count="
                       << count << " left=" << aBlock.GetChainedLength());
        return RT_ERROR_FAILURE;
    }
    m_decodedItems.reset(new (std::nothrow) SDDataAddressItem[count]);
    if (!m_decodedItems) {
        RT_ERROR_TRACE(__FILE__ << ":" << __LINE__ << " Assert failed: m_pDataAddress");
        return RT_ERROR_OUT_OF_MEMORY;
    }
    m_pDataAddress = m_decodedItems.get();
    m_count = count;
    // A failure here leaves the earlier items filled in, so the result must be checked before the
    // list is used.
    for (unsigned i = 0; i < count; ++i)
        if (m_decodedItems[i].Decode(aBlock) != RT_OK) return RT_ERROR_FAILURE;
    return RT_OK;
}
