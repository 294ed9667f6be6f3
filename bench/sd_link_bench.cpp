// Block pulls over 127.0.0.1 from a serving member: a group holds 64 KiB blocks in memory and
// serves them over its peer link, as another client pulls them. The puller is either the wire
// alone (pull requests sent at once) or a real peer link of a second group, whose pull
// requests go through its send regulator as control PDUs and whose pieces are written into
// its own cached blocks; the serving member runs in this process or in a second process (this
// program started again to serve). Beside them, the same bytes in 64 KiB messages over
// length-packaged TCP between two endpoints of this process. Figures: MiB/s, the ratio to the
// length-packaged TCP, and the CPU time per MiB of both ends.
#include <benchmark/benchmark.h>
#include <ftw.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "BenchHome.h"
#include "BenchNetwork.h"
#include "Common/sdcommon/pdu/CSDDataPullRqst.h"
#include "support/SDLinkLoopback.h"
#include "util/framework/RtInetAddr.h"
#include "util/network/RtConnectionManager.h"

using namespace sdfakes;
using namespace sdlinkfakes;

namespace {

const unsigned int kBlockLen = 64 * 1024;
const unsigned int kBlocks = 64;
const unsigned int kFile = 7;
// The two ends need different node IDs: these are 0x09000100 and 0x09000200.
const unsigned int kServing = 9u << 24 | 1u << 8;
const unsigned int kPulling = 9u << 24 | 2u << 8;

// Covers all threads of this process, so both ends when the serving member runs here. A serving
// child is added through ServingProcess::CpuSeconds.
double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}
double Seconds(std::chrono::steady_clock::duration aSpan) {
    return std::chrono::duration<double>(aSpan).count();
}
// Polls on the calling thread, so a condition that looks at network-thread state must go there
// itself through OnNetwork. The 200 microsecond sleep means that a time taken after this can be
// that much late or a little more. Gives up with false after 120 seconds.
bool WaitFor(const std::function<bool()>& aDone) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!aDone()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Each call makes a new file ID under the same handle, kFile. Pull requests name the handle, so
// the serving and the pulling group can each register a record of their own.
tagFileInfo Record() {
    tagFileInfo info;
    CoCreateFMFileID(info.fileID);
    info.fileHandle = kFile;
    info.fileName = "bench.bin";
    info.flag = tagFileInfo::FFLAG_TEMPORARY;
    info.blockBeg = 1;
    info.blockNum = kBlocks;
    return info;
}

// The serving group on the network thread with every block in memory.
struct Serving {
    // Everything is set up in one network-thread task, and the group is entered under "bench"
    // last, once its blocks are filled. A puller has to ask for that same name.
    Serving() {
        nettest::OnNetwork([this] {
            started = loop.Start();
            group = new LinkGroup("bench");
            group->SetLocalID(kServing);
            group->serveRealPulls = true;
            group->OnUpdateFileInfo({Record()});
            std::string bytes(kBlockLen, 'b');
            for (unsigned int id = 1; id <= kBlocks; ++id) {
                CRtMessageBlock* data = Block(bytes);
                group->GetFMBlock(kFile, id, 1)->WriteData(kBlockLen, 0, *data);
                data->DestroyChained();
            }
            loop.service.groups["bench"] = group;
        });
    }
    // The group's reference is dropped before the loop stops. The empty task then gives the
    // network thread one more turn while the members still exist.
    ~Serving() {
        nettest::OnNetwork([this] {
            group = nullptr;
            loop.Stop();
        });
        nettest::OnNetwork([] {});
    }
    LinkLoopback loop;
    CRtAutoPtr<LinkGroup> group;
    bool started = false;
};

// The serving member in a second process: this program started again with the serving
// switch, which serves until its standard input closes.
const char* const kServeSwitch = "CONFKIT_SD_LINK_BENCH_SERVE=1";

