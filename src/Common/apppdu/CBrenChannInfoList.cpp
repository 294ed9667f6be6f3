/*
 * Holds the channel entries of a PDU in an array that is either borrowed from a sender or owned
 * after decoding. The ownership flag decides whether Free deletes the array.
 */
#include "Common/apppdu/CBrenChannInfoList.h"

#include <new>

#include "Common/apppdu/CAppPduCodec.h"

namespace {
// Bytes of one entry on the wire: the identifier and its byte.
const unsigned kEntryWireLength = 13;
}  // namespace

CBrenChannInfoList::CBrenChannInfoList() : m_ChannInfo(nullptr), m_wCount(0), m_bOwned(false) {}

// The array is not copied, so it must outlive the list. A null array forces the count to 0, which
// keeps Get and Encode from touching it.
CBrenChannInfoList::CBrenChannInfoList(CBrenChannInfo* entries, unsigned short count)
    : m_ChannInfo(entries), m_wCount(entries ? count : 0), m_bOwned(false) {}

CBrenChannInfoList::~CBrenChannInfoList() { Free(); }

void CBrenChannInfoList::Free() {
    if (m_bOwned) delete[] m_ChannInfo;
    m_ChannInfo = nullptr;
    m_wCount = 0;
    m_bOwned = false;
}

int CBrenChannInfoList::Get(unsigned short index, CBrenChannInfo& entry) const {
    if (index >= m_wCount) return RT_ERROR_FAILURE;
    entry = m_ChannInfo[index];
    return RT_OK;
}

int CBrenChannInfoList::Encode(CRtMessageBlock& block) const {
    int rv = RT_OK;
    for (unsigned i = 0; i < m_wCount; ++i) {
        // The loop goes on after a failed entry and only remembers the failure.
        if (m_ChannInfo[i].Encode(block) != RT_OK) rv = RT_ERROR_FAILURE;
    }
    return rv;
}

int CBrenChannInfoList::Decode(CRtMessageBlock& block, unsigned short count, unsigned assertLine) {
    Free();
    if (!count) return RT_OK;
    // Three entries need 3 * 13 = 39 bytes, so a block with 38 is refused here. The largest count,
    // 65535, gives 851955, which fits an unsigned int.
    if (block.GetChainedLength() < kEntryWireLength * count) return RT_ERROR_FAILURE;
    m_ChannInfo = new (std::nothrow) CBrenChannInfo[count];
    if (!m_ChannInfo) {
        CAppPduCodec::LogConfAssert(assertLine, "m_ChannInfo");
        return RT_ERROR_OUT_OF_MEMORY;
    }
    // The count is set only once the array exists, so a refused or failed decoding leaves an empty
    // list.
    m_wCount = count;
    m_bOwned = true;
    for (unsigned i = 0; i < m_wCount; ++i) m_ChannInfo[i].Decode(block);
    return RT_OK;
}
