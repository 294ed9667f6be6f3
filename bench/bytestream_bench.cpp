// Encoding and decoding through the byte stream: a small PDU-like record, and large raw
// payloads next to plain memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "util/h/RtByteStream.h"

namespace {

typedef CRtByteStreamT<CRtMessageBlock, CRtHostConvertorIntelFirst> Stream;

// 1 + 2 + 4 + 4 + 8 + 4 + 2 bytes of integers and two strings of 2 + 15 and 2 + 20 bytes.
const unsigned kRecordSize = 64;

struct Record {
    unsigned char type = 7;
    unsigned short version = 3;
    unsigned int id = 0xC0FFEE;
    int offset = -12345;
    long long stamp = 1718000000123LL;
    unsigned int flags = 0x5A5A;
    unsigned short port = 5257;
    CRtString name = "participant-042";
    CRtString text = "hello from the room!";
};

void BM_RecordEncodeDecode(benchmark::State& state) {
    const Record in;
    Record out;
    for (auto _ : state) {
        // As an encoder does: a block sized for the record, then a decoder over it.
        CRtMessageBlock mb(kRecordSize);
        Stream writer(mb);
        writer << in.type << in.version << in.id << in.offset << in.stamp << in.flags << in.port
               << in.name << in.text;
        const unsigned encoded = mb.GetChainedLength();
        Stream reader(mb);
        reader >> out.type >> out.version >> out.id >> out.offset >> out.stamp >> out.flags >>
            out.port >> out.name >> out.text;
        if (!writer.IsGood() || !reader.IsGood() || encoded != kRecordSize ||
            mb.GetChainedLength() != 0) {
            state.SkipWithError("record did not round-trip");
            break;
        }
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * kRecordSize);
}
BENCHMARK(BM_RecordEncodeDecode);

const unsigned kPayloadSize = 64 * 1024;

void BM_PayloadThroughStream(benchmark::State& state) {
    std::vector<char> payload(kPayloadSize, 'p');
    std::vector<char> buffer(kPayloadSize);
    std::vector<char> received(kPayloadSize);
    for (auto _ : state) {
        CRtMessageBlock mb(kPayloadSize, buffer.data());
        Stream(mb).Write(payload.data(), kPayloadSize);
        Stream(mb).Read(received.data(), kPayloadSize);
        benchmark::DoNotOptimize(received.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPayloadSize);
}
BENCHMARK(BM_PayloadThroughStream);

// The same two copies, into the buffer and out of it, without the stream.
void BM_PayloadMemcpy(benchmark::State& state) {
    std::vector<char> payload(kPayloadSize, 'p');
    std::vector<char> buffer(kPayloadSize);
    std::vector<char> received(kPayloadSize);
    for (auto _ : state) {
        memcpy(buffer.data(), payload.data(), kPayloadSize);
        benchmark::ClobberMemory();
        memcpy(received.data(), buffer.data(), kPayloadSize);
        benchmark::DoNotOptimize(received.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPayloadSize);
}
BENCHMARK(BM_PayloadMemcpy);

}  // namespace
