#include "util/network/RtHttpResponseHead.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "support/LogCapture.h"
#include "util/network/RtHttpAtomList.h"

TEST(HttpResponseHead, FlattensTheStatusLineThenTheHeadersWithoutTheBlankLine) {
    struct Case {
        CRtHttpVersion version;
        int status;
        const char* text;
        const char* flat;
    } cases[] = {
        {HTTP_VERSION_1_1, 200, "OK", "HTTP/1.1 200 OK\r\n"},
        {HTTP_VERSION_1_0, 404, "Not Found", "HTTP/1.0 404 Not Found\r\n"},
        {0, 200, "OK", "HTTP/200 OK\r\n"},
        {HTTP_VERSION_1_1, 204, "", "HTTP/1.1 204 \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flat);
        CRtHttpResponseHead head;
        head.SetVerion(c.version);
        head.SetStatus(c.status);
        ASSERT_EQ(1, head.SetStatusText(c.text));
        EXPECT_EQ(c.flat, head.Flatten());
    }
    CRtHttpResponseHead cleared;
    EXPECT_EQ("HTTP/-1 \r\n", cleared.Flatten());
    cleared.SetVerion(HTTP_VERSION_1_1);
    cleared.SetStatus(200);
    cleared.SetStatusText("OK");
    cleared.SetHeader(CRtHttpAtomList::Content_Length, "5");
    EXPECT_EQ("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n", cleared.Flatten());
}

TEST(HttpResponseHead, StatusTextThatWouldBreakTheLineIsRefused) {
    CRtHttpResponseHead head;
    ASSERT_EQ(1, head.SetStatusText("Fine"));
    for (const std::string& text :
         {std::string("OK\r\nSet-Cookie: x"), std::string("a\nb"), std::string("a\0b", 3)}) {
        EXPECT_EQ(0, head.SetStatusText(text));
        EXPECT_EQ("Fine", head.GetStatusText());
    }
}

TEST(HttpResponseHead, StatusLineGivesVersionStatusAndText) {
    struct Case {
        const char* line;
        int result;
        CRtHttpVersion version;
        int status;
        const char* text;
        const char* log;
    } cases[] = {
        {"HTTP/1.1 200 OK", 1, HTTP_VERSION_1_1, 200, "OK", ""},
        {"HTTP/1.0 404 Not Found", 1, HTTP_VERSION_1_0, 404, "Not Found", ""},
        {"HTTP/1.1 500", 1, HTTP_VERSION_1_1, 500, "OK", ""},
        {"http/1.1 200 OK", 1, HTTP_VERSION_1_1, 200, "OK", ""},
        {"HTTP/1.1 302 Moved Temporarily", 1, HTTP_VERSION_1_1, 302, "Moved Temporarily", ""},
        {"HTTP/1.1", 1, HTTP_VERSION_1_1, 0, "OK", ""},
        {"HTTP", 1, HTTP_VERSION_1_0, 0, "OK", ""},
        {"HTTP/1.1 99999999999 Big", 1, HTTP_VERSION_1_1, INT_MAX, "Big", ""},
        {"HTTP/2.0 200 OK", 0, 0, -1, "", "unknow HTTP version. aLine=2.0 200 OK"},
        {"HTTP/1", 0, 0, -1, "", "unknow HTTP version. aLine=1"},
        {"FTP/1.1 200 OK", 0, 0, -1, "", "no HTTP ahead. aLine=FTP/1.1 200 OK"},
        {"", 0, 0, -1, "", "no HTTP ahead."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CRtHttpResponseHead head;
        LogCapture log;
        EXPECT_EQ(c.result, head.ParseFirstLine_t(c.line));
        EXPECT_EQ(c.version, head.GetVersion());
        EXPECT_EQ(c.status, head.GetStatus());
        EXPECT_EQ(c.text, head.GetStatusText());
        if (*c.log)
            EXPECT_TRUE(
                log.ErrorHas(std::string("CRtHttpResponseHead::ParseFirstLine_t, ") + c.log))
                << log.Error();
        else
            EXPECT_EQ("", log.Error());
    }
}

TEST(HttpResponseHead, BodyLengthIsZeroForNoContentStatusesWhateverTheHeaders) {
    struct Case {
        int status;
        const char* contentLength;  // null: none
        int length;
    } cases[] = {
        {204, "10", 0},     {205, "10", 0},
        {304, "10", 0},     {304, "junk", 0},
        {200, nullptr, -1}, {200, "7", 7},
        {404, "0", 0},      {200, "-1", CRtHttpHeaderArray::kInvalidContentLength},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        CRtHttpResponseHead head;
        head.SetStatus(c.status);
        if (c.contentLength) head.SetHeader(CRtHttpAtomList::Content_Length, c.contentLength);
        EXPECT_EQ(c.length, head.GetContentLength());
    }
}
