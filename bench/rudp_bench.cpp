// Loopback goodput of the reliable UDP connection with 1 KiB reliable ordered messages, through
// a relay that loses none, 5% or 20% of the datagrams, or delays each by 0 to 60 ms so that
// they arrive out of order, or by 30 ms each so that they keep their order, as a ratio to the
// length-packaged TCP connection moving the same messages in the same run; and the process CPU
// time per megabyte the reliable UDP connection delivers.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include "BenchHome.h"
#include "BenchNetwork.h"
#include "support/LossyUdpRelay.h"
#include "util/framework/RtInetAddr.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtThreadInterface.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtConnectionManager.h"

using benchnet::OnNetwork;

namespace {

const size_t kMessageBytes = 1024;
// A run moves at least this much and at least kWindowsPerRun send buffers.
const size_t kMinBytesPerRun = 16u * 1024 * 1024;
// The rate is timed between the first kUntimedWindows send buffers delivered and the last
// kUntimedWindows: filling the window from a standing start and draining it at the end take
// a round trip or more each, which under 0-60 ms of delay is most of a run of two windows. Such
// a run measures the start, not the rate the connection keeps.
const size_t kWindowsPerRun = 20;
const size_t kUntimedWindows = 2;

double CpuSeconds() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A server and a client of one stack, both on the network thread: the client sends 1 KiB
// messages as fast as its connection takes them, the server counts the bytes.
class Link : public IRtAcceptorConnectorSink, public IRtTransportSink {
public:
    Link(uint32_t aType, unsigned short aListenPort, unsigned short aConnectPort,
         uint32_t aSendBuffer)
        : m_Message(kMessageBytes, 'm'), m_SendBuffer(aSendBuffer) {
        OnNetwork([&] {
            CRtConnectionManager::Instance()->CreateConnectionServer(aType, m_Acceptor.ParaOut());
            m_Acceptor->StartListen(this, CRtInetAddr("127.0.0.1", aListenPort));
            CRtConnectionManager::Instance()->CreateConnectionClient(aType, m_Connector.ParaOut());
            CRtTimeValue timeout(10L, 0);
            m_Connector->AsycConnect(this, CRtInetAddr("127.0.0.1", aConnectPort), &timeout);
        });
    }
    ~Link() {
        OnNetwork([&] {
            for (CRtAutoPtr<IRtTransport>* t : {&m_Client, &m_Server})
                if (t->Get()) (*t)->Disconnect(0);
            m_Client = nullptr;
            m_Server = nullptr;
            m_Acceptor->StopListen(0);
            m_Acceptor = nullptr;
            m_Connector = nullptr;
        });
    }

    bool WaitConnected() {
        std::unique_lock<std::mutex> lock(m_Mutex);
        return m_Cond.wait_for(lock, std::chrono::seconds(15),
                               [&] { return m_Client.Get() && m_Server.Get(); });
    }

    // Moves aBytes and returns the seconds between the delivery of the first aUntimedBytes and
    // that of all but the last aUntimedBytes; negative when it did not finish in time.
    double Run(size_t aBytes, size_t aUntimedBytes) {
        m_Received = 0;
        m_TimedFrom = aUntimedBytes;
        m_TimedTo = aBytes - aUntimedBytes;
        m_Total = aBytes;
        m_ToSend = aBytes;
        OnNetwork([&] { Pump(); });
        std::unique_lock<std::mutex> lock(m_Mutex);
        const bool done = m_Cond.wait_for(lock, std::chrono::seconds(120),
                                          [&] { return m_Received.load() >= aBytes; });
        return done ? std::chrono::duration<double>(m_TimedEnd - m_TimedStart).count() : -1;
    }

