// A served block pull inside one process: a member pulls 64 KiB blocks that the group holds
// in memory, the group hands each to the member's send regulator as one data-send item, and
// the regulator cuts it into pull-response pieces that a connection copies out, as a socket
// write would. Beside it, the same bytes copied out in length-prefixed 4 KiB pieces.
#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "Common/sdcommon/pdu/CSDDataPullRqst.h"
#include "support/FileCacheFixture.h"
#include "support/SDEngineFakes.h"
#include "support/ThreadTestUtil.h"
#include "util/filemanager/CFileManager.h"

using namespace sdfakes;

namespace {

const unsigned int kBlockLen = 64 * 1024;
const unsigned int kBlocks = 64;
const unsigned int kFile = 7;

// Counts the CPU time of all threads of the process; time spent blocked does not add to it.
double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// Copies every PDU it takes into one reused buffer and forgets it.
class CopyingConnection : public RecordingConnection {
public:
    // Peek leaves aData as it was, and the string keeps its capacity between calls, so after the
    // largest PDU the copy needs no new memory. The answer is RT_OK every time: the sender never
    // meets a full connection, and the benchmark measures no waiting for one.
    RtResult SendData(CRtMessageBlock& aData, int, RtRudpReliability, unsigned char, int) override {
        m_buffer.resize(aData.GetChainedLength());
        aData.Peek(&m_buffer[0], static_cast<unsigned>(m_buffer.size()));
        bytes += m_buffer.size();
        return RT_OK;
    }
    size_t bytes = 0;

private:
    std::string m_buffer;
};

void BM_ServedPullOf64KiBBlocks(benchmark::State& aState) {
    threadtest::TaskThread caller;
    CRtAutoPtr<TestGroup> group;
    CRtAutoPtr<TestMember> member;
    CRtAutoPtr<CopyingConnection> connection;
    caller.Run([&] {
        CFileManager::Instance()->Initialize(CRtString(), 0, 0);
        group = new TestGroup();
        tagFileInfo info;
        CoCreateFMFileID(info.fileID);
        info.fileHandle = kFile;
        info.fileName = "bench.bin";
        info.flag = tagFileInfo::FFLAG_TEMPORARY;
        info.blockBeg = 1;
        info.blockNum = kBlocks;
        group->OnUpdateFileInfo({info});
        // Every block is written before the first pull, so the timed part finds its data already
        // in the group.
        std::string bytes(kBlockLen, 'x');
        for (unsigned int id = 1; id <= kBlocks; ++id) {
            CRtMessageBlock* data = Block(bytes);
            group->GetFMBlock(kFile, id, 1)->WriteData(kBlockLen, 0, *data);
            data->DestroyChained();
        }
        connection = new CopyingConnection();
        member = new TestMember(0x21, group.Get());
        // The connection is in place before the member joins, so whatever the group sends it from
        // then on has somewhere to go.
        member->UseConnection(connection.Get());
        group->OnUserJoin(member.Get());
    });
    double cpu = 0;
    size_t pulled = 0;
    for (auto _ : aState) {
        caller.Run([&] {
            // Read inside the task, so handing the task to the caller thread is not counted.
            // Building and encoding each request is.
            double start = CpuSeconds();
            for (unsigned int id = 1; id <= kBlocks; ++id) {
                CRtMessageBlock* rqst = Block(EncodeBytes(CSDDataPullRqst(
                    member->GetNodeID(), CBrenSID(0), SD_PRIORITY_NORMAL, kFile, id)));
                group->ProcessShareData(CSDPduBase::TYPE_DATA_PULL_RQST, *rqst);
                rqst->DestroyChained();
            }
            cpu += CpuSeconds() - start;
        });
        // Counts what was asked for, 64 blocks of 65,536 bytes or 4,194,304 bytes an iteration,
        // not what the connection tallied.
        pulled += kBlocks * kBlockLen;
    }
    aState.SetBytesProcessed(static_cast<int64_t>(pulled));
    // A megabyte is 1e6 bytes here: 8 ms of CPU time for one iteration's 4.19 MB gives about 1.9
    // ms per MB.
    aState.counters["cpu_ms_per_MB"] = cpu * 1000.0 / (pulled / 1e6);
    // The group, the member and the connection are let go on the thread that made them, and before
    // the file manager they use is shut down. The empty task after it gives that thread one more
    // turn.
    caller.Run([&] {
        group->Destory();
        member = nullptr;
        group = nullptr;
        connection = nullptr;
        CFileManager::Instance()->UnInitialize();
    });
    caller.Run([] {});
}
BENCHMARK(BM_ServedPullOf64KiBBlocks)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LengthPrefixedCopyOf64KiBBlocks(benchmark::State& aState) {
    std::string block(kBlockLen, 'x');
    std::string out;
    size_t copied = 0;
    double cpu = 0;
    for (auto _ : aState) {
        double start = CpuSeconds();
        for (unsigned int id = 1; id <= kBlocks; ++id) {
            // Each block gives 16 pieces of 4 + 4096 bytes, 1024 pieces an iteration. After the
            // first piece the resize changes nothing, so the loop costs the copying alone.
            // DoNotOptimize keeps the compiler from dropping copies that nobody reads.
            for (unsigned int at = 0; at < kBlockLen; at += 4096) {
                uint32_t length = 4096;
                out.resize(4 + length);
                memcpy(&out[0], &length, 4);
                memcpy(&out[4], block.data() + at, length);
                benchmark::DoNotOptimize(out.data());
            }
        }
        cpu += CpuSeconds() - start;
        // Payload only: the 4-byte prefixes are left out, so that both benchmarks divide by the
        // same bytes.
        copied += kBlocks * kBlockLen;
    }
    aState.SetBytesProcessed(static_cast<int64_t>(copied));
    aState.counters["cpu_ms_per_MB"] = cpu * 1000.0 / (copied / 1e6);
}
BENCHMARK(BM_LengthPrefixedCopyOf64KiBBlocks)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
