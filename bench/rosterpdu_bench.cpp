// Encoding and decoding of the two conference-server PDUs that dominate traffic: a roster
// update as a server sends it to a joining participant (1,000 entries), and a 1 KiB session
// data PDU as the components send their application data.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchHome.h"
#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"
#include "Common/BrenSessionCommon/CBrenSvrSessApplicationData.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateRosterPdu.h"

namespace {

const unsigned kRosterEntries = 1000;
const unsigned kSessionDataLength = 1024;

std::vector<CUpdateRoster> MakeRoster() {
    std::vector<CUpdateRoster> updates;
    for (unsigned i = 0; i < kRosterEntries; ++i) {
        CBrenRosterInfo info(CBrenSID(0x01200000u | (i << 8)), CCmUserID(10000 + i, 17),
                             CRtString("P\0a\0r\0t\0i\0c\0i\0p\0a\0n\0t\0", 22), 0x10000000u, 0x3F,
                             CRtString("\x01\x00\x04\x00\x07\x03\x00\x00\x00", 9));
        info.SetAreaCode("0755");
        updates.push_back(CUpdateRoster(UPDATE_TYPE_ADD, info));
    }
    return updates;
}

// Decodes aPdu's bytes once per iteration, from a block that wraps them as received data.
void DecodeRepeatedly(benchmark::State& state, const CBrenSvrPduBase& aPdu) {
    CRtMessageBlock encoded(aPdu.GetLength());
    aPdu.Encode(encoded);
    CRtString bytes = encoded.FlattenChained();
    for (auto _ : state) {
        CRtMessageBlock block(static_cast<unsigned>(bytes.size()), bytes.data(), 0,
                              static_cast<unsigned>(bytes.size()));
        CBrenSvrPduBase* decoded = nullptr;
        if (CBrenSvrPduBase::DecodePdu(block, decoded) != 0) state.SkipWithError("decode failed");
        if (decoded) decoded->ReleaseReference();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

void BM_RosterUpdateEncode(benchmark::State& state) {
    UseBenchHome();
    std::vector<CUpdateRoster> updates = MakeRoster();
    CBrenSvrUpdateRosterPdu pdu(CBrenSID(0x07000000), CBrenSID(0x01200100), kRosterEntries,
                                updates.data());
    for (auto _ : state) {
        CRtMessageBlock block(pdu.GetLength());
        benchmark::DoNotOptimize(pdu.Encode(block));
        benchmark::DoNotOptimize(block.GetTopLevelLength());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RosterUpdateEncode);

void BM_RosterUpdateDecode(benchmark::State& state) {
    UseBenchHome();
    std::vector<CUpdateRoster> updates = MakeRoster();
    CBrenSvrUpdateRosterPdu pdu(CBrenSID(0x07000000), CBrenSID(0x01200100), kRosterEntries,
                                updates.data());
    DecodeRepeatedly(state, pdu);
}
BENCHMARK(BM_RosterUpdateDecode);

void BM_SessionDataEncode(benchmark::State& state) {
    UseBenchHome();
    CRtMessageBlock payload(kSessionDataLength);
    payload.AdvanceTopLevelWritePtr(kSessionDataLength);
    for (auto _ : state) {
        // As a session sends: a PDU per call over the component's bytes, the header encoded
        // into a block of its length and the payload chained behind it.
        CBrenSvrSessApplicationData pdu(CBrenSID(0x01200105), CBrenSID(0x01200A02), DP_NORMAL, 13,
                                        payload);
        CRtMessageBlock block(pdu.GetLength());
        benchmark::DoNotOptimize(pdu.Encode(block));
        benchmark::DoNotOptimize(block.GetChainedLength());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SessionDataEncode);

void BM_SessionDataDecode(benchmark::State& state) {
    UseBenchHome();
    CRtMessageBlock payload(kSessionDataLength);
    payload.AdvanceTopLevelWritePtr(kSessionDataLength);
    CBrenSvrSessApplicationData pdu(CBrenSID(0x01200105), CBrenSID(0x01200A02), DP_NORMAL, 13,
                                    payload);
    DecodeRepeatedly(state, pdu);
}
BENCHMARK(BM_SessionDataDecode);

}  // namespace
