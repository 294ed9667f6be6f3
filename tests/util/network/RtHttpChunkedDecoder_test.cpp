/*
 * Feeds chunked message bodies to CRtHttpChunkedDecoder in reads of chosen sizes and checks the
 * decoded content, the bytes consumed, the end-of-body state and the log line of a refusal. Feed()
 * pushes a string through piece by piece and stops at the first refusal, while a fake parser
 * counts how often the decoder reports the end. A table of valid bodies is replayed at many cuts,
 * because the decoder's state must survive from one read to the next. Further tests cover
 * malformed input and the limits on lines, trailer and content. NewDecoder() resets the shared
 * counter, so it comes before the feeding it is meant to measure.
 */
#include "util/network/RtHttpChunkedDecoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/HttpTimerQueueScope.h"
#include "support/LogCapture.h"
#include "util/h/RtUtilTemplates.h"

namespace {

// The decoder takes its parser as a template argument, so this one callback is enough to build it.
// The count shows that the end is reported once and not again for later input.
struct FakeParser {
    void OnParseFinished() { ++finished; }
    int finished = 0;
};

typedef CRtHttpChunkedDecoder<FakeParser> Decoder;

// 1048576 bytes, which is 100000 in hex. A chunk size of 100001 is therefore the smallest one that
// this limit refuses.
const unsigned kLimit = 1 << 20;

class HttpChunkedDecoder : public testing::Test {
protected:
    // The caller owns the decoder, which is given the address of the fixture's parser and so must
    // not outlive the fixture.
    CRtAutoPtr<Decoder> NewDecoder(unsigned aLimit = kLimit) {
        parser.finished = 0;
        return CRtAutoPtr<Decoder>(new Decoder(&parser, aLimit));
    }

    // Feeds the pieces in turn; false as soon as one is refused. Every byte of the body is
    // taken; what follows its end is left (counted in `unread`) for the next message.
    bool Feed(Decoder& aDecoder, const std::string& aInput, size_t aPieceLength,
              CRtString& aContent) {
        unread = 0;
        // aPieceLength must be above zero or the loop never advances. The last piece may be
        // shorter, and empty input returns true without a call to the decoder.
        for (size_t pos = 0; pos < aInput.size(); pos += aPieceLength) {
            std::string piece = aInput.substr(pos, aPieceLength);
            unsigned consumed = 0;
            if (!aDecoder.HandleChunkedContent(piece.data(), static_cast<unsigned>(piece.size()),
                                               aContent, consumed))
                return false;
            // Before the end of the body a read must be consumed whole. Only the read that holds
            // the end, or one after it, may leave bytes over.
            if (!aDecoder.ReachedEOF()) {
                EXPECT_EQ(piece.size(), consumed);
            }
            unread += piece.size() - consumed;
        }
        return true;
    }

    size_t unread = 0;

    HttpTimerQueueScope timers;
    FakeParser parser;
};

struct Body {
    const char* name;
    std::string wire;
    std::string content;
};

// Sizes are hex, so 1a announces 26 bytes, and text after a semicolon is skipped. Data is taken by
// count: in the row whose data holds CR LF, four bytes are content although they look like line
// ends. A blank size line is treated like a zero size, and the following blank line then ends the
// body.
const Body kBodies[] = {
    {"one chunk", "5\r\nhello\r\n0\r\n\r\n", "hello"},
    {"several chunks", "5\r\nhello\r\n1\r\n \r\n5\r\nworld\r\n0\r\n\r\n", "hello world"},
    {"extension", "1a;name=value\r\nabcdefghijklmnopqrstuvwxyz\r\n0;last\r\n\r\n",
     "abcdefghijklmnopqrstuvwxyz"},
    {"blanks around the size", "   3  \r\nabc\r\n\t0\r\n\r\n", "abc"},
    {"capital hex", "A\r\n0123456789\r\n0\r\n\r\n", "0123456789"},
    {"empty size line ends", "3\r\nabc\r\n\r\n\r\n", "abc"},
    {"trailer", "3\r\nabc\r\n0\r\nX-Sum: 1\r\nExpires: 0\r\n\r\n", "abc"},
    {"bare LF lines", "3\nabc\r\n0\n\n", "abc"},
    {"data holding CR LF", "4\r\n\r\n\r\n\r\n0\r\n\r\n", "\r\n\r\n"},
    {"no chunk at all", "0\r\n\r\n", ""},
};

}  // namespace

