#include "util/h/RtByteStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/LogCapture.h"

namespace {

typedef CRtByteStreamT<CRtMessageBlock, CRtHostConvertorIntelFirst> Stream;

std::string Hex(const std::string& bytes) {
    std::string text;
    char part[4];
    for (unsigned char c : bytes) {
        snprintf(part, sizeof(part), text.empty() ? "%02X" : " %02X", c);
        text += part;
    }
    return text;
}

std::string Bytes(std::initializer_list<unsigned char> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::string Written(const CRtMessageBlock& mb) { return mb.FlattenChained(); }

// A block holding `bytes` ready to be read.
std::unique_ptr<CRtMessageBlock> Readable(const std::string& bytes) {
    auto size = static_cast<unsigned>(bytes.size());
    return std::make_unique<CRtMessageBlock>(size, bytes.data(), CRtMessageBlock::COPY_DATA, size);
}

}  // namespace

TEST(ByteStream, ValuesAreWrittenLittleEndianWithoutGaps) {
    struct Case {
        const char* name;
        std::function<void(Stream&)> write;
        const char* bytes;
    } cases[] = {
        {"unsigned int", [](Stream& s) { s << 0x01020304u; }, "04 03 02 01"},
        {"short -2", [](Stream& s) { s << static_cast<short>(-2); }, "FE FF"},
        {"unsigned short", [](Stream& s) { s << static_cast<unsigned short>(0x1234); }, "34 12"},
        {"int -1", [](Stream& s) { s << -1; }, "FF FF FF FF"},
        {"long long", [](Stream& s) { s << 0x0102030405060708LL; }, "08 07 06 05 04 03 02 01"},
        {"chars", [](Stream& s) { s << 'a' << static_cast<unsigned char>(0xFF); }, "61 FF"},
        {"empty string", [](Stream& s) { s << CRtString(""); }, "00 00"},
        {"abc", [](Stream& s) { s << CRtString("abc"); }, "03 00 61 62 63"},
        {"raw", [](Stream& s) { s.Write("\x00\x01", 2); }, "00 01"},
        {"mixed", [](Stream& s) { s << static_cast<unsigned char>(1) << 2u << CRtString("x"); },
         "01 02 00 00 00 01 00 78"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRtMessageBlock mb(32);
        Stream stream(mb);
        c.write(stream);
        EXPECT_TRUE(stream.IsGood());
        EXPECT_EQ(c.bytes, Hex(Written(mb)));
    }
}

TEST(ByteStream, ValuesAreReadBackFromLittleEndianBytes) {
    auto mb =
        Readable(Bytes({0xFE, 0xFF, 0x04, 0x03, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0x00,
                        'a',  'b',  'c',  0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x7F}));
    Stream stream(*mb);
    short s = 0;
    unsigned int u = 0;
    int i = 0;
    CRtString text;
    long long ll = 0;
    char c = 0;
    stream >> s >> u >> i >> text >> ll >> c;
    EXPECT_TRUE(stream.IsGood());
    EXPECT_EQ(-2, s);
    EXPECT_EQ(0x01020304u, u);
    EXPECT_EQ(-1, i);
    EXPECT_EQ("abc", text);
    EXPECT_EQ(0x0102030405060708LL, ll);
    EXPECT_EQ(0x7F, c);
    EXPECT_EQ(0u, mb->GetChainedLength());
}

TEST(ByteStream, StringStreamLengthIsTheEncodedSize) {
    EXPECT_EQ(5u, Stream::StringStreamLength(CRtString("abc")));
    EXPECT_EQ(2u, Stream::StringStreamLength(CRtString()));
}

TEST(ByteStream, StringOfMaxLengthIsWrittenAndLongerIsRefused) {
    CRtMessageBlock mb(40000);
    Stream stream(mb);
    stream << CRtString(std::string(32766, 'a'));
    EXPECT_TRUE(stream.IsGood());
    EXPECT_EQ(32768u, mb.GetChainedLength());
    EXPECT_EQ("FE 7F 61", Hex(Written(mb).substr(0, 3)));

    CRtMessageBlock refused(40000);
    Stream tooLong(refused);
    tooLong << CRtString(std::string(32767, 'a'));
    EXPECT_FALSE(tooLong.IsGood());
    EXPECT_EQ(0u, refused.GetChainedLength());
    tooLong << 1u;
    EXPECT_EQ(0u, refused.GetChainedLength());
}

TEST(ByteStream, LengthOfTooLongStringIsRefusedAndLeavesTheRestUnread) {
    auto mb = Readable(Bytes({0xFF, 0x7F, 'a', 'b', 'c'}));
    Stream stream(*mb);
    CRtString text("kept");
    stream >> text;
    EXPECT_FALSE(stream.IsGood());
    EXPECT_EQ("kept", text);
    EXPECT_EQ(3u, mb->GetChainedLength());
    unsigned char after = 7;
    stream >> after;
    EXPECT_EQ(7, after);
    EXPECT_EQ(3u, mb->GetChainedLength());
}

TEST(ByteStream, ShortWriteStoresWhatFitsAndLaterWritesDoNothing) {
    CRtMessageBlock mb(3);
    Stream stream(mb);
    stream << 0x04030201u;
    EXPECT_FALSE(stream.IsGood());
    EXPECT_EQ("01 02 03", Hex(Written(mb)));
    // Even with room again, the failed stream writes nothing more.
    mb.RewindChained(0);
    stream << static_cast<unsigned char>(9) << CRtString("x");
    stream.Write("y", 1);
    EXPECT_EQ(0u, mb.GetChainedLength());
    EXPECT_FALSE(stream.IsGood());
}

TEST(ByteStream, ShortReadConsumesWhatWasThereAndLaterReadsLeaveTheirVariables) {
    auto mb = Readable(Bytes({0x01, 0x02}));
    Stream stream(*mb);
    unsigned int value = 0xAAAAAAAA;
    stream >> value;
    EXPECT_FALSE(stream.IsGood());
    EXPECT_EQ(0u, mb->GetChainedLength());
    EXPECT_EQ(0xAAAAAAAAu, value);
    unsigned char next = 5;
    stream >> next;
    EXPECT_EQ(5, next);
}

TEST(ByteStream, StringReadFromAFailedStreamIsEmptyAndConsumesNothing) {
    auto mb = Readable("z");
    Stream stream(*mb);
    unsigned int value = 0;
    stream >> value;
    ASSERT_FALSE(stream.IsGood());
    auto more = Readable(Bytes({0x01, 0x00, 'a'}));
    mb->Append(more.get());
    CRtString text("old");
    stream >> text;
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(3u, mb->GetChainedLength());
}

TEST(ByteStream, EachFailureIsLoggedWithItsCode) {
    struct Case {
        const char* name;
        std::function<void(CRtMessageBlock&, Stream&)> act;
        std::vector<std::string> lines;
    } cases[] = {
        {"short read",
         [](CRtMessageBlock&, Stream& s) {
             unsigned int value;
             s >> value;
         },
         {"CRtByteStreamT::Read, can't read. m_ResultRead=10013 this="}},
        {"string length out of range",
         [](CRtMessageBlock& mb, Stream& s) {
             mb.Write("\xFF\x7F", 2);
             CRtString text;
             unsigned char next;
             s >> text >> next;
         },
         {"CRtByteStreamT::operator>>CRtString, too long, len=32767 this=",
          "CRtByteStreamT::Read, can't read. m_ResultRead=10006 this="}},
        {"short write",
         [](CRtMessageBlock&, Stream& s) { s << 1u << 2u; },
         {"CRtByteStreamT::Write, can't write. m_ResultWrite=10013 this="}},
        {"string too long to write",
         [](CRtMessageBlock&, Stream& s) {
             s << CRtString(std::string(0x7FFF, 'a')) << static_cast<unsigned char>(1);
         },
         {"CRtByteStreamT::WriteString, too long, len=32767 this=",
          "CRtByteStreamT::Write, can't write. m_ResultWrite=10006 this="}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRtMessageBlock mb(6);
        Stream stream(mb);
        LogCapture log;
        c.act(mb, stream);
        EXPECT_FALSE(stream.IsGood());
        for (const std::string& line : c.lines) EXPECT_TRUE(log.ErrorHas(line)) << line;
    }
}

TEST(ByteStream, StringLongerThanTheDataKeepsItsLengthWithAZeroTail) {
    auto mb = Readable(Bytes({0x05, 0x00, 'a', 'b'}));
    Stream stream(*mb);
    CRtString text;
    stream >> text;
    EXPECT_FALSE(stream.IsGood());
    EXPECT_EQ(std::string("ab\0\0\0", 5), text);
}

TEST(ByteStream, StreamsOneAfterAnotherShareTheBlockPositions) {
    CRtMessageBlock mb(16);
    Stream(mb) << 7u;
    Stream(mb) << static_cast<unsigned short>(8);
    unsigned int first = 0;
    unsigned short second = 0;
    Stream(mb) >> first;
    Stream(mb) >> second;
    EXPECT_EQ(7u, first);
    EXPECT_EQ(8u, second);
}

TEST(ByteStream, ReadsCrossTheBlocksOfAChain) {
    CRtMessageBlock first(3, "\x04\x03\x02", CRtMessageBlock::COPY_DATA, 3);
    CRtMessageBlock second(4, "\x01\x01\x00\x61", CRtMessageBlock::COPY_DATA, 4);
    first.Append(&second);
    Stream stream(first);
    unsigned int value = 0;
    CRtString text;
    stream >> value >> text;
    EXPECT_TRUE(stream.IsGood());
    EXPECT_EQ(0x01020304u, value);
    EXPECT_EQ("a", text);
}

TEST(ByteStream, NetworkConvertorReversesBigEndianFields) {
    const unsigned char wire[] = {0x12, 0x34, 0x12, 0x34, 0x56, 0x78};
    unsigned short port = 0;
    memcpy(&port, wire, 2);
    CRtHostNetworkConvertorNormal::Swap(port);
    EXPECT_EQ(0x1234, port);

    unsigned int word = 0;
    CRtHostNetworkConvertorNormal::Swap4(wire + 2, &word);
    EXPECT_EQ(0x12345678u, word);
    unsigned char inPlace[] = {0xAB, 0xCD};
    CRtHostNetworkConvertorNormal::Swap2(inPlace, inPlace);
    EXPECT_EQ(0xCD, inPlace[0]);
    EXPECT_EQ(0xAB, inPlace[1]);
    unsigned int back = 0x12345678u;
    CRtHostNetworkConvertorNormal::Swap(back);
    EXPECT_EQ(0x78563412u, back);
}

// Random records are written into one block, the bytes are cut into a chain of random pieces
// as they might arrive from a socket, and every value is read back unchanged.
TEST(ByteStream, RandomValuesSurviveARoundTripOverRandomCuts) {
    std::mt19937 random(77);
    for (int round = 0; round < 100; ++round) {
        struct Value {
            int kind;
            long long number;
            std::string text;
        };
        std::vector<Value> values(1 + random() % 60);
        CRtMessageBlock mb(70000);
        Stream writer(mb);
        for (Value& v : values) {
            v.kind = random() % 6;
            v.number = static_cast<long long>((static_cast<unsigned long long>(random()) << 32) |
                                              random());
            switch (v.kind) {
                case 0:
                    writer << static_cast<unsigned char>(v.number);
                    break;
                case 1:
                    writer << static_cast<short>(v.number);
                    break;
                case 2:
                    writer << static_cast<int>(v.number);
                    break;
                case 3:
                    writer << v.number;
                    break;
                case 4:
                    v.text.assign(random() % 600, '\0');
                    for (char& c : v.text) c = static_cast<char>(random());
                    writer << CRtString(v.text);
                    break;
                default:
                    writer << static_cast<unsigned int>(v.number);
                    break;
            }
        }
        ASSERT_TRUE(writer.IsGood());

        const std::string wire = Written(mb);
        std::vector<std::unique_ptr<CRtMessageBlock>> pieces;
        for (size_t pos = 0; pos < wire.size();) {
            auto size = static_cast<unsigned>(std::min<size_t>(random() % 40, wire.size() - pos));
            pieces.emplace_back(new CRtMessageBlock(size, wire.data() + pos, 0, size));
            if (pieces.size() > 1) pieces.front()->Append(pieces.back().get());
            pos += size;
        }
        ASSERT_FALSE(pieces.empty());

        Stream reader(*pieces.front());
        for (const Value& v : values) {
            unsigned char u8 = 0;
            short i16 = 0;
            int i32 = 0;
            long long i64 = 0;
            unsigned int u32 = 0;
            CRtString text;
            switch (v.kind) {
                case 0:
                    reader >> u8;
                    EXPECT_EQ(static_cast<unsigned char>(v.number), u8);
                    break;
                case 1:
                    reader >> i16;
                    EXPECT_EQ(static_cast<short>(v.number), i16);
                    break;
                case 2:
                    reader >> i32;
                    EXPECT_EQ(static_cast<int>(v.number), i32);
                    break;
                case 3:
                    reader >> i64;
                    EXPECT_EQ(v.number, i64);
                    break;
                case 4:
                    reader >> text;
                    EXPECT_EQ(v.text, text);
                    break;
                default:
                    reader >> u32;
                    EXPECT_EQ(static_cast<unsigned int>(v.number), u32);
                    break;
            }
        }
        ASSERT_TRUE(reader.IsGood()) << "round " << round;
        unsigned char beyond = 3;
        reader >> beyond;
        EXPECT_FALSE(reader.IsGood());
        EXPECT_EQ(3, beyond);
    }
}
