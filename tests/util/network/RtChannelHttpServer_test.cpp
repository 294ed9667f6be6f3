/*
 * Drives the HTTP server channel over real loopback connections, with each test run once with the
 * listener on the network thread and once on a task thread. The fixture starts an acceptor whose
 * sink keeps the channels it is handed, answers each request by its path and notes what it saw.
 * The test body stays on its own thread, talks to the port through curl or a plain socket, and
 * compares the bytes it gets with those notes, which a lock guards for that reason. Channels and
 * acceptor belong to the listening thread, so starting, stopping and releasing go through the
 * fixture's Run.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/ConnectTestUtil.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/NetworkTestUtil.h"
#include "util/network/RtChannelHttpServer.h"
#include "util/network/RtChannelHttpServerAcceptor.h"
#include "util/network/RtPeerLimits.h"
#include "util/network/RtTransportTcp.h"
#include "util/framework/RtInetAddr.h"
#include "util/h/RtMessageBlock.h"

namespace {

// Runs curl with a bounded time and returns what it wrote to stdout.
std::string Curl(const std::string& aArgs) {
    // The command goes through the shell, so callers have to quote their URLs, where a question
    // mark would otherwise have a meaning of its own. When curl fails, the output is empty or
    // short, and the caller's comparison shows it.
    std::string command = "curl -s --max-time 10 " + aArgs + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "popen failed";
    std::string out;
    char buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, got);
    pclose(pipe);
    return out;
}

// The listening code: keeps every channel, answers each request by its path. Runs on the
// task thread that listens.
class Server : public IRtChannelServerSink, public IRtTransportSink {
public:
    // 12582912 bytes, sent as two halves of 6291456. Each half is far more than the pinned send
    // buffer holds, which is what makes the second one wait.
    static constexpr size_t kBigBody = 12u << 20;

    // On the listening thread, where the channels live.
    void ReleaseAll() {
        for (IRtChannelHttpServer* channel : m_Channels) {
            channel->Disconnect(0);  // a closed channel calls no sink any more
            channel->ReleaseReference();
        }
        m_Channels.clear();
    }
    // The reference taken here keeps the channel alive beyond this callback, and ReleaseAll gives
    // it back. Opening the channel with this object as its sink is what brings its requests to
    // OnReceive.
    void OnServerCreation(IRtChannelHttpServer* aServer) override {
        aServer->AddReference();
        m_Channels.push_back(aServer);
        aServer->OpenWithSink(this);
    }
    void OnReceive(CRtMessageBlock& aData, IRtTransport* aTrpt, CRtTransportParameter*) override {
        // The cast holds because this sink is registered in one place, on an IRtChannelHttpServer,
        // and so the transport passed in is that channel.
        IRtChannelHttpServer* channel = static_cast<IRtChannelHttpServer*>(aTrpt);
        CRtString method, path;
        channel->GetRequestMethod(method);
        channel->GetRequestPath(path);
        // Noted before the answer is sent: a client that has its answer can rely on finding the
        // note.
        Note(method + " " + path);
        if (path == "/upload") {
            CRtString name, content;
            // Asks for the form field called "file". The answer carries either the name and the
            // content or the number of the error, so a test can read the outcome from the response
            // body.
            RtResult rv = channel->GetUploadFileInfo(aData, "file", name, content);
            if (RT_SUCCEEDED(rv))
                Answer(channel, 200, name + ":" + content);
            else
                Answer(channel, 400, "refused " + std::to_string(rv));
        } else if (path == "/big") {
            SendBig(channel);
        } else if (path == "/cached") {
            channel->SetOrAddResponseHeader("Cache-Control", "no-cache");
            Answer(channel, 200, "cached");
        } else {
            // The length is summed over the whole chain of blocks, as a body may come in several.
            // A POST of "hello" to /p gives "echo /p 5".
            Answer(channel, 200, "echo " + path + " " + std::to_string(aData.GetChainedLength()));
        }
    }
    void OnSend(IRtTransport* aTrpt, CRtTransportParameter*) override {
        IRtChannelHttpServer* channel = static_cast<IRtChannelHttpServer*>(aTrpt);
        // Sends of channels with no response held back end up here too and need nothing.
        if (channel != m_pWaiting) return;
        // The held response may again fit only in part. m_pWaiting then stays set and the next
        // OnSend tries once more, so several such notes can precede the final one with 0.
        RtResult rv = channel->Response();
        if (rv == RT_OK) m_pWaiting = nullptr;
        Note("OnSend Response " + std::to_string(rv));
    }
    // A closed channel stays in m_Channels until ReleaseAll, so none is released from inside its
    // own callback.
    void OnDisconnect(int, IRtTransport*) override {}

    std::vector<std::string> Notes() {
        // The copy is made under the lock, so the test can walk through it while the listening
        // thread adds further notes.
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Notes;
    }

private:
    void Note(const std::string& aText) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Notes.push_back(aText);
    }
    static void Answer(IRtChannelHttpServer* aChannel, unsigned aStatus, const std::string& aBody) {
        aChannel->SetResponseStatus(aStatus, aStatus == 200 ? "OK" : "Bad Request");
        CRtMessageBlock block(static_cast<unsigned>(aBody.size()), aBody.data(),
                              CRtMessageBlock::EXTERNAL_DATA, static_cast<unsigned>(aBody.size()));
        aChannel->SendData(block, 1, 0, IRtTransport::DP_MEDIUM, 1);
    }
    // Head and a first half go out at once; the second half is prepared and must wait for the
    // send path to drain, so Response() answers RT_ERROR_PARTIAL_DATA and keeps it for OnSend.
    // The socket's send buffer is pinned first: left to the kernel's tuning, it may grow to take
    // the first half whole.
    void SendBig(IRtChannelHttpServer* aChannel) {
        int buffer = CRtTransportTcp::kSocketBufferSize;
        aChannel->SetOption(RT_OPT_TRANSPORT_SNDBUF, &buffer);
        std::string body(kBigBody, 'x');
        // One letter every 4096 bytes marks the position: offset 0 gets 'a', 4096 gets 'o' (4096 %
        // 26 is 14) and 8192 gets 'c'. A lost, doubled or misplaced piece puts a wrong letter at
        // some offset the test looks at.
        for (size_t i = 0; i < body.size(); i += 4096) body[i] = static_cast<char>('a' + i % 26);
        int on = 1;
        // The body goes out in two sends under one head. So the channel must neither count a
        // length itself nor write a second head, and the full length is set by hand before the
        // first send.
        aChannel->SetOption(RT_OPT_CHANNEL_HTTP_NO_CONTENT_LENGTH, &on);
        aChannel->SetOption(RT_OPT_CHANNEL_HTTP_HEAD_ONCE, &on);
        aChannel->SetOrAddResponseHeader("Content-Length", std::to_string(body.size()));
        const unsigned half = static_cast<unsigned>(body.size() / 2);
        CRtMessageBlock first(half, body.data(), CRtMessageBlock::EXTERNAL_DATA, half);
        Note("first " +
             std::to_string(aChannel->SendData(first, 1, 0, IRtTransport::DP_MEDIUM, 1)));
        CRtMessageBlock second(half, body.data() + half, CRtMessageBlock::EXTERNAL_DATA, half);
        aChannel->PrepareResponse(second);
        body.assign(body.size(), '\0');  // the prepared copy is the channel's own
        RtResult rv = aChannel->Response();
        Note("Response " + std::to_string(rv));
        // Kept only when something is left to send. OnSend compares against this pointer to know
        // which channel to resume.
        if (rv == RT_ERROR_PARTIAL_DATA) m_pWaiting = aChannel;
    }

    std::vector<IRtChannelHttpServer*> m_Channels;
    // Null while no response is held back. There is one slot, so one /big request can be waiting
    // at a time.
    IRtChannelHttpServer* m_pWaiting = nullptr;
    std::mutex m_Mutex;
    std::vector<std::string> m_Notes;
};

// Listening on the network thread, the channels write to the TCP transport itself and feel its
// back-pressure; on a task thread they go through the transport thread proxies.
class HttpServer : public testing::TestWithParam<bool> {
protected:
    HttpServer() {
        // The acceptor is made on the thread it will listen on. A constructor cannot use ASSERT,
        // so the outcome is kept in startResult, which the tests check first.
        Run([this] {
            acceptor = new CRtChannelHttpServerAcceptor(0);
            acceptor->AddReference();
            // Another program may take the port drawn free before the listen: another is drawn.
            for (int attempt = 0; attempt < 5 && startResult != RT_OK; ++attempt) {
                port = FreeLoopbackPort();
                startResult = acceptor->StartListen(&server, CRtInetAddr("127.0.0.1", port));
            }
        });
    }
    ~HttpServer() override {
        // The order matters: listening stops first, so that no new channel arrives while the old
        // ones are closed and released. The server member is destroyed after this body, so the
        // sink outlives its channels.
        Run([this] {
            acceptor->StopListen(0);
            acceptor->ReleaseReference();
            server.ReleaseAll();
        });
    }
    bool OnNetwork() const { return GetParam(); }
    // The parameter picks the thread. Callers capture locals by reference and read their results
    // right afterwards, so they depend on the function having finished when this returns.
    RtResult Run(std::function<void()> aFn) {
        return OnNetwork() ? nettest::OnNetwork(std::move(aFn)) : Thread().Run(std::move(aFn));
    }
    std::string Url(const std::string& aPath) const {
        return "http://127.0.0.1:" + std::to_string(port) + aPath;
    }

    // Lives to the process's end: a channel's transport proxy may still hear its connection close
    // on the network thread after a test is done with it, and asks the thread it serves.
    static conntest::TaskThread& Thread() {
        // Created on first use, shared by all tests that listen on a task thread, and deliberately
        // never deleted.
        static conntest::TaskThread* thread = new conntest::TaskThread;
        return *thread;
    }
    unsigned short port = 0;
    Server server;
    CRtChannelHttpServerAcceptor* acceptor = nullptr;
    // Starts as a failure, so a start that never ran is not taken for success.
    RtResult startResult = -1;
};

// Writes aRequests in one piece and reads until the server closes (bounded by the socket's
// time-outs and an overall deadline).
std::string Exchange(unsigned short aPort, const std::string& aRequests) {
    int fd = conntest::ConnectTo(aPort);
    if (fd < 0) return "connect failed";
    std::string answer;
    if (send(fd, aRequests.data(), aRequests.size(), MSG_NOSIGNAL) ==
        static_cast<ssize_t>(aRequests.size())) {
        // The loop ends when the server closes, so the last request should ask for the close. The
        // deadline is looked at between reads; a read already in progress is ended by the socket's
        // own time-out.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        char buffer[4096];
        ssize_t got;
        while (std::chrono::steady_clock::now() < deadline &&
               (got = recv(fd, buffer, sizeof(buffer), 0)) > 0)
            answer.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    return answer;
}

struct Answered {
    // Includes the blank line that ends the head.
    std::string head;
    std::string body;
};

// Splits a stream of responses that each carry a Content-Length.
std::vector<Answered> SplitResponses(const std::string& aStream) {
    std::vector<Answered> out;
    size_t pos = 0;
    while (pos < aStream.size()) {
        size_t end = aStream.find("\r\n\r\n", pos);
        // A head without its end is dropped. A stream that was cut off so yields fewer entries
        // than expected, and the callers compare the count first.
        if (end == std::string::npos) break;
        Answered one{aStream.substr(pos, end + 4 - pos), ""};
        size_t field = one.head.find("Content-Length: ");
        // 16 is the length of "Content-Length: ", and stoul stops at the CR behind the digits. A
        // head without the field counts as having an empty body.
        size_t length = field == std::string::npos ? 0 : std::stoul(one.head.substr(field + 16));
        one.body = aStream.substr(end + 4, length);
        // With a head of 40 bytes at position 0, end is 36; a length of 5 then puts the next
        // response at 45. When the body is cut short, the position passes the end of the stream
        // and the loop stops.
        pos = end + 4 + length;
        out.push_back(one);
    }
    return out;
}

// Reads one response that carries a Content-Length from a blocking socket; empty when the
// connection ended first. aBuffered keeps what was read beyond it.
std::string ReadResponse(int aFd, std::string& aBuffered) {
    char buffer[4096];
    for (;;) {
        size_t end = aBuffered.find("\r\n\r\n");
        if (end != std::string::npos) {
            size_t field = aBuffered.find("Content-Length: ");
            // The comparison with end covers two cases: a field found beyond this head belongs to
            // a later response, and a field not found is npos, the largest value, so both give
            // length 0.
            size_t length = field < end ? std::stoul(aBuffered.substr(field + 16)) : 0;
            if (aBuffered.size() >= end + 4 + length) {
                std::string one = aBuffered.substr(0, end + 4 + length);
                // Only the returned response is removed. Bytes of the next one stay in aBuffered,
                // so the caller must pass the same string again for the same socket.
                aBuffered.erase(0, one.size());
                return one;
            }
        }
        ssize_t got = recv(aFd, buffer, sizeof(buffer), 0);
        if (got <= 0) return "";
        aBuffered.append(buffer, static_cast<size_t>(got));
    }
}

}  // namespace

// The way a load tester keeps its connections alive: HTTP/1.0 with keep-alive, one request
// after the other on each connection. Every response is the same size and keeps the connection.
TEST_P(HttpServer, ManyKeepAliveRequestsGetResponsesOfConstantSize) {
    ASSERT_EQ(0, startResult);
    const int kConnections = 8;
    const int kRequests = 250;
    // HTTP/1.0 closes after each response unless the client asks otherwise, so the request names
    // Keep-Alive and the response has to confirm it.
    const std::string request = "GET /cached HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n";
    size_t size = 0;
    int answered = 0;
    for (int c = 0; c < kConnections; ++c) {
        int fd = conntest::ConnectTo(port);
        ASSERT_GE(fd, 0);
        std::string buffered;
        for (int r = 0; r < kRequests; ++r) {
            ASSERT_EQ(static_cast<ssize_t>(request.size()),
                      send(fd, request.data(), request.size(), MSG_NOSIGNAL));
            std::string response = ReadResponse(fd, buffered);
            ASSERT_FALSE(response.empty()) << "connection " << c << " request " << r;
            // The first response sets the size, and the rest of the 2000 from all eight
            // connections are measured against it. A header that piled up from one response to the
            // next would change it.
            if (size == 0) size = response.size();
            ASSERT_EQ(size, response.size()) << response;
            ASSERT_NE(std::string::npos, response.find("Connection: keep-alive"));
            ++answered;
        }
        // The server ends each connection, so that no close of ours reaches it after the test.
        const std::string last = "GET /cached HTTP/1.0\r\n\r\n";
        ASSERT_EQ(static_cast<ssize_t>(last.size()),
                  send(fd, last.data(), last.size(), MSG_NOSIGNAL));
        // This request does not ask to keep the connection, so one header differs: its line
        // shrinks from 24 bytes to 19, and the response must be exactly five bytes smaller.
        EXPECT_EQ(size - std::string("Connection: keep-alive\r\n").size() +
                      std::string("Connection: close\r\n").size(),
                  ReadResponse(fd, buffered).size());
        EXPECT_TRUE(conntest::PeerClosed(fd));
        close(fd);
    }
    EXPECT_EQ(kConnections * kRequests, answered);
}

TEST_P(HttpServer, PipelinedRequestsInOneSegmentAreEachAnsweredWholeAndInOrder) {
    ASSERT_EQ(0, startResult);
    // Each row ends with a request that makes the server close, by "Connection: close" or by plain
    // HTTP/1.0, since Exchange reads until then. The chunked row has a body of 5 followed by the
    // closing chunk of 0, and the next request starts right behind that.
    const struct {
        const char* name;
        std::string requests;
        std::vector<std::string> bodies;
    } cases[] = {
        {"lengths",
         "GET /a HTTP/1.1\r\nHost: h\r\n\r\nPOST /p HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello"
         "GET /c HTTP/1.1\r\nConnection: close\r\n\r\n",
         {"echo /a 0", "echo /p 5", "echo /c 0"}},
        {"chunked",
         "POST /k HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n"
         "GET /z HTTP/1.1\r\nConnection: close\r\n\r\n",
         {"echo /k 5", "echo /z 0"}},
        {"http/1.0 keep-alive",
         "GET /x HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\nGET /y HTTP/1.0\r\n\r\n",
         {"echo /x 0", "echo /y 0"}},
        // Headers set for one response do not pile up in the next one.
        {"fresh heads",
         "GET /cached HTTP/1.1\r\n\r\nGET /cached HTTP/1.1\r\n\r\n"
         "GET /cached HTTP/1.1\r\nConnection: close\r\n\r\n",
         {"cached", "cached", "cached"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Answered> answers = SplitResponses(Exchange(port, c.requests));
        // Asserted before the loop, which uses one index for both lists.
        ASSERT_EQ(c.bodies.size(), answers.size());
        for (size_t i = 0; i < answers.size(); ++i) {
            EXPECT_EQ(c.bodies[i], answers[i].body) << i;
            EXPECT_EQ(0u, answers[i].head.find("HTTP/1.1 200 OK\r\n")) << answers[i].head;
        }
        // The last request asked for the close; the others kept the connection.
        EXPECT_NE(std::string::npos, answers.back().head.find("Connection: close"));
        if (std::string(c.name) == "http/1.0 keep-alive") {
            EXPECT_NE(std::string::npos, answers[0].head.find("Connection: keep-alive"));
        }
        if (std::string(c.name) == "fresh heads") {
            // Both answers keep the connection, so their heads must have the same size. The third
            // one says close instead and is left out of the comparison.
            EXPECT_EQ(answers[0].head.size(), answers[1].head.size()) << answers[1].head;
            EXPECT_EQ(std::string::npos, answers[1].head.find("no-cache, no-cache"));
        }
    }
}

TEST_P(HttpServer, RequestsWithoutAnAgreedEndAreRefusedAndTheConnectionClosed) {
    ASSERT_EQ(0, startResult);
    // In each row the end of the body can be read in more than one way. With lengths 5 and 6
    // before "hello!", the next request would begin either at the "!" or after it. The server must
    // therefore refuse the request and close, and not pick one reading.
    const struct {
        const char* name;
        std::string request;
        const char* status;
    } cases[] = {
        {"differing lengths",
         "POST /d HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\nhello!",
         "HTTP/1.1 400 Bad Request\r\n"},
        {"blank before colon", "POST /d HTTP/1.1\r\nContent-Length : 5\r\n\r\nhello",
         "HTTP/1.1 400 Bad Request\r\n"},
        {"folded line", "GET /d HTTP/1.1\r\nX-A: 1\r\n Content-Length: 5\r\n\r\nhello",
         "HTTP/1.1 400 Bad Request\r\n"},
        {"unknown coding",
         "POST /d HTTP/1.1\r\nTransfer-Encoding: gzip\r\nContent-Length: 5\r\n\r\nhello",
         "HTTP/1.1 501 Not Implemented\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A well-formed request follows each bad one. If the server went on reading after the
        // refusal, its answer would contain "echo", which is checked for below.
        std::string answer = Exchange(port, c.request + "GET /after HTTP/1.1\r\n\r\n");
        EXPECT_EQ(0u, answer.find(c.status)) << answer;
        EXPECT_NE(std::string::npos, answer.find("Connection: close")) << answer;
        EXPECT_EQ(std::string::npos, answer.find("echo")) << "nothing behind it is served";
    }
    // Repeating the same length is harmless.
    std::vector<Answered> same =
        SplitResponses(Exchange(port,
                                "POST /s HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 2\r\n"
                                "Connection: close\r\n\r\nhi"));
    ASSERT_EQ(1u, same.size());
    EXPECT_EQ("echo /s 2", same[0].body);
    // The refusals come from the channel itself: none of the malformed POST requests was handed to
    // OnReceive.
    for (const std::string& note : server.Notes()) EXPECT_NE("POST /d", note);
}

// A peer that sends part of a head and then nothing is closed once the no-progress time-out
// has passed on the clock, and not before.
TEST_P(HttpServer, PartlySentRequestIsClosedAfterTheNoProgressTimeOut) {
    ASSERT_EQ(0, startResult);
    // Put in place before the connection is made, so that the connection's time-out runs on the
    // clock that the test moves.
    FakeClock clock;
    const long timeout = static_cast<long>(RtGetPeerLimits().noProgressSeconds);
    int fd = conntest::ConnectTo(port);
    ASSERT_GE(fd, 0);
    // The blank line that would end the head is missing, so the server has to go on waiting for
    // more.
    const std::string part = "GET /slow HTTP/1.1\r\nHost: h\r\n";
    ASSERT_EQ(static_cast<ssize_t>(part.size()), send(fd, part.data(), part.size(), MSG_NOSIGNAL));
    long advanced = 0;
    bool closed = false;
    // Forty steps of five seconds cover 200 seconds on the clock, so the configured time-out has
    // to be shorter than that for this test to pass.
    for (int step = 0; step < 40 && !closed; ++step) {
        clock.Advance(CRtTimeValue(5L, 0));
        advanced += 5;
        // The empty tasks pass through the listening thread, which gives work that the advance
        // made due there a chance to run before the socket is looked at.
        Run([] {});
        Run([] {});
        pollfd watch = {fd, POLLIN, 0};
        char byte;
        // A readable socket on which recv returns 0 has been closed by the peer. Data would give
        // 1, and a quiet connection would make poll return 0.
        closed = poll(&watch, 1, 50) == 1 && recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
    }
    close(fd);
    EXPECT_TRUE(closed);
    EXPECT_GE(advanced, timeout) << "closed before the time-out";
    EXPECT_TRUE(server.Notes().empty()) << "the cut request never reached the user";
}

TEST_P(HttpServer, ServesRequestsOneAfterTheOtherOnOneConnection) {
    ASSERT_EQ(0, startResult);
    // Both URLs go to one curl call, which keeps its connection for the second. The two bodies are
    // printed without anything between them, and the path of the second includes its query.
    EXPECT_EQ("echo /a 0echo /b?x=1 0", Curl("'" + Url("/a") + "' '" + Url("/b?x=1") + "'"));
    EXPECT_EQ("echo /p 5", Curl("--data-binary hello '" + Url("/p") + "'"));
    std::vector<std::string> notes = server.Notes();
    ASSERT_EQ(3u, notes.size());
    EXPECT_EQ("GET /a", notes[0]);
    EXPECT_EQ("GET /b?x=1", notes[1]);
    EXPECT_EQ("POST /p", notes[2]);
}

TEST_P(HttpServer, UploadGivesTheFieldsFileNameWithoutDirectoriesAndRefusesUnsafeNames) {
    ASSERT_EQ(0, startResult);
    const std::string file = std::string(getenv("BRVK_RT_HOME")) + "/upload.bin";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // curl reads it. The line break inside shows that the content is not cut at a CR LF.
    std::ofstream(file) << "line one\r\nline two";
    // The first row puts another field in front, which must be skipped, and "file2" must not match
    // a search for "file". The names "..", "." and "dir/" leave no usable file name once the
    // directories are taken off.
    const struct {
        std::string form;
        std::string want;
    } cases[] = {
        {"-F 'other=1' -F 'file=@" + file + ";filename=dir/name.txt'",
         "name.txt:line one\r\nline two"},
        {"-F 'file=@" + file + ";filename=C:\\\\dir\\\\w.txt'", "w.txt:line one\r\nline two"},
        {"-F 'file2=@" + file + "'", "refused 10001"},
        {"-F 'file=@" + file + ";filename=..'", "refused 10001"},
        {"-F 'file=@" + file + ";filename=.'", "refused 10001"},
        {"-F 'file=@" + file + ";filename=dir/'", "refused 10001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.want, Curl(c.form + " '" + Url("/upload") + "'")) << c.form;
}

TEST_P(HttpServer, PreparedBodyWaitsForOnSendAndArrivesWhole) {
    ASSERT_EQ(0, startResult);
    std::string body = Curl("'" + Url("/big") + "'");
    ASSERT_EQ(Server::kBigBody, body.size());
    for (size_t i = 0; i < body.size(); i += 4096)
        ASSERT_EQ(static_cast<char>('a' + i % 26), body[i]) << i;
    std::vector<std::string> notes = server.Notes();
    // On the network thread there are at least four notes: the request, the first half, the
    // partial response and the OnSend that finished it. On a task thread the transport proxy may
    // take everything at once, so three are enough there.
    ASSERT_GE(notes.size(), OnNetwork() ? 4u : 3u) << testing::PrintToString(notes);
    EXPECT_EQ("first 0", notes[1]);
    if (OnNetwork()) {
        // The second half was held back at first and completed from OnSend, whose success is the
        // last note.
        EXPECT_EQ("Response 10013", notes[2]);
        EXPECT_EQ("OnSend Response 0", notes.back());
    }
}

TEST_P(HttpServer, SecondStartOnAPortInUseFailsAndAFreePortThenWorks) {
    ASSERT_EQ(0, startResult);
    // Each result starts with a value that its check below would reject, so a call that was not
    // reached fails the test.
    RtResult inUse = 0, freed = -1, nullSink = 0;
    unsigned short other = FreeLoopbackPort();
    Run([&] {
        // One acceptor goes through all three starts: the two refused ones must leave it able to
        // listen on the free port.
        CRtAutoPtr<CRtChannelHttpServerAcceptor> second(new CRtChannelHttpServerAcceptor(0));
        nullSink = second->StartListen(nullptr, CRtInetAddr("127.0.0.1", other));
        inUse = second->StartListen(&server, CRtInetAddr("127.0.0.1", port));
        freed = second->StartListen(&server, CRtInetAddr("127.0.0.1", other));
        second->StopListen(0);
        // Stopping an acceptor that no longer listens is allowed and succeeds.
        EXPECT_EQ(0, second->StopListen(0));
    });
    EXPECT_EQ(RT_ERROR_INVALID_ARG, nullSink);
    EXPECT_NE(0, inUse);
    EXPECT_EQ(0, freed);
}

// The tests of the suite run for both values wherever they stand in the file, so the one defined
// below is included.
INSTANTIATE_TEST_SUITE_P(ListeningThread, HttpServer, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& aInfo) {
                             return aInfo.param ? "Network" : "TaskThread";
                         });

TEST_P(HttpServer, MalformedMultipartBodiesAreRefusedWithoutReadingPastTheData) {
    ASSERT_EQ(0, startResult);
    // The body is written to a file and posted from it as raw bytes. With curl's own form option
    // the multipart text would be well formed, and the broken variants could not be sent.
    const std::string file = std::string(getenv("BRVK_RT_HOME")) + "/raw.bin";
    const std::string disposition = "Content-Disposition: form-data; name=\"file\"";
    // The first row is complete but names no file, so the answer starts with an empty name before
    // the colon. The others stop inside the field name, right after it or behind the blank line,
    // or have a boundary that is quoted, empty or missing. Each of these must end in a refusal.
    const struct {
        const char* type;
        std::string body;
        const char* want;
    } cases[] = {
        {"multipart/form-data; boundary=XyZ",
         "--XyZ\r\n" + disposition + "\r\n\r\nplain\r\n--XyZ--\r\n", ":plain"},
        // The boundary lies closer behind the blank line than its own CR LF and dashes.
        {"multipart/form-data; boundary=XyZ", "--XyZ\r\n" + disposition + "\r\n\r\nXyZ",
         "refused 10001"},
        {"multipart/form-data; boundary=XyZ", "--XyZ\r\n" + disposition + "\r\n\r\n",
         "refused 10001"},
        {"multipart/form-data; boundary=XyZ", "--XyZ\r\nname=\"fil", "refused 10001"},
        {"multipart/form-data; boundary=XyZ", "--XyZ\r\nname=\"file", "refused 10001"},
        {"multipart/form-data; boundary=\"XyZ\"",
         "--XyZ\r\n" + disposition + "\r\n\r\nplain\r\n--XyZ--\r\n", "refused 10001"},
        {"multipart/form-data; boundary=", "--\r\n" + disposition + "\r\n\r\nx\r\n----\r\n",
         "refused 10001"},
        {"multipart/form-data", "--XyZ\r\n" + disposition + "\r\n\r\nx\r\n--XyZ--\r\n",
         "refused 10001"},
        {"text/plain", "name=\"file\"", "refused 10001"},
    };
    for (const auto& c : cases) {
        // The file is emptied and written anew for each row, and closed at the end of the
        // statement, so nothing of a longer earlier body remains when curl reads it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.body;
        EXPECT_EQ(c.want, Curl("-H 'Content-Type: " + std::string(c.type) + "' --data-binary @" +
                               file + " '" + Url("/upload") + "'"))
            << c.type << " | " << c.body;
    }
}
