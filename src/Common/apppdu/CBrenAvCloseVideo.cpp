/*
 * Carries a user identifier, a channel identifier and an int through a message block. Both
 * directions use the stream operators for the identifiers, so the stream state alone decides
 * whether the fields succeeded.
 */
#include "Common/apppdu/CBrenAvCloseVideo.h"

#include "Common/apppdu/CAppPduCodec.h"

namespace {
const unsigned char kType = 61;
}

CBrenAvCloseVideo::CBrenAvCloseVideo()
    : CBrenAVCPduBase(kType), m_UserId(0), m_ChannelId(0), m_nOnorClose(0) {}

CBrenAvCloseVideo::CBrenAvCloseVideo(CBrenSID user, CBrenSID channel, int onOrClose)
    : CBrenAVCPduBase(kType), m_UserId(user), m_ChannelId(channel), m_nOnorClose(onOrClose) {}

int CBrenAvCloseVideo::Encode(CRtMessageBlock& block) {
    // The base must write before the fields, because Decode starts directly at the user identifier
    // and reads no type byte itself.
    bool written = CBrenAVCPduBase::Encode(block) == RT_OK;
    CRtByteStreamIntel os(block);
    os << m_UserId << m_ChannelId << m_nOnorClose;
    return written ? CAppPduCodec::Result(os) : RT_ERROR_FAILURE;
}

int CBrenAvCloseVideo::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    is >> m_UserId >> m_ChannelId >> m_nOnorClose;
    return CAppPduCodec::Result(is);
}
