// The shared-data file cache on disk: 64 KiB blocks written and read back from the data file,
// beside dd moving the same bytes in the same folder; and the memory the cache holds while
// 1 GiB is written through it at a steady rate, its sweeps running on a simulated clock.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "BenchHome.h"
#include "support/FakeClock.h"
#include "support/ThreadTestUtil.h"
#include "util/filemanager/CFMFile.h"
#include "util/filemanager/CFileManager.h"
#include "util/h/Function.h"
#include "util/h/RtTimerQueueBase.h"

namespace {

using Clock = std::chrono::steady_clock;
// Equals dd's bs=64k, so both sides move the same sizes, and gives the 16 blocks per MiB that the
// memory benchmark counts with.
const unsigned kBlockLen = 64 * 1024;

// Adds no behaviour of its own; Settle needs some task to pass through the read/write thread.
class Noop : public Function::Functor {};

double Seconds(Clock::time_point aStart) {
    return std::chrono::duration<double>(Clock::now() - aStart).count();
}

double MiB(double aBytes) { return aBytes / (1024.0 * 1024.0); }

// Takes the kernel's high-water mark of resident memory for the whole process. The text after the
// six characters of "VmHWM:" goes to atol, which skips the blanks and stops before the unit, so
// "VmHWM:  20480 kB" gives 20480. Without such a line the result is 0.
long PeakRssKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// The cache on a caller thread of its own, in the client role.
class Cache {
public:
    Cache() {
        Run([] { CFileManager::Instance()->Initialize(CRtString(), 0, 0); });
    }
    ~Cache() {
        Run([] { CFileManager::Instance()->UnInitialize(); });
        // An empty task gives the caller thread one more turn after the shutdown, before m_caller
        // is destroyed.
        Run([] {});
    }
    // Callers capture locals by reference and read the results on the next line, so they depend on
    // the task being finished when this returns.
    void Run(std::function<void()> aFn) { m_caller.Run(std::move(aFn)); }
    // Called before the write time is taken and before each sweep, so that the read/write thread's
    // queued work counts in both. The empty task then gives the caller thread a turn.
    void Settle() {
        Run([] { CFileManager::Instance()->Switch2ReadwrThread(new Noop, 1); });
        Run([] {});
    }
    // Moving the FakeClock alone runs no timer here: this makes the caller thread's own timer
    // queue look for expired ones. The cast requires that queue to derive from CRtTimerQueueBase.
    void Tick() {
        Run([this] {
            static_cast<CRtTimerQueueBase*>(m_caller.Get()->GetTimerQueue())->CheckExpire();
        });
    }
    // Blocks are numbered from 1 to aBlocks. Whoever asks for the file must end it with Destory
    // and ReleaseReference, on the caller thread and before the Cache goes.
    CFMFile* NewFile(unsigned aBlocks) {
        CFMFile* made = nullptr;
        Run([&] {
            tagFileInfo info;
            CoCreateFMFileID(info.fileID);
            info.flag = tagFileInfo::FFLAG_TEMPORARY;
            info.blockBeg = 1;
            info.blockNum = aBlocks;
            IFMFile* file = nullptr;
            CFileManager::Instance()->CreateFile(file, info);
            made = static_cast<CFMFile*>(file);
        });
        return made;
    }
    // Fills blocks aFirst to aFirst + aCount - 1 in a single task, all from the same aData, which
    // stays the caller's to destroy. Every GetBlock is paired with a ReleaseReference.
    void Write(CFMFile* aFile, unsigned aFirst, unsigned aCount, CRtMessageBlock* aData) {
        Run([&] {
            for (unsigned id = aFirst; id < aFirst + aCount; ++id) {
                IFMBlock* block = nullptr;
                aFile->GetBlock(block, id, 1);
                block->WriteData(kBlockLen, 0, *aData);
                block->ReleaseReference();
            }
        });
    }

private:
    threadtest::TaskThread m_caller;
};

// Returns a duplicate that outlives the local block; the caller must call DestroyChained on it.
// Filling through the write pointer does not move it, so it is advanced by hand, or the block
// would count as empty.
CRtMessageBlock* Payload() {
    CRtMessageBlock block(kBlockLen);
    for (unsigned i = 0; i < kBlockLen; ++i) block.GetTopLevelWritePtr()[i] = char(i * 31);
    block.AdvanceTopLevelWritePtr(kBlockLen);
    return block.DuplicateChained();
}

// The time includes starting the shell and dd. A failed command gives 0, which the counters test
// before dividing.
double DdSeconds(const std::string& aCommand) {
    auto start = Clock::now();
    if (std::system(aCommand.c_str()) != 0) return 0;
    return Seconds(start);
}

void BM_CacheDiskWriteReadVsDd(benchmark::State& aState) {
    UseBenchHome();
    const unsigned blocks = static_cast<unsigned>(aState.range(0));
    const double bytes = double(blocks) * kBlockLen;
    FakeClock clock;
    for (auto _ : aState) {
        Cache cache;
        CRtMessageBlock* data = Payload();
        CFMFile* file = cache.NewFile(blocks);
        auto start = Clock::now();
        cache.Write(file, 1, blocks, data);
        cache.Settle();
        double write = Seconds(start);
        // Simulated time jumps 241 seconds at no real cost before FreeMemory, so that the read
        // timed next goes to the data file and not to memory.
        clock.Advance(CRtTimeValue(241L));
        cache.Run([&] { file->FreeMemory(); });
        start = Clock::now();
        cache.Run([&] {
            for (unsigned id = 1; id <= blocks; ++id) {
                IFMBlock* block = nullptr;
                file->GetBlock(block, id, 0);
                CRtMessageBlock* read = nullptr;
                block->ReadData(0, kBlockLen, read);
                // ReadData hands out a chain that the reader must destroy, once per block.
                read->DestroyChained();
                block->ReleaseReference();
            }
        });
        double read = Seconds(start);
        cache.Run([&] {
            file->Destory(1);
            file->ReleaseReference();
        });
        data->DestroyChained();

        std::string target = std::string(CFileManager::Instance()->GetDataDir()) + "dd.bin";
        std::string count = std::to_string(blocks);
        double ddWrite = DdSeconds("dd if=/dev/zero of=" + target + " bs=64k count=" + count +
                                   " conv=notrunc status=none");
        double ddRead =
            DdSeconds("dd if=" + target + " of=/dev/null bs=64k count=" + count + " status=none");
        std::remove(target.c_str());
        aState.counters["write_MBps"] = MiB(bytes) / write;
        aState.counters["read_MBps"] = MiB(bytes) / read;
        aState.counters["dd_write_MBps"] = ddWrite > 0 ? MiB(bytes) / ddWrite : 0;
        aState.counters["dd_read_MBps"] = ddRead > 0 ? MiB(bytes) / ddRead : 0;
        // Time over time for the same bytes: above 1 the cache was faster. With dd at 0.2 s and
        // the cache at 0.25 s this is 0.8.
        aState.counters["write_vs_dd"] = ddWrite > 0 ? ddWrite / write : 0;
        aState.counters["read_vs_dd"] = ddRead > 0 ? ddRead / read : 0;
    }
}
// 4096 blocks of 64 KiB are 256 MiB, moved once.
BENCHMARK(BM_CacheDiskWriteReadVsDd)->Arg(4096)->Iterations(1)->Unit(benchmark::kMillisecond);

// 1 GiB arrives at aState.range(0) MiB/s of simulated time, the cache's minute ticks passing
// as it does; the memory it holds is sampled at every tick.
void BM_CacheMemoryUnder1GiBWrite(benchmark::State& aState) {
    UseBenchHome();
    const unsigned mibPerSecond = static_cast<unsigned>(aState.range(0));
    const unsigned blocksPerSecond = mibPerSecond * 16;
    // 16384 blocks of 64 KiB make 1 GiB, split evenly over the two files below.
    const unsigned total = 16384;
    FakeClock clock;
    for (auto _ : aState) {
        Cache cache;
        CRtMessageBlock* data = Payload();
        CFMFile* files[2] = {cache.NewFile(8192), cache.NewFile(8192)};
        unsigned peak = 0, written = 0, second = 0;
        while (written < total) {
            unsigned count = std::min(blocksPerSecond, total - written);
            // A batch must not cross from one file into the other, so blocksPerSecond has to
            // divide 8192; 16 and 64 do. At 4 MiB/s, with 8256 blocks written, this fills blocks
            // 65 to 128 of the second file.
            cache.Write(files[written / 8192], written % 8192 + 1, count, data);
            written += count;
            clock.Advance(CRtTimeValue(1L));
            // One pass is one simulated second. At 1 MiB/s the run lasts 1024 of them and sweeps
            // 17 times, at 4 MiB/s 256 and 4 times.
            if (++second % 60 == 0) {
                cache.Settle();
                cache.Tick();
            }
            // Sampled every simulated second, so the growth between two sweeps is seen as well; in
            // a second with a sweep the sample comes after it.
            peak = std::max(peak, CFileManager::Instance()->GetMemoCount());
        }
        aState.counters["ceiling_MiB"] = MiB(CFileManager::Instance()->GetMemoMax());
        aState.counters["peak_held_MiB"] = MiB(peak);
        cache.Run([&] {
            for (CFMFile* file : files) {
                file->Destory(1);
                file->ReleaseReference();
            }
        });
        data->DestroyChained();
    }
    // The mark covers the process since its start and does not fall, so a later row includes what
    // earlier benchmarks used.
    aState.counters["peak_rss_MiB"] = PeakRssKiB() / 1024.0;
}
BENCHMARK(BM_CacheMemoryUnder1GiBWrite)
    ->Arg(1)
    ->Arg(4)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
