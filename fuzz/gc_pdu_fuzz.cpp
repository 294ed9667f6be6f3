// Feeds arbitrary bytes to the controller decoder the way the pinger does with a received
// message. Whatever decodes must encode again into exactly GetLength() bytes, and those bytes
// must be the ones it consumed (the conference description excepted: its text resources
// always go out at their full field width).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Common/GcClientPdu/CGcClientPduConfPingRqst.h"
#include "Common/GcClientPdu/CGcClientPduDecoder.h"
#include "util/h/RtMessageBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFFFFFu) return 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    unsigned length = static_cast<unsigned>(size);
    CRtMessageBlock block(length, bytes, 0, length);

    CGcPduBase* pdu = nullptr;
    int rv = CGcClientPduDecoder::DecodePdu(block, pdu);
    if (rv != 0) {
        if (pdu) __builtin_trap();
        return 0;
    }
    unsigned consumed = length - block.GetChainedLength();
    {
        CRtMessageBlock again(pdu->GetLength());
        if (pdu->Encode(again) != 0) __builtin_trap();
        if (again.GetTopLevelLength() != pdu->GetLength()) __builtin_trap();
        CRtString encoded = again.FlattenChained();
        bool exact = pdu->GetType() != CGcClientPduConfPingRqst::PDU_TYPE;
        if (exact && (encoded.size() != consumed || memcmp(encoded.data(), bytes, consumed) != 0))
            __builtin_trap();
    }
    pdu->ReleaseReference();
    return 0;
}
