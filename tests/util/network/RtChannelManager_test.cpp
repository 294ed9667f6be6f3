// The channel factory: which channel a URL and flags give, what is refused, and that every
// object comes with exactly one reference for the caller.
#include "util/network/RtChannelManager.h"

#include <gtest/gtest.h>

#include "support/HttpTimerQueueScope.h"
#include "support/LogCapture.h"
#include "util/network/RtChannelHttpClient.h"
#include "util/network/RtChannelHttpClientWithBrowerProxy.h"
#include "util/network/RtChannelHttpServerInterface.h"
#include "util/network/RtHttpProxyInfo.h"
#include "util/network/RtHttpUrl.h"

namespace {

// These tests drive the shared factory through its public calls and judge the results by run-time
// type, return code and reference count. Each test opens a timer queue scope before it makes
// anything. The first walks a table of URLs and flags, the second passes marker pointers into
// calls that must fail, and the third follows the counts on a URL and a proxy while channels hold
// them.
CRtChannelManager* Factory() { return CRtChannelManager::Instance(); }

TEST(RtChannelManager, TheBrowserProxyChannelIsMadeForHttpUrlsWithFlagBit1Only) {
    HttpTimerQueueScope timers;
    struct Case {
        const char* url;
        unsigned flag;
        bool findsProxies;
    };
    // Bit 1 has the value 2, so flag 3 carries it too and flag 1 does not. The scheme is matched
    // whatever its case, and https and file URLs get the plain channel even with the bit set.
    const Case cases[] = {
        {"HTTP://site.example/x", 2, true},   {"http://site.example/x", 3, true},
        {"https://site.example/x", 2, false}, {"http://site.example/x", 0, false},
        {"http://site.example/x", 1, false},  {"file:///tmp/x", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.url) + " flag " + std::to_string(c.flag));
        CRtAutoPtr<CRtHttpUrl> url;
        ASSERT_EQ(Factory()->CreateUrl(url.ParaOut(), c.url), RT_OK);
        CRtAutoPtr<IRtChannelHttpClient> channel;
        ASSERT_EQ(Factory()->CreateChannelHttpClient(channel.ParaOut(), url.Get(), c.flag), RT_OK);
        bool findsProxies =
            dynamic_cast<CRtChannelHttpClientWithBrowerProxy*>(channel.Get()) != nullptr;
        EXPECT_EQ(findsProxies, c.findsProxies);
        // Holds for every row, so the proxy-finding channel must also be a CRtChannelHttpClient.
        EXPECT_TRUE(dynamic_cast<CRtChannelHttpClient*>(channel.Get()));
    }
}

TEST(RtChannelManager, RefusalsLeaveTheOutParameterAsItWas) {
    HttpTimerQueueScope timers;
    LogCapture log;
    // The marker address is only compared, never dereferenced. Starting from null would hide a
    // factory that clears the parameter on failure.
    CRtHttpUrl* const untouchedUrl = reinterpret_cast<CRtHttpUrl*>(0x1);
    IRtChannelHttpClient* const untouchedChannel = reinterpret_cast<IRtChannelHttpClient*>(0x1);
    // In turn: empty, blanks only, a scheme that is not accepted, no scheme, and two forms without
    // a host.
    for (const char* text : {"", "   ", "ftp://site/", "site.example/x", "http://", "http:///x"}) {
        SCOPED_TRACE(text);
        CRtHttpUrl* url = untouchedUrl;
        EXPECT_EQ(Factory()->CreateUrl(url, text), RT_ERROR_FAILURE);
        EXPECT_EQ(url, untouchedUrl);
    }
    IRtChannelHttpClient* channel = untouchedChannel;
    EXPECT_EQ(Factory()->CreateChannelHttpClient(channel, nullptr, 2), RT_ERROR_INVALID_ARG);
    EXPECT_EQ(Factory()->CreateChannelHttpClientWithProxy(channel, nullptr, nullptr),
              RT_ERROR_INVALID_ARG);
    EXPECT_EQ(channel, untouchedChannel);
    EXPECT_TRUE(log.ErrorHas("Assert failed: aURL"));
}

TEST(RtChannelManager, EveryObjectComesWithOneReferenceAndGoesWithItsRelease) {
    HttpTimerQueueScope timers;
    CRtHttpUrl* url = nullptr;
    ASSERT_EQ(Factory()->CreateUrl(url, "http://site.example:8080/a"), RT_OK);
    EXPECT_EQ(url->GetReference(), 1u);
    CRtAutoPtr<CRtHttpProxyInfo> proxy(new CRtHttpProxyInfo);
    ASSERT_EQ(proxy->Init("127.0.0.1", 3128, CRtHttpProxyInfo::PROXY_TYPE_HTTP), RT_OK);

    IRtChannelHttpClient* plain = nullptr;
    IRtChannelHttpClient* proxied = nullptr;
    ASSERT_EQ(Factory()->CreateChannelHttpClient(plain, url, 0), RT_OK);
    ASSERT_EQ(Factory()->CreateChannelHttpClientWithProxy(proxied, url, proxy.Get()), RT_OK);
    // One reference is the caller's and one belongs to each of the two channels; the proxy is held
    // by its smart pointer and one channel.
    EXPECT_EQ(url->GetReference(), 3u);
    EXPECT_EQ(proxy->GetReference(), 2u);
    // A result of 0 shows that the caller held the only reference.
    EXPECT_EQ(plain->ReleaseReference(), 0u);
    EXPECT_EQ(proxied->ReleaseReference(), 0u);
    // The counts are read after the flush, so the test does not require the channels to let go of
    // the URL and proxy within ReleaseReference itself.
    timers.Flush();
    EXPECT_EQ(url->GetReference(), 1u);
    EXPECT_EQ(proxy->GetReference(), 1u);
    // This raw pointer needs a release by hand, unlike the proxy.
    url->ReleaseReference();

    IRtChannelServerAcceptor* acceptor = nullptr;
    ASSERT_EQ(Factory()->CreateHttpAcceptor(acceptor, 0), RT_OK);
    EXPECT_EQ(acceptor->ReleaseReference(), 0u);
}

}  // namespace
