// Feeds arbitrary bytes to the conference-server decoding factory the way the conference does
// with a received block: peek the header, decode with the class of the type word, then encode
// what was read again, as a relay would.
#include <cstddef>
#include <cstdint>

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"
#include "util/h/RtMessageBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFFFFFu) return 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    unsigned length = static_cast<unsigned>(size);
    CRtMessageBlock block(length, bytes, 0, length);

    CBrenSvrPduBase head;
    CBrenSvrPduBase::PeekPduHead(block, head);

    CBrenSvrPduBase* pdu = nullptr;
    if (CBrenSvrPduBase::DecodePdu(block, pdu) != 0 || !pdu) return 0;
    {
        CRtMessageBlock again(pdu->GetLength() + 1);
        pdu->Encode(again);
        again.FlattenChained();
    }
    pdu->ReleaseReference();
    return 0;
}
