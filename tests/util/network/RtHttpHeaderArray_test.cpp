/*
 * Pins down how the header array stores, joins, trims, prints and refuses headers, whether local
 * code sets them through SetHeader or they arrive as text through ParseLine. Flat and Value turn
 * an array into strings, so most expectations compare exact text, order included. The line rules
 * are driven through AnyFirstLine: a first line, then header lines, then the blank line that
 * completes the head. The real request and response heads come in where the first line decides
 * whether a length limit applies. A LogCapture has to exist before the call whose message it
 * should catch.
 */
#include "util/network/RtHttpHeaderArray.h"

#include <gtest/gtest.h>

#include <string>

#include "support/LogCapture.h"
#include "util/network/RtHttpAtomList.h"
#include "util/network/RtHttpRequestHead.h"
#include "util/network/RtHttpResponseHead.h"

namespace {

// A head whose first line is any text, so that the line rules of the array show on their own.
class AnyFirstLine : public CRtHttpHeaderArray {
public:
    // Accepting any text lets a test pass the word "first" as its first line and go straight on to
    // the header lines.
    int ParseFirstLine_t(const char*) override { return 1; }
};

// With 1 as second argument ResolveAtom enters a name it does not know; with 0, as used further
// down, an unknown name gives a null atom and the table stays as it is. The table is shared
// through Instance(), so a name interned by one test stays known to those after it.
CRtHttpAtom Intern(const char* aName) { return CRtHttpAtomList::Instance()->ResolveAtom(aName, 1); }

CRtString Flat(const CRtHttpHeaderArray& aArray) {
    CRtString text;
    aArray.Flatten(text);
    return text;
}

// Starts from a marker that no test stores, so a header that was not found is not mistaken for one
// with an empty value.
CRtString Value(const CRtHttpHeaderArray& aArray, const CRtHttpAtom& aAtom) {
    CRtString value("<absent>");
    aArray.GetHeader(aAtom, value);
    return value;
}

// Feeds the lines, each already ended as the wire ends it; returns the last result.
int ParseLines(CRtHttpHeaderArray& aArray, std::initializer_list<const char*> aLines) {
    // Feeding goes on after a line that fails, and only the last line's result reaches the caller.
    // An earlier failure shows only in the state of the array or in the log.
    int rv = 1;
    for (const char* line : aLines) rv = aArray.ParseLine(line);
    return rv;
}

}  // namespace

