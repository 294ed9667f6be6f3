// Throughput of the HTTP message parser on a response with a 1 MiB chunked body that arrives
// in 1 KiB reads, for small, middle-sized and single chunks; the body is copied out once per
// message, as a channel does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "BenchHome.h"
#include "util/framework/RtThreadManager.h"
#include "util/framework/RtTimerQueueOrderedList.h"
#include "util/h/RtMessageBlock.h"
#include "util/network/RtHttpParserT.h"
#include "util/network/RtHttpResponseHead.h"

namespace {

// The whole response is built once as a string and then replayed in slices of kReadLength through
// one parser, which is cleared before each message. The last Analyse() must report a complete
// message, and the content taken from the parser must have the full length, or the benchmark stops
// with an error.
const size_t kBodyLength = 1 << 20;
const size_t kReadLength = 1024;

// Fills the parser's channel parameter; the notification needs no action because the loop checks
// the result itself.
struct Channel {
    void OnResponseFinished() {}
};

std::string ChunkedResponse(size_t aChunkLength) {
    std::string wire =
        "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n"
        "Transfer-Encoding: chunked\r\n\r\n";
    // The chunk length must divide kBodyLength, as the registered sizes do. With 1000 the loop
    // would write 1049 chunks, 1049000 bytes, and the length check would fail.
    for (size_t sent = 0; sent < kBodyLength; sent += aChunkLength) {
        char size[32];
        // Chunk sizes are hexadecimal: 16384 is written as 4000.
        snprintf(size, sizeof(size), "%zx\r\n", aChunkLength);
        wire += size;
        wire.append(aChunkLength, 'x');
        wire += "\r\n";
    }
    return wire + "0\r\n\r\n";
}

void BM_ChunkedBodyIn1KiBReads(benchmark::State& aState) {
    UseBenchHome();
    // Decoders released between messages are deleted through this thread's timer queue.
    CRtTimerQueueOrderedList timers;
    CRtThreadManager::SetCurrentThreadTimerQueue(&timers);
    const std::string wire = ChunkedResponse(static_cast<size_t>(aState.range(0)));
    CRtHttpResponseHead head;
    Channel channel;
    CRtHttpParserT<CRtHttpResponseHead, Channel> parser(head, &channel);

    for (auto _ : aState) {
        parser.Clear();
        RtResult rv = RT_ERROR_PARTIAL_DATA;
        for (size_t pos = 0; pos < wire.size(); pos += kReadLength) {
            unsigned length = static_cast<unsigned>(std::min(kReadLength, wire.size() - pos));
            CRtMessageBlock read(length, wire.data() + pos, 0, length);
            rv = parser.Analyse(read);
        }
        CRtMessageBlock* content = nullptr;
        if (rv != RT_OK || RT_FAILED(parser.GetContent(content)) || !content ||
            content->GetChainedLength() != kBodyLength) {
            aState.SkipWithError("the body was not parsed whole");
            break;
        }
        content->DestroyChained();
        timers.CheckExpire();
    }
    // Counts the bytes on the wire, chunk framing and headers included.
    const double bytes =
        static_cast<double>(aState.iterations()) * static_cast<double>(wire.size());
    aState.SetBytesProcessed(static_cast<int64_t>(bytes));
    aState.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
    // Cleared while the timer queue is still installed, so the final CheckExpire() can delete what
    // this releases. The thread's pointer is then reset because the queue is a local.
    parser.Clear();
    timers.CheckExpire();
    CRtThreadManager::SetCurrentThreadTimerQueue(nullptr);
}
BENCHMARK(BM_ChunkedBodyIn1KiBReads)->ArgName("chunk")->Arg(1024)->Arg(16384)->Arg(1 << 20);

}  // namespace
