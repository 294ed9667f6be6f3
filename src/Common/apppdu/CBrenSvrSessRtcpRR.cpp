/*
 * Carries a source identifier and the report data, held as a string, through a message block. The
 * report is passed along as it is, with no look at its contents.
 */
#include "CBrenSvrSessRtcpRR.h"

#include "CAppPduCodec.h"

namespace {
const unsigned char kType = 16;
}

CBrenSvrSessRtcpRR::CBrenSvrSessRtcpRR() : CBrenAVCPduBase(kType), m_SrcId(0) {}

CBrenSvrSessRtcpRR::CBrenSvrSessRtcpRR(const CBrenSID& src, const CRtString& data)
    : CBrenAVCPduBase(kType), m_SrcId(src), m_strRRData(data) {}

// The type byte, the identifier counted as 16 bytes and the string with its length.
unsigned CBrenSvrSessRtcpRR::GetLength() const {
    // The 19 is 1 + 16 + 2, so a 32-byte report gives 51.
    return 19 + static_cast<unsigned>(m_strRRData.size());
}

int CBrenSvrSessRtcpRR::Encode(CRtMessageBlock& block) {
    bool written = CBrenAVCPduBase::Encode(block) == RT_OK;
    CRtByteStreamIntel os(block);
    os << m_SrcId << m_strRRData;
    return written ? CAppPduCodec::Result(os) : RT_ERROR_FAILURE;
}

int CBrenSvrSessRtcpRR::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    // The codec helper gets the stream as well as the block, and the string is then read from that
    // same stream, so the identifier has to come first.
    CAppPduCodec::DecodeSid(block, is, m_SrcId);
    is >> m_strRRData;
    return CAppPduCodec::Result(is);
}