TEST_F(HttpChunkedDecoder, BodyDecodesTheSameInOneReadAtEverySplitAndByteByByte) {
    for (const Body& body : kBodies) {
        SCOPED_TRACE(body.name);
        for (size_t piece : {body.wire.size(), size_t(1), size_t(2), size_t(3), size_t(7)}) {
            CRtAutoPtr<Decoder> decoder = NewDecoder();
            CRtString content;
            ASSERT_TRUE(Feed(*decoder.Get(), body.wire, piece, content)) << piece;
            EXPECT_EQ(body.content, content) << piece;
            EXPECT_EQ(1, decoder->ReachedEOF());
            EXPECT_EQ(1, parser.finished);
        }
        // Both parts hold at least one byte, and each is fed in one read, so the cut falls once at
        // every position: inside a size, between CR and LF, and within the data.
        for (size_t split = 1; split < body.wire.size(); ++split) {
            CRtAutoPtr<Decoder> decoder = NewDecoder();
            CRtString content;
            ASSERT_TRUE(Feed(*decoder.Get(), body.wire.substr(0, split), split, content));
            ASSERT_TRUE(Feed(*decoder.Get(), body.wire.substr(split), body.wire.size(), content));
            EXPECT_EQ(body.content, content) << split;
            EXPECT_EQ(1, decoder->ReachedEOF()) << split;
        }
    }
}

TEST_F(HttpChunkedDecoder, MessageEndsAtTheBlankLineAfterTheLastChunkNotAtItsSizeLine) {
    CRtAutoPtr<Decoder> decoder = NewDecoder();
    CRtString content;
    // The zero size only ends the chunks. Trailer fields may still follow, so the decoder has to
    // wait for the blank line.
    ASSERT_TRUE(Feed(*decoder.Get(), "3\r\nabc\r\n0\r\n", 100, content));
    EXPECT_EQ(0, decoder->ReachedEOF());
    ASSERT_TRUE(Feed(*decoder.Get(), "X-T: 1\r\n", 100, content));
    EXPECT_EQ(0, decoder->ReachedEOF());
    EXPECT_EQ(0, parser.finished);
    ASSERT_TRUE(Feed(*decoder.Get(), "\r\nbytes after the end", 100, content));
    EXPECT_EQ(1, decoder->ReachedEOF());
    EXPECT_EQ(1, parser.finished);
    EXPECT_EQ("abc", content);
    EXPECT_EQ(strlen("bytes after the end"), unread) << "the next message's bytes stay unread";
    // After the end the decoder accepts the call but consumes nothing, so all 4 bytes are counted
    // as unread and the content stays as it was.
    ASSERT_TRUE(Feed(*decoder.Get(), "more", 100, content));
    EXPECT_EQ("abc", content);
    EXPECT_EQ(4u, unread);
}

// Chunk data is content as soon as it arrives: nothing of a large chunk waits in a copy.
TEST_F(HttpChunkedDecoder, AChunkCutAcrossReadsBecomesContentAsItArrives) {
    CRtAutoPtr<Decoder> decoder = NewDecoder();
    CRtString content;
    // The size a means ten bytes. Five have come and are already content, and the decoder
    // remembers that five are still due.
    ASSERT_TRUE(Feed(*decoder.Get(), "a\r\n01234", 100, content));
    EXPECT_EQ("01234", content);
    // The CR after the tenth byte is consumed but is not content; its LF arrives with the next
    // read.
    ASSERT_TRUE(Feed(*decoder.Get(), "56789\r", 100, content));
    EXPECT_EQ("0123456789", content);
    EXPECT_EQ(0, decoder->ReachedEOF());
    ASSERT_TRUE(Feed(*decoder.Get(), "\n0\r\n\r\n", 100, content));
    EXPECT_EQ(1, decoder->ReachedEOF());
}

TEST_F(HttpChunkedDecoder, AOneMebibyteChunkInSmallReadsComesOutWhole) {
    const size_t length = 1 << 20;
    std::string body(length, '\0');
    // The pattern repeats after 23 bytes, which does not divide the read size of 1024, so a lost
    // or doubled read would shift the letters and be noticed.
    for (size_t i = 0; i < length; ++i) body[i] = static_cast<char>('a' + i % 23);
    // The limit equals the chunk's length, so a body of exactly the permitted size has to pass.
    CRtAutoPtr<Decoder> decoder = NewDecoder(length);
    CRtString content;
    ASSERT_TRUE(Feed(*decoder.Get(), "100000\r\n" + body + "\r\n0\r\n\r\n", 1024, content));
    EXPECT_EQ(1, decoder->ReachedEOF());
    // Compared inside EXPECT_TRUE so that a failure does not print two strings of a mebibyte each.
    EXPECT_TRUE(content == body);
}

