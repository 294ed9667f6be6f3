// The HTTP client channel on a user task thread against the project's small test server on
// 127.0.0.1: the request bytes it writes, the replies it reads (with a length, chunked, up to
// the close, empty), keep-alive reuse, what it refuses, and what a bad server gets from it.
#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "util/network/RtChannelHttpClient.h"
#include "support/RtHttpChannelTestUtil.h"
#include "util/framework/RtThreadManager.h"
#include "support/TinyHttpServer.h"

using httptest::TaskChannel;
using Reply = TinyHttpServer::Reply;

namespace {

// The tests below compare whole requests byte for byte, and this block is expected right behind
// the Host line. It ends with its own CR LF, so further headers can be appended to it directly.
const char kAgent[] = "Accept: */*\r\nUser-Agent: brenvik httpclient\r\n";

// The reply is captured by value, so the handler owns its copy and a temporary may be passed in,
// as in Always(Ok("hello")). The request is not looked at.
TinyHttpServer::Handler Always(const Reply& aReply) {
    return [aReply](const TinyHttpServer::Request&) { return aReply; };
}

Reply Ok(const std::string& aBody) { return Reply{{TinyHttpServer::WithLength(200, "OK", aBody)}}; }

// The expected Host value has to be built at run time, because the port is known from the running
// server alone.
std::string HostOf(const TinyHttpServer& aServer) {
    return "127.0.0.1:" + std::to_string(aServer.Port());
}

TEST(RtHttpChannelClient, GetAndPostWriteTheExactRequestBytesAndDeliverTheBodyOnTheTaskThread) {
    TinyHttpServer server(Always(Ok("hello")));
    TaskChannel get;
    ASSERT_EQ(get.Create(server.Url("/a?q=1#part")), RT_OK);
    ASSERT_EQ(get.OpenAndSend(), RT_OK);
    // Waiting here fixes the order of the two requests: the GET is answered before the second
    // channel exists, so it is requests[0] below and the POST is requests[1].
    ASSERT_TRUE(get.sink.WaitForDeliveries(1));

    TaskChannel post;
    ASSERT_EQ(post.Create(server.Url("/form")), RT_OK);
    // Only the result of the last call comes back through Run. That SetRequestMethod worked as
    // well is shown later by the POST in the request bytes.
    ASSERT_EQ(post.Run([](IRtChannelHttpClient* aChannel) {
        aChannel->SetRequestMethod("POST");
        return aChannel->SetOrAddRequestHeader("Content-Type", "application/x-www-form-urlencoded");
    }),
              RT_OK);
    // The body has seven characters, which is where the Content-Length of 7 in the expected bytes
    // comes from. The GET above is sent without a body and must carry no such header.
    ASSERT_EQ(post.OpenAndSend("x=1&y=2"), RT_OK);
    ASSERT_TRUE(post.sink.WaitForDeliveries(1));

    ASSERT_TRUE(server.WaitForRequests(2));
    std::vector<TinyHttpServer::Request> requests = server.Requests();
    // The fragment never leaves the client; headers set before opening stand before
    // Connection, and Content-Length enters with the first body.
    EXPECT_EQ(requests[0].bytes, "GET /a?q=1 HTTP/1.1\r\nHost: " + HostOf(server) + "\r\n" +
                                     kAgent + "Connection: keep-alive\r\n\r\n");
    EXPECT_EQ(requests[1].bytes, "POST /form HTTP/1.1\r\nHost: " + HostOf(server) + "\r\n" +
                                     kAgent +
                                     "Content-Type: application/x-www-form-urlencoded\r\n"
                                     "Connection: keep-alive\r\nContent-Length: 7\r\n\r\nx=1&y=2");
    // Both channels are held to the same result: one delivery, one successful connect report, and
    // callbacks on the channel's own thread. The size is asserted first because got[0] is read
    // right after it.
    for (TaskChannel* channel : {&get, &post}) {
        std::vector<httptest::ChannelRecorder::Delivery> got = channel->sink.Deliveries();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].body, "hello");
        EXPECT_EQ(got[0].status, 200);
        EXPECT_EQ(channel->sink.Connects(), std::vector<int>{RT_OK});
        EXPECT_TRUE(channel->sink.AllOn(channel->Thread()));
    }
}

// The small server plays the proxy and answers by itself, so no host called site.example has to
// exist. The URL names no port, which means 80 for http, and so Host stays bare; the keep-alive
// wish goes out as Proxy-Connection instead of Connection.
TEST(RtHttpChannelClient, ThroughAProxyTheTargetIsTheWholeUrlAndTheDefaultPortStaysOutOfHost) {
    TinyHttpServer proxy(Always(Ok("via proxy")));
    TaskChannel channel;
    ASSERT_EQ(channel.CreateWithProxy("http://site.example/app/x?y=2", proxy.Port()), RT_OK);
    ASSERT_EQ(channel.OpenAndSend(), RT_OK);
    ASSERT_TRUE(channel.sink.WaitForDeliveries(1));
    EXPECT_EQ(channel.sink.Deliveries()[0].body, "via proxy");
    ASSERT_TRUE(proxy.WaitForRequests(1));
    EXPECT_EQ(proxy.Requests()[0].bytes,
              std::string("GET http://site.example/app/x?y=2 HTTP/1.1\r\n"
                          "Host: site.example\r\n") +
                  kAgent + "Proxy-Connection: keep-alive\r\n\r\n");
}