class ServingProcess {
public:
    // Starts the child and blocks until it prints its port. The address is filled in only after a
    // nonzero port was read; on any failure it stays as constructed, and BM_PeerPullByALink checks
    // its port before going on.
    ServingProcess() {
        char dir[] = "/tmp/confkit-bench-serve-XXXXXX";
        if (!mkdtemp(dir)) return;
        m_home = dir;
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        // The strings and the array are built before the fork. This process has other threads, and
        // a child forked from it should call nothing but async-signal-safe functions, such as
        // dup2, close and execle, until the exec.
        const std::string home = "BRVK_RT_HOME=" + m_home;
        char* envp[] = {const_cast<char*>(kServeSwitch), const_cast<char*>(home.c_str()), nullptr};
        m_pid = fork();
        if (m_pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            // Without this the child would hold a write end of its own standard input and would
            // never see it close, which is its signal to stop.
            close(in[1]);
            close(out[0]);
            execle("/proc/self/exe", "sd_link_bench", static_cast<char*>(nullptr), envp);
            // Reached only when the exec fails. _exit leaves out the exit handlers and the
            // flushing of stdio buffers that the child copied from its parent.
            _exit(127);
        }
        close(in[0]);
        // With the parent's copy of the write end closed, a child that dies before printing gives
        // fscanf an end of file instead of a wait without end.
        close(out[1]);
        m_toChild = in[1];
        m_fromChild = fdopen(out[0], "r");
        unsigned int port = 0;
        // The child prints port=0 when its link did not start, which the last test turns away.
        if (m_pid > 0 && m_fromChild && fscanf(m_fromChild, "port=%u", &port) == 1 && port)
            address =
                TransportAddress("127.0.0.1", static_cast<unsigned short>(port), NET_PROTOCOL_TCP);
    }
    // The order matters: closing the pipe tells the child to stop, and waiting before that would
    // never return. Its home folder is removed after it has exited, so it cannot write there any
    // more. FTW_DEPTH gives a folder's contents before the folder, as remove needs it empty, and
    // FTW_PHYS does not follow symbolic links.
    ~ServingProcess() {
        if (m_toChild >= 0) close(m_toChild);
        if (m_pid > 0) waitpid(m_pid, nullptr, 0);
        if (m_fromChild) fclose(m_fromChild);
        if (!m_home.empty())
            nftw(
                m_home.c_str(),
                [](const char* aPath, const struct stat*, int, struct FTW*) {
                    return remove(aPath);
                },
                16, FTW_DEPTH | FTW_PHYS);
    }
    // The child's CPU time so far.
    double CpuSeconds() const {
        std::ifstream stat("/proc/" + std::to_string(m_pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The command name stands in parentheses and may itself hold blanks or parentheses, so the
        // split starts after the last one.
        size_t at = text.rfind(')');
        if (at == std::string::npos) return 0;
        std::vector<std::string> fields;
        size_t pos = at + 2;
        while (pos < text.size()) {
            size_t end = text.find(' ', pos);
            fields.push_back(text.substr(pos, end - pos));
            if (end == std::string::npos) break;
            pos = end + 1;
        }
        // The list starts with the third field of the line, so the 14th is at index 11 and the
        // 15th at 12. With 100 ticks a second, 150 and 50 ticks give 2 seconds; shorter spans than
        // a tick do not show.
        if (fields.size() < 13) return 0;
        // utime and stime, the 14th and 15th fields of the line.
        return (std::stod(fields[11]) + std::stod(fields[12])) / sysconf(_SC_CLK_TCK);
    }

    TransportAddress address;

private:
    std::string m_home;
    // The -1 values and the null stream let the destructor tell what was opened when the
    // constructor returned early.
    pid_t m_pid = -1;
    int m_toChild = -1;
    FILE* m_fromChild = nullptr;
};

// Started with the serving switch, the program serves instead of measuring.
const bool s_served = [] {
    if (!getenv("CONFKIT_SD_LINK_BENCH_SERVE")) return false;
    CRtLog::Instance()->SetLogLevel(0);
    {
        // The inner scope ends the group and its loop before _exit, which runs no destructors.
        Serving serving;
        printf("port=%u\n", serving.started ? serving.loop.listen.m_wPort : 0u);
        // Standard output is a pipe here and so fully buffered; without the flush the parent would
        // wait for a line that never leaves.
        fflush(stdout);
        char byte = 0;
        // Any byte read is ignored; the loop ends at end of file or on an error.
        while (read(0, &byte, 1) > 0) {
        }
    }
    _exit(0);
}();

// Both times are for the same number of bytes, so their quotient is the ratio of the speeds. For
// 64 MiB in 0.5 s against 0.4 s for the baseline, it reports 128 and 160 MiB/s and a ratio of 0.8.
void Report(benchmark::State& aState, double aBytes, double aSeconds, double aCpu,
            double aBaselineSeconds) {
    const double mib = aBytes / (1 << 20);
    aState.SetBytesProcessed(static_cast<int64_t>(aBytes));
    aState.counters["MiBps"] = mib / aSeconds;
    aState.counters["lenpkg_MiBps"] = mib / aBaselineSeconds;
    aState.counters["ratio_to_lenpkg"] = aBaselineSeconds / aSeconds;
    aState.counters["cpu_ms_per_MiB"] = aCpu * 1000 / mib;
}

// 64 KiB messages over length-packaged TCP between two endpoints of this process.
class LenPkgPair : public IRtAcceptorConnectorSink {
public:
    // The pair itself is the acceptor's sink and m_sender the connector's, so the two ends of the
    // one connection land in different objects. The transports are set on the network thread, so
    // the wait looks at them there too.
    LenPkgPair() : m_receiver(*this), m_sender() {
        m_port = FreeLoopbackPort();
        nettest::OnNetwork([&] {
            CRtConnectionManager* manager = CRtConnectionManager::Instance();
            manager->CreateConnectionServer(RT_CONNECTION_TYPE_LENPKG_TCP, m_acceptor.ParaOut());
            m_acceptor->StartListen(this, CRtInetAddr("127.0.0.1", m_port));
            manager->CreateConnectionClient(RT_CONNECTION_TYPE_LENPKG_TCP, m_connector.ParaOut());
            m_connector->AsycConnect(&m_sender, CRtInetAddr("127.0.0.1", m_port));
        });
        WaitFor([&] {
            bool up = false;
            nettest::OnNetwork(
                [&] { up = m_sender.transport.Get() && m_receiver.transport.Get(); });
            return up;
        });
    }
    ~LenPkgPair() {
        nettest::OnNetwork([&] {
            m_sender.Close();
            m_receiver.Close();
            m_acceptor->StopListen(RT_OK);
            m_acceptor = nullptr;
            m_connector = nullptr;
        });
    }
    // Returns the seconds until the last message arrived, or 0 when it timed out. The receiver's
    // counters are set in the same network task as the start, ahead of the first message. The
    // sender keeps a pointer to the local proto and reads it only while it has messages left to
    // send.
    double Transfer(size_t aCount) {
        CRtMessageBlock proto(kBlockLen);
        proto.AdvanceTopLevelWritePtr(kBlockLen);
        m_done = false;
        auto start = std::chrono::steady_clock::now();
        nettest::OnNetwork([&] {
            m_receiver.expected = aCount;
            m_receiver.received = 0;
            m_sender.Start(&proto, aCount);
        });
        if (!WaitFor([&] { return m_done.load(); })) return 0;
        return Seconds(std::chrono::steady_clock::now() - start);
    }
    void OnConnectIndication(int aReason, IRtTransport* aTrpt, IRtAcceptorConnectorId*) override {
        // Takes one connection; while it is held, further ones are ignored.
        if (aReason != RT_OK || m_receiver.transport.Get()) return;
        m_receiver.transport = aTrpt;
        aTrpt->OpenWithSink(&m_receiver);
    }

private:
    struct Receiver : IRtTransportSink {
        explicit Receiver(LenPkgPair& aPair) : pair(aPair) {}
        void OnReceive(CRtMessageBlock&, IRtTransport*, CRtTransportParameter*) override {
            // Counts messages, not bytes: the length-packaged connection delivers each message
            // whole. The equality sets the flag once per transfer.
            if (++received == expected) pair.m_done = true;
        }
        void OnSend(IRtTransport*, CRtTransportParameter*) override {}
        void OnDisconnect(int, IRtTransport*) override { transport = nullptr; }
        void Close() {
            if (transport.Get()) transport->Disconnect(RT_OK);
            transport = nullptr;
        }
        LenPkgPair& pair;
        CRtAutoPtr<IRtTransport> transport;
        size_t expected = 0;
        size_t received = 0;
    };
    struct Sender : IRtTransportSink, IRtAcceptorConnectorSink {
        void OnConnectIndication(int aReason, IRtTransport* aTrpt,
                                 IRtAcceptorConnectorId*) override {
            if (aReason != RT_OK) return;
            transport = aTrpt;
            aTrpt->OpenWithSink(this);
        }
        void Start(const CRtMessageBlock* aProto, size_t aCount) {
            proto = aProto;
            left = aCount;
            Pump();
        }
        // Sends until the connection refuses, then returns; OnSend calls it again when there is
        // room. A refused message is still owned here, so it is destroyed and not counted, and the
        // next call makes a new duplicate. An accepted one is left to the transport.
        void Pump() {
            while (left > 0 && transport.Get()) {
                CRtMessageBlock* message = proto->DuplicateChained();
                if (transport->SendData(*message, 1, 1) != RT_OK) {
                    message->DestroyChained();
                    return;
                }
                --left;
            }
        }
        void OnReceive(CRtMessageBlock&, IRtTransport*, CRtTransportParameter*) override {}
        void OnSend(IRtTransport*, CRtTransportParameter*) override { Pump(); }
        void OnDisconnect(int, IRtTransport*) override { transport = nullptr; }
        void Close() {
            if (transport.Get()) transport->Disconnect(RT_OK);
            transport = nullptr;
        }
        CRtAutoPtr<IRtTransport> transport;
        const CRtMessageBlock* proto = nullptr;
        size_t left = 0;
    };

    Receiver m_receiver;
    Sender m_sender;
    // Set on the network thread and polled by the benchmark's thread, hence atomic.
    std::atomic<bool> m_done{false};
    unsigned short m_port = 0;
    CRtAutoPtr<IRtAcceptor> m_acceptor;
    CRtAutoPtr<IRtConnector> m_connector;
};

// The wire alone pulls every block at once and counts the piece bytes that come back.
void BM_PeerPullByTheWire(benchmark::State& aState) {
    UseBenchHome();
    Serving serving;
    LenPkgPair baseline;
    RawPeer puller(serving.loop.listen);
    std::atomic<size_t> bytes{0};
    puller.onData = [&](CRtMessageBlock& aData) {
        unsigned short type = 0;
        // Takes 48 bytes off each response, so that only block data counts towards the 4,194,304
        // bytes an iteration waits for.
        if (CSDPduBase::PeekType(aData, type) == RT_OK && type == CSDPduBase::TYPE_DATA_PULL_RSPN)
            bytes += aData.GetChainedLength() - 48;
        return type == CSDPduBase::TYPE_DATA_PULL_RSPN;
    };
    if (!serving.started || !WaitFor([&] { return puller.Connected(); })) {
        aState.SkipWithError("no loopback link");
        return;
    }
    // The link is authorized before the first pull, and the wait for the answer keeps that
    // exchange out of the timing. The group name is the one that Serving registered.
    puller.Send(CSDNodeAuthRqst(CBrenSID(kPulling), CBrenSID(kServing), CSDGroupInfo("bench"),
                                TransportAddress("127.0.0.1", 7100, NET_PROTOCOL_TCP), 100));
    WaitFor([&] { return puller.Count(CSDPduBase::TYPE_NODE_AUTH_RSPN) > 0; });
    // Encoded once, ahead of the timing; every iteration sends the same 64 requests again.
    std::vector<std::string> pulls;
    for (unsigned int id = 1; id <= kBlocks; ++id)
        pulls.push_back(EncodeBytes(CSDDataPullRqst(CBrenSID(kPulling), CBrenSID(kServing),
                                                    SD_PRIORITY_NORMAL, kFile, id)));
    double seconds = 0, cpu = 0, baselineSeconds = 0, total = 0;
    for (auto _ : aState) {
        bytes = 0;
        const double cpu0 = CpuSeconds();
        auto start = std::chrono::steady_clock::now();
        puller.SendAll(pulls);
        if (!WaitFor([&] { return bytes.load() >= size_t(kBlocks) * kBlockLen; })) {
            aState.SkipWithError("pull stalled");
            return;
        }
        // Taken before anything else, so that neither reading the CPU clock nor the baseline
        // transfer below counts in the iteration's time.
        const double run = Seconds(std::chrono::steady_clock::now() - start);
        cpu += CpuSeconds() - cpu0;
        seconds += run;
        aState.SetIterationTime(run);
        total += double(kBlocks) * kBlockLen;
        baselineSeconds += baseline.Transfer(kBlocks);
    }
    Report(aState, total, seconds, cpu, baselineSeconds);
}
BENCHMARK(BM_PeerPullByTheWire)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

// A real peer link of a second group pulls every block into its own cached file, from a
// member in this process or in another.
void BM_PeerPullByALink(benchmark::State& aState) {
    UseBenchHome();
    const bool apart = aState.range(1) != 0;
    std::unique_ptr<Serving> serving;
    std::unique_ptr<ServingProcess> process;
    LinkLoopback own;  // the puller's links and cache, when the serving member is elsewhere
    bool started = false;
    TransportAddress address;
    if (apart) {
        process.reset(new ServingProcess);
        address = process->address;
        // The puller needs links of its own only here; with both ends in one process, the loop
        // inside Serving does for both.
        nettest::OnNetwork([&] { started = own.Start() && address.m_wPort != 0; });
    } else {
        serving.reset(new Serving);
        started = serving->started;
        address = serving->loop.listen;
    }
    LenPkgPair baseline;
    CRtAutoPtr<LinkGroup> pulling;
    CRtAutoPtr<CSDCliUser> link;
    nettest::OnNetwork([&] {
        pulling = new LinkGroup("bench");
        pulling->SetLocalID(kPulling);
        SDDataAddressItem holder;
        holder.address = address;
        holder.nodeID = CBrenSID(kServing);
        CSDCliUser* made = nullptr;
        pulling->GetP2PUserByAddr(holder, made);
        link = made;
        // GetP2PUserByAddr returns the user with a reference for the caller. The smart pointer has
        // taken its own, so this one is given back.
        if (made) made->ReleaseReference();
    });
    auto authorized = [&] {
        bool up = false;
        nettest::OnNetwork([&] { up = link.Get() && link->IsAuthorized(); });
        return up;
    };
    if (!started || !WaitFor(authorized)) {
        aState.SkipWithError("no loopback link");
        return;
    }
    // The sum of both ends wherever they run; the child's part moves in whole clock ticks.
    auto cpuNow = [&] { return CpuSeconds() + (process ? process->CpuSeconds() : 0); };
    double seconds = 0, cpu = 0, baselineSeconds = 0, total = 0;
    // 0: every pull request at once; 1: the next one when the block before it is complete.
    const bool oneAtATime = aState.range(0) != 0;
    // One at a time, 8 blocks or 512 KiB make a run. The baseline then moves 8 messages too, but
    // without waiting between them, so the ratio also shows the round trip that each block costs.
    const unsigned int blocks = oneAtATime ? 8 : kBlocks;
    auto complete = [&] {
        size_t count = 0;
        nettest::OnNetwork([&] { count = pulling->pullResults.size(); });
        return count;
    };
    for (auto _ : aState) {
        nettest::OnNetwork([&] {
            // A fresh file each run, so that every block is fetched again.
            pulling->RemoveFile(kFile);
            // Completions are counted by the size of this list, so it must start each run empty.
            // The blocks are also obtained here, before the clock starts.
            pulling->pullResults.clear();
            pulling->OnUpdateFileInfo({Record()});
            for (unsigned int id = 1; id <= blocks; ++id) pulling->GetFMBlock(kFile, id, 1);
        });
        const double cpu0 = cpuNow();
        auto start = std::chrono::steady_clock::now();
        bool done = true;
        for (unsigned int id = 1; id <= blocks && done; ++id) {
            nettest::OnNetwork([&] { link->BlockPullRqst(kFile, id, SD_PRIORITY_NORMAL); });
            // With the list empty at the start, block id is complete once the list holds id
            // results. Each of these waits can end one polling sleep late, so this mode carries
            // that cost per block, while pulling all at once carries it once.
            if (oneAtATime) done = WaitFor([&] { return complete() >= id; });
        }
        done = done && WaitFor([&] { return complete() >= blocks; });
        if (!done) {
            aState.SkipWithError("pull stalled");
            return;
        }
        const double run = Seconds(std::chrono::steady_clock::now() - start);
        cpu += cpuNow() - cpu0;
        seconds += run;
        aState.SetIterationTime(run);
        total += double(blocks) * kBlockLen;
        baselineSeconds += baseline.Transfer(blocks);
    }
    Report(aState, total, seconds, cpu, baselineSeconds);
    // The link goes before its group, and both before the loop they run on. own was started only
    // for a serving member in another process, so it is stopped only then.
    nettest::OnNetwork([&] {
        link->Destory();
        link = nullptr;
        pulling->Destory();
        pulling = nullptr;
        if (apart) own.Stop();
    });
}
// {one at a time, serving member in another process}
BENCHMARK(BM_PeerPullByALink)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

}  // namespace
