/*
 * Writes and reads one id followed by an unsigned value, passing the value through without
 * interpreting it.
 */
#include "Common/apppdu/CBrenAVCPduVideoCtrlIndication.h"

#include "Common/apppdu/CAppPduCodec.h"

namespace {
const unsigned char kType = 30;
}

CBrenAVCPduVideoCtrlIndication::CBrenAVCPduVideoCtrlIndication()
    : CBrenAVCPduBase(kType), m_Id(0), m_dwValue(0) {}

CBrenAVCPduVideoCtrlIndication::CBrenAVCPduVideoCtrlIndication(const CBrenSID& id,
                                                               unsigned int value)
    : CBrenAVCPduBase(kType), m_Id(id), m_dwValue(value) {}

int CBrenAVCPduVideoCtrlIndication::Encode(CRtMessageBlock& block) {
    bool written = CBrenAVCPduBase::Encode(block) == RT_OK;
    CRtByteStreamIntel os(block);
    // Calling EncodeSid on the left of && keeps the write from being skipped when the base class
    // has already failed.
    written = CAppPduCodec::EncodeSid(block, m_Id) == RT_OK && written;
    os << m_dwValue;
    return written ? CAppPduCodec::Result(os) : RT_ERROR_FAILURE;
}

// Begins at the id, after the type byte. The result is the state of the stream once the value has
// been read.
int CBrenAVCPduVideoCtrlIndication::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    CAppPduCodec::DecodeSid(block, is, m_Id);
    is >> m_dwValue;
    return CAppPduCodec::Result(is);
}