    void OnConnectIndication(int aReason, IRtTransport* aTrpt,
                             IRtAcceptorConnectorId* aId) override {
        if (aReason != RT_OK || !aTrpt) return;
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (aId->IsConnector()) {
            m_Client = aTrpt;
            aTrpt->SetOption(RT_OPT_TRANSPORT_MAX_SEND_BUFFER, &m_SendBuffer);
        } else {
            m_Server = aTrpt;
        }
        aTrpt->OpenWithSink(this);
        m_Cond.notify_all();
    }
    void OnReceive(CRtMessageBlock& aData, IRtTransport*, CRtTransportParameter*) override {
        const size_t before = m_Received.fetch_add(aData.GetChainedLength());
        const size_t after = before + aData.GetChainedLength();
        if (before < m_TimedFrom && after >= m_TimedFrom)
            m_TimedStart = std::chrono::steady_clock::now();
        if (before < m_TimedTo && after >= m_TimedTo) m_TimedEnd = std::chrono::steady_clock::now();
        if (after >= m_Total) {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Cond.notify_all();
        }
    }
    void OnSend(IRtTransport*, CRtTransportParameter*) override { Pump(); }
    void OnDisconnect(int, IRtTransport*) override {}

private:
    void Pump() {
        while (m_ToSend > 0 && m_Client.Get()) {
            CRtMessageBlock block(static_cast<unsigned>(m_Message.size()), m_Message.data(), 0,
                                  static_cast<unsigned>(m_Message.size()));
            if (m_Client->SendData(block) != RT_OK) return;
            m_ToSend -= std::min(m_ToSend, m_Message.size());
        }
    }

