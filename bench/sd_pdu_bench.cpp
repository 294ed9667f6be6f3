// Encode and decode of the two shared-data PDUs that carry the most: a 4 KiB block piece
// (405) and an owned-blocks notice of 1,000 ids (409). Allocations and their bytes are
// counted per operation, so a copy of the piece's data would show as 4 KiB more.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "BenchHome.h"
#include "Common/sdcommon/pdu/CSDDataOwnnNotify.h"
#include "Common/sdcommon/pdu/CSDDataPullRspn.h"

// Replaces the global operator new so that each call adds to two process-wide totals, which every
// benchmark reads through an AllocationMeter placed around its timed loop. Source blocks, id lists
// and, for decoding, the encoded message are made before the meter, so they stay out of the
// figures. The encode loops build a PDU and a message sized by its GetLength each time; the decode
// loops read a new duplicate of one message. Memory comes straight from the C library's entry
// points, which do not pass through the counters.
extern "C" void* __libc_malloc(std::size_t);
extern "C" void __libc_free(void*);

namespace {
// Constant-initialized, so it is ready for allocations made by other static constructors before
// main.
std::atomic<long> g_allocations{0};
std::atomic<long> g_bytes{0};

// Relaxed order is enough because the totals guard no other data. A zero size still asks for one
// byte, since malloc(0) may return null and the throwing operator new would take that for failure.
void* Allocate(std::size_t aSize) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(static_cast<long>(aSize), std::memory_order_relaxed);
    return __libc_malloc(aSize ? aSize : 1);
}
}  // namespace

// The default operator new[] forwards here, so arrays are counted too.
void* operator new(std::size_t aSize) {
    if (void* p = Allocate(aSize)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t aSize, const std::nothrow_t&) noexcept { return Allocate(aSize); }
// Leaves the totals alone: they count what was requested, not what is still live.
void operator delete(void* aPointer) noexcept { __libc_free(aPointer); }
void operator delete(void* aPointer, std::size_t) noexcept { __libc_free(aPointer); }

namespace {

const CBrenSID kSrc(0x11000100), kDst(0x12000100);

// Allocation counters per iteration, taken around the timed loop.
class AllocationMeter {
public:
    explicit AllocationMeter(benchmark::State& aState)
        : m_state(aState), m_allocations(g_allocations.load()), m_bytes(g_bytes.load()) {}
    // Works on differences because the totals are never reset: 3,000 more allocations over 1,000
    // iterations give 3 per operation. Must run after the loop, when iterations() is final.
    ~AllocationMeter() {
        double n = static_cast<double>(m_state.iterations());
        m_state.counters["allocs_per_op"] = (g_allocations.load() - m_allocations) / n;
        m_state.counters["alloc_bytes_per_op"] = (g_bytes.load() - m_bytes) / n;
    }

private:
    benchmark::State& m_state;
    long m_allocations;
    long m_bytes;
};

// The local block ends with this call, so the caller gets a heap duplicate and must release it
// with DestroyChained.
CRtMessageBlock* OwnedBytes(unsigned aLength) {
    CRtMessageBlock block(aLength);
    block.AdvanceTopLevelWritePtr(aLength);
    return block.DuplicateChained();
}

void BM_Encode405Piece4KiB(benchmark::State& aState) {
    UseBenchHome();
    CRtMessageBlock* data = OwnedBytes(4096);
    {
        AllocationMeter meter(aState);
        for (auto _ : aState) {
            CSDDataPullRspn pdu(kSrc, kDst, 1, 2, 10000, 4096, data);
            CRtMessageBlock message(pdu.GetLength());
            pdu.Encode(message);
            benchmark::DoNotOptimize(message.GetChainedLength());
        }
    }
    data->DestroyChained();
}
BENCHMARK(BM_Encode405Piece4KiB);

void BM_Decode405Piece4KiB(benchmark::State& aState) {
    UseBenchHome();
    CRtMessageBlock* data = OwnedBytes(4096);
    CSDDataPullRspn pdu(kSrc, kDst, 1, 2, 10000, 4096, data);
    CRtMessageBlock message(pdu.GetLength());
    pdu.Encode(message);
    // Joins the encoded chain into contiguous bytes, so decoding starts from a single block.
    CRtString flat = message.FlattenChained();
    CRtMessageBlock received(static_cast<unsigned>(flat.size()));
    received.Write(flat.data(), static_cast<unsigned>(flat.size()));
    {
        AllocationMeter meter(aState);
        for (auto _ : aState) {
            // A received message as the link hands it over: a block over the shared buffer.
            CRtMessageBlock* copy = received.DuplicateChained();
            // The duplicate made just above is inside the metered loop, so its allocations count
            // towards the decode figure.
            CSDDataPullRspn back;
            back.Decode(*copy);
            benchmark::DoNotOptimize(back.GetDataLen());
            copy->DestroyChained();
        }
    }
    data->DestroyChained();
}
BENCHMARK(BM_Decode405Piece4KiB);

void BM_Encode409ThousandIds(benchmark::State& aState) {
    UseBenchHome();
    std::vector<unsigned int> ids(1000);
    for (unsigned i = 0; i < ids.size(); ++i) ids[i] = i + 1;
    AllocationMeter meter(aState);
    for (auto _ : aState) {
        CSDDataOwnnNotify pdu(kSrc, kDst, 1, 1, 0);
        // Inside the loop on purpose: handing over the 1,000 ids is part of the measured cost.
        pdu.SetBlocks(ids);
        CRtMessageBlock message(pdu.GetLength());
        pdu.Encode(message);
        benchmark::DoNotOptimize(message.GetChainedLength());
    }
}
BENCHMARK(BM_Encode409ThousandIds);

void BM_Decode409ThousandIds(benchmark::State& aState) {
    UseBenchHome();
    CSDDataOwnnNotify pdu(kSrc, kDst, 1, 1, 0);
    for (unsigned i = 1; i <= 1000; ++i) pdu.AddBlock(i);
    CRtMessageBlock message(pdu.GetLength());
    pdu.Encode(message);
    AllocationMeter meter(aState);
    for (auto _ : aState) {
        CRtMessageBlock* copy = message.DuplicateChained();
        CSDDataOwnnNotify back;
        back.Decode(*copy);
        benchmark::DoNotOptimize(back.GetBlockCount());
        copy->DestroyChained();
    }
}
BENCHMARK(BM_Decode409ThousandIds);

}  // namespace
