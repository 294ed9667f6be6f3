/*
 * Encodes a PDU that is nothing but its type byte, so Decode has no bytes to read and reports
 * success for any block.
 */
#include "Common/apppdu/CBrenAVCPduStartVideoBFrame.h"

#include "util/h/RtDefines.h"

namespace {
const unsigned char kType = 31;
}

CBrenAVCPduStartVideoBFrame::CBrenAVCPduStartVideoBFrame() : CBrenAVCPduBase(kType) {}

int CBrenAVCPduStartVideoBFrame::Encode(CRtMessageBlock& block) {
    bool written = CBrenAVCPduBase::Encode(block) == RT_OK;
    return written ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenAVCPduStartVideoBFrame::Decode(CRtMessageBlock&) { return RT_OK; }
