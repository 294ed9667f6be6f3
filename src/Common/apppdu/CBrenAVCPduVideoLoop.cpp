/*
 * Writes and reads an int and two unsigned shorts; with no ids involved, the fields pass through
 * the stream alone.
 */
#include "Common/apppdu/CBrenAVCPduVideoLoop.h"

#include "Common/apppdu/CAppPduCodec.h"

namespace {
const unsigned char kType = 24;
}

CBrenAVCPduVideoLoop::CBrenAVCPduVideoLoop()
    : CBrenAVCPduBase(kType), m_bLoop(0), m_wElipsTime(0), m_wLoopNum(0) {}

CBrenAVCPduVideoLoop::CBrenAVCPduVideoLoop(int loop, unsigned short elapsedTime,
                                           unsigned short loopCount)
    : CBrenAVCPduBase(kType), m_bLoop(loop), m_wElipsTime(elapsedTime), m_wLoopNum(loopCount) {}

int CBrenAVCPduVideoLoop::Encode(CRtMessageBlock& block) {
    bool written = CBrenAVCPduBase::Encode(block) == RT_OK;
    CRtByteStreamIntel os(block);
    // The member types set the widths on the wire, here 4, 2 and 2 bytes, so changing a type
    // changes the format for both sides.
    os << m_bLoop << m_wElipsTime << m_wLoopNum;
    return written ? CAppPduCodec::Result(os) : RT_ERROR_FAILURE;
}

// Starts with the int, after the type byte.
int CBrenAVCPduVideoLoop::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    is >> m_bLoop >> m_wElipsTime >> m_wLoopNum;
    return CAppPduCodec::Result(is);
}
