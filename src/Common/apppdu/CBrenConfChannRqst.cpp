/*
 * Writes and reads a channel request: two type fields, an entry count and the entries themselves.
 * The entries are handled by CBrenChannInfoList, which works on the same block right behind the
 * header fields.
 */
#include "Common/apppdu/CBrenConfChannRqst.h"

#include "Common/apppdu/CAppPduCodec.h"

namespace {
const unsigned char kType = 11;
// Passed on to the assertion log if the entry array cannot be allocated; it is a fixed number and
// does not follow the position of the code.
const unsigned kAllocationAssertLine = 325;
}  // namespace

CBrenConfChannRqst::CBrenConfChannRqst()
    : CBrenConfPduBase(kType), m_byChanType(0), m_byPriType(0) {}

CBrenConfChannRqst::CBrenConfChannRqst(unsigned char chanType, unsigned char priType,
                                       CBrenChannInfo* entries, unsigned short count)
    : CBrenConfPduBase(kType),
      m_byChanType(chanType),
      m_byPriType(priType),
      m_Entries(entries, count) {}

int CBrenConfChannRqst::Encode(CRtMessageBlock& block) const {
    bool written = CBrenConfPduBase::Encode(block) == RT_OK;
    CRtByteStreamIntel os(block);
    os << m_byChanType << m_byPriType << m_Entries.GetCount();
    written = m_Entries.Encode(block) == RT_OK && written;
    return written ? CAppPduCodec::Result(os) : RT_ERROR_FAILURE;
}

int CBrenConfChannRqst::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    unsigned short count = 0;
    is >> m_byChanType >> m_byPriType >> count;
    // The count must be known to be read whole before the list sizes its array by it.
    if (!is.IsGood()) return RT_ERROR_FAILURE;
    return m_Entries.Decode(block, count, kAllocationAssertLine);
}
