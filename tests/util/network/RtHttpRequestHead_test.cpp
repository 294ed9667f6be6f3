#include "util/network/RtHttpRequestHead.h"

#include <gtest/gtest.h>

#include <string>

#include "support/LogCapture.h"
#include "util/network/RtHttpAtomList.h"

TEST(HttpRequestHead, FlattensTheRequestLineThenTheHeadersWithoutTheBlankLine) {
    struct Case {
        CRtHttpVersion version;
        const char* host;  // null: no header
        const char* text;
    } cases[] = {
        {HTTP_VERSION_1_1, nullptr, "GET / HTTP/1.1\r\n"},
        {HTTP_VERSION_1_0, nullptr, "GET / HTTP/1.0\r\n"},
        {0, nullptr, "GET / HTTP/\r\n"},
        {HTTP_VERSION_1_1, "h", "GET / HTTP/1.1\r\nHost: h\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CRtHttpRequestHead head;
        ASSERT_EQ(1, head.SetMethod(CRtHttpAtomList::Get));
        ASSERT_EQ(1, head.SetRequestURI("/"));
        head.SetVersion(c.version);
        if (c.host) head.SetHeader(CRtHttpAtomList::Host, c.host);
        EXPECT_EQ(c.text, head.Flatten());
    }
}

TEST(HttpRequestHead, OnlyThePredefinedMethodAtomsAreTaken) {
    CRtHttpRequestHead head;
    EXPECT_EQ(CRtHttpAtom(), head.GetMethod());
    EXPECT_EQ(1, head.SetMethod(CRtHttpAtomList::Instance()->ResolveAtom("get", 0)));
    EXPECT_EQ(CRtHttpAtomList::Get, head.GetMethod());
    EXPECT_EQ(0, head.SetMethod(CRtHttpAtomList::Instance()->ResolveAtom("PATCH", 1)));
    EXPECT_EQ(0, head.SetMethod(CRtHttpAtomList::Host));
    EXPECT_EQ(0, head.SetMethod(CRtHttpAtom()));
    EXPECT_EQ(CRtHttpAtomList::Get, head.GetMethod());
}

TEST(HttpRequestHead, URIThatWouldSplitTheRequestLineIsRefused) {
    const std::string refused[] = {"/a b",  "/a\r\nHost: evil",      "/a\n", "/a\r",
                                   "/a\tb", std::string("/a\0b", 4), "/\x7f"};
    CRtHttpRequestHead head;
    ASSERT_EQ(1, head.SetRequestURI("/kept?q=1#f"));
    for (const std::string& uri : refused) {
        LogCapture log;
        EXPECT_EQ(0, head.SetRequestURI(uri));
        EXPECT_EQ("/kept?q=1#f", head.GetRequestURI());
        EXPECT_TRUE(log.ErrorHas("CRtHttpRequestHead::SetRequestURI, blank or control in URI!"));
    }
}

TEST(HttpRequestHead, RequestLineGivesMethodURIAndVersion) {
    struct Case {
        const char* line;
        int result;
        const CRtHttpAtom* method;  // after the parse, failed or not
        const char* uri;
        CRtHttpVersion version;
        const char* log;
    } cases[] = {
        {"GET / HTTP/1.1", 1, &CRtHttpAtomList::Get, "/", HTTP_VERSION_1_1, ""},
        {"POST /a?b=1 HTTP/1.0", 1, &CRtHttpAtomList::Post, "/a?b=1", HTTP_VERSION_1_0, ""},
        {"get /x http/1.1", 1, &CRtHttpAtomList::Get, "/x", HTTP_VERSION_1_1, ""},
        {"M-POST * HTTP/1.1", 1, &CRtHttpAtomList::M_Post, "*", HTTP_VERSION_1_1, ""},
        {"GET  / HTTP/1.1", 0, &CRtHttpAtomList::Get, "", 0, "unknow method. aLine=GET  /"},
        {"GET /", 0, &CRtHttpAtomList::Get, "", 0, "unknow method. aLine=GET /"},
        {"GET", 0, nullptr, "", 0, "unknow method. aLine=GET"},
        {" / HTTP/1.1", 0, nullptr, "", 0, "unknow method."},
        {"GET / HTTP/1.2", 0, &CRtHttpAtomList::Get, "/", 0, "unknow HTTP version. aLine=GET /"},
        {"GET / HTTP/1.1 x", 0, &CRtHttpAtomList::Get, "/", 0, "unknow HTTP version."},
        // Tokens from the wire are never interned: an unknown method or a header name fails.
        {"BREW /pot HTTP/1.1", 0, nullptr, "", 0, "unknow method. aLine=BREW"},
        {"Host / HTTP/1.1", 0, nullptr, "", 0, "unknow method."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CRtHttpRequestHead head;
        LogCapture log;
        EXPECT_EQ(c.result, head.ParseFirstLine_t(c.line));
        EXPECT_EQ(c.method ? *c.method : CRtHttpAtom(), head.GetMethod());
        EXPECT_EQ(c.uri, head.GetRequestURI());
        EXPECT_EQ(c.version, head.GetVersion());
        if (*c.log)
            EXPECT_TRUE(log.ErrorHas(std::string("CRtHttpRequestHead::ParseFirstLine_t, ") + c.log))
                << log.Error();
        else
            EXPECT_EQ("", log.Error());
    }
    EXPECT_EQ(nullptr, CRtHttpAtomList::Instance()->ResolveAtom("BREW", 0).get());
}

TEST(HttpRequestHead, ClearForgetsMethodURIVersionAndHeaders) {
    CRtHttpRequestHead head;
    ASSERT_EQ(1, head.ParseLine("GET /a HTTP/1.1\r\n"));
    ASSERT_EQ(1, head.ParseLine("Host: h\r\n"));
    EXPECT_EQ(1, head.Clear());
    EXPECT_EQ(CRtHttpAtom(), head.GetMethod());
    EXPECT_EQ("", head.GetRequestURI());
    EXPECT_EQ(0, head.GetVersion());
    EXPECT_EQ(0, head.PeekHeader(CRtHttpAtomList::Host));
    EXPECT_EQ(1, head.ParseLine("PUT /b HTTP/1.0\r\n"));
}
