#include "Common/apppdu/CBrenChannInfo.h"

#include "Common/apppdu/CAppPduCodec.h"

namespace {
// The value of an entry nobody filled.
const unsigned char kEmptyValue = 255;
}  // namespace

CBrenChannInfo::CBrenChannInfo() : m_ChannID(0), m_byValue(kEmptyValue) {}

CBrenChannInfo::CBrenChannInfo(unsigned char value, const CBrenSID& channelId)
    : m_ChannID(channelId), m_byValue(value) {}

CBrenChannInfo::~CBrenChannInfo() {}

CBrenChannInfo& CBrenChannInfo::operator=(const CBrenChannInfo& other) {
    m_ChannID = other.m_ChannID;
    m_byValue = other.m_byValue;
    return *this;
}

int CBrenChannInfo::Encode(CRtMessageBlock& block) const {
    // A refused identifier leaves a short entry that would garble the entries behind it.
    bool written = CAppPduCodec::EncodeSid(block, m_ChannID) == RT_OK;
    CRtByteStreamIntel os(block);
    os << m_byValue;
    return written ? CAppPduCodec::Result(os) : RT_ERROR_FAILURE;
}

int CBrenChannInfo::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    CAppPduCodec::DecodeSid(block, is, m_ChannID);
    is >> m_byValue;
    return CAppPduCodec::Result(is);
}
