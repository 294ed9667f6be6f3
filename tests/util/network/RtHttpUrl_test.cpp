#include "util/network/RtHttpUrl.h"

#include <gtest/gtest.h>

#include <string>

#include "util/h/RtUtilTemplates.h"

namespace {
CRtAutoPtr<CRtHttpUrl> NewUrl() { return CRtAutoPtr<CRtHttpUrl>(new CRtHttpUrl); }
}  // namespace

TEST(HttpUrl, TextIsSplitIntoSchemeHostPortAndPath) {
    struct Case {
        const char* text;
        const char* scheme;
        const char* host;
        unsigned port;
        const char* path;
        const char* spec;
        const char* forcedNameAndPort;
    } cases[] = {
        {"http://h", "http", "h", 80, "/", "http://h/", "h:80"},
        {"https://h", "https", "h", 443, "/", "https://h/", "h:443"},
        {"HTTP://Host:8080/a?b#c", "http", "Host", 8080, "/a?b#c", "http://Host:8080/a?b#c",
         "Host:8080"},
        {"HtTpS://h:443/x", "https", "h", 443, "/x", "https://h/x", "h:443"},
        {"   http://h/x", "http", "h", 80, "/x", "http://h/x", "h:80"},
        {"http://h:80/", "http", "h", 80, "/", "http://h/", "h:80"},
        {"http://h:/", "http", "h", 80, "/", "http://h/", "h:80"},
        {"http://h:0/", "http", "h", 80, "/", "http://h/", "h:80"},
        {"http://h:abc/", "http", "h", 80, "/", "http://h/", "h:80"},
        {"http://h:70000/", "http", "h", 4464, "/", "http://h:4464/", "h:4464"},
        {"http://h:65536/", "http", "h", 80, "/", "http://h/", "h:80"},
        {"http://h?x=1", "http", "h?x=1", 80, "/", "http://h?x=1/", "h?x=1:80"},
        {"http://user:pass@h/p", "http", "user", 80, "/p", "http://user/p", "user:80"},
        {"https://127.0.0.1:8443", "https", "127.0.0.1", 8443, "/", "https://127.0.0.1:8443/",
         "127.0.0.1:8443"},
        {"file:///tmp/a", "file", "", 0, "/tmp/a", "file:///tmp/a", ":0"},
        {"FILE://abc", "file", "", 0, "abc", "file:///abc", ":0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CRtAutoPtr<CRtHttpUrl> url = NewUrl();
        ASSERT_EQ(1, url->Init(c.text));
        EXPECT_EQ(c.scheme, url->GetScheme());
        EXPECT_EQ(c.host, url->GetHostName());
        EXPECT_EQ(c.port, url->GetPort());
        EXPECT_EQ(c.path, url->GetPath());
        EXPECT_EQ(c.spec, url->GetAsciiSpec());
        EXPECT_EQ(c.forcedNameAndPort, url->GetNameAndPort(1));
    }
}

TEST(HttpUrl, TextWithoutKnownSchemeOrHostOrWithBlanksInsideIsRefused) {
    const std::string refused[] = {
        "",
        "   ",
        "ftp://h/",
        "h/a",
        "http:/h",
        "http://",
        "http:///",
        "http://:80/",
        // Anything that could split the request line or the Host header.
        "http://h/a b",
        "http://h/a\r\nX-Injected: 1",
        "http://h\n/",
        "http://h/\t",
        "http://h/ ",
        std::string("http://h/\0x", 10),
    };
    for (const std::string& text : refused) {
        SCOPED_TRACE(text);
        EXPECT_EQ(0, NewUrl()->Init(text));
    }
}

TEST(HttpUrl, DefaultPortIsLeftOutOfTheTextFormUnlessForced) {
    CRtAutoPtr<CRtHttpUrl> url = NewUrl();
    ASSERT_EQ(1, url->Init("http://h:8080/a"));
    EXPECT_EQ(80, url->GetDefaultPort());
    EXPECT_EQ("h:8080", url->GetNameAndPort(0));
    url->SetPort(80);
    EXPECT_EQ("h", url->GetNameAndPort(0));
    EXPECT_EQ("h:80", url->GetNameAndPort(1));
}

TEST(HttpUrl, TextFormFollowsEveryChangeOfPortAndPath) {
    CRtAutoPtr<CRtHttpUrl> url = NewUrl();
    ASSERT_EQ(1, url->Init("http://h/a"));
    EXPECT_EQ("http://h/a", url->GetAsciiSpec());
    url->SetPort(81);
    EXPECT_EQ("http://h:81/a", url->GetAsciiSpec());
    url->SetPath("b/c");
    EXPECT_EQ("http://h:81/b/c", url->GetAsciiSpec());
    url->SetPath("");
    EXPECT_EQ("/", url->GetPath());
    EXPECT_EQ("http://h:81/", url->GetAsciiSpec());
    url->SetPort(0);
    EXPECT_EQ("http://h/", url->GetAsciiSpec());
    EXPECT_EQ(1, url->SetNameAndPort("g:9"));
    EXPECT_EQ("http://g:9/", url->GetAsciiSpec());
    EXPECT_EQ(0, url->SetNameAndPort(":9"));
    EXPECT_EQ(0, url->SetNameAndPort(""));
    EXPECT_EQ("http://g:9/", url->GetAsciiSpec());
}
