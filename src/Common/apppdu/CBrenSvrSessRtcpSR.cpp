/*
 * Carries a source identifier and a sender report, held as an opaque string, through a message
 * block. Only the type byte sets its layout apart from that of the receiver report.
 */
#include "CBrenSvrSessRtcpSR.h"

#include "CAppPduCodec.h"

namespace {
const unsigned char kType = 15;
}

CBrenSvrSessRtcpSR::CBrenSvrSessRtcpSR() : CBrenAVCPduBase(kType), m_SrcId(0) {}

CBrenSvrSessRtcpSR::CBrenSvrSessRtcpSR(const CBrenSID& src, const CRtString& data)
    : CBrenAVCPduBase(kType), m_SrcId(src), m_strSRData(data) {}

// The type byte, the identifier counted as 16 bytes and the string with its length.
unsigned CBrenSvrSessRtcpSR::GetLength() const {
    // An empty report still counts 19 bytes: 1 for the type, 16 for the identifier and 2 for the
    // string length.
    return 19 + static_cast<unsigned>(m_strSRData.size());
}

int CBrenSvrSessRtcpSR::Encode(CRtMessageBlock& block) {
    bool written = CBrenAVCPduBase::Encode(block) == RT_OK;
    CRtByteStreamIntel os(block);
    os << m_SrcId << m_strSRData;
    return written ? CAppPduCodec::Result(os) : RT_ERROR_FAILURE;
}

// The base is not called here, so the block must already be past the type byte.
int CBrenSvrSessRtcpSR::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    CAppPduCodec::DecodeSid(block, is, m_SrcId);
    is >> m_strSRData;
    return CAppPduCodec::Result(is);
}
