// The client channel against a real web server on 127.0.0.1: files small and large, a
// redirect its user follows on the same connection, a refused method, and many requests on
// one kept-alive connection.
#include <gtest/gtest.h>

#include "support/NginxPeer.h"
#include "support/RtHttpChannelTestUtil.h"

using httptest::TaskChannel;

namespace {

class RtHttpChannelNginx : public testing::Test {
protected:
    void SetUp() override {
        nginx.AddFile("large.bin", Large());
        NGINX_PEER_START_OR_SKIP(nginx);
    }
    static std::string Large() { return nettest::Pattern(3 << 20); }

    NginxPeer nginx;
};

TEST_F(RtHttpChannelNginx, FilesArriveWholeWithTheirStatus) {
    struct Case {
        const char* path;
        std::string body;
    };
    for (const Case& c :
         {Case{NginxPeer::kHelloPath, NginxPeer::kHelloBody}, Case{"/large.bin", Large()}}) {
        SCOPED_TRACE(c.path);
        TaskChannel channel;
        ASSERT_EQ(channel.Create(nginx.Url(c.path)), RT_OK);
        ASSERT_EQ(channel.OpenAndSend(), RT_OK);
        ASSERT_TRUE(channel.sink.WaitForDeliveries(1));
        httptest::ChannelRecorder::Delivery got = channel.sink.Deliveries()[0];
        EXPECT_EQ(got.status, 200);
        EXPECT_TRUE(got.body == c.body) << "got " << got.body.size() << " bytes";
        EXPECT_TRUE(channel.sink.AllOn(channel.Thread()));
    }
}

TEST_F(RtHttpChannelNginx, ARedirectIsDeliveredWithItsLocationAndFollowedOnTheSameConnection) {
    TaskChannel channel;
    ASSERT_EQ(channel.Create(nginx.Url(NginxPeer::kRedirectPath)), RT_OK);
    CRtString location;
    channel.sink.onReceive = [&](CRtMessageBlock&, IRtTransport* aTrpt) {
        if (channel.sink.Deliveries().size() != 1) return;
        EXPECT_EQ(channel.channel->GetResponseHeader("Location", location), RT_OK);
        EXPECT_EQ(channel.channel->SetPath(NginxPeer::kHelloPath), RT_OK);
        TaskChannel::SendOn(aTrpt, std::string());
    };
    ASSERT_EQ(channel.OpenAndSend(), RT_OK);
    ASSERT_TRUE(channel.sink.WaitForDeliveries(2));
    std::vector<httptest::ChannelRecorder::Delivery> got = channel.sink.Deliveries();
    EXPECT_EQ(got[0].status, 302);
    EXPECT_EQ(location, nginx.Url(NginxPeer::kHelloPath));
    EXPECT_EQ(got[1].status, 200);
    EXPECT_EQ(got[1].body, NginxPeer::kHelloBody);
    EXPECT_EQ(channel.sink.Connects().size(), 1u);
}

TEST_F(RtHttpChannelNginx, APostToAStaticFileGetsTheServersRefusalAsContent) {
    TaskChannel channel;
    ASSERT_EQ(channel.Create(nginx.Url(NginxPeer::kHelloPath)), RT_OK);
    channel.Run([](IRtChannelHttpClient* aChannel) { return aChannel->SetRequestMethod("POST"); });
    ASSERT_EQ(channel.OpenAndSend("a=1"), RT_OK);
    ASSERT_TRUE(channel.sink.WaitForDeliveries(1));
    httptest::ChannelRecorder::Delivery got = channel.sink.Deliveries()[0];
    EXPECT_EQ(got.status, 405);
    EXPECT_NE(got.body.find("405"), std::string::npos);
}

TEST_F(RtHttpChannelNginx, ManySequentialRequestsShareOneKeptAliveConnection) {
    const size_t kRequests = 200;
    TaskChannel channel;
    ASSERT_EQ(channel.Create(nginx.Url(NginxPeer::kHelloPath)), RT_OK);
    channel.sink.onReceive = [&](CRtMessageBlock&, IRtTransport* aTrpt) {
        if (channel.sink.Deliveries().size() < kRequests) TaskChannel::SendOn(aTrpt, std::string());
    };
    ASSERT_EQ(channel.OpenAndSend(), RT_OK);
    ASSERT_TRUE(channel.sink.WaitForDeliveries(kRequests));
    for (const httptest::ChannelRecorder::Delivery& got : channel.sink.Deliveries()) {
        ASSERT_EQ(got.status, 200);
        ASSERT_EQ(got.body, NginxPeer::kHelloBody);
    }
    EXPECT_EQ(channel.sink.Connects().size(), 1u);
    EXPECT_TRUE(channel.sink.Disconnects().empty());
}

}  // namespace