// Sizes are checked for overflow and not just converted: 2^64 + 1 would wrap to 1 in 64 bits and
// pass for a tiny chunk. Lines without an end are refused by their length, whether they come in
// one read or in many.
TEST_F(HttpChunkedDecoder, MalformedOrOversizedInputIsRefusedWithItsLogLine) {
    struct Case {
        const char* name;
        std::string wire;
        const char* log;
    } cases[] = {
        {"not hex", "zz\r\n", "HandleChunkedContent, sscanf() failed! str=zz"},
        {"junk after the size", "1a zz\r\n", "sscanf() failed! str=1a zz"},
        {"prefixed size", "0x10\r\n", "sscanf() failed! str=0x10"},
        {"no CR after data", "5\r\nhelloX\r\n", "HandleChunkedContent,*aBuf != '\r', aBuf=X"},
        {"no LF after CR", "5\r\nhello\rX", "HandleChunkedContent,*aBuf != '\n', aBuf=X"},
        {"size of 2^63", "8000000000000000\r\n", "chunk too long! str=8000000000000000"},
        {"size of 2^64 + 1", "10000000000000001\r\n", "chunk too long!"},
        {"size beyond the limit", "100001\r\n", "chunk too long! str=100001 max=1048576"},
        {"long size", std::string(40, '1') + "\r\n", "chunk too long!"},
        {"endless size line", std::string(70000, '1'), "line too long! length="},
        {"endless blank line", std::string(70000, ' '), "line too long!"},
        {"endless trailer", "0\r\n" + std::string(70000, 'x'), "line too long!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t piece : {c.wire.size(), size_t(1024)}) {
            CRtAutoPtr<Decoder> decoder = NewDecoder();
            CRtString content;
            LogCapture log;
            EXPECT_FALSE(Feed(*decoder.Get(), c.wire, piece, content));
            EXPECT_TRUE(log.ErrorHas(c.log)) << log.Error();
            EXPECT_EQ(0, decoder->ReachedEOF());
        }
    }
}

TEST_F(HttpChunkedDecoder, TrailerOfEndlessShortLinesIsRefused) {
    // Each line is short enough for the limit on one line, and no blank line ends the trailer, so
    // only a limit on the trailer's total length can stop it.
    std::string wire = "0\r\n";
    while (wire.size() < 2 * CRtHttpHeaderArray::kMaxHeadLength) wire += "Accept: x\r\n";
    CRtAutoPtr<Decoder> decoder = NewDecoder();
    CRtString content;
    LogCapture log;
    EXPECT_FALSE(Feed(*decoder.Get(), wire, 1024, content));
    EXPECT_TRUE(log.ErrorHas("CRtHttpChunkedDecoder::HandleChunkedContent, trailer too long!"));
}

TEST_F(HttpChunkedDecoder, ChunksMayFillButNotExceedTheContentLimit) {
    // The limit applies to the sum of the chunks: 6 + 4 fills the 10 bytes exactly and is
    // accepted.
    CRtAutoPtr<Decoder> full = NewDecoder(10);
    CRtString content;
    EXPECT_TRUE(Feed(*full.Get(), "6\r\n012345\r\n4\r\n6789\r\n0\r\n\r\n", 100, content));
    EXPECT_EQ("0123456789", content);

    CRtAutoPtr<Decoder> over = NewDecoder(10);
    content.clear();
    // 6 + 5 makes 11. The input stops after the second size line, so the refusal comes from the
    // announced size, before data arrives. The first chunk's content remains.
    EXPECT_FALSE(Feed(*over.Get(), "6\r\n012345\r\n5\r\n", 100, content));
    EXPECT_EQ("012345", content);
}

TEST_F(HttpChunkedDecoder, NullInputIsRefusedWithAnAssertion) {
    CRtAutoPtr<Decoder> decoder = NewDecoder();
    CRtString content;
    unsigned consumed = 7;
    LogCapture log;
    EXPECT_EQ(0, decoder->HandleChunkedContent(nullptr, 3, content, consumed));
    EXPECT_TRUE(log.ErrorHas("Assert failed: aBuf"));
}
