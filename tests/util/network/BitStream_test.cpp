#include "util/network/BitStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/RudpWireTestUtil.h"

using rudpwire::Hex;
using rudpwire::WriteBitText;

TEST(BitStream, FieldsFillEachByteFromItsMostSignificantBit) {
    struct Case {
        const char* name;
        std::function<void(BitStream&)> write;
        const char* bytes;
        int bits;
    } cases[] = {
        {"three bits of 5, right-aligned",
         [](BitStream& s) {
             unsigned char five = 5;
             s.WriteBits(&five, 3, true);
         },
         "A0", 3},
        {"three bits from the high end, the rest of the byte ignored",
         [](BitStream& s) {
             unsigned char ones = 0xFF;
             s.WriteBits(&ones, 3, false);
             s.Write0();
         },
         "E0", 4},
        {"unsigned short", [](BitStream& s) { s.Write<unsigned short>(0x1234); }, "34 12", 16},
        {"unsigned short after one bit",
         [](BitStream& s) {
             s.Write1();
             s.Write<unsigned short>(0x1234);
         },
         "9A 09 00", 17},
        {"unsigned int", [](BitStream& s) { s.Write<unsigned int>(0x01020304); }, "04 03 02 01",
         32},
        {"single bits", [](BitStream& s) { WriteBitText(s, "0101 1"); }, "58", 5},
        {"bool",
         [](BitStream& s) {
             s.Write(true);
             s.Write(false);
             s.Write(true);
         },
         "A0", 3},
        {"bytes after one bit",
         [](BitStream& s) {
             s.Write1();
             s.Write("abc", 3);
         },
         "B0 B1 31 80", 25},
        {"aligned bytes after one bit",
         [](BitStream& s) {
             s.Write1();
             s.WriteAlignedBytes(reinterpret_cast<const unsigned char*>("ab"), 2);
         },
         "80 61 62", 24},
        {"no bytes", [](BitStream& s) { s.Write("abc", 0); }, "", 0},
        {"alignment of an empty stream", [](BitStream& s) { s.AlignWriteToByteBoundary(); }, "", 0},
        {"alignment after one bit",
         [](BitStream& s) {
             s.Write1();
             s.AlignWriteToByteBoundary();
             s.AlignWriteToByteBoundary();
         },
         "80", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitStream stream;
        c.write(stream);
        EXPECT_EQ(c.bytes, Hex(stream));
        EXPECT_EQ(c.bits, stream.GetNumberOfBitsUsed());
        EXPECT_EQ(c.bits, stream.GetWriteOffset());
    }
}

TEST(BitStream, CompressedIntegersTakeSixTenOrSeventeenBitsAndReadBack) {
    struct Case {
        unsigned short value;
        const char* bytes;
        int bits;
    } cases[] = {
        {0, "C0", 6},          {5, "D4", 6},          {15, "FC", 6},
        {16, "84 00", 10},     {200, "B2 00", 10},    {255, "BF C0", 10},
        {256, "00 00 80", 17}, {300, "16 00 80", 17}, {65535, "7F FF 80", 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        BitStream stream;
        stream.WriteCompressed(c.value);
        EXPECT_EQ(c.bytes, Hex(stream));
        EXPECT_EQ(c.bits, stream.GetNumberOfBitsUsed());
        unsigned short back = 1;
        EXPECT_TRUE(stream.ReadCompressed(back));
        EXPECT_EQ(c.value, back);
        EXPECT_EQ(0, stream.GetNumberOfUnreadBits());
    }
}

TEST(BitStream, SignedCompressedIntegersDropLeadingOnes) {
    struct Case {
        short value;
        const char* bytes;
        int bits;
    } cases[] = {{-1, "FC", 6},
                 {-16, "C0", 6},
                 {-200, "8E 00", 10},
                 {-300, "6A 7F 00", 17},
                 {5, "02 80 00", 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        BitStream stream;
        stream.WriteCompressed(reinterpret_cast<const unsigned char*>(&c.value), 16, false);
        EXPECT_EQ(c.bytes, Hex(stream));
        EXPECT_EQ(c.bits, stream.GetNumberOfBitsUsed());
        short back = 1;
        EXPECT_TRUE(stream.ReadCompressed(reinterpret_cast<unsigned char*>(&back), 16, false));
        EXPECT_EQ(c.value, back);
    }
}

TEST(BitStream, ReadsOfMissingBitsFailAndTypedReadsLeaveEverythingAlone) {
    BitStream stream;
    WriteBitText(stream, "1011 0000 1111");  // 12 bits
    unsigned char out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_FALSE(stream.ReadBits(out, 0, true));
    EXPECT_FALSE(stream.ReadBits(out, -3, true));
    EXPECT_FALSE(stream.ReadBits(out, 13, true));
    EXPECT_EQ(0, stream.GetReadOffset());
    EXPECT_EQ(0xEE, out[0]);

    unsigned short word = 7;
    EXPECT_FALSE(stream.Read(word));
    EXPECT_EQ(7, word);
    EXPECT_EQ(0, stream.GetReadOffset());

    unsigned char byte = 0;
    ASSERT_TRUE(stream.Read(byte));
    EXPECT_EQ(0xB0, byte);
    ASSERT_TRUE(stream.ReadBits(out, 4, true));
    EXPECT_EQ(0x0F, out[0]);
    bool bit = true;
    EXPECT_FALSE(stream.Read(bit));
    EXPECT_TRUE(bit);
    EXPECT_EQ(12, stream.GetReadOffset());
    EXPECT_EQ(0, stream.GetNumberOfUnreadBits());
}

TEST(BitStream, PartialBytesAreReadRightAlignedOrAsTheyStand) {
    BitStream stream;
    WriteBitText(stream, "1 101 0110 1");
    stream.SetReadOffset(1);
    unsigned char out[2] = {0, 0};
    ASSERT_TRUE(stream.ReadBits(out, 3, true));
    EXPECT_EQ(0x05, out[0]);
    stream.SetReadOffset(1);
    ASSERT_TRUE(stream.ReadBits(out, 3, false));
    EXPECT_EQ(0xA0, out[0] & 0xE0);
    stream.SetReadOffset(1);
    ASSERT_TRUE(stream.ReadBits(out, 8, true));
    EXPECT_EQ(0xAD, out[0]);  // 101 0110 1 across the byte boundary
}

TEST(BitStream, CompressedReadsFailOnMissingBitsAfterTakingTheFlags) {
    const char* truncated[] = {"", "1", "11", "11 010", "10 0000000", "0 00000000 0000000"};
    for (const char* bits : truncated) {
        SCOPED_TRACE(bits);
        BitStream stream;
        WriteBitText(stream, bits);
        unsigned short value = 42;
        EXPECT_FALSE(stream.ReadCompressed(value));
        EXPECT_EQ(42, value);
    }
    BitStream flags;
    WriteBitText(flags, "1");
    unsigned short value = 0;
    EXPECT_FALSE(flags.ReadCompressed(value));
    EXPECT_EQ(1, flags.GetReadOffset());
}

TEST(BitStream, AlignedReadsSkipToTheNextByteThenNeedEveryByte) {
    BitStream stream;
    stream.Write1();
    stream.WriteAlignedBytes(reinterpret_cast<const unsigned char*>("xyz"), 3);
    bool bit = false;
    ASSERT_TRUE(stream.Read(bit));
    unsigned char out[4] = {0};
    EXPECT_FALSE(stream.ReadAlignedBytes(out, 0));
    EXPECT_EQ(1, stream.GetReadOffset());
    EXPECT_FALSE(stream.ReadAlignedBytes(out, 4));
    EXPECT_EQ(8, stream.GetReadOffset());  // the skip happened before the refusal
    ASSERT_TRUE(stream.ReadAlignedBytes(out, 3));
    EXPECT_EQ("xyz", std::string(reinterpret_cast<char*>(out), 3));

    stream.SetReadOffset(9);
    stream.AlignReadToByteBoundary();
    EXPECT_EQ(16, stream.GetReadOffset());
    stream.AlignReadToByteBoundary();
    EXPECT_EQ(16, stream.GetReadOffset());
}

TEST(BitStream, GrowingPastTheInlineBufferKeepsTheBytesAndResetKeepsTheRoom) {
    BitStream stream;
    const unsigned char* inlineData = stream.GetData();
    stream.Write1();
    for (int i = 0; i < 300; ++i) stream.Write<unsigned char>(static_cast<unsigned char>(i));
    EXPECT_NE(inlineData, stream.GetData());
    EXPECT_EQ(1 + 300 * 8, stream.GetNumberOfBitsUsed());
    stream.SetReadOffset(1);
    for (int i = 0; i < 300; ++i) {
        unsigned char byte = 0;
        ASSERT_TRUE(stream.Read(byte));
        ASSERT_EQ(static_cast<unsigned char>(i), byte);
    }

    const unsigned char* grown = stream.GetData();
    stream.Reset();
    EXPECT_EQ(0, stream.GetNumberOfBitsUsed());
    EXPECT_EQ(0, stream.GetReadOffset());
    std::string again(301, 'q');
    stream.Write(again.data(), static_cast<int>(again.size()));
    EXPECT_EQ(grown, stream.GetData());
    EXPECT_EQ(0x71, stream.GetData()[300]);
}

TEST(BitStream, InitialSizeAboveTheInlineBufferIsReservedOnTheHeap) {
    BitStream send(1472);
    const unsigned char* data = send.GetData();
    std::string datagram(1472, 'd');
    send.Write(datagram.data(), 1472);
    EXPECT_EQ(data, send.GetData());
    EXPECT_EQ(1472, send.GetNumberOfBytesUsed());

    BitStream small(11);
    const unsigned char* inlineData = small.GetData();
    small.Write(datagram.data(), 256);
    EXPECT_EQ(inlineData, small.GetData());
}

TEST(BitStream, CopiedBytesBelongToTheStream) {
    for (unsigned length : {0u, 1u, 255u, 256u, 700u}) {
        SCOPED_TRACE(length);
        std::string bytes(length, '\0');
        for (unsigned i = 0; i < length; ++i) bytes[i] = static_cast<char>(i * 7);
        std::string original = bytes;
        BitStream stream(reinterpret_cast<unsigned char*>(&bytes[0]), length, true);
        if (length > 0) bytes[0] ^= 0x55;
        EXPECT_EQ(static_cast<int>(length * 8), stream.GetNumberOfBitsUsed());
        EXPECT_EQ(0, stream.GetReadOffset());
        if (length > 0) {
            EXPECT_EQ(original, std::string(reinterpret_cast<const char*>(stream.GetData()),
                                            stream.GetNumberOfBytesUsed()));
        }
        stream.Write<unsigned short>(0xABCD);
        EXPECT_EQ(0xCD, stream.GetData()[length]);
        EXPECT_EQ(0xAB, stream.GetData()[length + 1]);
    }
}

TEST(BitStream, BorrowedBytesAreReadInPlaceAndNeverWritten) {
    unsigned char datagram[3] = {0xE3, 0x00, 0x00};
    BitStream stream(datagram, sizeof(datagram), false);
    EXPECT_EQ(datagram, stream.GetData());
    EXPECT_EQ(24, stream.GetNumberOfUnreadBits());
    unsigned char first = 0;
    ASSERT_TRUE(stream.Read(first));
    EXPECT_EQ(0xE3, first);

    stream.Write<unsigned char>(0x7F);
    EXPECT_NE(datagram, stream.GetData());
    EXPECT_EQ("E3 00 00 7F", Hex(stream));
    EXPECT_EQ("E3 00 00", Hex(datagram, 3));
    EXPECT_EQ(8, stream.GetReadOffset());
}

TEST(BitStream, WritingAnotherStreamTakesItsUnreadBits) {
    BitStream source;
    WriteBitText(source, "11 0101 0011 100");  // 13 bits
    source.SetReadOffset(2);
    BitStream target;
    target.Write1();
    target.Write(&source, 4);
    EXPECT_EQ("A8", Hex(target));  // 1 0101
    EXPECT_EQ(6, source.GetReadOffset());
    target.Write(&source, 100);
    EXPECT_EQ(0, source.GetNumberOfUnreadBits());
    EXPECT_EQ(12, target.GetNumberOfBitsUsed());
    EXPECT_EQ("A9 C0", Hex(target));  // 1 0101 0011 100
}

// Random fields at random bit offsets read back as written, and padding stays zero.
TEST(BitStream, RandomFieldSequencesReadBack) {
    enum Kind { kBits, kBool, kByte, kShort, kInt, kCompressed, kAligned, kKinds };
    struct Field {
        Kind kind;
        int bits;
        unsigned value;
        std::string bytes;
    };
    std::mt19937 random(20240607);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        std::vector<Field> fields(random() % 40 + 1);
        BitStream stream;
        for (Field& f : fields) {
            f.kind = static_cast<Kind>(random() % kKinds);
            f.bits = static_cast<int>(random() % 24) + 1;
            f.value = static_cast<unsigned>(random());
            switch (f.kind) {
                case kBits: {
                    f.value &= (1u << f.bits) - 1;
                    unsigned char bytes[3];
                    // Right-aligned: the value's bytes from the most significant, the last
                    // one holding the low remaining bits.
                    int full = f.bits / 8, rest = f.bits % 8;
                    for (int i = 0; i < full; ++i)
                        bytes[i] = static_cast<unsigned char>(f.value >> (f.bits - 8 * (i + 1)));
                    if (rest)
                        bytes[full] = static_cast<unsigned char>(f.value & ((1u << rest) - 1));
                    stream.WriteBits(bytes, f.bits, true);
                    break;
                }
                case kBool:
                    f.value &= 1;
                    stream.Write(f.value != 0);
                    break;
                case kByte:
                    f.value &= 0xFF;
                    stream.Write(static_cast<unsigned char>(f.value));
                    break;
                case kShort:
                    f.value &= 0xFFFF;
                    stream.Write(static_cast<unsigned short>(f.value));
                    break;
                case kInt:
                    stream.Write(f.value);
                    break;
                case kCompressed:
                    f.value >>= random() % 32;
                    f.value &= 0xFFFF;
                    stream.WriteCompressed(static_cast<unsigned short>(f.value));
                    break;
                case kAligned:
                    f.bytes.assign(random() % 5, '\0');
                    for (char& c : f.bytes) c = static_cast<char>(random());
                    if (!f.bytes.empty())
                        stream.WriteAlignedBytes(
                            reinterpret_cast<const unsigned char*>(f.bytes.data()),
                            static_cast<int>(f.bytes.size()));
                    break;
                default:
                    break;
            }
        }
        const int used = stream.GetNumberOfBitsUsed();
        if (used & 7) {
            unsigned char last = stream.GetData()[used >> 3];
            EXPECT_EQ(0, last & (0xFF >> (used & 7))) << "padding bits must stay zero";
        }
        for (const Field& f : fields) {
            unsigned back = 0;
            bool ok = false;
            switch (f.kind) {
                case kBits: {
                    unsigned char bytes[3] = {0, 0, 0};
                    ok = stream.ReadBits(bytes, f.bits, true);
                    int full = f.bits / 8, rest = f.bits % 8;
                    for (int i = 0; i < full; ++i) back = (back << 8) | bytes[i];
                    if (rest) back = (back << rest) | bytes[full];
                    break;
                }
                case kBool: {
                    bool b = false;
                    ok = stream.Read(b);
                    back = b;
                    break;
                }
                case kByte: {
                    unsigned char v = 0;
                    ok = stream.Read(v);
                    back = v;
                    break;
                }
                case kShort: {
                    unsigned short v = 0;
                    ok = stream.Read(v);
                    back = v;
                    break;
                }
                case kInt:
                    ok = stream.Read(back);
                    break;
                case kCompressed: {
                    unsigned short v = 0;
                    ok = stream.ReadCompressed(v);
                    back = v;
                    break;
                }
                case kAligned: {
                    if (f.bytes.empty()) continue;
                    std::string out(f.bytes.size(), '\0');
                    ok = stream.ReadAlignedBytes(reinterpret_cast<unsigned char*>(&out[0]),
                                                 static_cast<int>(out.size()));
                    EXPECT_EQ(f.bytes, out);
                    back = f.value;
                    break;
                }
                default:
                    break;
            }
            ASSERT_TRUE(ok) << "field kind " << f.kind;
            ASSERT_EQ(f.value, back) << "field kind " << f.kind;
        }
        EXPECT_EQ(0, stream.GetNumberOfUnreadBits());
    }
}