    std::string m_Message;
    uint32_t m_SendBuffer;
    CRtAutoPtr<IRtAcceptor> m_Acceptor;
    CRtAutoPtr<IRtConnector> m_Connector;
    CRtAutoPtr<IRtTransport> m_Client;
    CRtAutoPtr<IRtTransport> m_Server;
    std::mutex m_Mutex;
    std::condition_variable m_Cond;
    std::atomic<size_t> m_Received{0};
    size_t m_ToSend = 0;
    // Set before the run starts. The times are written on the network thread by deliveries that
    // come before the last one, whose count the waiting thread reads before it reads them.
    size_t m_Total = 0;
    size_t m_TimedFrom = 0;
    size_t m_TimedTo = 0;
    std::chrono::steady_clock::time_point m_TimedStart;
    std::chrono::steady_clock::time_point m_TimedEnd;
};

void BM_RudpGoodputAgainstLengthPackagedTcp(benchmark::State& aState) {
    UseBenchHome();
    const double loss = aState.range(0) / 100.0;
    const int shortestDelayMs = static_cast<int>(aState.range(1));
    const int longestDelayMs = static_cast<int>(aState.range(2));
    const uint32_t sendBuffer = static_cast<uint32_t>(aState.range(3)) * 1024;
    const unsigned short tcpPort = FreeLoopbackPort(SOCK_STREAM);
    const unsigned short udpPort = FreeLoopbackPort(SOCK_DGRAM);
    LossyUdpRelay relay(udpPort, 17);
    LossyUdpRelay::Faults faults;
    faults.loss = loss;
    faults.delayMinMs = shortestDelayMs;
    faults.delayMaxMs = longestDelayMs;
    relay.SetFaults(faults);
    if (!relay.Start()) {
        aState.SkipWithError("relay");
        return;
    }
    Link rudp(RT_CONNECTION_TYPE_RUDP, udpPort, relay.ClientSidePort(), sendBuffer);
    Link tcp(RT_CONNECTION_TYPE_LENPKG_TCP, tcpPort, tcpPort, sendBuffer);
    if (!rudp.WaitConnected() || !tcp.WaitConnected()) {
        aState.SkipWithError("connect");
        return;
    }
    const size_t bytesPerRun = std::max(kMinBytesPerRun, kWindowsPerRun * sendBuffer);
    const size_t untimedBytes = kUntimedWindows * sendBuffer;
    const size_t timedBytes = bytesPerRun - 2 * untimedBytes;
    double rudpSeconds = 0, tcpSeconds = 0, rudpCpu = 0;
    double slowestRatio = 0, fastestRatio = 0;
    uint64_t datagrams = 0, fromClient = 0;
    for (auto _ : aState) {
        const double cpuBefore = CpuSeconds();
        const uint64_t forwardedBefore = relay.GetForwarded() + relay.GetDropped();
        const uint64_t fromClientBefore = relay.GetArrivedFromClient();
        const double r = rudp.Run(bytesPerRun, untimedBytes);
        rudpCpu += CpuSeconds() - cpuBefore;
        datagrams += relay.GetForwarded() + relay.GetDropped() - forwardedBefore;
        fromClient += relay.GetArrivedFromClient() - fromClientBefore;
        const double t = tcp.Run(bytesPerRun, untimedBytes);
        if (r < 0 || t < 0) {
            aState.SkipWithError("timed out");
            return;
        }
        rudpSeconds += r;
        tcpSeconds += t;
        const double ratio = t / r;
        slowestRatio = slowestRatio == 0 ? ratio : std::min(slowestRatio, ratio);
        fastestRatio = std::max(fastestRatio, ratio);
    }
    const double timedMegabytes = static_cast<double>(timedBytes) * aState.iterations() / 1e6;
    const double megabytes = static_cast<double>(bytesPerRun) * aState.iterations() / 1e6;
    const double messages = static_cast<double>(bytesPerRun / kMessageBytes) * aState.iterations();
    aState.counters["rudp_MBps"] = timedMegabytes / rudpSeconds;
    aState.counters["rudp_msgs_per_s"] =
        static_cast<double>(timedBytes / kMessageBytes) * aState.iterations() / rudpSeconds;
    aState.counters["lenpkg_tcp_MBps"] = timedMegabytes / tcpSeconds;
    aState.counters["rudp_to_tcp"] = tcpSeconds / rudpSeconds;
    // Of the pairs one by one: how far apart runs of the same row fall.
    aState.counters["rudp_to_tcp_slowest"] = slowestRatio;
    aState.counters["rudp_to_tcp_fastest"] = fastestRatio;
    // Of the whole run, start and end included.
    aState.counters["rudp_cpu_ms_per_MB"] = rudpCpu * 1000 / megabytes;
    // Data, resends and acknowledgements both ways: what a message costs the path.
    aState.counters["datagrams_per_msg"] = static_cast<double>(datagrams) / messages;
    // The sender's datagrams each carry one message: what lies above 1 was sent again.
    aState.counters["sent_per_msg"] = static_cast<double>(fromClient) / messages;
    relay.Stop();
}

// Arguments: the loss in percent, the shortest and the longest delay in milliseconds, the send
// buffer in KiB. A delay bounds the rate whatever the protocol does: no more than a send buffer
// can be in flight over a round trip, 60 ms on average with 0-60 ms or 30 ms each way, so that
// 256 KiB moves no more than about 4.4 MB/s and 8 MiB no more than about 140 MB/s. What a spread
// of delays costs on its own, with datagrams arriving out of order, is the 0-60 ms row against
// the 30-30 ms row of the same buffer, not against the row without delay. At 16 MiB the spread
// costs about half: the oldest unanswered message, held by the longest delays, keeps the number
// span full (16,384 messages over a round trip of up to 120 ms is about 140 MB/s). The 8 MiB and
// 16 MiB runs are 160 and 320 MiB, so that the timed middle is a steady rate and not the start.
// The rows of loss without delay are short and vary most from pair to pair: they run five pairs,
// of which rudp_to_tcp_slowest is the one that matters.
BENCHMARK(BM_RudpGoodputAgainstLengthPackagedTcp)
    ->Args({0, 0, 0, 256})
    ->Args({5, 0, 0, 256})
    ->Args({20, 0, 0, 256})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RudpGoodputAgainstLengthPackagedTcp)
    ->Args({0, 0, 60, 256})
    ->Args({0, 0, 0, 8192})
    ->Args({0, 30, 30, 8192})
    ->Args({0, 0, 60, 8192})
    ->Args({0, 30, 30, 16384})
    ->Args({0, 0, 60, 16384})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