TEST(RtHttpChannelClient, KeepAliveCarriesEveryRequestOnOneConnectionEachWithItsOwnHead) {
    // Declared before the server, whose handler holds a reference to it: locals are destroyed in
    // reverse order, so the counter outlives the handler.
    int count = 0;
    TinyHttpServer server([&count](const TinyHttpServer::Request&) {
        return Ok("reply " + std::to_string(++count));
    });
    TaskChannel channel;
    ASSERT_EQ(channel.Create(server.Url("/k")), RT_OK);
    // The next request goes out from inside the delivery of the previous answer.
    channel.sink.onReceive = [&](CRtMessageBlock&, IRtTransport* aTrpt) {
        // The bound ends the chain. Once three answers are recorded no further request is sent;
        // without it each answer would call for the next one and the exchange would not stop.
        if (channel.sink.Deliveries().size() < 3) TaskChannel::SendOn(aTrpt, std::string());
    };
    ASSERT_EQ(channel.OpenAndSend(), RT_OK);
    ASSERT_TRUE(channel.sink.WaitForDeliveries(3));

    std::vector<httptest::ChannelRecorder::Delivery> got = channel.sink.Deliveries();
    // The server numbers its answers from 1, so got[0] must be "reply 1" and got[2] "reply 3". A
    // lost, doubled or merged answer would break the match.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(got[i].body, "reply " + std::to_string(i + 1));
    // Three answers over one accepted connection are the proof of reuse; a channel that quietly
    // connected again would deliver the same bodies but raise this count.
    EXPECT_EQ(server.Connections(), 1u);
    for (const TinyHttpServer::Request& request : server.Requests())
        EXPECT_EQ(request.bytes.rfind("GET /k HTTP/1.1\r\n", 0), 0u);
    EXPECT_TRUE(channel.sink.Disconnects().empty());
}

// A channel may be opened again after its connection was lost in the middle of a reply: the
// new connection carries the same head, and its reply is read from its first byte.
TEST(RtHttpChannelClient, AChannelOpenedAgainAfterAHalfReadReplyStartsAfresh) {
    // The first connection announces 50 bytes, sends the four of "half" and is closed by the
    // server, so 46 are still owed when it is lost. Later connections get a complete answer.
    TinyHttpServer server([](const TinyHttpServer::Request& aRequest) {
        if (aRequest.connection == 0)
            return Reply{{"HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nhalf"}, true};
        return Ok("again");
    });
    TaskChannel channel;
    ASSERT_EQ(channel.Create(server.Url("/again")), RT_OK);
    ASSERT_EQ(channel.OpenAndSend(), RT_OK);
    // The loss has to be reported before the channel is opened again, otherwise the second opening
    // would run into the first connection.
    ASSERT_TRUE(channel.sink.WaitForDisconnects(1));
    // The same channel object is opened again without a new Create. If the 46 missing bytes were
    // still being counted, the new reply's head would be swallowed as body and "again" would not
    // arrive as a delivery of its own.
    ASSERT_EQ(channel.OpenAndSend(), RT_OK);
    ASSERT_TRUE(channel.sink.WaitForDeliveries(1));
    EXPECT_EQ(channel.sink.Deliveries()[0].body, "again");
    EXPECT_EQ(channel.sink.Connects(), (std::vector<int>{RT_OK, RT_OK}));

    ASSERT_TRUE(server.WaitForRequests(2));
    EXPECT_EQ(server.Connections(), 2u);
    // Both requests are compared in full, so a head that grew or lost a header through the second
    // opening would show.
    for (const TinyHttpServer::Request& request : server.Requests())
        EXPECT_EQ(request.bytes, "GET /again HTTP/1.1\r\nHost: " + HostOf(server) + "\r\n" +
                                     kAgent + "Connection: keep-alive\r\n\r\n");
}

