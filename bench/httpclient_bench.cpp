// Sequential keep-alive GET requests of the HTTP client channel against nginx on 127.0.0.1,
// made from a user task thread as the site client makes them (so through the connector and
// transport thread proxies), as a ratio to curl fetching the same number of URLs in one process
// over its own kept-alive connection, in the same run.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "BenchHome.h"
#include "support/FunctionEvent.h"
#include "support/NginxPeer.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtThreadInterface.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtChannelManager.h"
#include "util/network/RtHttpUrl.h"

// The bench thread starts nginx and a task thread, then has a Requester fetch one small page
// repeatedly over a single channel. Run() posts the channel's creation to the task thread and
// sleeps; from there the sink callbacks drive themselves, each good answer sending the next
// request, until Finish() records the result and wakes the bench thread. Once the channel runs are
// over and the task thread is gone, curl fetches the same URL as often per run, and the two
// request rates are compared.
extern char** environ;

namespace {

const int kRequestsPerRun = 1000;
const int kCurlRuns = 3;

double Seconds(std::chrono::steady_clock::duration aSpan) {
    return std::chrono::duration<double>(aSpan).count();
}

// Both statics are initialised on the first call, so one nginx serves repeated calls of the
// benchmark. Only that first call runs Start(), so only it can fill in aWhy.
NginxPeer* Nginx(std::string& aWhy) {
    static NginxPeer s_Peer;
    static bool s_bStarted = s_Peer.Start(aWhy);
    return s_bStarted ? &s_Peer : nullptr;
}

// One channel on a task thread that asks for the URL again as soon as each answer is in,
// until the count is reached or something fails.
class Requester : public IRtChannelSink {
public:
    explicit Requester(CRtThread* aThread) : m_pThread(aThread) {}

    // The seconds the requests took, or a negative value after a failure.
    double Run(const std::string& aUrl, int aCount) {
        // The state is reset before Post(), so the posted work and the callbacks that follow it
        // find the new values.
        m_nLeft = aCount;
        m_bDone = false;
        m_bFailed = false;
        auto start = std::chrono::steady_clock::now();
        // The URL is captured by value because the lambda runs on another thread and must not
        // depend on the caller's reference.
        Post([this, aUrl] {
            CRtAutoPtr<CRtHttpUrl> url;
            if (CRtChannelManager::Instance()->CreateUrl(url.ParaOut(), aUrl) != RT_OK ||
                CRtChannelManager::Instance()->CreateChannelHttpClient(m_pChannel.ParaOut(),
                                                                       url.Get(), 0) != RT_OK ||
                m_pChannel->AsyncOpen(this) != RT_OK)
                Finish(true);
        });
        std::unique_lock<std::mutex> lock(m_Mutex);
        // The predicate is tested under the lock before sleeping, so a Finish() that came earlier
        // is not missed. A run not done within 60 seconds counts as failed.
        if (!m_Cond.wait_for(lock, std::chrono::seconds(60), [this] { return m_bDone; })) return -1;
        double took = Seconds(std::chrono::steady_clock::now() - start);
        return m_bFailed ? -1 : took;
    }

    void OnConnect(int aReason, IRtChannel*) override {
        if (aReason != RT_OK || !Request()) Finish(true);
    }
    void OnReceive(CRtMessageBlock& aData, IRtTransport*, CRtTransportParameter*) override {
        int status = 0;
        m_pChannel->GetResponseStatus(status);
        // Any answer other than a 200 with a body of the expected length ends the run. The chained
        // length is used because a body may be spread over several linked blocks.
        if (status != 200 || aData.GetChainedLength() != strlen(NginxPeer::kHelloBody)) {
            // m_nLeft counts answers still due. For 1000, OnConnect sends the first request and
            // this method the other 999; the last answer brings the count to 0 and sends nothing.
            Finish(true);
        } else if (--m_nLeft == 0) {
            Finish(false);
        } else if (!Request()) {
            Finish(true);
        }
    }
    void OnSend(IRtTransport*, CRtTransportParameter*) override {}
    // A disconnect before the last answer fails the run. After the result is in, Finish() leaves
    // it unchanged.
    void OnDisconnect(int, IRtTransport*) override { Finish(true); }

private:
    bool Request() {
        CRtMessageBlock empty(0u);
        return m_pChannel->SendData(empty, 1, 0, IRtTransport::DP_MEDIUM, 1) == RT_OK;
    }
    void Finish(bool aFailed) {
        // The channel is closed and released before m_bDone is set, since Run() may return as soon
        // as it sees the flag and the next run then creates a new channel in m_pChannel.
        if (m_pChannel) m_pChannel->Disconnect(0);
        m_pChannel = nullptr;
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The first result stands, so a late callback cannot turn a completed run into a failure.
        if (m_bDone) return;
        m_bFailed = aFailed;
        m_bDone = true;
        m_Cond.notify_all();
    }
    void Post(std::function<void()> aFn) {
        m_pThread->GetEventQueue()->PostEvent(new FunctionEvent(std::move(aFn)));
    }

