/*
 * Checks that the HTTP parser finds the end of a message however the reads cut the stream, and
 * that it fails on malformed, ambiguous or oversized input. Bytes go in through Read, which hands
 * Analyse one or two chained blocks and reports what was left over; the body comes out through
 * Content once the message is finished. Analyse answers RT_ERROR_PARTIAL_DATA until then, and a
 * body without a bound also needs AnalyseEndOfStream. The fixture shares its parsers and channel
 * within a test, so Clear has to come before each further message on the same parser.
 */
#include "util/network/RtHttpParserT.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HttpTimerQueueScope.h"
#include "support/LogCapture.h"
#include "util/network/RtHttpRequestHead.h"
#include "util/network/RtHttpResponseHead.h"

using namespace std::string_literals;

namespace {

// The parser takes its channel type as a template parameter, so a plain struct with this one
// method is enough to count completions.
struct FakeChannel {
    void OnResponseFinished() { ++finished; }
    int finished = 0;
};

typedef CRtHttpParserT<CRtHttpResponseHead, FakeChannel> ResponseParser;
typedef CRtHttpParserT<CRtHttpRequestHead, FakeChannel> RequestParser;

// One received read over the bytes, as a block or as a chain of two blocks cut at aCut.
template <class Parser>
RtResult Read(Parser& aParser, const std::string& aBytes, std::string* aUnread = nullptr,
              size_t aCut = std::string::npos) {
    // The default npos, like any cut behind the end, becomes the full length: the first block then
    // holds everything and the second is empty.
    size_t cut = aCut < aBytes.size() ? aCut : aBytes.size();
    CRtMessageBlock second(static_cast<unsigned>(aBytes.size() - cut), aBytes.data() + cut, 0,
                           static_cast<unsigned>(aBytes.size() - cut));
    CRtMessageBlock first(static_cast<unsigned>(cut), aBytes.data(), 0, static_cast<unsigned>(cut));
    // Both blocks end with this call, and a temporary aBytes ends soon after it. A body fetched
    // later through Content therefore cannot lean on either of them.
    first.Append(&second);
    RtResult rv = aParser.Analyse(first);
    // Analyse takes what it uses out of the chain, so flattening the chain afterwards gives the
    // unread rest. aUnread may be the same string as aBytes, because the result is built before it
    // is assigned and aBytes is not read again here.
    if (aUnread) *aUnread = first.FlattenChained();
    return rv;
}

template <class Parser>
std::string Content(Parser& aParser) {
    CRtMessageBlock* content = nullptr;
    // An empty body comes back as RT_OK with a null block, so the result alone does not promise a
    // block to read.
    EXPECT_EQ(RT_OK, aParser.GetContent(content));
    if (!content) return std::string();
    std::string bytes = content->FlattenChained();
    // The chain belongs to the caller once GetContent has handed it out, so it is copied and then
    // destroyed here.
    content->DestroyChained();
    return bytes;
}

struct Message {
    const char* name;
    std::string wire;
    std::string body;
    // True where neither a length nor chunk framing nor the status bounds the body, so that only
    // the end of the stream completes it.
    bool untilClose;
};

// Later tests pick entries 0 and 1 by index as the length and the chunked message, so new entries
// belong behind them. In the chunked one the sizes 5 and 6 frame "hello" and " world", 11 bytes of
// body, and the size 0 ends it. The 304 completes at its blank line although it announces 10
// bytes. A coding list such as "chunked, gzip" is not read as chunks: its body is passed on raw
// until the close.
const Message kResponses[] = {
    {"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", "hello", false},
    {"chunked",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n",
     "hello world", false},
    {"chunked in capitals",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: CHUNKED\r\n\r\n2\r\nab\r\n0\r\nX-Trailer: t\r\n\r\n",
     "ab", false},
    {"list of codings runs until close",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked, gzip\r\n\r\n1234", "1234", true},
    {"until close", "HTTP/1.0 200 OK\r\nServer: s\r\n\r\n<reply>whole\r\n\r\nreply</reply>",
     "<reply>whole\r\n\r\nreply</reply>", true},
    {"until close without body", "HTTP/1.0 200 OK\r\n\r\n", "", true},
    {"not modified", "HTTP/1.1 304 Not Modified\r\nContent-Length: 10\r\n\r\n", "", false},
    {"no content", "HTTP/1.1 204 No Content\r\n\r\n", "", false},
    {"zero length", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", "", false},
    {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found", "not found",
     false},
};

// A request without a length has an empty body, where a response would run to the close. In "3;x"
// only the 3 is the chunk size; what follows the semicolon is an extension and does not reach the
// body.
const Message kRequests[] = {
    {"post", "POST /x HTTP/1.1\r\nHost: h\r\nContent-Length: 3\r\n\r\nabc", "abc", false},
    {"get without length", "GET /?a=1 HTTP/1.1\r\nHost: h\r\n\r\n", "", false},
    {"chunked post",
     "POST /u HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3;x\r\nabc\r\n0\r\n\r\n", "abc", false},
};

class HttpParser : public testing::Test {
protected:
    // Members are built in the order of declaration and destroyed in reverse, so this scope exists
    // before the parsers and outlives them.
    HttpTimerQueueScope timers;
    FakeChannel channel;
    CRtHttpResponseHead responseHead;
    CRtHttpRequestHead requestHead;
    // The parser gets the head by reference and the channel by address, so both have to be
    // declared above it.
    ResponseParser response{responseHead, &channel};
    RequestParser request{requestHead, &channel};

    // Every read but the last asks for more; after the last a message with a bound is
    // complete, and one that runs to the close is complete once the close comes.
    template <class Parser>
    void ExpectParsed(Parser& aParser, const Message& aMessage,
                      const std::vector<std::string>& aReads, size_t aChainCut) {
        // One parser goes through all the cuts, so anything Clear left behind from the previous
        // round would show in this one.
        aParser.Clear();
        channel.finished = 0;
        for (size_t i = 0; i < aReads.size(); ++i) {
            bool last = i + 1 == aReads.size();
            RtResult expected = last && !aMessage.untilClose ? RT_OK : RT_ERROR_PARTIAL_DATA;
            std::string unread;
            ASSERT_EQ(expected, Read(aParser, aReads[i], &unread, aChainCut)) << "read " << i;
            // Even a read that ends in the middle of a line is taken whole. The parser has to keep
            // the unfinished piece itself, because the next read does not repeat it.
            ASSERT_EQ("", unread);
        }
        if (aMessage.untilClose) {
            // All the bytes have been delivered, but nothing in them marks an end, so the message
            // must still be open here.
            EXPECT_EQ(0, aParser.IsFinished());
            EXPECT_EQ(RT_OK, aParser.AnalyseEndOfStream());
        }
        EXPECT_EQ(1, aParser.IsFinished());
        // Asks for at least one completion call and leaves the exact number open.
        EXPECT_GE(channel.finished, 1);
        EXPECT_EQ(aMessage.body, Content(aParser));
    }

    // The message in one read, in one read of two chained blocks cut anywhere, in two reads
    // split anywhere (also between the CR and the LF of every line), and byte by byte.
    template <class Parser>
    void ExpectParsedInEveryCut(Parser& aParser, const Message& aMessage) {
        const std::string& wire = aMessage.wire;
        ExpectParsed(aParser, aMessage, {wire}, std::string::npos);
        // Running from 1 to size - 1 keeps both pieces non-empty. The 27 bytes of the "no content"
        // reply, for example, give 26 cuts with two parses each, and with the whole read and the
        // single bytes 54 parses.
        for (size_t cut = 1; cut < wire.size(); ++cut) {
            SCOPED_TRACE("cut at " + std::to_string(cut));
            ExpectParsed(aParser, aMessage, {wire}, cut);
            ExpectParsed(aParser, aMessage, {wire.substr(0, cut), wire.substr(cut)},
                         std::string::npos);
        }
        std::vector<std::string> bytes;
        for (char c : wire) bytes.push_back(std::string(1, c));
        ExpectParsed(aParser, aMessage, bytes, std::string::npos);
    }
};

}  // namespace

TEST_F(HttpParser, ResponsesParseAlikeInEveryCutOfTheStream) {
    for (const Message& message : kResponses) {
        SCOPED_TRACE(message.name);
        ExpectParsedInEveryCut(response, message);
    }
}

TEST_F(HttpParser, RequestsParseAlikeInEveryCutOfTheStream) {
    for (const Message& message : kRequests) {
        SCOPED_TRACE(message.name);
        ExpectParsedInEveryCut(request, message);
    }
}

TEST_F(HttpParser, ParsedHeadCarriesStatusAndHeaders) {
    // The length of 0 lets the message finish at its blank line; without it the parser would wait
    // for the close and return RT_ERROR_PARTIAL_DATA.
    ASSERT_EQ(RT_OK, Read(response,
                          "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1/n\r\n"
                          "Content-Length: 0\r\n\r\n"));
    EXPECT_EQ(302, responseHead.GetStatus());
    EXPECT_EQ("Found", responseHead.GetStatusText());
    CRtString location;
    EXPECT_EQ(1, responseHead.GetHeader(CRtHttpAtomList::Location, location));
    EXPECT_EQ("http://127.0.0.1/n", location);

    ASSERT_EQ(RT_OK, Read(request, "PUT /f HTTP/1.0\r\nContent-Length: 1\r\n\r\nz"));
    EXPECT_EQ(CRtHttpAtomList::Put, requestHead.GetMethod());
    EXPECT_EQ("/f", requestHead.GetRequestURI());
}

TEST_F(HttpParser, BytesBehindTheMessageStayUnreadForWhateverFollows) {
    LogCapture log;
    std::string unread;
    // Seven bytes follow the head and two belong to the body, so the other five have to be left in
    // the block. The log line checked below carries the same two numbers.
    ASSERT_EQ(RT_OK,
              Read(response, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nabEXTRA", &unread));
    EXPECT_EQ("ab", Content(response));
    EXPECT_EQ("EXTRA", unread);
    EXPECT_TRUE(
        log.InfoHas("CRtHttpParserT::HandleContent, m_dwContentRead=7 > m_dwContentLength=2"));

    // A zero length is an empty body, not a licence to take what follows.
    response.Clear();
    ASSERT_EQ(RT_OK, Read(response, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\nNEXT", &unread));
    EXPECT_EQ("", Content(response));
    EXPECT_EQ("NEXT", unread);

    // Bytes given to a finished message are left alone.
    ASSERT_EQ(RT_OK, Read(response, "late", &unread));
    // There was no Clear after the previous message, so the parser is still finished: it answers
    // RT_OK again without taking a byte.
    EXPECT_EQ("late", unread);
    EXPECT_EQ("", Content(response));
}

TEST_F(HttpParser, RequestWithoutLengthHasNoBodySoTheNextRequestFollowsIt) {
    std::string unread;
    // The first request ends at its blank line, so the whole second request is left over, ready to
    // be fed again after Clear.
    ASSERT_EQ(RT_OK, Read(request, "GET /1 HTTP/1.1\r\n\r\nGET /2 HTTP/1.1\r\n\r\n", &unread));
    EXPECT_EQ("/1", requestHead.GetRequestURI());
    EXPECT_EQ("", Content(request));
    // A finished message has no use for the end of the stream, and the call says so instead of
    // reporting success a second time.
    EXPECT_EQ(RT_ERROR_INVALID_STATE, request.AnalyseEndOfStream());

    request.Clear();
    ASSERT_EQ(RT_OK, Read(request, unread, &unread));
    EXPECT_EQ("/2", requestHead.GetRequestURI());
    EXPECT_EQ("", unread);
}

TEST_F(HttpParser, ClearedParserReadsTheNextMessageOfTheConnection) {
    // The order chunked, length, chunked makes leftovers visible both ways: a stale chunk state
    // would try to read "hello" as a chunk size, and a stale length would pass chunk framing into
    // the body.
    ASSERT_EQ(RT_OK, Read(response, kResponses[1].wire));
    EXPECT_EQ("hello world", Content(response));
    response.Clear();
    EXPECT_EQ(0, response.IsFinished());
    // Clearing the parser clears the head it was given as well; -1 is the status of a head that
    // has parsed nothing.
    EXPECT_EQ(-1, responseHead.GetStatus());
    ASSERT_EQ(RT_OK, Read(response, kResponses[0].wire));
    EXPECT_EQ("hello", Content(response));
    response.Clear();
    ASSERT_EQ(RT_OK, Read(response, kResponses[1].wire));
    EXPECT_EQ("hello world", Content(response));
    EXPECT_GT(timers.Flush(), 0);
}

TEST_F(HttpParser, NoBodyFlagCompletesAtTheHeadWhateverItAnnouncesAndSurvivesClear) {
    // Set before Clear, because the flag is a setting of the parser and not part of one message.
    // The reply to a HEAD request is the usual case: it may announce a body that is not sent.
    response.SetNoBody(1);
    response.Clear();
    EXPECT_EQ(1, response.GetNoBody());
    std::string unread;
    ASSERT_EQ(RT_OK, Read(response, "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n", &unread));
    EXPECT_EQ("", Content(response));
    response.Clear();
    // Chunked framing is overridden in the same way; otherwise the parser would wait for a first
    // chunk size.
    ASSERT_EQ(RT_OK,
              Read(response, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", &unread));
}

TEST_F(HttpParser, MalformedOrOversizedMessagesFailWithoutTakingMore) {
    struct Case {
        const char* name;
        // A std::string, because one of the wires contains a NUL. Its s suffix keeps the bytes
        // behind the NUL, where a plain literal would end.
        std::string wire;
        const char* log;
        // 0 selects the parser's default of 16777216, which is 16 * 1024 * 1024. With 8, a chunk
        // of 4 fits, but a following 5 would make 9 and is refused at its size line, before any of
        // its data arrives.
        unsigned maxBody;
    } cases[] = {
        {"bare LF in the head", "HTTP/1.1 200 OK\nContent-Length: 1\r\n\r\nx",
         "CRtHttpParserT::ParseHead, not \"\\r\\n\"!", 0},
        {"bare LF first", "\nHTTP/1.1 200 OK\r\n\r\n", "not \"\\r\\n\"!", 0},
        {"no status line", "XTTP/1.1 200 OK\r\n\r\n", "no HTTP ahead.", 0},
        {"blank line first", "\r\nHTTP/1.1 200 OK\r\n\r\n", "no first line!", 0},
        {"negative length", "HTTP/1.1 200 OK\r\nContent-Length: -2\r\n\r\nab",
         "CRtHttpParserT::HandleContent, invalid Content-Length!", 0},
        {"length that is no number", "HTTP/1.1 200 OK\r\nContent-Length: 12abc\r\n\r\n",
         "invalid Content-Length!", 0},
        {"length beyond int", "HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\n",
         "invalid Content-Length!", 0},
        {"length beyond the body limit", "HTTP/1.1 200 OK\r\nContent-Length: 16777217\r\n\r\n",
         "content too long! length=16777217 max=16777216", 0},
        {"chunk size no number", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nxyz\r\n",
         "sscanf() failed!", 0},
        {"chunk size of 2^63",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n8000000000000000\r\n",
         "chunk too long!", 0},
        {"chunks beyond the body limit",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\n5\r\n",
         "chunk too long!", 8},
        {"until close beyond the body limit", "HTTP/1.0 200 OK\r\n\r\n0123456789",
         "CRtHttpParserT::HandleContent, content too long! max=8", 8},
        {"endless header line", "HTTP/1.1 200 OK\r\nX-Long: " + std::string(100000, 'a'),
         "CRtHttpParserT::ParseHead, head too long! max=65536", 0},
        {"endless first line", "HTTP/1.1 200 " + std::string(100000, 'a'), "head too long!", 0},
        {"endless repeated header",
         "HTTP/1.1 200 OK\r\n" +
             [] {
                 // Repeated Accept lines join into one entry, so the bound on different headers
                 // does not apply and the 65536 bytes allowed for a head have to stop them.
                 std::string lines;
                 while (lines.size() < 100000) lines += "Accept: x\r\n";
                 return lines;
             }(),
         "head too long!", 0},
        {"endless distinct headers",
         "HTTP/1.1 200 OK\r\n" +
             [] {
                 // Each line is at most 11 bytes, so all 1000 stay below the 65536 bytes allowed
                 // for a head. It is the number of different names that ends this one.
                 std::string lines;
                 for (int i = 0; i < 1000; ++i) lines += "X-H" + std::to_string(i) + ": x\r\n";
                 return lines;
             }(),
         "too many headers!", 0},
        {"differing lengths",
         "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nabc",
         "differing Content-Length refused! first=2 again=3", 0},
        {"length before chunked",
         "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nTransfer-Encoding: "
         "CHUNKED\r\n\r\n2\r\nab\r\n0\r\n"
         "\r\n",
         "both Transfer-Encoding and Content-Length refused! coding=CHUNKED", 0},
        {"list of codings after length",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked, gzip\r\nContent-Length: 4\r\n\r\n1234",
         "both Transfer-Encoding and Content-Length refused!", 0},
        {"CR inside a header line", "HTTP/1.1 200 OK\r\nX-A: a\rb\r\n\r\n",
         "CR, LF or NUL inside the line", 0},
        {"NUL inside a header line", "HTTP/1.1 200 OK\r\nX-A: a\0b\r\n\r\n"s,
         "CR, LF or NUL inside the line", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The failure must not depend on how the bytes arrive: all at once, in blocks of 1024 or
        // one at a time. The single bytes are left out for wires above 2000, where they would mean
        // up to 100000 reads.
        for (size_t piece : {c.wire.size(), size_t(1024), size_t(1)}) {
            if (piece == 1 && c.wire.size() > 2000) continue;
            response.Clear();
            // Set anew in every round, so that the limit of 8 from one case does not carry over to
            // the next.
            response.SetMaxBodyLength(c.maxBody ? c.maxBody
                                                : ResponseParser::kDefaultMaxBodyLength);
            LogCapture log;
            RtResult rv = RT_ERROR_PARTIAL_DATA;
            size_t pos = 0;
            // Stops at the first answer other than RT_ERROR_PARTIAL_DATA, so nothing is fed after
            // a failure. substr shortens the last piece to what is left.
            for (; pos < c.wire.size() && rv == RT_ERROR_PARTIAL_DATA; pos += piece)
                rv = Read(response, c.wire.substr(pos, piece));
            // A parser that still asked for more after the last byte would leave
            // RT_ERROR_PARTIAL_DATA here, so the refusal has to come within the bytes given.
            EXPECT_EQ(RT_ERROR_FAILURE, rv) << piece;
            EXPECT_EQ(0, response.IsFinished());
            EXPECT_TRUE(log.ErrorHas(c.log)) << log.Error();
        }
    }
}

// What a peer in front of a server may read differently fails a request; a response keeps the
// old leniency except for the length and a body with two ends, whose doubt no reader can settle.
TEST_F(HttpParser, RequestsWhoseFieldsOrCodingAreInDoubtFail) {
    // A length together with chunked is refused even where both lead to the same end: "0\r\n\r\n"
    // is exactly the 5 bytes announced. Two equal lengths pass because they leave nothing to
    // choose between.
    struct Case {
        const char* name;
        std::string wire;
        // A coding the parser does not know has a result of its own, so a caller can tell it from
        // a malformed request.
        RtResult result;
        const char* log;
    } cases[] = {
        {"folded line", "POST / HTTP/1.1\r\nX-A: 1\r\n Content-Length: 2\r\n\r\nab",
         RT_ERROR_FAILURE, "folded header line refused!"},
        {"blank before colon", "POST / HTTP/1.1\r\nContent-Length : 2\r\n\r\nab", RT_ERROR_FAILURE,
         "whitespace before colon refused!"},
        {"tab before colon", "POST / HTTP/1.1\r\nContent-Length\t: 2\r\n\r\nab", RT_ERROR_FAILURE,
         "whitespace before colon refused!"},
        {"length then chunked",
         "POST / HTTP/1.1\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
         RT_ERROR_FAILURE, "both Transfer-Encoding and Content-Length refused!"},
        {"chunked then length",
         "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n0\r\n\r\n",
         RT_ERROR_FAILURE, "both Transfer-Encoding and Content-Length refused!"},
        {"unknown coding", "POST / HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\nab",
         RT_ERROR_NOT_IMPLEMENTED, "unknown transfer coding! coding=gzip"},
        {"same length twice", "POST / HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 2\r\n\r\nab",
         RT_OK, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        request.Clear();
        LogCapture log;
        EXPECT_EQ(c.result, Read(request, c.wire));
        EXPECT_TRUE(log.ErrorHas(c.log)) << log.Error();
    }
    // The counterpart for responses: a folded line like the one that fails a request is let
    // through here.
    response.Clear();
    EXPECT_EQ(RT_OK,
              Read(response, "HTTP/1.1 200 OK\r\nX-A: 1\r\n folded\r\nContent-Length: 0\r\n\r\n"));
}

TEST_F(HttpParser, RequestWithAMethodOutsideTheTableFailsWithoutInterningIt) {
    EXPECT_EQ(RT_ERROR_FAILURE, Read(request, "FROBNICATE / HTTP/1.1\r\n\r\n"));
    // The refused method must not have been entered in the shared table on the way, so the lookup
    // with 0 still finds nothing.
    EXPECT_EQ(nullptr, CRtHttpAtomList::Instance()->ResolveAtom("FROBNICATE", 0).get());

    request.Clear();
    LogCapture log;
    // The head's own limit for a POST, 2097152, stops this request long before the parser's larger
    // body limit would.
    EXPECT_EQ(RT_ERROR_FAILURE,
              Read(request, "POST / HTTP/1.1\r\nContent-Length: 3000000\r\n\r\n"));
    EXPECT_TRUE(log.InfoHas("content too long! length=3000000 max=2097152"));
}

TEST_F(HttpParser, StreamThatEndsBeforeTheMessageIsCompleteCompletesNothing) {
    // Ends in turn before any byte, inside a header name, after 3 of 10 body bytes, inside a
    // chunk, and after the last chunk size but before the blank line that closes the body.
    const std::string cut[] = {
        "",
        "HTTP/1.1 200 OK\r\nContent-Le",
        "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n",
    };
    for (const std::string& wire : cut) {
        SCOPED_TRACE(wire);
        response.Clear();
        // The empty wire stands for a connection that closes before sending anything, so no read
        // takes place at all.
        if (!wire.empty()) {
            ASSERT_EQ(RT_ERROR_PARTIAL_DATA, Read(response, wire));
        }
        EXPECT_EQ(RT_ERROR_PARTIAL_DATA, response.AnalyseEndOfStream());
        EXPECT_EQ(0, response.IsFinished());
        CRtMessageBlock* content = nullptr;
        LogCapture log;
        // Asking for the body too early gives an error and a null block, not the part received so
        // far, and it is logged as a failed assertion.
        EXPECT_EQ(RT_ERROR_NOT_INITIALIZED, response.GetContent(content));
        EXPECT_EQ(nullptr, content);
        EXPECT_TRUE(log.ErrorHas("Assert failed: m_bFinished"));
    }
    response.Clear();
    ASSERT_EQ(RT_OK, Read(response, kResponses[0].wire));
    // After a complete message the end of the stream is a wrong state, not missing data, which
    // keeps the two apart for the caller.
    EXPECT_EQ(RT_ERROR_INVALID_STATE, response.AnalyseEndOfStream());
}

TEST_F(HttpParser, ChannelIsOptional) {
    CRtHttpResponseHead head;
    // With a null channel there is nobody to notify; parsing and the body have to work the same.
    CRtHttpParserT<CRtHttpResponseHead, FakeChannel> alone(head, nullptr);
    ASSERT_EQ(RT_OK, Read(alone, kResponses[1].wire));
    EXPECT_EQ("hello world", Content(alone));
}
