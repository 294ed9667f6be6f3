/*
 * Writes and reads a channel response: one type field, an entry count and the entries. DecodePdu
 * in the base class takes the type byte and creates this class before Decode runs.
 */
#include "Common/apppdu/CBrenConfChannRspn.h"

#include "Common/apppdu/CAppPduCodec.h"

namespace {
const unsigned char kType = 12;
const unsigned kAllocationAssertLine = 435;
}  // namespace

CBrenConfChannRspn::CBrenConfChannRspn() : CBrenConfPduBase(kType), m_byChanType(0) {}

CBrenConfChannRspn::CBrenConfChannRspn(unsigned char chanType, CBrenChannInfo* entries,
                                       unsigned short count)
    : CBrenConfPduBase(kType), m_byChanType(chanType), m_Entries(entries, count) {}

int CBrenConfChannRspn::Encode(CRtMessageBlock& block) const {
    bool written = CBrenConfPduBase::Encode(block) == RT_OK;
    CRtByteStreamIntel os(block);
    os << m_byChanType << m_Entries.GetCount();
    // The entries bypass os, so their failure has to come in through written.
    written = m_Entries.Encode(block) == RT_OK && written;
    return written ? CAppPduCodec::Result(os) : RT_ERROR_FAILURE;
}

int CBrenConfChannRspn::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    unsigned short count = 0;
    is >> m_byChanType >> count;
    // A header cut short stops here, before the list releases its old array or allocates a new
    // one.
    if (!is.IsGood()) return RT_ERROR_FAILURE;
    return m_Entries.Decode(block, count, kAllocationAssertLine);
}