    CRtThread* m_pThread;
    CRtAutoPtr<IRtChannelHttpClient> m_pChannel;
    int m_nLeft = 0;
    // Guards m_bDone and m_bFailed, through which Finish() passes the result to the waiting
    // thread.
    std::mutex m_Mutex;
    std::condition_variable m_Cond;
    bool m_bDone = false;
    bool m_bFailed = false;
};

// curl with the URL aCount times, in one process; its seconds, or a negative value.
double RunCurl(const std::string& aUrl, int aCount) {
    std::vector<std::string> args{"curl", "-s", "--fail"};
    for (int i = 0; i < aCount; ++i) {
        // curl pairs each -o with one URL, so the option is repeated for every request.
        args.push_back("-o");
        args.push_back("/dev/null");
        args.push_back(aUrl);
    }
    std::vector<char*> argv;
    // The pointers refer into the strings of args, so they are taken only once it is complete;
    // adding to it later could move the strings. posix_spawnp needs the closing null.
    for (std::string& arg : args) argv.push_back(&arg[0]);
    argv.push_back(nullptr);

    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return Seconds(std::chrono::steady_clock::now() - start);
}

void BM_KeepAliveRequestsAgainstCurl(benchmark::State& aState) {
    UseBenchHome();
    std::string why;
    NginxPeer* nginx = Nginx(why);
    if (!nginx) {
        aState.SkipWithError(("nginx is not available: " + why).c_str());
        return;
    }
    const std::string url = nginx->Url(NginxPeer::kHelloPath);
    CRtThread* thread = nullptr;
    if (CRtThreadManager::Instance()->CreateUserTaskThread(thread, CRtThreadManager::TF_JOINABLE,
                                                           1) != RT_OK) {
        aState.SkipWithError("no task thread");
        return;
    }

    double channelSeconds = 0;
    {
        Requester requester(thread);
        for (auto _ : aState) {
            double took = requester.Run(url, kRequestsPerRun);
            if (took < 0) {
                // Leaves the loop without returning, so that the task thread is still stopped and
                // joined below.
                aState.SkipWithError("a request of the channel failed");
                break;
            }
            aState.SetIterationTime(took);
            channelSeconds += took;
        }
    }
    // The inner scope has already ended the Requester, which holds a plain pointer to this thread.
    // Join() waits for the thread to end before the object is disposed of.
    thread->Stop(nullptr);
    thread->Join();
    thread->Destory(0);

    double curlSeconds = 0;
    for (int run = 0; run < kCurlRuns; ++run) {
        double took = RunCurl(url, kRequestsPerRun);
        if (took < 0) {
            aState.SkipWithError("curl did not fetch the URLs");
            return;
        }
        curlSeconds += took;
    }
    // Zero when no run succeeded, in which case there is no rate to divide out.
    if (channelSeconds <= 0) return;
    // Two iterations of 1000 requests taking 0.5 seconds each give 2000 requests per second.
    double channelRate = aState.iterations() * kRequestsPerRun / channelSeconds;
    double curlRate = kCurlRuns * kRequestsPerRun / curlSeconds;
    aState.counters["channel_req_per_s"] = channelRate;
    aState.counters["curl_req_per_s"] = curlRate;
    aState.counters["ratio_to_curl"] = channelRate / curlRate;
    aState.SetItemsProcessed(aState.iterations() * kRequestsPerRun);
}
BENCHMARK(BM_KeepAliveRequestsAgainstCurl)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