// Every way a body may end, each answer cut into small pieces that arrive apart.
TEST(RtHttpChannelClient, EveryBodyFormReachesTheUserWholeInOneDelivery) {
    struct Case {
        const char* name;
        Reply reply;
        std::string body;
        int status;
        // True where the server's close is what ends the body. It decides whether the test expects
        // a disconnect afterwards or sends a second request.
        bool closes;
    };
    // A chunk of 100000 bytes, 186a0 in hexadecimal, is far larger than the pieces of the other
    // rows. The short chunk behind it shows that reading goes on at the right byte, for 100004
    // bytes in all.
    std::string big(100000, 'b');
    // The 204 and 304 rows announce 10 and 5 bytes but send none: such answers end at their head
    // whatever length they name. A reader that trusted the length would wait for bytes that never
    // come, and the second request of the row would fail too.
    const Case cases[] = {
        {"length",
         Reply{TinyHttpServer::Cut(TinyHttpServer::WithLength(200, "OK", "0123456789"), 7)},
         "0123456789", 200, false},
        {"chunked", Reply{TinyHttpServer::Cut(TinyHttpServer::Chunked({"abc", "defgh"}), 5)},
         "abcdefgh", 200, false},
        {"chunked big", Reply{{TinyHttpServer::Chunked({big, "tail"})}}, big + "tail", 200, false},
        {"no content", Reply{{"HTTP/1.1 204 No Content\r\nContent-Length: 10\r\n\r\n"}}, "", 204,
         false},
        {"not modified", Reply{{"HTTP/1.1 304 Not Modified\r\nContent-Length: 5\r\n\r\n"}}, "", 304,
         false},
        {"until close", TinyHttpServer::CloseDelimited("the body runs to the close"),
         "the body runs to the close", 200, true},
        {"error page", Reply{{TinyHttpServer::WithLength(404, "Not Found", "gone")}}, "gone", 404,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a server and a channel of its own, so the connection and delivery counts
        // below start from zero.
        TinyHttpServer server(Always(c.reply));
        TaskChannel channel;
        ASSERT_EQ(channel.Create(server.Url("/body")), RT_OK);
        ASSERT_EQ(channel.OpenAndSend(), RT_OK);
        ASSERT_TRUE(channel.sink.WaitForDeliveries(1));
        std::vector<httptest::ChannelRecorder::Delivery> got = channel.sink.Deliveries();
        EXPECT_EQ(got[0].body, c.body);
        EXPECT_EQ(got[0].status, c.status);
        if (c.closes) {
            // Without a length or chunks the close marks the end of the body and the loss of the
            // connection at once, so the user gets the whole body as well as a disconnect report.
            ASSERT_TRUE(channel.sink.WaitForDisconnects(1));
            EXPECT_EQ(channel.sink.Disconnects()[0], RT_ERROR_NETWORK_SOCKET_ERROR);
        } else {
            // The connection stays usable: a second request gets a second answer.
            ASSERT_EQ(channel.Send(), RT_OK);
            ASSERT_TRUE(channel.sink.WaitForDeliveries(2));
            EXPECT_EQ(channel.sink.Deliveries()[1].status, c.status);
            // Still one connection: the second answer came over the first one, which also means
            // that no byte of the first reply was left over to spoil the second.
            EXPECT_EQ(server.Connections(), 1u);
        }
        // The exact total is two for rows that keep the connection and one for the row that
        // closes. A body handed over in parts, piece by piece or chunk by chunk, would raise it.
        EXPECT_EQ(channel.sink.Deliveries().size(), 1u + (c.closes ? 0 : 1));
    }
}

// A server that misbehaves ends the exchange with one report and no delivery, at once.
TEST(RtHttpChannelClient, BadRepliesEndWithOneDisconnectAndNoDelivery) {
    // The expected reason falls into two groups: RT_ERROR_NETWORK_SOCKET_ERROR where the server
    // closes before the reply is complete, and RT_ERROR_FAILURE where the bytes already received
    // cannot become an acceptable reply.
    struct Case {
        const char* name;
        Reply reply;
        int reason;
    };
    // In the rows that expect RT_ERROR_FAILURE the server does not close, so the client has to
    // give up by itself. The endless head is 300000 bytes without a line end. In the cut chunk,
    // size 10 is hexadecimal for 16 bytes, of which "only part" supplies 9. The huge chunk
    // announces 4294967295 bytes, which must be refused from its size line and not waited for.
    const Case cases[] = {
        {"endless head", Reply{{"HTTP/1.1 200 OK\r\nX-Filler: " + std::string(300000, 'f')}},
         RT_ERROR_FAILURE},
        {"body ends early", Reply{{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort"}, true},
         RT_ERROR_NETWORK_SOCKET_ERROR},
        {"closed in the head", Reply{{"HTTP/1.1 200 OK\r\nContent-Le"}, true},
         RT_ERROR_NETWORK_SOCKET_ERROR},
        {"closed in a chunk",
         Reply{{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                "10\r\nonly part"},
               true},
         RT_ERROR_NETWORK_SOCKET_ERROR},
        {"closed without answer", Reply{{}, true}, RT_ERROR_NETWORK_SOCKET_ERROR},
        {"no status line", Reply{{"hello there\r\n\r\n"}}, RT_ERROR_FAILURE},
        {"bare line feeds", Reply{{"HTTP/1.1 200 OK\nContent-Length: 0\n\n"}}, RT_ERROR_FAILURE},
        {"negative length", Reply{{"HTTP/1.1 200 OK\r\nContent-Length: -2\r\n\r\n"}},
         RT_ERROR_FAILURE},
        {"bad chunk size", Reply{{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n"}},
         RT_ERROR_FAILURE},
        {"huge chunk", Reply{{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nffffffff\r\n"}},
         RT_ERROR_FAILURE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TinyHttpServer server(Always(c.reply));
        TaskChannel channel;
        ASSERT_EQ(channel.Create(server.Url("/bad")), RT_OK);
        ASSERT_EQ(channel.OpenAndSend(), RT_OK);
        ASSERT_TRUE(channel.sink.WaitForDisconnects(1));
        EXPECT_EQ(channel.sink.Disconnects(), std::vector<int>{c.reason});
        // A second report would come shortly after the first, so the test listens a little longer
        // before it accepts that there was one. The list of deliveries is checked after this pause
        // for the same reason.
        EXPECT_TRUE(channel.sink.QuietFor(50));
        EXPECT_TRUE(channel.sink.Deliveries().empty());
        // The channel is closed: it has no transport left to send on.
        EXPECT_EQ(channel.Send(), RT_ERROR_NOT_INITIALIZED);
        // The server's view is polled, since it notices the close in its own time. In the rows
        // where the server leaves the connection open, this shows that the client closed it.
        EXPECT_TRUE(nettest::WaitUntil([&] { return server.AllClosed(); }));
    }
}

// On the network thread the channel gets the plain connector and transport; the requests are
// the same, and a secure URL is refused the same way.
TEST(RtHttpChannelClient, OnTheNetworkThreadTheChannelWorksAloneWithoutThreadProxies) {
    TinyHttpServer server(Always(Ok("from the network thread")));
    // The recorder is used directly here, because TaskChannel would put the channel on a task
    // thread, which this test has to avoid.
    httptest::ChannelRecorder sink;
    CRtAutoPtr<IRtChannelHttpClient> channel, secure;
    // Starts with a value other than the expected code, so an AsyncOpen that was never reached
    // cannot pass for a refusal.
    RtResult secureOpen = -1;
    // The request can go out only once the connection stands, so it is sent from the connect
    // report, and not at all when that reports a failure.
    sink.onConnect = [](int aReason, IRtChannel* aChannel) {
        if (aReason == RT_OK) TaskChannel::SendOn(aChannel, std::string());
    };
    // Creating and opening happen on the network thread. The test counts on the lambda having run
    // when the call returns, for it reads secureOpen next.
    nettest::OnNetwork([&] {
        CRtAutoPtr<CRtHttpUrl> url, secureUrl;
        CRtChannelManager* factory = CRtChannelManager::Instance();
        factory->CreateUrl(url.ParaOut(), server.Url("/n"));
        factory->CreateChannelHttpClient(channel.ParaOut(), url.Get(), 0);
        // Nothing has to listen on this port: the refusal is the return value of AsyncOpen, before
        // a connection is tried.
        factory->CreateUrl(secureUrl.ParaOut(), "https://127.0.0.1:9/");
        factory->CreateChannelHttpClient(secure.ParaOut(), secureUrl.Get(), 0);
        // Set before opening, so that the recorder already has its channel when the first callback
        // arrives.
        sink.client = channel.Get();
        channel->AsyncOpen(&sink);
        // The secure channel shares the sink. Had it reported a connect besides returning its
        // error, Connects() below would hold more than the single RT_OK.
        secureOpen = secure->AsyncOpen(&sink);
    });
    EXPECT_EQ(secureOpen, RT_ERROR_INVALID_ARG);
    ASSERT_TRUE(sink.WaitForDeliveries(1));
    EXPECT_EQ(sink.Deliveries()[0].body, "from the network thread");
    EXPECT_EQ(sink.Connects(), std::vector<int>{RT_OK});
    EXPECT_TRUE(sink.AllOn(nettest::NetworkThread()->GetThreadId()));
    // The channels are closed and released on the thread that made them. The disconnect comes
    // first because the sink is a local of this test and must not be called after it ends.
    nettest::OnNetwork([&] {
        channel->Disconnect(0);
        channel = nullptr;
        secure = nullptr;
    });
    EXPECT_EQ(server.Requests()[0].bytes, "GET /n HTTP/1.1\r\nHost: " + HostOf(server) + "\r\n" +
                                              kAgent + "Connection: keep-alive\r\n\r\n");
}

TEST(RtHttpChannelClient, TwoSendsInARowWriteTwoCompleteRequests) {
    // An empty Reply has no bytes and asks for no close, so the server merely takes in the
    // requests and the second send cannot have waited for an answer.
    TinyHttpServer server(Always(Reply{}));
    TaskChannel channel;
    ASSERT_EQ(channel.Create(server.Url("/two")), RT_OK);
    // Both sends are made inside one callback, back to back. The bodies differ in length on
    // purpose: a length kept from the first request would put "Content-Length: 1" before "22".
    channel.sink.onConnect = [](int, IRtChannel* aChannel) {
        TaskChannel::SendOn(aChannel, "1");
        TaskChannel::SendOn(aChannel, "22");
    };
    ASSERT_EQ(channel.Open(), RT_OK);
    ASSERT_TRUE(server.WaitForRequests(2));
    std::vector<TinyHttpServer::Request> requests = server.Requests();
    const std::string head = "GET /two HTTP/1.1\r\nHost: " + HostOf(server) + "\r\n" + kAgent +
                             "Connection: keep-alive\r\nContent-Length: ";
    EXPECT_EQ(requests[0].bytes, head + "1\r\n\r\n1");
    EXPECT_EQ(requests[1].bytes, head + "2\r\n\r\n22");
}

// Text that would add lines to the head, or split the request line, never reaches the wire.
TEST(RtHttpChannelClient, HeaderValuesWithLineBreaksAndTargetsWithBlanksAreRefused) {
    TinyHttpServer server(Always(Ok("ok")));
    TaskChannel channel;
    ASSERT_EQ(channel.Create(server.Url("/safe")), RT_OK);
    // Installed before the refused calls, because it has to catch what they write: the assertion
    // for the empty path is expected, the refused header value is not.
    LogCapture log;
    // CR LF, a lone LF and a lone CR are tried one by one, since some readers of HTTP take a
    // single one of these characters for the end of a line.
    for (const char* value : {"a\r\nX-Evil: 1", "a\nb", "a\rb"}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(channel.Run([&](IRtChannelHttpClient* aChannel) {
            return aChannel->SetOrAddRequestHeader("Cookie", value);
        }),
                  RT_ERROR_INVALID_ARG);
    }
    // The request line is split at blanks: with "/a b" it would read "GET /a b HTTP/1.1", four
    // words where three belong. A tab or a line break in the target is refused with the same code.
    for (const char* path : {"/a b", "/a\r\nX: y", "/a\tb"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(
            channel.Run([&](IRtChannelHttpClient* aChannel) { return aChannel->SetPath(path); }),
            RT_ERROR_INVALID_ARG);
    }
    // An empty path is handled apart from a malformed one: it trips an assertion and returns
    // RT_ERROR_NOT_FOUND instead of RT_ERROR_INVALID_ARG.
    EXPECT_EQ(channel.Run([](IRtChannelHttpClient* aChannel) { return aChannel->SetPath(""); }),
              RT_ERROR_NOT_FOUND);
    EXPECT_TRUE(log.ErrorHas("Assert failed: !aPath.empty()"));
    EXPECT_EQ(channel.Run([](IRtChannelHttpClient* aChannel) { return aChannel->SetPath("/ok"); }),
              RT_OK);

    ASSERT_EQ(channel.OpenAndSend(), RT_OK);
    ASSERT_TRUE(server.WaitForRequests(1));
    // The request is compared whole. It has the path of the last accepted call and no Cookie line,
    // so the refused calls left nothing behind in the channel.
    EXPECT_EQ(server.Requests()[0].bytes, "GET /ok HTTP/1.1\r\nHost: " + HostOf(server) + "\r\n" +
                                              kAgent + "Connection: keep-alive\r\n\r\n");
    // The refused values are not in the log either.
    EXPECT_EQ(log.Error().find("X-Evil"), std::string::npos);
}

TEST(RtHttpChannelClient, LogLinesCarryTheAddressWithoutItsQueryAndNoCredentialValue) {
    TinyHttpServer server(Always(Ok("ok")));
    // Stands outside the inner block, so that lines written while the channel is being destroyed
    // are captured too.
    LogCapture log;
    {
        TaskChannel channel;
        ASSERT_EQ(channel.Create(server.Url("/login?user=ann&password=s3cr3t-pw")), RT_OK);
        ASSERT_EQ(channel.Run([](IRtChannelHttpClient* aChannel) {
            return aChannel->SetOrAddRequestHeader("Authorization", "Basic c2EkusO3NMOlwQUd");
        }),
                  RT_OK);
        ASSERT_EQ(channel.OpenAndSend("password=body-secret"), RT_OK);
        ASSERT_TRUE(channel.sink.WaitForDeliveries(1));
    }
    // The logged address must stop before the question mark. This check also proves that the
    // capture works: on an empty log the searches for absent texts below would all succeed and
    // mean nothing.
    EXPECT_TRUE(log.InfoHas("CRtChannelHttpClient::CRtChannelHttpClient, aURL=http://127.0.0.1:" +
                            std::to_string(server.Port()) + "/login aFlag=0"));
    // The four texts stand for a value in the query, a header value, the request body and a whole
    // query pair. Each is looked for in the info and in the error output.
    for (const char* secret : {"s3cr3t-pw", "c2EkusO3NMOlwQUd", "body-secret", "user=ann"}) {
        EXPECT_EQ(log.Info().find(secret), std::string::npos) << secret;
        EXPECT_EQ(log.Error().find(secret), std::string::npos) << secret;
    }
}

TEST(RtHttpChannelClient, CallsOutOfOrderOrWithBadArgumentsAreRefusedWithTheirCodes) {
    TaskChannel channel;
    // No server is needed: each opening tried here is refused for its null sink, so nothing
    // connects to this port.
    ASSERT_EQ(channel.Create("http://127.0.0.1:9/x"), RT_OK);
    LogCapture log;
    channel.Run([&](IRtChannelHttpClient* aChannel) {
        int status = 0;
        CRtString value;
        // Status and headers belong to a response, and none has been read yet.
        EXPECT_EQ(aChannel->GetResponseStatus(status), RT_ERROR_FAILURE);
        EXPECT_EQ(aChannel->GetResponseHeader("Server", value), RT_ERROR_FAILURE);
        EXPECT_EQ(TaskChannel::SendOn(aChannel, "x"), RT_ERROR_NOT_INITIALIZED);
        // The two ways to open treat a null sink differently: AsyncOpen returns
        // RT_ERROR_INVALID_ARG and OpenWithSink RT_ERROR_UNEXPECTED. Callers may depend on either
        // code.
        EXPECT_EQ(aChannel->AsyncOpen(nullptr), RT_ERROR_INVALID_ARG);
        EXPECT_EQ(aChannel->OpenWithSink(nullptr), RT_ERROR_UNEXPECTED);
        EXPECT_EQ(aChannel->SetRequestMethod("NOSUCHMETHOD"), RT_ERROR_NOT_FOUND);
        EXPECT_EQ(aChannel->SetOrAddRequestHeader("", "v"), RT_ERROR_NOT_FOUND);
        CRtString method;
        // The method is still the default GET, so the refused name above did not replace it.
        EXPECT_EQ(aChannel->GetRequestMethod(method), RT_OK);
        EXPECT_EQ(method, "GET");
        uint32_t type = 0;
        // The channel answers the transport type itself, before there is a connection. The next
        // check passes no place for the result, which is refused as a bad argument.
        EXPECT_EQ(aChannel->GetOption(RT_OPT_TRANSPORT_TYPE, &type), RT_OK);
        EXPECT_EQ(type, RT_CONNECTION_TYPE_HTTP);
        EXPECT_EQ(aChannel->GetOption(RT_OPT_TRANSPORT_TYPE, nullptr), RT_ERROR_INVALID_ARG);
        // Options the channel does not answer itself need a transport.
        int alive = 0;
        EXPECT_EQ(aChannel->GetOption(RT_OPT_TRANSPORT_ALIVE, &alive), RT_ERROR_NULL_POINTER);
        // GetUrl hands out a raw pointer together with a reference that the caller has to give
        // back, hence the ReleaseReference below.
        CRtHttpUrl* url = nullptr;
        EXPECT_EQ(aChannel->GetUrl(url), RT_OK);
        EXPECT_EQ(url->GetPath(), "/x");
        url->ReleaseReference();
        return RT_OK;
    });
    EXPECT_TRUE(log.ErrorHas("Assert failed: m_pTransport"));
    EXPECT_TRUE(log.ErrorHas("Assert failed: aSink"));
    EXPECT_TRUE(log.ErrorHas("Assert failed: atHead.get()"));
    // The refusals are return values and nothing more: none of them may also reach the sink as a
    // callback.
    EXPECT_TRUE(channel.sink.QuietFor(50));
}

// Only plain TCP has a connector: the secure kinds are refused at once on every thread, so
// that no caller waits for an answer that never comes.
TEST(RtHttpChannelClient, SecureAndPackageSenderUrlsAreRefusedAtOnceWithoutOnConnect) {
    // rv is what opening must return, and type is the kind the channel must still report after
    // that refusal.
    struct Case {
        const char* url;
        unsigned flag;
        RtResult rv;
        uint32_t type;
    };
    const Case cases[] = {
        {"https://127.0.0.1:9/", 0, RT_ERROR_INVALID_ARG, RT_CONNECTION_TYPE_HTTPS},
        {"https://127.0.0.1:9/", CRtChannelHttpClient::FLAG_BROWSER_PROXY, RT_ERROR_INVALID_ARG,
         RT_CONNECTION_TYPE_HTTPS},
        {"http://127.0.0.1:9/", CRtChannelHttpClient::FLAG_PACKAGE_SENDER, RT_ERROR_FAILURE,
         RT_CONNECTION_TYPE_HTTP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        TaskChannel channel;
        // Creating the channel succeeds for each row; the refusal comes when it is opened.
        ASSERT_EQ(channel.Create(c.url, c.flag), RT_OK);
        EXPECT_EQ(channel.Open(), c.rv);
        uint32_t type = 0;
        // The type is asked for after the failed opening. It follows the scheme of the URL, so the
        // package sender row still reports plain HTTP although it was refused as well.
        channel.Run([&](IRtChannelHttpClient* aChannel) {
            return aChannel->GetOption(RT_OPT_TRANSPORT_TYPE, &type);
        });
        EXPECT_EQ(type, c.type);
        // The return value has already told the caller. An OnConnect on top of it would report the
        // same failure twice.
        EXPECT_TRUE(channel.sink.QuietFor(100));
    }
}

TEST(RtHttpChannelClient, ARefusedConnectIsReportedOnceAsOnConnect) {
    unsigned short port = conntest::ClosedPort();
    TaskChannel channel;
    ASSERT_EQ(channel.Create("http://127.0.0.1:" + std::to_string(port) + "/"), RT_OK);
    // Opening succeeds because connecting goes on in the background; that the peer refuses is
    // known only later and arrives through OnConnect.
    ASSERT_EQ(channel.Open(), RT_OK);
    ASSERT_TRUE(channel.sink.WaitForConnects(1));
    // The test asks for some error and leaves the exact code open. What matters is one failed
    // connect report and no disconnect for a connection that never stood.
    EXPECT_NE(channel.sink.Connects()[0], RT_OK);
    EXPECT_TRUE(channel.sink.QuietFor(50));
    EXPECT_EQ(channel.sink.Connects().size(), 1u);
    EXPECT_TRUE(channel.sink.Deliveries().empty());
    EXPECT_TRUE(channel.sink.Disconnects().empty());
}

// A successful answer to CONNECT turns the connection into the tunnel right after its head:
// what came behind the head in the same read follows as raw bytes, and the user takes the
// transport over. A refusal keeps its body, which the user gets.
TEST(RtHttpChannelClient, ConnectAnswersEndAtTheirHeadOnSuccessAndTheTransportCanBeTakenOver) {
    // The handler tells the two runs apart by the target in the request. The success puts "tunnel
    // bytes" directly behind the blank line and gives no length, while the refusal is an ordinary
    // reply with one.
    TinyHttpServer proxy([](const TinyHttpServer::Request& aRequest) {
        if (aRequest.bytes.find("dest.example:443") != std::string::npos)
            return Reply{{"HTTP/1.1 200 Connection established\r\n\r\ntunnel bytes"}};
        return Reply{{TinyHttpServer::WithLength(403, "Forbidden", "not there")}};
    });
    for (bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        TaskChannel channel;
        ASSERT_EQ(channel.CreateWithProxy(allowed ? "http://dest.example:443" : "http://other:25",
                                          proxy.Port()),
                  RT_OK);
        // The method is given in mixed case and must reach the wire as CONNECT, as the request
        // lines checked at the end show. With this method the target is the URL's host and port
        // alone.
        ASSERT_EQ(channel.Run([](IRtChannelHttpClient* aChannel) {
            return aChannel->SetRequestMethod("Connect");
        }),
                  RT_OK);
        ASSERT_EQ(channel.OpenAndSend(), RT_OK);
        // A success makes two deliveries: an empty one for the head with status 200, then the raw
        // bytes that came behind it. The refusal makes one, with its body.
        ASSERT_TRUE(channel.sink.WaitForDeliveries(allowed ? 2 : 1));
        std::vector<httptest::ChannelRecorder::Delivery> got = channel.sink.Deliveries();
        EXPECT_EQ(got[0].status, allowed ? 200 : 403);
        EXPECT_EQ(got[0].body, allowed ? "" : "not there");
        if (!allowed) continue;
        EXPECT_EQ(got[1].body, "tunnel bytes");

        // Receives the transport together with a reference, which the test gives back once it has
        // closed it.
        IRtTransport* tunnel = nullptr;
        EXPECT_EQ(channel.Run([&](IRtChannelHttpClient* aChannel) {
            CRtChannelHttpClient* client = static_cast<CRtChannelHttpClient*>(aChannel);
            RtResult rv = client->TransferTransport(tunnel);
            // The transport has left the channel, so a second hand-over finds none. It must also
            // leave the pointer as it was, because the test goes on using it.
            EXPECT_EQ(client->TransferTransport(tunnel), RT_ERROR_NOT_INITIALIZED);
            // The channel is closed after the hand-over to show that this no longer touches the
            // connection: the tunnel must still report itself alive below.
            aChannel->Disconnect(0);
            return rv;
        }),
                  RT_OK);
        ASSERT_TRUE(tunnel);
        // The transport is used, closed and released on the task thread that its channel ran on.
        channel.task.Run([&] {
            int alive = 0;
            EXPECT_EQ(tunnel->GetOption(RT_OPT_TRANSPORT_ALIVE, &alive), RT_OK);
            EXPECT_EQ(alive, 1);
            tunnel->Disconnect(0);
            tunnel->ReleaseReference();
        });
    }
    std::vector<TinyHttpServer::Request> requests = proxy.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // Host names port 443 because the URL's scheme is http, whose default is 80. The bytes are
    // compared up to this point and not beyond.
    EXPECT_EQ(requests[0].bytes.rfind(
                  "CONNECT dest.example:443 HTTP/1.1\r\nHost: dest.example:443\r\n", 0),
              0u);
    EXPECT_EQ(requests[1].bytes.rfind("CONNECT other:25 HTTP/1.1\r\n", 0), 0u);
}

TEST(RtHttpChannelClient, HeadOnceStreamsTheBodyAndNoContentLengthKeepsTheUsersHeader) {
    TinyHttpServer server(Always(Reply{}));
    TaskChannel channel;
    ASSERT_EQ(channel.Create(server.Url("/up")), RT_OK);
    channel.Run([](IRtChannelHttpClient* aChannel) {
        int on = 1;
        aChannel->SetRequestMethod("POST");
        // The two options work together. One head serves the whole stream, and the channel writes
        // no length of its own, which could cover just the first piece of three bytes. The user
        // therefore announces the full 6, for "abc" and "def".
        aChannel->SetOption(RT_OPT_CHANNEL_HTTP_HEAD_ONCE, &on);
        aChannel->SetOption(RT_OPT_CHANNEL_HTTP_NO_CONTENT_LENGTH, &on);
        aChannel->SetOrAddRequestHeader("Content-Length", "6");
        int got = 0;
        EXPECT_EQ(aChannel->GetOption(RT_OPT_CHANNEL_HTTP_HEAD_ONCE, &got), RT_OK);
        EXPECT_EQ(got, 1);
        return RT_OK;
    });
    channel.sink.onConnect = [](int, IRtChannel* aChannel) {
        TaskChannel::SendOn(aChannel, "abc");
        TaskChannel::SendOn(aChannel, "def");
        // An empty send is fine where it still has a head to write, as for a plain GET. Here the
        // head is already out, so it would write nothing and is refused.
        EXPECT_EQ(TaskChannel::SendOn(aChannel, ""), RT_ERROR_INVALID_ARG);
    };
    ASSERT_EQ(channel.Open(), RT_OK);
    ASSERT_TRUE(server.WaitForRequests(1));
    EXPECT_EQ(server.Requests()[0].bytes, "POST /up HTTP/1.1\r\nHost: " + HostOf(server) + "\r\n" +
                                              kAgent +
                                              "Content-Length: 6\r\nConnection: keep-alive\r\n\r\n"
                                              "abcdef");
}

// The answer to HEAD announces a length it does not carry.
TEST(RtHttpChannelClient, NoBodyOptionCompletesAnswersAtTheirHead) {
    TinyHttpServer server(Always(Reply{{"HTTP/1.1 200 OK\r\nContent-Length: 1234\r\n\r\n"}}));
    TaskChannel channel;
    ASSERT_EQ(channel.Create(server.Url("/h")), RT_OK);
    channel.Run([](IRtChannelHttpClient* aChannel) {
        int on = 1;
        aChannel->SetRequestMethod("HEAD");
        // The option tells the reader that no body follows. Without it the 1234 announced bytes
        // would be waited for, and no delivery would come.
        EXPECT_EQ(aChannel->SetOption(RT_OPT_CHANNEL_HTTP_PARSER_NO_BODY, &on), RT_OK);
        int got = 0;
        EXPECT_EQ(aChannel->GetOption(RT_OPT_CHANNEL_HTTP_PARSER_NO_BODY, &got), RT_OK);
        EXPECT_EQ(got, 1);
        return RT_OK;
    });
    ASSERT_EQ(channel.OpenAndSend(), RT_OK);
    ASSERT_TRUE(channel.sink.WaitForDeliveries(1));
    EXPECT_EQ(channel.sink.Deliveries()[0].body, "");
    EXPECT_EQ(server.Requests()[0].bytes.rfind("HEAD /h HTTP/1.1\r\n", 0), 0u);
}

TEST(RtHttpChannelClient, ResponseHeadersAreReadByNameInAnyCase) {
    // The body is empty, so the answer is about its headers. The status 302 must reach the user as
    // it is: the channel does not go to the new location by itself.
    TinyHttpServer server(Always(Reply{{TinyHttpServer::WithLength(302, "Found", "",
                                                                   "Location: /elsewhere\r\n"
                                                                   "X-Custom-Thing: 42\r\n")}}));
    TaskChannel channel;
    ASSERT_EQ(channel.Create(server.Url("/moved")), RT_OK);
    CRtString location, custom;
    channel.sink.onReceive = [&](CRtMessageBlock&, IRtTransport*) {
        // Both names are asked for in lower case while the server writes them with capitals. One
        // is a standard header and the other is made up by the test, so the lookup cannot rest on
        // a list of known names.
        channel.channel->GetResponseHeader("location", location);
        channel.channel->GetResponseHeader("x-custom-thing", custom);
    };
    ASSERT_EQ(channel.OpenAndSend(), RT_OK);
    ASSERT_TRUE(channel.sink.WaitForDeliveries(1));
    EXPECT_EQ(channel.sink.Deliveries()[0].status, 302);
    EXPECT_EQ(location, "/elsewhere");
    EXPECT_EQ(custom, "42");
}

}  // namespace
