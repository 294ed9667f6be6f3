#include <gtest/gtest.h>

#include <string>

#include "RtLog.h"
#include "RtString.h"

namespace {

typedef CRtLog::CRtLogRecorder Recorder;

// A recorder over a 2048-byte stack buffer, as every log site has.
struct Site {
    char buffer[2048];
    Recorder recorder{buffer, sizeof(buffer)};
    std::string Text() { return static_cast<char*>(recorder); }
};

TEST(LogRecorder, FormatsEveryValueKind) {
    struct Case {
        std::string (*build)();
        const char* text;
    };
    const Case cases[] = {
        {[] { return Site().Text(); }, ""},
        {[] {
             Site s;
             s.recorder << 'A';
             return s.Text();
         },
         "65"},
        {[] {
             Site s;
             s.recorder << static_cast<unsigned char>(200);
             return s.Text();
         },
         "200"},
        {[] {
             Site s;
             s.recorder << static_cast<short>(-5);
             return s.Text();
         },
         "-5"},
        {[] {
             Site s;
             s.recorder << static_cast<unsigned short>(65535);
             return s.Text();
         },
         "65535"},
        {[] {
             Site s;
             s.recorder << -42;
             return s.Text();
         },
         "-42"},
        {[] {
             Site s;
             s.recorder << 4000000000u;
             return s.Text();
         },
         "4000000000"},
        {[] {
             Site s;
             s.recorder << -7L;
             return s.Text();
         },
         "-7"},
        {[] {
             Site s;
             s.recorder << 18446744073709551615UL;
             return s.Text();
         },
         "18446744073709551615"},
        {[] {
             Site s;
             s.recorder << -9000000000LL;
             return s.Text();
         },
         "-9000000000"},
        {[] {
             Site s;
             s.recorder << 1.5f;
             return s.Text();
         },
         "1.500000"},
        {[] {
             Site s;
             s.recorder << -0.25;
             return s.Text();
         },
         "-0.250000"},
        {[] {
             Site s;
             s.recorder << reinterpret_cast<const void*>(0xdeadbeefUL);
             return s.Text();
         },
         "0xdeadbeef"},
        {[] {
             Site s;
             s.recorder << static_cast<const void*>(nullptr);
             return s.Text();
         },
         "0x0"},
        {[] {
             Site s;
             s.recorder << static_cast<const char*>(nullptr) << "x";
             return s.Text();
         },
         "x"},
        {[] {
             Site s;
             s.recorder << CRtString("ab\0cd", 5);
             return s.Text();
         },
         "ab"},
        {[] {
             Site s;
             s.recorder << "CRtMessageBlock::Disjoint, len=" << 5 << " rv=" << 10008;
             return s.Text();
         },
         "CRtMessageBlock::Disjoint, len=5 rv=10008"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.build());
}

TEST(LogRecorder, HexadecimalFlagCoversTheNextIntegerOnly) {
    struct Case {
        std::string (*build)();
        const char* text;
    };
    const Case cases[] = {
        {[] {
             Site s;
             s.recorder << CRtLog::HEX << 255 << " " << 255;
             return s.Text();
         },
         "ff 255"},
        {[] {
             Site s;
             s.recorder << CRtLog::HEX << 255u;
             return s.Text();
         },
         "ff"},
        {[] {
             Site s;
             s.recorder << CRtLog::HEX << 0xabcdL;
             return s.Text();
         },
         "abcd"},
        {[] {
             Site s;
             s.recorder << CRtLog::HEX << 0xabcdUL;
             return s.Text();
         },
         "abcd"},
        {[] {
             Site s;
             s.recorder << CRtLog::HEX << 0x123456789LL;
             return s.Text();
         },
         "123456789"},
        {[] {
             Site s;
             s.recorder << CRtLog::HEX << static_cast<short>(0x1f);
             return s.Text();
         },
         "1f"},
        {[] {
             Site s;
             s.recorder << CRtLog::HEX << 'A';
             return s.Text();
         },
         "41"},
        {[] {
             Site s;
             s.recorder << CRtLog::HEX << CRtLog::DECIMAL << 255;
             return s.Text();
         },
         "255"},
        // Floating point neither uses nor clears the flag.
        {[] {
             Site s;
             s.recorder << CRtLog::HEX << 2.5 << 255;
             return s.Text();
         },
         "2.500000ff"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.build());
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

}  // namespace
