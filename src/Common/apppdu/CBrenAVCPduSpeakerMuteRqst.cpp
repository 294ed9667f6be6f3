/*
 * Writes and reads two ids followed by an int, in the same order on both sides.
 */
#include "Common/apppdu/CBrenAVCPduSpeakerMuteRqst.h"

#include "Common/apppdu/CAppPduCodec.h"

namespace {
const unsigned char kType = 12;
}

CBrenAVCPduSpeakerMuteRqst::CBrenAVCPduSpeakerMuteRqst()
    : CBrenAVCPduBase(kType), m_SrcId(0), m_MutedSpeakerId(0), m_bMuted(0) {}

CBrenAVCPduSpeakerMuteRqst::CBrenAVCPduSpeakerMuteRqst(const CBrenSID& src,
                                                       const CBrenSID& mutedSpeaker, int muted)
    : CBrenAVCPduBase(kType), m_SrcId(src), m_MutedSpeakerId(mutedSpeaker), m_bMuted(muted) {}

int CBrenAVCPduSpeakerMuteRqst::Encode(CRtMessageBlock& block) {
    bool written = CBrenAVCPduBase::Encode(block) == RT_OK;
    CRtByteStreamIntel os(block);
    // The call stands before && so that it runs even after an earlier failure, while written keeps
    // that failure for the return.
    written = CAppPduCodec::EncodeSid(block, m_SrcId) == RT_OK && written;
    written = CAppPduCodec::EncodeSid(block, m_MutedSpeakerId) == RT_OK && written;
    os << m_bMuted;
    return written ? CAppPduCodec::Result(os) : RT_ERROR_FAILURE;
}

// Expects the type byte to be consumed already. Fields are read straight into the members, so a
// failed read can leave some of them replaced.
int CBrenAVCPduSpeakerMuteRqst::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    CAppPduCodec::DecodeSid(block, is, m_SrcId);
    CAppPduCodec::DecodeSid(block, is, m_MutedSpeakerId);
    is >> m_bMuted;
    return CAppPduCodec::Result(is);
}
