// Loopback throughput of the reliable TCP connection with 1 KiB and 64 KiB messages, next to the
// plain TCP transport moving the same messages in the same run (both from the connection
// manager, on the network thread); and the time from a cut TCP link to the first message
// delivered over the resumed connection, which includes the client's 3-second reconnect delay.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include "BenchHome.h"
#include "BenchNetwork.h"
#include "util/framework/RtInetAddr.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtThreadInterface.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtConnectionManager.h"

using benchnet::OnNetwork;

namespace {

const size_t kBytesPerRun = 64u * 1024 * 1024;

// One end of a connection on the network thread. It sends `count` messages of one size as fast
// as the connection takes them (a plain transport may take part of one; the rest goes after
// OnSend), and counts what arrives; the benchmark thread waits on the counts.
class End : public IRtAcceptorConnectorSink, public IRtTransportSink {
public:
    void OnConnectIndication(int aReason, IRtTransport* aTrpt, IRtAcceptorConnectorId*) override {
        if (aReason != RT_OK || conn.Get()) return;
        aTrpt->OpenWithSink(this);
        std::lock_guard<std::mutex> lock(m_Mutex);
        conn = aTrpt;
        m_Cond.notify_all();
    }
    void OnReceive(CRtMessageBlock& aData, IRtTransport*, CRtTransportParameter*) override {
        m_nBytes += aData.GetChainedLength();
        ++m_nMessages;
        Signal();
    }
    void OnSend(IRtTransport*, CRtTransportParameter*) override { Pump(); }
    void OnDisconnect(int, IRtTransport*) override {}

    // Network thread.
    void Send(size_t aCount, unsigned aSize) {
        m_strMessage.assign(aSize, 'm');
        m_nLeft = aCount;
        Pump();
    }
    template <class Done>
    void WaitFor(Done aDone) {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Cond.wait_for(lock, std::chrono::seconds(60), aDone);
    }

    CRtAutoPtr<IRtTransport> conn;
    std::atomic<size_t> m_nBytes{0};
    std::atomic<size_t> m_nMessages{0};

private:
    void Signal() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Cond.notify_all();
    }
    void Pump() {
        while (m_nLeft > 0) {
            if (!m_pPending) {
                CRtMessageBlock wrap(static_cast<unsigned>(m_strMessage.size()),
                                     m_strMessage.data(), CRtMessageBlock::EXTERNAL_DATA,
                                     static_cast<unsigned>(m_strMessage.size()));
                m_pPending = wrap.DuplicateChained();
            }
            if (conn->SendData(*m_pPending, 1, 1, IRtTransport::DP_MEDIUM, 1) != RT_OK) return;
            m_pPending = nullptr;
            --m_nLeft;
        }
    }

    std::string m_strMessage;
    CRtMessageBlock* m_pPending = nullptr;
    size_t m_nLeft = 0;
    std::mutex m_Mutex;
    std::condition_variable m_Cond;
};

// A connected client and server of one type word from the connection manager.
struct Pair {
    explicit Pair(uint32_t aType) {
        UseBenchHome();
        signal(SIGPIPE, SIG_IGN);
        CRtInetAddr addr("127.0.0.1", FreeLoopbackPort());
        OnNetwork([&] {
            CRtConnectionManager* manager = CRtConnectionManager::Instance();
            if (manager->CreateConnectionServer(aType, acceptor.ParaOut()) != RT_OK ||
                acceptor->StartListen(&server, addr) != RT_OK ||
                manager->CreateConnectionClient(aType, connector.ParaOut()) != RT_OK)
                return;
            connector->AsycConnect(&client, addr);
        });
        for (End* end : {&client, &server}) end->WaitFor([end] { return end->conn.Get(); });
    }
    ~Pair() {
        OnNetwork([&] {
            for (End* end : {&client, &server}) {
                if (end->conn.Get()) end->conn->Disconnect(0);
                end->conn = nullptr;
            }
            if (connector.Get()) connector->CancelConnect();
            connector = nullptr;
            if (acceptor.Get()) acceptor->StopListen(0);
            acceptor = nullptr;
        });
    }
    bool Ok() { return client.conn.Get() && server.conn.Get(); }

    End client;
    End server;
    CRtAutoPtr<IRtAcceptor> acceptor;
    CRtAutoPtr<IRtConnector> connector;
};

// range(0): the type word; range(1): the message size.
void BM_LoopbackThroughput(benchmark::State& aState) {
    Pair pair(static_cast<uint32_t>(aState.range(0)));
    if (!pair.Ok()) {
        aState.SkipWithError("no connection");
        return;
    }
    const unsigned kSize = static_cast<unsigned>(aState.range(1));
    const size_t kCount = kBytesPerRun / kSize;
    for (auto _ : aState) {
        size_t target = pair.server.m_nBytes + kCount * kSize;
        OnNetwork([&] { pair.client.Send(kCount, kSize); });
        pair.server.WaitFor([&] { return pair.server.m_nBytes >= target; });
    }
    aState.SetBytesProcessed(static_cast<int64_t>(aState.iterations() * kCount * kSize));
}
BENCHMARK(BM_LoopbackThroughput)
    ->ArgNames({"type", "size"})
    ->Args({RT_CONNECTION_TYPE_TCP, 1024})
    ->Args({RT_CONNECTION_TYPE_RLB_TCP, 1024})
    ->Args({RT_CONNECTION_TYPE_TCP, 64 * 1024})
    ->Args({RT_CONNECTION_TYPE_RLB_TCP, 64 * 1024})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The client's TCP socket is shut down under the connection and a message is sent at once; the
// time runs until the server's user has it, after the reconnection and the resumption.
void BM_CutToResumedDelivery(benchmark::State& aState) {
    Pair pair(RT_CONNECTION_TYPE_RLB_TCP);
    if (!pair.Ok()) {
        aState.SkipWithError("no connection");
        return;
    }
    for (auto _ : aState) {
        size_t before = pair.server.m_nMessages;
        auto start = std::chrono::steady_clock::now();
        OnNetwork([&] {
            int fd = -1;
            pair.client.conn->GetOption(RT_OPT_TRANSPORT_HANDLE, &fd);
            shutdown(fd, SHUT_RDWR);
            pair.client.Send(1, 1024);
        });
        pair.server.WaitFor([&] { return pair.server.m_nMessages > before; });
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        aState.SetIterationTime(took.count());
    }
}
BENCHMARK(BM_CutToResumedDelivery)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
