// The conference session core's costs: a join through the test conference server on
// loopback (JoinConference to the join confirmation, median of 20), 1 KiB of session data
// from the received block to the component's sink and from SendData to the connection (on
// the conference's thread and from another thread), and EncryptData of 1 KiB against one
// AES-256-OFB call of libcrypto on it.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "BenchHome.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionCreateIndicatePdu.h"
#include "Common/connmgr/CRtIMConnProvider.h"
#include "support/ConferenceHarness.h"
#include "support/TestConfServer.h"
#include "util/security/RtAesIv.h"

namespace {

const CSessionKey kChat(RT_SESS_TYPE_CHAT, 1);
// kUser is the local participant, who enrolls in the session and is addressed by the received
// data; kPeer is the other end, the sender of that data and the target of what is sent.
const CBrenSID kUser(CBrenSID::IType(2), 5, 10, 1, 0);
const CBrenSID kPeer(CBrenSID::IType(2), 5, 11, 1, 0);

void BM_JoinThroughTestServer(benchmark::State& aState) {
    UseBenchHome();
    TestConfServer server;
    threadtest::TaskThread thread;
    std::unique_ptr<CRtIMConnProvider> provider;
    thread.Run([&] { provider.reset(new CRtIMConnProvider); });
    std::vector<double> millis;
    for (auto _ : aState) {
        for (unsigned user = 1; user <= 20; ++user) {
            conftest::RecordingConfSink sink;
            CConference* conf = nullptr;
            auto start = std::chrono::steady_clock::now();
            thread.Run([&] {
                IConference* made = nullptr;
                IConference::CreateInstance("bench-conf", CCmUserID(user, 1), 100, &sink, made);
                // The interface comes back through `made`; the cast reaches SetConnProvider, which
                // is called before JoinConference so that the join runs over this provider.
                conf = static_cast<CConference*>(made);
                conf->SetConnProvider(provider.get());
                CConfDetailInfo info;
                info.m_confID = "bench-conf";
                // JoinConference takes a count and an array of controller addresses; a count of 1
                // lets the address of a single string serve as the array.
                CRtString controller = server.ControllerAddress();
                conf->JoinConference(info, CBrenRosterInfo(), 1, &controller, 0, 0, 0,
                                     CJoinInfo());
            });
            threadtest::WaitUntil([&] { return !sink.Joins().empty(); },
                                  std::chrono::seconds(20));
            millis.push_back(std::chrono::duration<double, std::milli>(
                                 std::chrono::steady_clock::now() - start)
                                 .count());
            // The emptiness test comes first because after a timeout there is no element 0 to
            // read.
            if (sink.Joins().empty() || sink.Joins()[0].result != 0) aState.SkipWithError("join failed");
            // All 20 users join the same conference name, but each instance is destroyed on its
            // thread before the next one is made.
            thread.Run([&] { IConference::DestoryInstance(conf); });
        }
    }
    thread.Run([&] { provider.reset(); });
    std::sort(millis.begin(), millis.end());
    // With 20 samples this is index 10, the 11th smallest, with no averaging of the two middle
    // values.
    aState.counters["median_ms"] = millis[millis.size() / 2];
}
BENCHMARK(BM_JoinThroughTestServer)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// An enrolled conference with one enrolled chat session on fake connections.
struct Enrolled {
    // The steps build on each other: the conference must be enrolled before the session is
    // announced, the announcement yields the session object, and that is opened and asks to enroll
    // before the response is delivered.
    Enrolled() {
        UseBenchHome();
        h.command.keepSent = false;
        h.JoinToEnrolled();
        h.Deliver(TestConfServerPdu::Encode(CBrenSvrSessionCreateIndicatePdu(
            ConferenceHarness::Server(), ConferenceHarness::Node(), ConferenceHarness::TopServer(),
            ConferenceHarness::Node(11), kChat, "", CBrenSID(), CBrenSID(), CBrenSID())));
        // Relies on the announcement having been handled by the time Deliver returns; the newest
        // session in the sink is then the chat session.
        session = h.sink.Sessions().back();
        h.Run([&] {
            session->OpenWith(&sessionSink);
            session->Enroll(0, nullptr, CSessRosterInfo(), 0);
        });
        h.Deliver(TestConfServerPdu::BuildSessionEnrollResponse(
            ConferenceHarness::Server(), ConferenceHarness::Node(), kChat, kUser, 0));
    }
    class CountingSink : public conftest::RecordingSessionSink {
    public:
        // Only adds up the length, so storing the data does not weigh on the receive figure, and
        // the total shows whether all of it arrived.
        void OnReceiveData(const CBrenSID&, const CBrenSID&, DATA_Priority, unsigned int,
                           unsigned int aLength, unsigned char*) override {
            bytes += aLength;
        }
        unsigned long long bytes = 0;
    };
    // Declared before the harness and so destroyed after it: the session holds a pointer to this
    // sink for as long as the conference exists.
    CountingSink sessionSink;
    ConferenceHarness h;
    // Not owned here; it points to the session that the conference announced through its sink.
    ISessionClient* session = nullptr;
};

void BM_ReceiveSessionData1KiB(benchmark::State& aState) {
    Enrolled e;
    // The filler has no zero bytes, so passing it as a C string keeps all 1024 characters.
    CRtString pdu = TestConfServerPdu::BuildSessionData(kPeer, kUser, 1, CRtString(std::string(1024, 'r').c_str()));
    // The whole timing loop runs inside one call on the conference's thread, so no thread change
    // is counted per message.
    e.h.Run([&] {
        for (auto _ : aState) {
            // A new block each turn presents the full PDU again; making it is part of the measured
            // time.
            CRtMessageBlock block(static_cast<unsigned>(pdu.size()), pdu.data(), 0,
                                  static_cast<unsigned>(pdu.size()));
            e.h.conf->OnReceiveData(block);
        }
    });
    // Each iteration must have delivered exactly 1024 bytes, so 1,000 iterations make 1,024,000; a
    // dropped or shortened block turns the run into an error.
    if (e.sessionSink.bytes != 1024ull * aState.iterations()) aState.SkipWithError("lost data");
}
// The work happens on the conference's thread, so the processor time of the benchmark's own thread
// would say little; wall-clock time is used.
BENCHMARK(BM_ReceiveSessionData1KiB)->UseRealTime();

void BM_SendSessionData1KiBOnConferenceThread(benchmark::State& aState) {
    Enrolled e;
    std::string data(1024, 's');
    e.h.Run([&] {
        for (auto _ : aState)
            e.session->SendData(kPeer, DP_NORMAL, 1, 1024, reinterpret_cast<unsigned char*>(&data[0]));
    });
}
BENCHMARK(BM_SendSessionData1KiBOnConferenceThread)->UseRealTime();

void BM_SendSessionData1KiBFromAnotherThread(benchmark::State& aState) {
    Enrolled e;
    std::string data(1024, 's');
    // Called straight from the benchmark's thread, so the loop measures what a send costs its
    // caller, not the later work on the conference's thread.
    for (auto _ : aState)
        e.session->SendData(kPeer, DP_NORMAL, 1, 1024, reinterpret_cast<unsigned char*>(&data[0]));
    // What was posted is sent before the conference goes.
    e.h.Poke();
}
// The fixed count bounds what can pile up for the conference's thread: 200,000 sends of 1024 bytes
// are about 195 MiB of data at most.
BENCHMARK(BM_SendSessionData1KiBFromAnotherThread)->UseRealTime()->Iterations(200000);

// The conference's cipher over 1 KiB, as a multiple of one libcrypto AES-256-OFB call.
void BM_EncryptData1KiBRatioToAes(benchmark::State& aState) {
    Enrolled e;
    e.h.Run([&] {
        int one = 1;
        // Both options are set on the conference's thread before the first EncryptData. The first
        // is passed as a pointer to an int, the second as text, with the const cast away to fit
        // the parameter.
        e.h.conf->SetOption(4098, &one);
        e.h.conf->SetOption(4099, const_cast<char*>("bench key"));
    });
    unsigned char in[1024] = {}, out[1024];
    unsigned char key[32] = {};
    // Averaging over 20,000 calls makes the cost of the two clock reads negligible.
    const int kRounds = 20000;
    double conferenceNs = 0, rawNs = 0;
    for (auto _ : aState) {
        e.h.Run([&] {
            // Read inside the call, so that the switch to the conference's thread stays out of the
            // average.
            auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kRounds; ++i) {
                // Passed by reference, so it is set back to the buffer's full size before each
                // call.
                unsigned outLength = sizeof(out);
                e.h.conf->EncryptData(in, sizeof(in), out, outLength);
            }
            conferenceNs = std::chrono::duration<double, std::nano>(
                               std::chrono::steady_clock::now() - start)
                               .count() /
                           kRounds;
        });
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRounds; ++i) {
            // The context is made and freed in every round, so the raw figure includes allocation
            // and key setup, not just the cipher's pass over the data.
            EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
            int n = 0;
            EVP_EncryptInit_ex(ctx, EVP_aes_256_ofb(), nullptr, key, RtAesIv());
            EVP_EncryptUpdate(ctx, out, &n, in, sizeof(in));
            // OFB works as a stream and adds no padding, so the update has already written all
            // 1024 bytes and this call adds none at the end of the buffer.
            EVP_EncryptFinal_ex(ctx, out + n, &n);
            EVP_CIPHER_CTX_free(ctx);
            benchmark::DoNotOptimize(out);
        }
        rawNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                    .count() /
                kRounds;
    }
    aState.counters["conference_ns"] = conferenceNs;
    aState.counters["evp_ns"] = rawNs;
    // Above 1 the conference is slower than the plain call: 3000 ns against 1500 ns would give 2.
    aState.counters["ratio"] = conferenceNs / rawNs;
}
BENCHMARK(BM_EncryptData1KiBRatioToAes)->Iterations(1)->UseRealTime();

}  // namespace
