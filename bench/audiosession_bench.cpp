// The audio session's costs on fake connections: 160 bytes of raw audio from SendData to the
// data connection, from another thread (which waits for the network thread) and on the
// network thread, clear and ciphered (median and 99th percentile in microseconds), and a
// received compact audio packet to the component's sink (nanoseconds per packet).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "BenchHome.h"
#include "Common/BrenSessionCommon/CBrenSvrAudioDataPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionCreateIndicatePdu.h"
#include "support/ConferenceHarness.h"

namespace {

using H = ConferenceHarness;
const CSessionKey kAudio(RT_SESS_TYPE_VOIP_PC, 1);
const CBrenSID kUser(CBrenSID::IType(2), 5, 10, 1, 0);
const CBrenSID kPeer(CBrenSID::IType(2), 5, 11, 1, 0);
// The join names this address and the fake connection below carries it, so the two must agree.
const TransportAddress kTcpData = H::Tcp("127.0.0.1", 9300);

// An enrolled audio session on a bound fake data connection that keeps nothing it sends.
struct EnrolledAudio {
    // Plays the server's side by hand, and the order matters: the create indication yields the
    // session, which is opened and enrolled; the data connection is handed over before the bind
    // response arrives on it; the enroll response comes before the channel is subscribed.
    explicit EnrolledAudio(bool aCiphered) {
        UseBenchHome();
        h.command.keepSent = false;
        h.JoinToEnrolled({kTcpData});
        h.Deliver(TestConfServerPdu::Encode(CBrenSvrSessionCreateIndicatePdu(
            H::Server(), H::Node(), H::TopServer(), H::Node(11), kAudio, "", CBrenSID(),
            CBrenSID(), CBrenSID())));
        // The session announced by the indication just delivered is the newest in the list.
        session = h.sink.Sessions().back();
        h.Run([&] {
            session->OpenWith(&sink);
            session->Enroll(0, nullptr, CSessRosterInfo(), 0);
        });
        data.keepSent = false;
        h.Run([&] { h.provider.Answer(&data); });
        h.DeliverData(data, TestConfServerPdu::BuildBindDataChannelResponse(H::Server(),
                                                                           H::Node(), 0));
        h.Poke();
        h.Deliver(TestConfServerPdu::BuildSessionEnrollResponse(H::Server(), H::Node(), kAudio,
                                                                kUser, 0));
        CUpdateChannel listen(CBrenChannel(CBrenSvrAudioDataPdu::s_DestID, kUser, 0, "", 0),
                              UPDATE_TYPE_SUBSCRIBE);
        h.Run([&] { session->UpdateChannel(1, &listen); });
        if (aCiphered)
            h.Run([&] {
                // Options are passed by pointer. The conference gets its security switch and key
                // text before the session is told to encrypt; clear and ciphered runs differ in
                // this step alone.
                int one = 1;
                h.conf->SetOption(IConference::OPT_SECURITY, &one);
                h.conf->SetOption(IConference::OPT_SECURITY_KEY_TEXT,
                                  const_cast<char*>("bench key text"));
                session->SetOption(CConfSession::OPT_ENCRYPT, &one);
            });
    }
    ~EnrolledAudio() { h.Release(); }

    class CountingSink : public conftest::RecordingSessionSink {
    public:
        void OnReceiveData(const CBrenSID&, const CBrenSID&, DATA_Priority, unsigned int,
                           unsigned int, unsigned char*) override {
            ++packets;
        }
        size_t packets = 0;
    };
    CountingSink sink;
    conftest::FakeConfConnection data{kTcpData, 1};
    // Declared after the sink and the data connection, so it is destroyed before them and they
    // outlive the harness that uses them.
    H h;
    ISessionClient* session = nullptr;
};

// Sorts in place and needs at least one sample. With 10,000 samples the median is index 5000 and
// the 99th percentile index 9900.
void Report(benchmark::State& aState, std::vector<double>& aMicros) {
    std::sort(aMicros.begin(), aMicros.end());
    aState.counters["median_us"] = aMicros[aMicros.size() / 2];
    aState.counters["p99_us"] = aMicros[aMicros.size() * 99 / 100];
}

// Argument 0: from this (non-network) thread; 1: on the network thread. Second: ciphered.
void BM_AudioSend160(benchmark::State& aState) {
    const bool onNetwork = aState.range(0) != 0;
    EnrolledAudio audio(aState.range(1) != 0);
    std::vector<unsigned char> bytes(160, 0x5A);
    std::vector<double> micros;
    // Room for twice the 10,000 samples of ten iterations, so the vector never grows during the
    // run.
    micros.reserve(20000);
    // Times one call alone: the second clock reading is taken before push_back stores the result.
    auto send = [&] {
        auto start = std::chrono::steady_clock::now();
        audio.session->SendData(kUser, DP_HIGH, 3, 160, bytes.data());
        micros.push_back(std::chrono::duration<double, std::micro>(
                             std::chrono::steady_clock::now() - start)
                             .count());
    };
    for (auto _ : aState) {
        // On the network thread the whole batch goes over in one hop, outside the samples;
        // otherwise each SendData is called from this thread and its sample includes the wait.
        if (onNetwork)
            nettest::OnNetwork([&] {
                for (int i = 0; i < 1000; ++i) send();
            });
        else
            for (int i = 0; i < 1000; ++i) send();
    }
    Report(aState, micros);
}
BENCHMARK(BM_AudioSend160)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"network", "ciphered"})
    ->Iterations(10)
    ->UseRealTime();

void BM_AudioReceiveToSink(benchmark::State& aState) {
    EnrolledAudio audio(false);
    const CRtString wire =
        TestConfServerPdu::Encode(CBrenSvrAudioDataPdu(kPeer, CRtString(std::string(160, 'r'))));
    for (auto _ : aState) {
        // A thousand deliveries share one hop to the network thread, so the hop adds little to the
        // time per packet.
        nettest::OnNetwork([&] {
            for (int i = 0; i < 1000; ++i) audio.data.Deliver(wire);
        });
    }
    aState.SetItemsProcessed(aState.iterations() * 1000);
    // Twenty iterations must give exactly 20,000 packets; dropped ones would otherwise pass for
    // fast ones.
    if (audio.sink.packets != static_cast<size_t>(aState.iterations()) * 1000)
        aState.SkipWithError("packets lost");
}
BENCHMARK(BM_AudioReceiveToSink)->Iterations(20)->UseRealTime();

}  // namespace
