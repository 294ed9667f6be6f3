// TCP transport throughput over loopback: chains of one, 16 and 2048 blocks written in place
// with gathered writes, the sender resuming on OnSend after each would-block, while a thread
// drains the peer.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BenchHome.h"
#include "BenchNetwork.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtReactor.h"
#include "util/h/RtThreadInterface.h"
#include "util/network/RtTransportTcp.h"

namespace {

using benchnet::OnNetwork;

// Sends one chain again and again until the byte budget is spent, on the network thread.
class Sender : public IRtTransportSink {
public:
    // The chain is built once from equal pieces and serves as the template for every send. 256 KiB
    // in 2048 blocks gives pieces of 128 bytes. aBlocks must be at least 1 and divide aChainBytes
    // evenly, or the chain would be shorter than the size Pump counts.
    Sender(unsigned aBlocks, unsigned aChainBytes) : m_dwChainBytes(aChainBytes) {
        std::string piece(aChainBytes / aBlocks, 'x');
        for (unsigned i = 0; i < aBlocks; ++i) {
            CRtMessageBlock block(static_cast<unsigned>(piece.size()), piece.data(), 0,
                                  static_cast<unsigned>(piece.size()));
            // The local block ends with each pass, so the chain is made of duplicates.
            CRtMessageBlock* dup = block.DuplicateChained();
            if (m_pChain)
                m_pChain->Append(dup);
            else
                m_pChain = dup;
        }
    }
    ~Sender() override {
        if (m_pPending) m_pPending->DestroyChained();
        m_pChain->DestroyChained();
    }

    // Runs on the network thread, where the budget and pending chain are used without a lock; only
    // m_bDone is shared with the waiting thread.
    void Start(CRtTransportTcp* aTransport, size_t aBudget) {
        m_pTransport = aTransport;
        m_nLeft = aBudget;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            // Cleared before Pump, which may spend the whole budget within this call. Clearing it
            // afterwards would erase that completion and leave WaitDone waiting forever.
            m_bDone = false;
        }
        Pump();
    }
    void WaitDone() {
        std::unique_lock<std::mutex> lock(m_Mutex);
        // The predicate covers a completion that came before the wait as well as spurious wakeups.
        m_Cond.wait(lock, [this] { return m_bDone; });
    }

    void OnReceive(CRtMessageBlock&, IRtTransport*, CRtTransportParameter*) override {}
    void OnSend(IRtTransport*, CRtTransportParameter*) override { Pump(); }
    void OnDisconnect(int, IRtTransport*) override {}

private:
    void Pump() {
        while (m_nLeft > 0) {
            // A partly written chain continues from where it stopped.
            if (!m_pPending) m_pPending = m_pChain->DuplicateChained();
            // On refusal the pending chain and the budget stay as they are, and the next OnSend
            // retries with the same chain.
            if (m_pTransport->SendData(*m_pPending, 1, 1, IRtTransport::DP_MEDIUM, 0) != RT_OK)
                return;
            // After RT_OK the pointer is dropped without destroying the chain, so the next pass
            // makes a new duplicate.
            m_pPending = nullptr;
            // The minimum keeps the unsigned budget from wrapping below zero when it isn't a
            // multiple of the chain size.
            m_nLeft -= std::min<size_t>(m_nLeft, m_dwChainBytes);
        }
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bDone = true;
        m_Cond.notify_all();
    }

    unsigned m_dwChainBytes;
    CRtMessageBlock* m_pChain = nullptr;
    CRtMessageBlock* m_pPending = nullptr;
    CRtTransportTcp* m_pTransport = nullptr;
    size_t m_nLeft = 0;
    std::mutex m_Mutex;
    std::condition_variable m_Cond;
    bool m_bDone = false;
};

// Each iteration sends 256 MiB / 256 KiB = 1024 chains whatever the argument, so runs differ only
// in how finely a chain is split.
void BM_TcpSendChains(benchmark::State& aState) {
    const unsigned kBlocks = static_cast<unsigned>(aState.range(0));
    const unsigned kChainBytes = 256 * 1024;
    const size_t kBudget = 256u * 1024 * 1024;

    UseBenchHome();
    int peer = -1, local = -1;
    if (!ConnectLoopbackPair(peer, local)) {
        aState.SkipWithError("no loopback TCP pair");
        return;
    }

    std::atomic<bool> stop{false};
    std::thread drain([&] {
        std::vector<char> buffer(1 << 20);
        while (!stop.load() && recv(peer, buffer.data(), buffer.size(), 0) > 0) {
        }
    });

    Sender sender(kBlocks, kChainBytes);
    CRtTransportTcp* transport = nullptr;
    OnNetwork([&] {
        transport = new CRtTransportTcp(
            CRtThreadManager::Instance()->GetThreadReactor(CRtThreadManager::TT_NETWORK));
        // This reference keeps the transport alive across the iterations until the matching
        // release below.
        transport->AddReference();
        transport->GetPeer().SetHandle(local);
        // A blocking socket would stall the network thread instead of returning to Pump when the
        // send buffer is full.
        transport->GetPeer().Enable(RT_IPC_SAP::NON_BLOCK);
        transport->OpenWithSink(&sender);
    });
    for (auto _ : aState) {
        OnNetwork([&] { sender.Start(transport, kBudget); });
        sender.WaitDone();
    }
    aState.SetBytesProcessed(static_cast<int64_t>(aState.iterations() * kBudget));
    OnNetwork([&] {
        transport->Disconnect(0);
        transport->ReleaseReference();
    });
    // Shutdown wakes a recv that is still blocked, which the flag alone can't do. The descriptor
    // is closed only after the join, so the thread never reads from a closed or reused one.
    stop = true;
    shutdown(peer, SHUT_RDWR);
    drain.join();
    close(peer);
}
// Real time is used because the sending happens on the network thread while this one mostly waits.
BENCHMARK(BM_TcpSendChains)
    ->Arg(1)
    ->Arg(16)
    ->Arg(2048)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
