/*
 * Sends the type byte and one codec byte; Decode reads only the codec, since DecodePDU has already
 * consumed the type.
 */
#include "Common/apppdu/CBrenAVAudioCodecChangRqst.h"

#include "Common/apppdu/CAppPduCodec.h"

namespace {
const unsigned char kType = 23;
}

CBrenAVAudioCodecChangRqst::CBrenAVAudioCodecChangRqst()
    : CBrenAVCPduBase(kType), m_byNewCodec(255) {}

CBrenAVAudioCodecChangRqst::CBrenAVAudioCodecChangRqst(unsigned char newCodec)
    : CBrenAVCPduBase(kType), m_byNewCodec(newCodec) {}

int CBrenAVAudioCodecChangRqst::Encode(CRtMessageBlock& block) {
    bool written = CBrenAVCPduBase::Encode(block) == RT_OK;
    CRtByteStreamIntel os(block);
    os << m_byNewCodec;
    // The stream opened here knows nothing of a failed type byte, so that result is carried in
    // written.
    return written ? CAppPduCodec::Result(os) : RT_ERROR_FAILURE;
}

int CBrenAVAudioCodecChangRqst::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    is >> m_byNewCodec;
    return CAppPduCodec::Result(is);
}
