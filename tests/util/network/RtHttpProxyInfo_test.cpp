/*
 * Checks the record that describes one proxy: how Init turns text into host and port, what it
 * refuses, what it keeps or empties, and when two records are equal. The last test reads the
 * credentials on one thread while another writes them. Host, port and type change together through
 * Init, whereas the credentials have setters of their own and survive a later Init.
 */
#include "util/network/RtHttpProxyInfo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "util/h/RtUtilTemplates.h"

namespace {
typedef CRtHttpProxyInfo Pi;
CRtAutoPtr<Pi> NewRecord() { return CRtAutoPtr<Pi>(new Pi); }
}  // namespace

TEST(HttpProxyInfo, ProxyTextGivesHostAndPortWithTheTypesDefaultPort) {
    // A missing, zero or non-numeric port falls back to the default of the type, 80 for HTTP and
    // HTTPS and 1080 for both SOCKS versions. 70000 keeps its low 16 bits: 70000 - 65536 = 4464.
    struct Case {
        const char* text;
        Pi::PROXY_TYPE type;
        const char* host;
        unsigned port;
    } cases[] = {
        {"p:8080", Pi::PROXY_TYPE_HTTP, "p", 8080},
        {"p", Pi::PROXY_TYPE_HTTP, "p", 80},
        {"p", Pi::PROXY_TYPE_HTTPS, "p", 80},
        {"p", Pi::PROXY_TYPE_SOCKS4, "p", 1080},
        {"p", Pi::PROXY_TYPE_SOCKS5, "p", 1080},
        {"p:0", Pi::PROXY_TYPE_HTTP, "p", 80},
        {"p:abc", Pi::PROXY_TYPE_SOCKS5, "p", 1080},
        {"p:70000", Pi::PROXY_TYPE_HTTP, "p", 4464},
        {"  p  :3128", Pi::PROXY_TYPE_HTTP, "p", 3128},
        {"127.0.0.1:1081", Pi::PROXY_TYPE_SOCKS4, "127.0.0.1", 1081},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CRtAutoPtr<Pi> record = NewRecord();
        ASSERT_EQ(RT_OK, record->Init(c.text, c.type));
        EXPECT_EQ(c.host, record->GetHostName());
        EXPECT_EQ(c.port, record->GetPort());
        EXPECT_EQ(c.type, record->GetProxyType());
    }
}

TEST(HttpProxyInfo, EmptyHostOrHostThatCouldSplitARequestLineIsRefused) {
    // Spaces around the host are trimmed, so " :8080" has an empty host. A tab is not trimmed and
    // makes "p\t" invalid.
    const std::string refused[] = {"", "   ", ":8080", " :8080", "p q:80", "p\r\nX: y", "p\t"};
    for (const std::string& text : refused) {
        SCOPED_TRACE(text);
        CRtAutoPtr<Pi> record = NewRecord();
        // Known values go in first, so that the refused Init can be seen to leave port and type as
        // they were.
        ASSERT_EQ(RT_OK, record->Init("kept", 81, Pi::PROXY_TYPE_SOCKS4));
        EXPECT_EQ(RT_ERROR_INVALID_ARG, record->Init(text, Pi::PROXY_TYPE_HTTP));
        EXPECT_EQ(81, record->GetPort());
        EXPECT_EQ(Pi::PROXY_TYPE_SOCKS4, record->GetProxyType());
    }
}

TEST(HttpProxyInfo, InitEmptiesTheSchemeButKeepsTheCredentials) {
    CRtAutoPtr<Pi> record = NewRecord();
    EXPECT_EQ(Pi::PROXY_TYPE_HTTP, record->GetProxyType());
    EXPECT_EQ(0, record->GetPort());
    record->SetUserName("user");
    record->SetPasswd("secret");
    record->SetAuthScheme("Digest");
    ASSERT_EQ(RT_OK, record->Init("p", 8080, Pi::PROXY_TYPE_HTTP));
    EXPECT_EQ("", record->GetAuthScheme());
    EXPECT_EQ("user", record->GetUserName());
    EXPECT_EQ("secret", record->GetPasswd());

    record->SetAuthScheme("Basic");
    // The scheme is emptied only when Init succeeds; a refused call leaves it in place.
    EXPECT_EQ(RT_ERROR_INVALID_ARG, record->Init("", 8080, Pi::PROXY_TYPE_HTTP));
    EXPECT_EQ("Basic", record->GetAuthScheme());
}

TEST(HttpProxyInfo, RecordsAreEqualByExactHostAndPortOnly) {
    CRtAutoPtr<Pi> a = NewRecord();
    CRtAutoPtr<Pi> b = NewRecord();
    ASSERT_EQ(RT_OK, a->Init("proxy:8080", Pi::PROXY_TYPE_HTTP));
    // The type and the user name differ from a, yet both records still count as the same proxy.
    ASSERT_EQ(RT_OK, b->Init("proxy:8080", Pi::PROXY_TYPE_SOCKS5));
    b->SetUserName("someone");
    EXPECT_EQ(1, a->Equal(a.Get()));
    EXPECT_EQ(1, a->Equal(b.Get()));

    // The comparison is case-sensitive, so "Proxy" and "proxy" are different hosts here.
    ASSERT_EQ(RT_OK, b->Init("Proxy:8080", Pi::PROXY_TYPE_HTTP));
    EXPECT_EQ(0, a->Equal(b.Get()));
    ASSERT_EQ(RT_OK, b->Init("proxy:8081", Pi::PROXY_TYPE_HTTP));
    EXPECT_EQ(0, a->Equal(b.Get()));
    EXPECT_EQ(0, a->Equal(nullptr));
}

// An authentication on one thread writes the credentials of a shared record while another
// thread's channel reads them: every read is one whole value that was written.
TEST(HttpProxyInfo, CredentialsWrittenOnOneThreadAreReadWholeOnAnother) {
    CRtAutoPtr<Pi> shared = NewRecord();
    ASSERT_EQ(RT_OK, shared->Init("proxy:3128", Pi::PROXY_TYPE_HTTP));
    // Long enough to live on the heap, so that a torn copy would show.
    const std::string names[] = {std::string(64, 'a'), std::string(80, 'b')};
    // Written before the writer starts, so the reader does not meet an empty name or password. The
    // scheme is not preset, which is why an empty one is accepted below.
    shared->SetUserName(names[0]);
    shared->SetPasswd(names[1]);
    std::atomic<bool> writing{true};
    std::thread writer([&] {
        for (int i = 0; i < 20000; ++i) {
            shared->SetUserName(names[i % 2]);
            shared->SetPasswd(names[(i + 1) % 2]);
            shared->SetAuthScheme(i % 2 ? "Basic" : "Digest");
        }
        writing = false;
    });
    int torn = 0;
    while (writing) {
        // The three reads may come from different rounds of the writer; only a value that is
        // broken in itself counts as torn.
        const std::string user = shared->GetUserName();
        const std::string password = shared->GetPasswd();
        const std::string scheme = shared->GetAuthScheme();
        if (user != names[0] && user != names[1]) ++torn;
        if (password != names[0] && password != names[1]) ++torn;
        if (scheme != "Basic" && scheme != "Digest" && !scheme.empty()) ++torn;  // empty at first
    }
    // The writer uses locals of this test by reference, so it has to end before they do.
    writer.join();
    EXPECT_EQ(0, torn);
}
