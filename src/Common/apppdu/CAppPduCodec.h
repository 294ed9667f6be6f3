#ifndef CAPP_PDU_CODEC_H
#define CAPP_PDU_CODEC_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "util/h/RtByteStream.h"

// Steps the byte-stream PDU families share: identifiers in their validated form, and the
// result a PDU reports for its stream.
class CAppPduCodec {
public:
    static int Result(const CRtByteStreamIntel& stream) {
        return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
    }

    // The identifier's own validating encoder; RT_ERROR_FAILURE when it refused or the block was
    // full.
    static int EncodeSid(CRtMessageBlock& block, const CBrenSID& sid);

    // The identifier's own validating decoder. A refused identifier is kept as received (its
    // code logs it); too few bytes fail `stream`, which then carries the PDU's result.
    static void DecodeSid(CRtMessageBlock& block, CRtByteStreamIntel& stream, CBrenSID& sid);

    // The assertion line of the conference PDU family, which names its own source and line.
    static void LogConfAssert(unsigned line, const char* expression);
};

#endif
