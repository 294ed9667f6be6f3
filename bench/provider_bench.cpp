// Connect-to-first-message latency through the connection provider on loopback: one provider
// listens, another connects with a one-entry candidate list, sends one message as soon as its
// connection is ready, and the clock stops when the listener's user receives it. Reported as
// the median and 99th percentile of 200 connects, for reliable TCP and reliable UDP candidates.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "BenchHome.h"
#include "BenchNetwork.h"
#include "Common/connmgr/CRtIMConnProvider.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtThreadInterface.h"

using benchnet::OnNetwork;

namespace {

const int kConnects = 200;

// Both ends' user: the connecting end sends at once, the accepting end reports the arrival.
class Endpoint : public IConnProviderSink, public IConnectionSink {
public:
    explicit Endpoint(bool aSender) : m_bSender(aSender) {}

    void OnConnectionReady(int aResult, IConnection* aConn, const CRtInetAddr*) override {
        if (aResult != RT_OK || !aConn) return;
        conns.push_back(CRtAutoPtr<IConnection>(aConn));
        aConn->Initialize(this);
        if (!m_bSender) return;
        CRtMessageBlock block(5, "first", 0, 5);
        aConn->SendData(block);
    }
    void OnReceiveData(CRtMessageBlock&, IConnection*) override {
        std::lock_guard<std::mutex> lock(mutex);
        ++arrivals;
        cond.notify_all();
    }
    void OnDisconnect(int, IConnection*) override {}
    void OnSend(IConnection*) override {}

    std::vector<CRtAutoPtr<IConnection> > conns;  // network thread
    std::mutex mutex;
    std::condition_variable cond;
    int arrivals = 0;

private:
    bool m_bSender;
};

void MeasureConnects(benchmark::State& aState, Net_Protocol_Type aKind) {
    UseBenchHome();
    std::unique_ptr<CRtIMConnProvider> listener, connector;
    Endpoint server(false), client(true);
    const unsigned short port =
        FreeLoopbackPort(aKind == NET_PROTOCOL_TCP ? SOCK_STREAM : SOCK_DGRAM);
    TransportAddress addr("127.0.0.1", port, aKind);
    RtResult rv = RT_OK;
    OnNetwork([&] {
        listener.reset(new CRtIMConnProvider);
        connector.reset(new CRtIMConnProvider);
        listener->Register(EVENT_TYPE_DATA, &server);
        rv = aKind == NET_PROTOCOL_TCP ? listener->Listen(addr) : listener->AddedListen(addr);
    });
    if (rv != RT_OK) {
        aState.SkipWithError("listening failed");
        return;
    }
    std::vector<double> micros;
    for (auto _ : aState) {
        micros.clear();
        for (int i = 0; i < kConnects; ++i) {
            const auto start = std::chrono::steady_clock::now();
            OnNetwork([&] { connector->Connect(&client, 1, &addr, EVENT_TYPE_DATA, nullptr, 1); });
            std::unique_lock<std::mutex> lock(server.mutex);
            if (!server.cond.wait_for(lock, std::chrono::seconds(5),
                                      [&] { return server.arrivals > i; })) {
                aState.SkipWithError("no first message within 5 s");
                break;
            }
            lock.unlock();
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count());
            OnNetwork([&] {
                for (auto& conn : client.conns) conn->Disconnect(0);
                for (auto& conn : server.conns) conn->Disconnect(0);
                client.conns.clear();
                server.conns.clear();
            });
        }
    }
    if (!micros.empty()) {
        std::sort(micros.begin(), micros.end());
        aState.counters["median_us"] = micros[micros.size() / 2];
        aState.counters["p99_us"] = micros[micros.size() * 99 / 100];
    }
    OnNetwork([&] {
        listener.reset();
        connector.reset();
    });
}

void BM_ConnectToFirstMessageReliableTcp(benchmark::State& aState) {
    MeasureConnects(aState, NET_PROTOCOL_TCP);
}
void BM_ConnectToFirstMessageReliableUdp(benchmark::State& aState) {
    MeasureConnects(aState, NET_PROTOCOL_RUDP);
}

BENCHMARK(BM_ConnectToFirstMessageReliableTcp)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConnectToFirstMessageReliableUdp)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
