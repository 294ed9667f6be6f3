/*
 * Lets PDUs mix identifiers, which encode themselves straight to the block, with fields that go
 * through a stream, and turns a failure of either into one result code.
 */
#include "Common/apppdu/CAppPduCodec.h"

namespace {
const unsigned kSidWireLength = 12;
const char kConfPduSource[] = "../../../src/Common/apppdu/ConfPDUdefine";
}  // namespace

int CAppPduCodec::EncodeSid(CRtMessageBlock& block, const CBrenSID& sid) {
    return sid.Encode(block) == RT_OK ? RT_OK : RT_ERROR_FAILURE;
}

void CAppPduCodec::DecodeSid(CRtMessageBlock& block, CRtByteStreamIntel& stream, CBrenSID& sid) {
    if (block.GetChainedLength() < kSidWireLength) {
        unsigned char rest[kSidWireLength];
        // The block is already known to be too short, so this read serves only to put the stream
        // into its failed state; sid keeps its value.
        stream.Read(rest, kSidWireLength);
        return;
    }
    sid.Decode(block);
}

void CAppPduCodec::LogConfAssert(unsigned line, const char* expression) {
    RT_ERROR_TRACE(kConfPduSource << ":" << line << " Assert failed: " << expression);
}
