/*
 * Pins down how the in-memory archive lays values out in bytes, grows and seeks. Each test drives
 * an archive through its current position: the operators, Read and Write move it on, and Seek sets
 * where the next one starts. Some archives own their storage and others begin on a buffer the
 * caller hands in, so the checks also cover when the second kind turns into the first.
 */
#include "conference/Ds/NDFApi/NDFArchive.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
typedef std::vector<unsigned char> Bytes;

Bytes Contents(CNDFMemArchive& ar) {
    return Bytes(ar.GetBuffer(), ar.GetBuffer() + ar.GetArchiveSize());
}
}  // namespace

TEST(NDFMemArchive, ValuesGoOutAsTheirLittleEndianBytesAtTheirWidths) {
    CNDFMemArchive ar;
    // 16909060 is 0x01020304, so it goes out as 04 03 02 01, and 1.5f is 0x3FC00000, giving 00 00
    // C0 3F. The 29 expected bytes also need an unsigned long of 8 bytes.
    ar << 16909060u << static_cast<unsigned short>(0x0506) << static_cast<char>(-1)
       << static_cast<short>(-2) << 1.5f << 0x0102030405060708ul << -2.0;
    Bytes expected{0x04, 0x03, 0x02, 0x01, 0x06, 0x05, 0xFF, 0xFE, 0xFF, 0x00,
                   0x00, 0xC0, 0x3F, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02,
                   0x01, 0,    0,    0,    0,    0,    0,    0x00, 0xC0};
    EXPECT_EQ(expected, Contents(ar));
    ar.Seek(NDF_SEEK_BEGIN, 0);
    unsigned u32 = 0;
    unsigned short u16 = 0;
    char c = 0;
    short s = 0;
    float f = 0;
    unsigned long u64 = 0;
    double d = 0;
    ar >> u32 >> u16 >> c >> s >> f >> u64 >> d;
    EXPECT_EQ(16909060u, u32);
    EXPECT_EQ(0x0506, u16);
    EXPECT_EQ(-1, c);
    EXPECT_EQ(-2, s);
    EXPECT_EQ(1.5f, f);
    EXPECT_EQ(0x0102030405060708ul, u64);
    EXPECT_EQ(-2.0, d);
}

TEST(NDFMemArchive, ReadsStopAtTheEndAndAShortValueKeepsItsOtherBytes) {
    unsigned char ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    CNDFMemArchive ar(ten, sizeof(ten), 0);
    unsigned char out[11] = {0};
    EXPECT_EQ(10u, ar.Read(out, 10));
    EXPECT_EQ(0u, ar.Read(out + 10, 1));
    ar.Seek(NDF_SEEK_BEGIN, 8);
    unsigned value = 0xAABBCCDD;
    // Two bytes are left at offset 8, 09 and 0A. They replace the low half of 0xAABBCCDD, which
    // gives 0xAABB0A09.
    ar >> value;
    EXPECT_EQ(0xAABB0A09u, value);
}

TEST(NDFMemArchive, AWritePastACallersBufferMovesToOwnStorageForGood) {
    unsigned char ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    CNDFMemArchive ar(ten, sizeof(ten), 0);
    ar.Seek(NDF_SEEK_BEGIN, 8);
    unsigned char five[5] = {0xA, 0xB, 0xC, 0xD, 0xE};
    // Five bytes from offset 8 need 13, more than the caller's 10, so the data moves to a buffer
    // of 256.
    EXPECT_EQ(5u, ar.Write(five, 5));
    EXPECT_NE(ten, ar.GetBuffer());
    EXPECT_EQ(256u, ar.GetBufferSize());
    EXPECT_EQ(13u, ar.GetArchiveSize());
    EXPECT_EQ((Bytes{1, 2, 3, 4, 5, 6, 7, 8, 0xA, 0xB, 0xC, 0xD, 0xE}), Contents(ar));
    EXPECT_EQ(9, ten[8]) << "the caller's buffer is left alone";
}

TEST(NDFMemArchive, OwnStorageGrowsInStepsOf4096) {
    CNDFMemArchive ar;
    unsigned char byte = 1;
    for (int i = 0; i < 256; ++i) ar.Write(&byte, 1);
    EXPECT_EQ(256u, ar.GetBufferSize());
    // The 257th byte takes the buffer to 4096 rather than 256 + 4096: sizes after the first are
    // multiples of the step.
    ar.Write(&byte, 1);
    EXPECT_EQ(4096u, ar.GetBufferSize());
    for (int i = 257; i < 4096; ++i) ar.Write(&byte, 1);
    EXPECT_EQ(4096u, ar.GetBufferSize());
    ar.Write(&byte, 1);
    EXPECT_EQ(8192u, ar.GetBufferSize());
    EXPECT_EQ(0u, ar.Write(nullptr, 4));
    EXPECT_EQ(0u, ar.Write(&byte, 0));
}

TEST(NDFMemArchive, SeeksClampAtZeroAndExtendTheDataWithZeros) {
    CNDFMemArchive ar;
    unsigned char thirty[30];
    memset(thirty, 0x55, sizeof(thirty));
    ar.Write(thirty, 30);
    ar.Seek(NDF_SEEK_BEGIN, 20);
    EXPECT_EQ(0, ar.Seek(NDF_SEEK_CURRENT, -100));
    EXPECT_EQ(30, ar.Seek(NDF_SEEK_END, 0));
    ar << static_cast<unsigned char>(7);
    EXPECT_EQ(31u, ar.GetArchiveSize());

    unsigned char four[4] = {1, 2, 3, 4};
    CNDFMemArchive over(four, sizeof(four), 0);
    // Seeking past the 4 bytes makes the archive 4000 long, and the gap has to read as zeros.
    EXPECT_EQ(4000, over.Seek(NDF_SEEK_BEGIN, 4000));
    EXPECT_EQ(4000u, over.GetArchiveSize());
    over.Seek(NDF_SEEK_BEGIN, 3);
    unsigned char got[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(8u, over.Read(got, 8));
    EXPECT_EQ((Bytes{4, 0, 0, 0, 0, 0, 0, 0}), Bytes(got, got + 8)) << "never the caller's bytes";
}
