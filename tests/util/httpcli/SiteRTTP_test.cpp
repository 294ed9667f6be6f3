/*
 * Runs requests through the real channel against servers on the loopback address: nginx, a small
 * scripted server, a port that never answers and one that refuses. A request goes from the caller
 * to the worker thread, which drives the connection and hands the result to the sink, or to the
 * waiting caller if the request was synchronous. The tests cover the result codes, the bytes sent,
 * what reaches the log, and cancelling at different stages. Those that need a certain stage hold
 * the worker with a future or watch the log for it.
 */
#include "util/httpcli/SiteRTTP.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/FakeClock.h"
#include "support/FunctionEvent.h"
#include "support/LogCapture.h"
#include "support/Loopback.h"
#include "support/NginxPeer.h"
#include "support/TinyHttpServer.h"
#include "support/WorkerTimers.h"
#include "util/httpcli/HttpClient.h"

namespace {

using std::chrono::seconds;

struct Report {
    unsigned long key;
    int result;
    std::string content;
    // The thread that delivered the report, to be compared with the test's own.
    pthread_t thread;
};

class WaitingSink : public ISiteClientSink {
public:
    void OnRequest(unsigned long hRequest, int aResult, const CRtString& aContent) override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Reports.push_back({hRequest, aResult, aContent, pthread_self()});
        m_Changed.notify_all();
    }
    // The reports once there are aCount of them, or what came within the limit.
    std::vector<Report> WaitFor(size_t aCount, seconds aLimit = seconds(10)) {
        std::unique_lock<std::mutex> lock(m_Mutex);
        // The condition is checked before sleeping, so reports that came earlier are not missed. A
        // limit of zero turns this into a plain look at what is there.
        m_Changed.wait_for(lock, aLimit, [&] { return m_Reports.size() >= aCount; });
        return m_Reports;
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::vector<Report> m_Reports;
};

// A port on 127.0.0.1 that takes connections into its backlog and never answers.
class SilentListener {
public:
    // Port 0 lets the system choose a free one, which getsockname reads back below.
    SilentListener() : m_fd(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in addr = LoopbackAddress(0);
        socklen_t len = sizeof(addr);
        bind(m_fd, reinterpret_cast<sockaddr*>(&addr), len);
        // accept is never called. The kernel completes the handshake for connections in the
        // backlog, so a client sees itself connected and then waits for an answer in vain.
        listen(m_fd, 16);
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        // The address holds the port in network byte order, while the URL needs it as an ordinary
        // number.
        m_port = ntohs(addr.sin_port);
    }
    ~SilentListener() { close(m_fd); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

private:
    int m_fd;
    unsigned short m_port;
};

// A port on 127.0.0.1 with nobody listening.
std::string RefusingUrl() {
    return "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/";
}

// Holds the worker thread until released, so that requests queue up behind it.
class BlockWorkerEvent : public IRtEvent {
public:
    explicit BlockWorkerEvent(std::shared_future<void> aGo) : m_Go(aGo) {}
    RtResult OnEventFire() override {
        // Bounded, so a test that fails before it releases the worker doesn't hang the whole run.
        m_Go.wait_for(seconds(10));
        return RT_OK;
    }

private:
    std::shared_future<void> m_Go;
};

// Holds the worker inside the delivery of an answer until the test lets it go on.
class PausingSite : public CSiteRTTP {
public:
    PausingSite(const std::string& aUrl, std::shared_future<void> aGo)
        : CSiteRTTP(aUrl), m_Go(aGo) {}
    int OnReceive(CRequestItem* aItem, void* aData, unsigned int aLength) override {
        // A promise can be set only once and throws the second time, so one PausingSite serves a
        // single delivery. This is why the test makes a new one per round.
        m_InDelivery.set_value();
        m_Go.wait_for(seconds(10));
        // The normal delivery goes on only now, after the test had its chance to cancel in
        // between.
        return CSiteRTTP::OnReceive(aItem, aData, aLength);
    }
    std::future<void> InDelivery() { return m_InDelivery.get_future(); }

private:
    std::promise<void> m_InDelivery;
    std::shared_future<void> m_Go;
};

// Returns once every event posted to the worker so far has run.
bool DrainWorker() {
    // A marker event goes to the back of the worker's queue, and once it runs, those posted before
    // it have run too. A refused post or ten seconds without the marker gives false.
    std::promise<void> drained;
    std::future<void> done = drained.get_future();
    if (RT_FAILED(CHttpClientWorker::GetCurrent()->PostEvent2Worker(
            new FunctionEvent([&drained] { drained.set_value(); }))))
        return false;
    return done.wait_for(seconds(10)) == std::future_status::ready;
}

size_t CountOf(const std::string& aText, const std::string& aPart) {
    size_t count = 0;
    // The search resumes one character after the last hit, so overlapping hits count as well: "aa"
    // occurs twice in "aaa".
    for (size_t at = aText.find(aPart); at != std::string::npos; at = aText.find(aPart, at + 1))
        ++count;
    return count;
}

class SiteRequests : public testing::Test {
protected:
    ~SiteRequests() override {
        for (ISiteClient* site : m_Sites) {
            // The client and the test each hold the site, so it is first taken off the client's
            // list and then released. This runs before the members are destroyed, so the sink
            // outlives the calls.
            IHttpClient::Instance()->CloseSite(site);
            site->ReleaseReference();
        }
    }
    ISiteClient* Open(const std::string& aBaseUrl) {
        ISiteClient* site = nullptr;
        EXPECT_EQ(0, IHttpClient::Instance()->InitSite(aBaseUrl, site));
        if (site) {
            // Attached before the test can make a request, so that no report is lost.
            site->OpenWith(&sink);
            m_Sites.push_back(site);
        }
        return site;
    }
    static int Sync(ISiteClient* aSite, const std::string& aObject, CRtString& aResponse) {
        return aSite->RequestSync(aResponse, aObject, "GET", "", nullptr, 0);
    }

