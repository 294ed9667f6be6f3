// Reads arbitrary bytes as a received shared-data PDU: through the decoding factory, and
// through every class's own decoder and the records, as the links and the cache do. No read
// may leave the data, and whatever decodes must encode back to the bytes it consumed.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

#include "Common/sdcommon/pdu/CFlowsStatistics.h"
#include "Common/sdcommon/pdu/CSDDataInfoNotify.h"
#include "Common/sdcommon/pdu/CSDDataOwnnNotify.h"
#include "Common/sdcommon/pdu/CSDDataP2pConfirm.h"
#include "Common/sdcommon/pdu/CSDDataPullAbort.h"
#include "Common/sdcommon/pdu/CSDDataPullRqst.h"
#include "Common/sdcommon/pdu/CSDDataPullRspn.h"
#include "Common/sdcommon/pdu/CSDDataPullRspnFail.h"
#include "Common/sdcommon/pdu/CSDDataPush.h"
#include "Common/sdcommon/pdu/CSDDataPushAbort.h"
#include "Common/sdcommon/pdu/CSDDataPushConfirm.h"
#include "Common/sdcommon/pdu/CSDDataSendItem.h"
#include "Common/sdcommon/pdu/CSDFileInfoRspn.h"
#include "Common/sdcommon/pdu/CSDFileInfoUpdate.h"
#include "Common/sdcommon/pdu/CSDNodeAuthRqst.h"
#include "Common/sdcommon/pdu/CSDNodeAuthRspn.h"
#include "Common/sdcommon/pdu/CSDNodeInfoUpdate.h"
#include "Common/sdcommon/pdu/CSDNodeJoinGroupRspn.h"
#include "Common/sdcommon/pdu/CSDSlaveServerConnectGroupResp.h"
#include "Common/sdcommon/pdu/CSDSlaveServerConnectGroupRqst.h"
#include "Common/sdcommon/pdu/CSDSlaveServerJoinGroupResp.h"
#include "Common/sdcommon/pdu/CSDSlaveServerJoinGroupRqst.h"
#include "Common/sdcommon/pdu/SDDataAddressItem.h"
#include "Common/sdcommon/pdu/tagFileInfo.h"
#include "h/sharedata/CSDGroupInfo.h"

namespace {
// The trap ends the process at once in every build, whereas assert would vanish under NDEBUG, so a
// broken rule surfaces as a crash the fuzzer records.
void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// The input in a buffer of exactly its size, wrapped without a copy.
struct Input {
    Input(const uint8_t* data, size_t size)
        : bytes(new char[size ? size : 1]),
          block(static_cast<unsigned>(size), Copy(bytes.get(), data, size), 0,
                static_cast<unsigned>(size)) {}
    static const char* Copy(char* to, const uint8_t* from, size_t size) {
        // memcpy must not be given a null pointer even for zero bytes, and an empty input may come
        // as one.
        if (size) memcpy(to, from, size);
        return to;
    }
    // Must stay declared before block: members are initialised in declaration order, and block's
    // initialiser fills this buffer and keeps pointing into it.
    std::unique_ptr<char[]> bytes;
    CRtMessageBlock block;
};

enum Check_Kind {
    EXACT,        // encodes back to the very bytes it consumed
    FIXED_POINT,  // the repeated destination wins over the header's: stable from then on
    ENCODES,      // the send item's data starts at its send position once decoded
};

template <class Codec>
CRtString Encoded(const Codec& aCodec) {
    // Asks for at least one byte, so a codec reporting length 0 still gets a real block to encode
    // into.
    CRtMessageBlock out(aCodec.GetLength() ? aCodec.GetLength() : 1);
    Check(aCodec.Encode(out) == 0);
    return out.FlattenChained();
}

template <class Codec>
void RoundTrip(const uint8_t* data, size_t size, Check_Kind kind = EXACT) {
    Input input(data, size);
    Codec codec;
    // A refusal ends the test quietly, since arbitrary bytes need not be valid; the checks below
    // bind only what was accepted.
    if (codec.Decode(input.block) != 0) return;
    // Bytes left unread are allowed: with 40 bytes in and 12 still in the chain, consumed is 28,
    // and an EXACT codec must reproduce just the first 28.
    size_t consumed = size - input.block.GetChainedLength();
    CRtString flat = Encoded(codec);
    if (kind == EXACT) Check(flat.size() == consumed && memcmp(flat.data(), data, consumed) == 0);
    // ENCODES stops here too, having shown just that the decoded object encodes without error.
    if (kind != FIXED_POINT) return;
    // The first encoding may differ from the input, so it becomes the new input: it must decode,
    // and encoding that result must give the same bytes again.
    Input again(reinterpret_cast<const uint8_t*>(flat.data()), flat.size());
    Codec back;
    Check(back.Decode(again.block) == 0);
    Check(Encoded(back) == flat);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The shift binds before the comparison: 65536 bytes are accepted, 65537 are skipped.
    if (size > 1 << 16) return 0;
    {
        // Decoding moves the block's read position, so the factory gets an Input of its own, as
        // each RoundTrip call does.
        Input input(data, size);
        CSDPduBase* pdu = nullptr;
        // The factory's result and its pointer must agree: a PDU on 0, null on any failure, so a
        // caller has nothing to release after an error.
        if (CSDPduBase::DecodePdu(input.block, pdu) == 0) {
            Check(pdu != nullptr);
            CRtMessageBlock out(pdu->GetLength());
            Check(pdu->Encode(out) == 0);
            pdu->ReleaseReference();
        } else {
            Check(pdu == nullptr);
        }
    }
    RoundTrip<CSDDataPush>(data, size);
    RoundTrip<CSDDataPushConfirm>(data, size, FIXED_POINT);
    RoundTrip<CSDDataPushAbort>(data, size);
    RoundTrip<CSDDataPullRqst>(data, size);
    RoundTrip<CSDDataPullRspn>(data, size);
    RoundTrip<CSDDataPullRspnFail>(data, size, FIXED_POINT);
    RoundTrip<CSDDataPullAbort>(data, size);
    RoundTrip<CSDDataInfoNotify>(data, size, FIXED_POINT);
    RoundTrip<CSDDataOwnnNotify>(data, size);
    RoundTrip<CSDFileInfoUpdate>(data, size);
    RoundTrip<CSDNodeInfoUpdate>(data, size);
    RoundTrip<CSDDataP2pConfirm>(data, size, FIXED_POINT);
    RoundTrip<CSDNodeJoinGroupRqst>(data, size);
    RoundTrip<CSDNodeJoinGroupRspn>(data, size);
    RoundTrip<CSDNodeAuthRqst>(data, size);
    RoundTrip<CSDNodeAuthRspn>(data, size);
    RoundTrip<CSDFileInfoRqst>(data, size);
    RoundTrip<CSDSlaveServerConnectGroupRqst>(data, size);
    RoundTrip<CSDSlaveServerConnectGroupResp>(data, size);
    RoundTrip<CSDSlaveServerJoinGroupRqst>(data, size);
    RoundTrip<CSDSlaveServerJoinGroupResp>(data, size);
    RoundTrip<CSDFileInfoRspn>(data, size);
    RoundTrip<CSDDataSendItem>(data, size, ENCODES);
    RoundTrip<tagFileInfo>(data, size);
    RoundTrip<SDDataAddressItem>(data, size);
    RoundTrip<CSDGroupInfo>(data, size);
    RoundTrip<CFlowsStatistics>(data, size);
    return 0;
}
