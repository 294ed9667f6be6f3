#include <gtest/gtest.h>

#include <string>

#include "util/h/RtLog.h"
#include "util/h/RtString.h"

namespace {

typedef CRtLog::CRtLogRecorder Recorder;

// A recorder over a 2048-byte stack buffer, as every log site has.
struct Site {
    char buffer[2048];
    Recorder recorder{buffer, sizeof(buffer)};
    std::string Text() { return static_cast<char*>(recorder); }
};

// What a log site writes when it streams aValues in order.
template <class... T>
std::string Recorded(const T&... aValues) {
    Site s;
    static_cast<void>((s.recorder << ... << aValues));
    return s.Text();
}

struct Case {
    std::string text;
    const char* expected;
};

TEST(LogRecorder, FormatsEveryValueKind) {
    const Case cases[] = {
        {Recorded(), ""},
        {Recorded('A'), "65"},
        {Recorded(static_cast<unsigned char>(200)), "200"},
        {Recorded(static_cast<short>(-5)), "-5"},
        {Recorded(static_cast<unsigned short>(65535)), "65535"},
        {Recorded(-42), "-42"},
        {Recorded(4000000000u), "4000000000"},
        {Recorded(-7L), "-7"},
        {Recorded(18446744073709551615UL), "18446744073709551615"},
        {Recorded(-9000000000LL), "-9000000000"},
        {Recorded(1.5f), "1.500000"},
        {Recorded(-0.25), "-0.250000"},
        {Recorded(reinterpret_cast<const void*>(0xdeadbeefUL)), "0xdeadbeef"},
        {Recorded(static_cast<const void*>(nullptr)), "0x0"},
        {Recorded(static_cast<const char*>(nullptr), "x"), "x"},
        {Recorded(CRtString("ab\0cd", 5)), "ab"},
        {Recorded("CRtMessageBlock::Disjoint, len=", 5, " rv=", 10008),
         "CRtMessageBlock::Disjoint, len=5 rv=10008"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, c.text);
}

TEST(LogRecorder, HexadecimalFlagCoversTheNextIntegerOnly) {
    const Case cases[] = {
        {Recorded(CRtLog::HEX, 255, " ", 255), "ff 255"},
        {Recorded(CRtLog::HEX, 255u), "ff"},
        {Recorded(CRtLog::HEX, 0xabcdL), "abcd"},
        {Recorded(CRtLog::HEX, 0xabcdUL), "abcd"},
        {Recorded(CRtLog::HEX, 0x123456789LL), "123456789"},
        {Recorded(CRtLog::HEX, static_cast<short>(0x1f)), "1f"},
        {Recorded(CRtLog::HEX, 'A'), "41"},
        {Recorded(CRtLog::HEX, CRtLog::DECIMAL, 255), "255"},
        // Floating point neither uses nor clears the flag.
        {Recorded(CRtLog::HEX, 2.5, 255), "2.500000ff"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, c.text);
}

TEST(LogRecorder, KeepsTheLastSixtyFourBytesOfTheBufferFree) {
    Site site;
    site.recorder << std::string(3000, 'a').c_str() << 12345;
    EXPECT_EQ(std::string(1984, 'a'), site.Text());

    char small[70];
    Recorder six(small, sizeof(small));
    six << "abcdefghij";
    EXPECT_STREQ("abcdef", small);

    char tiny[64] = "untouched";
    Recorder none(tiny, sizeof(tiny));
    none << "text";
    EXPECT_STREQ("", tiny);
}

// A name from the wire that holds a line break must not start a line of its own that looks
// like the logger's.
TEST(LogRecorder, PeerTextShowsItsControlCharactersAsEscapes) {
    const Case cases[] = {
        {Recorded(RtPeerText(CRtString("deck.pdf"))), "deck.pdf"},
        {Recorded("name=", RtPeerText(CRtString("a\n$20270101 00:00:00.000 1 ERROR: x-forged"))),
         "name=a\\n$20270101 00:00:00.000 1 ERROR: x-forged"},
        {Recorded(RtPeerText(CRtString("\r\t\\", 3))), "\\r\\t\\\\"},
        {Recorded(RtPeerText(CRtString("a\0b\x1b\x7f", 5))), "a\\x00b\\x1b\\x7f"},
        // Bytes of other scripts are no control characters and stay readable.
        {Recorded(RtPeerText(CRtString("\xe6\x96\x87.txt"))), "\xe6\x96\x87.txt"},
        {Recorded(RtPeerText("plain"), RtPeerText(static_cast<const char*>(nullptr))), "plain"},
        {Recorded(RtPeerText("ab\ncd", 3)), "ab\\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, c.text);
}

// A cut line ends before an escape rather than in the middle of one.
TEST(LogRecorder, PeerTextIsCutBeforeAnEscapeItCannotHoldWhole) {
    char small[69];
    Recorder five(small, sizeof(small));
    five << "abc" << RtPeerText("d\ne");
    EXPECT_STREQ("abcd", small);
}

}  // namespace