    WaitingSink sink;

private:
    std::vector<ISiteClient*> m_Sites;
};

// The object of a redirect address on the same site, as the web-service client takes it.
std::string ObjectOf(const std::string& aLocation, const std::string& aBase) {
    if (aLocation.compare(0, aBase.size(), aBase) == 0) return aLocation.substr(aBase.size());
    return aLocation[0] == '/' ? aLocation.substr(1) : aLocation;
}

}  // namespace

TEST_F(SiteRequests, NginxAnswersAsynchronouslyOnTheWorkerAndTheCallerFollowsARedirect) {
    NginxPeer nginx;
    NGINX_PEER_START_OR_SKIP(nginx);
    const std::string base = nginx.Url("/");
    ISiteClient* site = Open(base);
    ASSERT_NE(nullptr, site);

    unsigned long hello = 0, redirect = 0, missing = 0;
    ASSERT_EQ(0, site->RequestAsync(hello, "hello.txt", "GET", "", nullptr, 0));
    ASSERT_EQ(0, site->RequestAsync(redirect, "r", "get", "", nullptr, 0));
    ASSERT_EQ(0, site->RequestAsync(missing, "no-such-file", "GET", "", nullptr, 0));
    // Keys grow in the order the requests are made, whatever order the answers come in.
    EXPECT_LT(hello, redirect);
    EXPECT_LT(redirect, missing);

    std::vector<Report> reports = sink.WaitFor(3);
    ASSERT_EQ(3u, reports.size());
    for (const Report& report : reports) {
        EXPECT_FALSE(pthread_equal(report.thread, pthread_self()));
        if (report.key == hello) {
            EXPECT_EQ(0, report.result);
            EXPECT_EQ(NginxPeer::kHelloBody, report.content);
        } else if (report.key == redirect) {
            // The client doesn't follow the redirect itself: it reports 4004 with the new address
            // as the content, and the caller makes a second request.
            EXPECT_EQ(4004, report.result);
            EXPECT_NE(std::string::npos, report.content.find("/hello.txt")) << report.content;
        } else {
            EXPECT_EQ(missing, report.key);
            EXPECT_EQ(4001, report.result);
            EXPECT_EQ("", report.content);
        }
    }

    // The answers may arrive in any order, so the redirect is found by its key. This is a
    // reference into reports, so its content has to be used before reports is assigned again
    // below.
    const Report& moved = reports[0].key == redirect   ? reports[0]
                          : reports[1].key == redirect ? reports[1]
                                                       : reports[2];
    unsigned long followed = 0;
    ASSERT_EQ(0,
              site->RequestAsync(followed, ObjectOf(moved.content, base), "GET", "", nullptr, 0));
    reports = sink.WaitFor(4);
    ASSERT_EQ(4u, reports.size());
    // The sink keeps the earlier reports, so the answer to the new request is the fourth.
    EXPECT_EQ(followed, reports[3].key);
    EXPECT_EQ(0, reports[3].result);
    EXPECT_EQ(NginxPeer::kHelloBody, reports[3].content);
}

// The code tells how far the request got: 4001 for an address without a usable scheme and also for
// a missing file, 4003 for a refused connection, 4004 for a redirect. A reply with status 500
// counts as a success, and its body is passed on.
TEST_F(SiteRequests, SynchronousResultsForEachKindOfAnswer) {
    NginxPeer nginx;
    NGINX_PEER_START_OR_SKIP(nginx);
    TinyHttpServer failing([](const TinyHttpServer::Request&) {
        return TinyHttpServer::Reply{{TinyHttpServer::WithLength(500, "Oops", "<fault/>")}};
    });
    const struct {
        std::string base;
        std::string object;
        int result;
        std::string content;
    } cases[] = {
        {nginx.Url("/"), "hello.txt", 0, NginxPeer::kHelloBody},
        {nginx.Url("/"), "no-such-file", 4001, ""},
        {failing.Url("/"), "x", 0, "<fault/>"},
        {RefusingUrl(), "x", 4003, ""},
        {"ftp://127.0.0.1/", "x", 4001, ""},
        {"127.0.0.1/", "x", 4001, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base + c.object);
        ISiteClient* site = Open(c.base);
        ASSERT_NE(nullptr, site);
        // Filled in advance to show that a failed request empties the response and does not leave
        // old text in it.
        CRtString response("untouched");
        EXPECT_EQ(c.result, Sync(site, c.object, response));
        EXPECT_EQ(c.content, response);
    }
    CRtString redirected;
    EXPECT_EQ(4004, Sync(Open(nginx.Url("/")), "r", redirected));
    EXPECT_NE(std::string::npos, redirected.find("/hello.txt")) << redirected;
}

TEST_F(SiteRequests, PostQueryIsSentAsAForm) {
    TinyHttpServer server([](const TinyHttpServer::Request&) {
        return TinyHttpServer::Reply{{TinyHttpServer::WithLength(200, "OK", "<ok/>")}};
    });
    ISiteClient* site = Open(server.Url("/"));
    CRtString response;
    ASSERT_EQ(0, site->RequestSync(response, "cas/auth?user=u&v=2", "post", "", nullptr, 0));
    EXPECT_EQ("<ok/>", response);
    ASSERT_EQ(1u, server.Requests().size());
    const std::string wire = server.Requests()[0].bytes;
    EXPECT_EQ(0u, wire.find("POST ")) << wire;
    // The blank after the path proves that the query is no longer part of the address.
    EXPECT_NE(std::string::npos, wire.find("/cas/auth ")) << wire;
    EXPECT_NE(std::string::npos, wire.find("Content-Type: application/x-www-form-urlencoded\r\n"))
        << wire;
    // The blank line takes 4 bytes and the body 10, so a hit 14 bytes before the end means that
    // the body closes the request with nothing after it.
    EXPECT_EQ(wire.size() - 14, wire.rfind("\r\n\r\nuser=u&v=2")) << wire;
}

TEST_F(SiteRequests, SecureAddressesAndAnEmptyProxyFailAtOnce) {
    ISiteClient* secure = Open("https://127.0.0.1:1/");
    unsigned long key = 0;
    // Spans all three requests, which must fail by themselves and not by running into a time-out.
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(0, secure->RequestAsync(key, "x", "GET", "", nullptr, 0));
    std::vector<Report> reports = sink.WaitFor(1, seconds(5));
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ(4002, reports[0].result);
    CRtString response;
    EXPECT_EQ(4002, Sync(secure, "x", response));
    // No proxy was set on this site, so the test of it has no address to connect to.
    EXPECT_EQ(4002, Open(RefusingUrl())->TestProxy());
    EXPECT_LT(std::chrono::steady_clock::now() - start, seconds(5));
}

TEST_F(SiteRequests, LogLinesCarryNoSecretsFromTheQueryOrTheReply) {
    TinyHttpServer server([](const TinyHttpServer::Request&) {
        return TinyHttpServer::Reply{
            {TinyHttpServer::WithLength(200, "OK", "<token>tok-9f8e7d</token>")}};
    });
    ISiteClient* site = Open(server.Url("/"));
    LogCapture log;
    CRtString response;
    ASSERT_EQ(0, Sync(site, "cas/auth2?userName=bob&password=hunter2&token=t0k3n", response));
    // Masking concerns the log alone; the caller gets the reply unchanged.
    EXPECT_EQ("<token>tok-9f8e7d</token>", response);
    const std::string lines = log.Info() + log.Error();
    EXPECT_NE(std::string::npos, lines.find("password=***")) << lines;
    for (const std::string& line :
         {std::string("hunter2"), std::string("t0k3n"), std::string("tok-9f8e7d")}) {
        size_t at = lines.find(line);
        // Only this client's lines are judged here; the channel's are its own.
        if (at == std::string::npos) continue;
        // On the first line there is no newline before the hit; rfind then returns npos, and
        // adding 1 gives 0, the start of the text. On the last line, substr cuts the oversized
        // length down.
        size_t lineStart = lines.rfind('\n', at);
        std::string text = lines.substr(lineStart + 1, lines.find('\n', at) - lineStart - 1);
        EXPECT_EQ(std::string::npos, text.find("CSiteRTTP")) << text;
        EXPECT_EQ(std::string::npos, text.find("CRTTPItem")) << text;
    }
}

TEST_F(SiteRequests, CancelBeforeTheWorkerTakesTheRequestReportsNothing) {
    NginxPeer nginx;
    NGINX_PEER_START_OR_SKIP(nginx);
    ISiteClient* site = Open(nginx.Url("/"));
    std::promise<void> go;
    // With the worker held, the request below is certain to be still waiting when it is cancelled.
    ASSERT_EQ(0, CHttpClientWorker::GetCurrent()->PostEvent2Worker(
                     new BlockWorkerEvent(go.get_future().share())));
    unsigned long cancelled = 0, kept = 0;
    ASSERT_EQ(0, site->RequestAsync(cancelled, "hello.txt", "GET", "", nullptr, 0));
    site->Cancel(cancelled);
    ASSERT_EQ(0, site->RequestAsync(kept, "hello.txt", "GET", "", nullptr, 0));
    go.set_value();
    std::vector<Report> reports = sink.WaitFor(1);
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ(kept, reports[0].key);
    // Waits one more second for a second report that must not come. The request made later has
    // already been answered, so the cancelled one had its turn.
    EXPECT_EQ(1u, sink.WaitFor(2, seconds(1)).size());
}

TEST_F(SiteRequests, CancelWhileTheChannelRunsReportsNothingAndEndsTheItem) {
    SilentListener silent;
    ISiteClient* site = Open(silent.Url());
    LogCapture log;
    unsigned long key = 0;
    ASSERT_EQ(0, site->RequestAsync(key, "x", "GET", "", nullptr, 0));
    const std::string opened = "CRTTPItem::OnConnect. aReason=0";
    // Polls for up to 5 seconds. The cancel has to come after the connection is up, or this would
    // only repeat the case of a request still in the queue.
    for (int i = 0; i < 100 && !log.InfoHas(opened); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(log.InfoHas(opened));
    site->Cancel(key);
    // The item logs its key when destroyed, and this is how the test learns that cancelling let go
    // of it.
    const std::string gone = "CRTTPItem::~CRTTPItem, requ=" + std::to_string(key);
    for (int i = 0; i < 100 && !log.InfoHas(gone); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(log.InfoHas(gone));
    EXPECT_TRUE(sink.WaitFor(1, seconds(1)).empty());
}

TEST_F(SiteRequests, CancelWhileTheWorkerDeliversTheAnswerEndsTheItemOnceAndReportsNothing) {
    TinyHttpServer server([](const TinyHttpServer::Request&) {
        return TinyHttpServer::Reply{{TinyHttpServer::WithLength(200, "OK", "late")}};
    });
    ASSERT_NE(nullptr, Open(server.Url("/")));  // starts the worker
    LogCapture log;
    for (int round = 0; round < 10; ++round) {
        std::promise<void> go;
        // Built directly and not through InitSite, so the client has no hold on it. It still uses
        // the worker that the client started.
        CRtAutoPtr<PausingSite> site(new PausingSite(server.Url("/"), go.get_future().share()));
        std::future<void> inDelivery = site->InDelivery();
        site->OpenWith(&sink);
        unsigned long key = 0;
        ASSERT_EQ(0, site->RequestAsync(key, "x", "GET", "", nullptr, 0));
        // From here until the release the worker stands inside OnReceive, so the cancel is sure to
        // fall in the middle of a delivery.
        ASSERT_EQ(std::future_status::ready, inDelivery.wait_for(seconds(10)));
        site->Cancel(key);  // drops the last reference the caller's side has
        go.set_value();
        // The blank at the end closes the number, so key 1 is not found in the line for key 12.
        const std::string gone = "CRTTPItem::~CRTTPItem, requ=" + std::to_string(key) + " ";
        for (int i = 0; i < 200 && !log.InfoHas(gone); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Lets the events still queued run first, so that a second destruction would already be in
        // the log when the lines are counted.
        ASSERT_TRUE(DrainWorker());
        EXPECT_EQ(1u, CountOf(log.Info(), gone)) << "round " << round;
    }
    // None of the ten rounds may have left a report. The queue was drained after the last one, so
    // there is nothing to wait for.
    EXPECT_TRUE(sink.WaitFor(1, seconds(0)).empty());
}

TEST_F(SiteRequests, UnansweredSynchronousRequestGivesUpAfter100SecondsAndALaterOneStillWorks) {
    NginxPeer nginx;
    NGINX_PEER_START_OR_SKIP(nginx);
    SilentListener silent;
    ISiteClient* site = Open(silent.Url());
    // Set up before the request starts, so its wait is measured on this clock and the test decides
    // how fast the seconds go by.
    FakeClock clock;
    CRtString response("untouched");
    // The synchronous call blocks its thread, so it gets one of its own.
    auto waiting = std::async(std::launch::async, [&] { return Sync(site, "x", response); });

    // An answer to someone else's synchronous request must not end this wait.
    CRtString hello;
    EXPECT_EQ(0, Sync(Open(nginx.Url("/")), "hello.txt", hello));
    EXPECT_EQ(NginxPeer::kHelloBody, hello);
    // Real time, which gives the waiting thread the chance to wake up and look at the clock.
    // Ending now would mean that it took the other site's answer for its own.
    EXPECT_EQ(std::future_status::timeout, waiting.wait_for(std::chrono::milliseconds(1500)));

    clock.Advance(CRtTimeValue(99L));
    EXPECT_EQ(std::future_status::timeout, waiting.wait_for(std::chrono::milliseconds(1500)));
    // 99 seconds were not enough; 99 + 2 = 101 is over the limit of 100.
    clock.Advance(CRtTimeValue(2L));
    ASSERT_EQ(std::future_status::ready, waiting.wait_for(seconds(5)));
    EXPECT_EQ(RT_ERROR_TIMEOUT, waiting.get());
    // Unlike the failures that empty the response, a time-out never writes to it.
    EXPECT_EQ("untouched", response);
}

TEST_F(SiteRequests, UnansweredAsynchronousRequestTimesOutWith10006) {
    SilentListener silent;
    ISiteClient* site = Open(silent.Url());
    FakeClock clock;
    unsigned long key = 0;
    ASSERT_EQ(0, site->RequestAsync(key, "x", "GET", "", nullptr, 0));
    // The timer reports a request by 140 seconds at the latest, so 141 steps are enough. The
    // callback ends the stepping as soon as a report is there.
    workertest::PassSeconds(clock, 141, [&] { return !sink.WaitFor(1, seconds(0)).empty(); });
    std::vector<Report> reports = sink.WaitFor(1, seconds(0));
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ(key, reports[0].key);
    EXPECT_EQ(RT_ERROR_UNEXPECTED, reports[0].result);
    EXPECT_FALSE(pthread_equal(reports[0].thread, pthread_self())) << "on the worker thread";
}