TEST(HttpHeaderArray, SecondValueReplacesOrJoinsTheFirstByHeader) {
    struct Case {
        const CRtHttpAtom& atom;
        const char* joined;
    } cases[] = {
        {CRtHttpAtomList::Host, "b"},
        {CRtHttpAtomList::Accept, "a, b"},
        {CRtHttpAtomList::Set_Cookie, "a\nb"},
        {CRtHttpAtomList::WWW_Authenticate, "a\nb"},
        {CRtHttpAtomList::Proxy_Authenticate, "a\nb"},
        {CRtHttpAtomList::Cookie, "a, b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atom.get());
        CRtHttpHeaderArray array;
        EXPECT_EQ(1, array.SetHeader(c.atom, "a"));
        EXPECT_EQ(1, array.SetHeader(c.atom, "b"));
        // After "a" and then "b", Host holds "b" and Accept holds "a, b". The cookie and challenge
        // headers are joined with a line feed instead, because commas occur inside their values (a
        // cookie's expiry date has one) and a comma join could not be split again.
        EXPECT_EQ(c.joined, Value(array, c.atom));
    }
    CRtHttpHeaderArray array;
    // A name that has no rule of its own falls under the comma join.
    CRtHttpAtom custom = Intern("X-Joined-On-Demand");
    array.SetHeader(custom, "a");
    array.SetHeader(custom, "b");
    EXPECT_EQ("a, b", Value(array, custom));
}

TEST(HttpHeaderArray, ExactlyTheSingleValueHeadersCannotBeJoined) {
    const CRtHttpAtom* single[] = {
        &CRtHttpAtomList::Accept_Charset,
        &CRtHttpAtomList::Content_Type,
        &CRtHttpAtomList::Content_Length,
        &CRtHttpAtomList::User_Agent,
        &CRtHttpAtomList::Referer,
        &CRtHttpAtomList::Host,
        &CRtHttpAtomList::Authorization,
        &CRtHttpAtomList::Proxy_Authorization,
        &CRtHttpAtomList::If_Modified_Since,
        &CRtHttpAtomList::If_Unmodified_Since,
        &CRtHttpAtomList::From,
        &CRtHttpAtomList::Location,
        &CRtHttpAtomList::Max_Forwards,
    };
    CRtHttpHeaderArray array;
    for (const CRtHttpAtom* atom : single)
        EXPECT_EQ(0, array.CanAppendToHeader(*atom)) << atom->get();
    // Samples from the other side: a list header, the transfer coding and a name without a rule.
    // Without them a CanAppendToHeader that answered 0 to everything would pass.
    EXPECT_EQ(1, array.CanAppendToHeader(CRtHttpAtomList::Accept));
    EXPECT_EQ(1, array.CanAppendToHeader(CRtHttpAtomList::Transfer_Encoding));
    EXPECT_EQ(1, array.CanAppendToHeader(Intern("X-Joinable")));
}

TEST(HttpHeaderArray, HeadersFlattenInFirstSetOrderAndAReplacedOneKeepsItsPlace) {
    CRtHttpHeaderArray array;
    array.SetHeader(CRtHttpAtomList::Host, "a");
    array.SetHeader(CRtHttpAtomList::Accept, "b");
    EXPECT_EQ("Host: a\r\nAccept: b\r\n", Flat(array));

    // The new value goes into the place Host already had. Removing and adding it again would print
    // Accept first.
    array.SetHeader(CRtHttpAtomList::Host, "c");
    EXPECT_EQ("Host: c\r\nAccept: b\r\n", Flat(array));

    // SetHeader checks the value it is given, not the joined result, so the line feed it puts
    // between x and y itself is accepted. Flatten writes the pair under one name, as stored.
    array.SetHeader(CRtHttpAtomList::Set_Cookie, "x");
    array.SetHeader(CRtHttpAtomList::Set_Cookie, "y");
    EXPECT_EQ("Host: c\r\nAccept: b\r\nSet-Cookie: x\ny\r\n", Flat(array));
}

TEST(HttpHeaderArray, EmptyValueRemovesOnlyThatHeaderAndSpacesButNotTabsAreTrimmed) {
    CRtHttpHeaderArray array;
    array.SetHeader(CRtHttpAtomList::Host, "a");
    array.SetHeader(CRtHttpAtomList::Accept, "b");
    array.SetHeader(CRtHttpAtomList::Date, "c");
    // Three spaces trim down to nothing, and an empty value means removal. The neighbours keep
    // their order.
    EXPECT_EQ(1, array.SetHeader(CRtHttpAtomList::Accept, "   "));
    EXPECT_EQ("Host: a\r\nDate: c\r\n", Flat(array));
    EXPECT_EQ(0, array.PeekHeader(CRtHttpAtomList::Accept));

    EXPECT_EQ(1, array.SetHeader(CRtHttpAtomList::Pragma, ""));
    EXPECT_EQ("Host: a\r\nDate: c\r\n", Flat(array));

    array.SetHeader(CRtHttpAtomList::Host, "  spaced  ");
    EXPECT_EQ("spaced", Value(array, CRtHttpAtomList::Host));
    // Only the space character is trimmed. A tab at either end becomes part of the value, which is
    // also why "\t5" is no valid length further down.
    array.SetHeader(CRtHttpAtomList::Host, "\ttabbed\t");
    EXPECT_EQ("\ttabbed\t", Value(array, CRtHttpAtomList::Host));
}

TEST(HttpHeaderArray, ValueThatWouldBreakTheLineIsRefusedAndChangesNothing) {
    // The explicit size 3 keeps the bytes behind the NUL; built from the literal alone, the string
    // would be the harmless "a". The last entry shows that a bare line end is refused and not
    // taken for an empty value, which would remove the header.
    const std::string values[] = {"a\r\nX-Injected: 1", "a\nb", "a\rb", std::string("a\0b", 3),
                                  "\r\n"};
    for (const std::string& value : values) {
        CRtHttpHeaderArray array;
        array.SetHeader(CRtHttpAtomList::Accept, "kept");
        LogCapture log;
        // Accept already has a value and Host has none, so the refusal is seen both to leave an
        // old value alone and to create no new entry.
        EXPECT_EQ(0, array.SetHeader(CRtHttpAtomList::Accept, value));
        EXPECT_EQ(0, array.SetHeader(CRtHttpAtomList::Host, value));
        EXPECT_EQ("Accept: kept\r\n", Flat(array));
        EXPECT_TRUE(log.ErrorHas("CRtHttpHeaderArray::SetHeader, line break in value! name=Host"));
    }
}

TEST(HttpHeaderArray, HeaderLineSplitsAtColonThenSpaceThenTabThenEquals) {
    // The four separators are tried in turn over the whole line, and the first kind that occurs
    // wins wherever it stands. "Accept a=b:c" therefore splits at its colon into "Accept a=b" and
    // "c", although a space and an equals sign come earlier.
    struct Case {
        const char* line;
        const char* name;  // null: nothing is set
        const char* value;
    } cases[] = {
        {"Accept: a:b", "Accept", " a:b"},
        {"Accept a", "Accept", "a"},
        {"Accept\ta", "Accept", "a"},
        {"Accept=a", "Accept", "a"},
        {"Accept a=b:c", "Accept a=b", "c"},
        {"Accept", nullptr, ""},
        {": a", nullptr, ""},
        {"  Accept: a", "Accept", " a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CRtHttpHeaderArray array;
        // Both outputs start with recognisable contents, so that a skipped line can be seen to
        // leave them alone.
        CRtHttpAtom atom(CRtHttpAtomList::Date);
        CRtString value("untouched");
        // A line without a separator or without a name is skipped, not reported: the result is 1
        // in these cases too.
        EXPECT_EQ(1, array.ParseHeaderLine(c.line, &atom, &value));
        if (!c.name) {
            EXPECT_EQ("", Flat(array));
            EXPECT_EQ(CRtHttpAtomList::Date, atom);
            EXPECT_EQ("untouched", value);
            continue;
        }
        EXPECT_EQ(c.value, value);
        // The stored value is trimmed, the returned one is not.
        CRtString trimmed(c.value);
        // Erasing at the front is enough, since no value in the table ends in a space.
        trimmed.erase(0, trimmed.find_first_not_of(' '));
        EXPECT_EQ(CRtString(c.name) + ": " + trimmed + "\r\n", Flat(array));
    }
}

TEST(HttpHeaderArray, ReceivedNamesOutsideTheTableAreKeptByTextWithoutInterning) {
    AnyFirstLine array;
    ASSERT_EQ(1, ParseLines(array, {"first\r\n", "X-Wire-Only: 1\r\n", "x-wire-only: 2\r\n"}));
    // The lookup with 0 shows that receiving a header did not enter its name, so peers cannot make
    // the shared table grow.
    EXPECT_EQ(nullptr, CRtHttpAtomList::Instance()->ResolveAtom("X-Wire-Only", 0).get());
    // The two spellings differ only in case and count as one header, so the values join under the
    // spelling that came first.
    EXPECT_EQ("X-Wire-Only: 1, 2\r\n", Flat(array));

    CRtHttpAtom atom(CRtHttpAtomList::Date);
    array.ParseHeaderLine("X-Wire-Other: v", &atom, nullptr);
    // The null atom replaced the Date put in before the call: the line was stored, but its name
    // has no atom to hand out.
    EXPECT_EQ(nullptr, atom.get());

    // Local code that names the header later finds the received value under its atom.
    CRtHttpAtom local = Intern("x-WIRE-only");
    EXPECT_EQ("1, 2", Value(array, local));
    array.SetHeader(local, "3");
    // Setting through the atom joins the received entry instead of adding a second one, and the
    // name keeps the spelling it arrived with.
    EXPECT_EQ("X-Wire-Only: 1, 2, 3\r\nX-Wire-Other: v\r\n", Flat(array));
}

TEST(HttpHeaderArray, ReceivedHeadsHoldABoundedNumberOfDifferentHeaders) {
    AnyFirstLine array;
    ASSERT_EQ(1, array.ParseLine("first\r\n"));
    // With the limit at 128, as the expected log says, the names 0 to 127 fill it exactly. The
    // first line does not count.
    for (unsigned i = 0; i < CRtHttpHeaderArray::kMaxParsedHeaders; ++i) {
        std::string line = "X-Many-" + std::to_string(i) + ": v\r\n";
        ASSERT_EQ(1, array.ParseLine(line)) << i;
    }
    // A full array still takes a repeated name, because that joins an existing entry.
    ASSERT_EQ(1, array.ParseLine("X-Many-0: again\r\n"));
    LogCapture log;
    EXPECT_EQ(0, array.ParseLine("X-One-Too-Many: v\r\n"));
    EXPECT_TRUE(log.ErrorHas("CRtHttpHeaderArray::ParseHeaderLine, too many headers! count=128"));
}

TEST(HttpHeaderArray, LineMustEndWithCrLfAndTheBlankLineNeedsAFirstLine) {
    struct Case {
        std::initializer_list<const char*> lines;
        int result;
        const char* log;
    } cases[] = {
        {{"first\r\n", "Accept: a\n"},
         0,
         "CRtHttpHeaderArray::ParseLine, not a line. aLine=Accept"},
        {{"first\r\n", "\n"}, 0, "CRtHttpHeaderArray::ParseLine, not a line."},
        {{"first\r\n", "Accept: a"}, 0, "CRtHttpHeaderArray::ParseLine, not a line."},
        {{"\r\n"}, 0, "CRtHttpHeaderArray::ParseLine, no first line!"},
        {{"first\r\n", "Accept: a\rb\r\n"}, 0, "CR, LF or NUL inside the line"},
        {{"first\r\n", "Accept: a\r\n", "\r\n"}, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        AnyFirstLine array;
        LogCapture log;
        EXPECT_EQ(c.result, ParseLines(array, c.lines));
        // The two results agree in each case because the only accepted sequence is also the only
        // one that ends in a valid blank line.
        EXPECT_EQ(c.result, array.HaveAllHeaders());
        EXPECT_TRUE(log.ErrorHas(c.log));
    }
}

TEST(HttpHeaderArray, LineAfterTheCompleteHeadIsIgnoredWithAnAssertion) {
    AnyFirstLine array;
    ASSERT_EQ(1, ParseLines(array, {"first\r\n", "Host: a\r\n", "\r\n"}));
    LogCapture log;
    // The result is 1 even though the line is dropped, so a caller learns of it only from the log
    // and the unchanged headers.
    EXPECT_EQ(1, array.ParseLine("Accept: b\r\n"));
    EXPECT_TRUE(log.ErrorHas("Assert failed: !m_bHaveAllHeaders"));
    EXPECT_EQ("Host: a\r\n", Flat(array));
}

TEST(HttpHeaderArray, ContentLengthIsAPlainDecimalNumberOrInvalid) {
    // A missing header gives -1, while a present but unusable one gives kInvalidContentLength, so
    // "not announced" and "announced wrongly" stay apart. 2147483647 is the largest 32-bit int;
    // one more is already invalid.
    struct Case {
        const char* value;  // null: no header
        int length;
    } cases[] = {
        {nullptr, -1},
        {"10", 10},
        {"0", 0},
        {"2147483647", 2147483647},
        {"abc", CRtHttpHeaderArray::kInvalidContentLength},
        {"-2", CRtHttpHeaderArray::kInvalidContentLength},
        {"+5", CRtHttpHeaderArray::kInvalidContentLength},
        {"12abc", CRtHttpHeaderArray::kInvalidContentLength},
        {"1 2", CRtHttpHeaderArray::kInvalidContentLength},
        {"\t5", CRtHttpHeaderArray::kInvalidContentLength},
        {"2147483648", CRtHttpHeaderArray::kInvalidContentLength},
        {"99999999999999999999", CRtHttpHeaderArray::kInvalidContentLength},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "absent");
        CRtHttpHeaderArray array;
        if (c.value) array.SetHeader(CRtHttpAtomList::Content_Length, c.value);
        EXPECT_EQ(c.length, array.GetContentLength());
    }
}

TEST(HttpHeaderArray, PostHeadEnforcesTheContentLengthLimitAtItsBlankLine) {
    // The default limit is inclusive: 2097152, which is 2 * 1024 * 1024, passes and one byte more
    // fails. The last case passes with the same excess because its first line is a GET, which does
    // not arm the check.
    struct Case {
        const char* firstLine;
        const char* lengthLine;  // null: none
        int result;
    } cases[] = {
        {"POST / HTTP/1.1\r\n", "Content-Length: 2097153\r\n", 0},
        {"POST / HTTP/1.1\r\n", "Content-Length: 2097152\r\n", 1},
        {"POST / HTTP/1.1\r\n", nullptr, 1},
        {"POST / HTTP/1.1\r\n", "Content-Length: -2\r\n", 0},
        {"POST / HTTP/1.1\r\n", "Content-Length: x\r\n", 0},
        {"GET / HTTP/1.1\r\n", "Content-Length: 2097153\r\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.firstLine) + (c.lengthLine ? c.lengthLine : ""));
        CRtHttpRequestHead head;
        ASSERT_EQ(1, head.ParseLine(c.firstLine));
        if (c.lengthLine) {
            // The length line itself is accepted whatever number it carries; the verdict falls at
            // the blank line.
            ASSERT_EQ(1, head.ParseLine(c.lengthLine));
        }
        LogCapture log;
        EXPECT_EQ(c.result, head.ParseLine("\r\n"));
        EXPECT_EQ(c.result, head.HaveAllHeaders());
    }

    // A response head has no such check: 3000000 is above the request limit and still passes.
    CRtHttpResponseHead response;
    EXPECT_EQ(1,
              ParseLines(response, {"HTTP/1.1 200 OK\r\n", "Content-Length: 3000000\r\n", "\r\n"}));
}

TEST(HttpHeaderArray, ClearEmptiesTheHeadButKeepsTheLengthCheckAndLimit) {
    CRtHttpRequestHead head;
    head.SetMaxContentLength(10);
    // The POST line arms the length check, and 5 stays within the limit of 10.
    ASSERT_EQ(1, ParseLines(head, {"POST / HTTP/1.1\r\n", "Content-Length: 5\r\n", "\r\n"}));
    EXPECT_EQ(1, head.Clear());
    EXPECT_EQ(0, head.HaveAllHeaders());
    EXPECT_EQ(0, head.PeekHeader(CRtHttpAtomList::Content_Length));
    EXPECT_EQ(10, head.GetMaxContentLength());

    // The check stays armed even for a head whose own line is no POST.
    LogCapture log;
    EXPECT_EQ(0, ParseLines(head, {"GET / HTTP/1.1\r\n", "Content-Length: 11\r\n", "\r\n"}));
    // The excess is logged as information, not as an error, so ErrorHas would not find it.
    EXPECT_TRUE(log.InfoHas("CRtHttpHeaderArray::ParseLine, content too long! length=11 max=10"));
}
