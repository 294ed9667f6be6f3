/*
 * Pins down the memory archive that the rest of the document model serializes through. An archive
 * either grows its own storage or wraps a caller's buffer, and one position serves reads, writes
 * and seeks. Short reads and refused strings raise a failure flag instead of throwing, so callers
 * have to ask for it afterwards. The tests cover the byte layout, the string limits, seeking and
 * the moves from one storage to another.
 */
#include "conference/Ds/CEMMemArchive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/h/RtString.h"

namespace {
typedef std::vector<unsigned char> Bytes;

Bytes Contents(CEMMemArchive& ar) {
    return Bytes(ar.GetBuffer(), ar.GetBuffer() + ar.GetArchiveSize());
}

Bytes Concat(const Bytes& a, const std::string& b) {
    Bytes out(a);
    out.insert(out.end(), b.begin(), b.end());
    return out;
}
}  // namespace

TEST(MemArchive, IntegersGoOutLittleEndianAtTheirWidths) {
    CEMMemArchive ar(4096);
    ar << 0x01020304u << static_cast<unsigned short>(0x0506) << static_cast<unsigned char>(0x07)
       << static_cast<char>(-1) << -2;
    // The order is u32, u16, u8, char and int. The signed values go out in two's complement, so -1
    // is FF and -2 is FE FF FF FF.
    EXPECT_EQ(Bytes({0x04, 0x03, 0x02, 0x01, 0x06, 0x05, 0x07, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}),
              Contents(ar));
    EXPECT_FALSE(ar.WriteFailed());

    // The final 0 leaves the buffer with its owner. `ar` still holds these bytes and must outlive
    // `in`.
    CEMMemArchive in(ar.GetBuffer(), ar.GetArchiveSize(), 0);
    unsigned u32 = 0;
    unsigned short u16 = 0;
    unsigned char u8 = 0;
    char c = 0;
    int i32 = 0;
    in >> u32 >> u16 >> u8 >> c >> i32;
    EXPECT_EQ(0x01020304u, u32);
    EXPECT_EQ(0x0506, u16);
    EXPECT_EQ(7, u8);
    EXPECT_EQ(-1, c);
    EXPECT_EQ(-2, i32);
    EXPECT_FALSE(in.ReadFailed());
}

TEST(MemArchive, StringsOfMaxLengthAreWrittenAndLongerOnesAreNotButFlagged) {
    struct Case {
        size_t length;
        Bytes head;  // what goes before the characters
        size_t charsWritten;
        bool failed;
    } cases[] = {
        {0, {0x00, 0x00}, 0, false},
        {3, {0x03, 0x00}, 3, false},
        {32766, {0xFE, 0x7F}, 32766, false},
        {32767, {}, 0, true},
        {65535, {}, 0, true},
        {65536, {0x00, 0x00}, 0, true},  // only the low 16 bits of the length travel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        CRtString text(std::string(c.length, 'x'));
        CEMMemArchive ar(4096);
        ar << text;
        // 32766 is 0x7FFE, so its length goes out as FE 7F. Lengths 32767 and 65535 write nothing,
        // while 65536 leaves two zero bytes behind, so the flag and not the archive's size tells a
        // failure.
        EXPECT_EQ(Concat(c.head, std::string(c.charsWritten, 'x')), Contents(ar));
        EXPECT_EQ(c.failed, ar.WriteFailed());
    }
}

TEST(MemArchive, StringReadKeepsTheTargetForAnEmptyOrOversizedLength) {
    struct Case {
        Bytes wire;
        std::string expected;
        int consumed;
        bool failed;
    } cases[] = {
        {{0x03, 0x00, 'a', 'b', 'c'}, "abc", 5, false},
        {{0x00, 0x00, 'a'}, "old", 2, false},
        {{0xFF, 0x7F, 'a'}, "old", 2, false},
        {{0xFF, 0xFF}, "old", 2, false},
        // A length beyond the data: the missing tail stays zero and the reader learns of it.
        {{0x05, 0x00, 'a', 'b'}, std::string("ab\0\0\0", 5), 4, true},
        // Even the length can run short: its one byte present still counts.
        {{0x05}, std::string(5, '\0'), 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Bytes wire(c.wire);
        CEMMemArchive ar(wire.data(), static_cast<unsigned>(wire.size()), 0);
        // The target starts non-empty so that a skipped assignment can be told from an assigned
        // empty string.
        CRtString value("old");
        ar >> value;
        EXPECT_EQ(c.expected, std::string(value));
        // A length of 0, 0x7FFF or 0xFFFF uses up just its own two bytes, leaving the characters
        // after it for the next read.
        EXPECT_EQ(c.consumed, ar.Tell());
        EXPECT_EQ(c.failed, ar.ReadFailed());
    }
}

TEST(MemArchive, ShortReadReplacesOnlyTheBytesPresentAndIsFlagged) {
    unsigned char wire[] = {0xAA, 0xBB};
    CEMMemArchive ar(wire, sizeof(wire), 0);
    unsigned value = 0x11223344;
    ar >> value;
    // In memory the value is 44 33 22 11. The two bytes present replace 44 and 33, and the upper
    // half stays as it was, so a caller that ignores the flag works with a mixed number.
    EXPECT_EQ(0x1122BBAAu, value);
    EXPECT_TRUE(ar.ReadFailed());
    EXPECT_EQ(2, ar.Tell());

    unsigned char untouched = 0x5A;
    EXPECT_EQ(0u, ar.Read(&untouched, 1));
    EXPECT_EQ(0x5A, untouched);
}

TEST(MemArchive, ReadCopiesAtMostTheBytesLeft) {
    unsigned char wire[] = {1, 2, 3};
    CEMMemArchive ar(wire, sizeof(wire), 0);
    unsigned char out[10] = {0};
    EXPECT_EQ(3u, ar.Read(out, sizeof(out)));
    EXPECT_EQ(Bytes({1, 2, 3, 0}), Bytes(out, out + 4));
    // A null target copies nothing and returns 0.
    EXPECT_EQ(0u, ar.Read(nullptr, 1));
}

TEST(MemArchive, SeekClampsAtZeroAndMovesFromEachOrigin) {
    struct Case {
        int type;
        int offset;
        int expected;
    } cases[] = {
        {2, -4, 6}, {0, -5, 0}, {0, 3, 3}, {1, 2, 7}, {1, -9, 0}, {2, 0, 10}, {7, 1, 5},
    };
    for (const Case& c : cases) {
        // Gives each row its own number in a failure message; type 2 with offset -4 shows as 196.
        SCOPED_TRACE(c.type * 100 + c.offset);
        CEMMemArchive ar(4096);
        unsigned char ten[10] = {0};
        ar.Write(ten, sizeof(ten));
        ar.Seek(CEMArchive::ARCHIVE_SEEK_BEGIN, 5);
        // Origin 0 counts from the start, 1 from the position 5 and 2 from the end at 10. So 5 - 9
        // clamps to 0, 10 - 4 gives 6, and the unknown origin 7 leaves the position alone.
        EXPECT_EQ(c.expected, ar.Seek(static_cast<CEMArchive::CILSeekType>(c.type), c.offset));
        EXPECT_EQ(c.expected, ar.Tell());
        EXPECT_EQ(10u, ar.GetArchiveSize());
    }
}

TEST(MemArchive, SeekPastTheEndOfACallersBufferBringsZeroedStorageInstead) {
    unsigned char wire[] = {9, 8, 7, 6};
    CEMMemArchive ar(wire, sizeof(wire), 0);
    EXPECT_EQ(100, ar.Seek(CEMArchive::ARCHIVE_SEEK_BEGIN, 100));
    // Seeking past the end extends the archive itself, not just the position.
    EXPECT_EQ(100u, ar.GetArchiveSize());
    EXPECT_NE(wire, ar.GetBuffer());
    EXPECT_GE(ar.GetBufferSize(), 100u);

    ar.Seek(CEMArchive::ARCHIVE_SEEK_BEGIN, 0);
    unsigned char out[100];
    EXPECT_EQ(100u, ar.Read(out, sizeof(out)));
    // The caller's four bytes are carried over into the new storage, and the gap up to 100 reads
    // as zeros.
    EXPECT_EQ(Bytes({9, 8, 7, 6, 0, 0}), Bytes(out, out + 6));
    EXPECT_EQ(0, out[99]);
}

TEST(MemArchive, WritingPastAnOwnedCallersBufferMovesToOwnStorageAndFreesIt) {
    unsigned char* callers = new unsigned char[8]();
    // The 1 hands the buffer to the archive, so it must come from new[] and the test must not
    // delete it.
    CEMMemArchive ar(callers, 8, 1);
    unsigned char twenty[20];
    for (int i = 0; i < 20; ++i) twenty[i] = static_cast<unsigned char>(i + 1);
    EXPECT_EQ(20u, ar.Write(twenty, sizeof(twenty)));
    // The sanitiser build reports a leak if the caller's buffer was not freed.
    EXPECT_EQ(1024u, ar.GetBufferSize());
    EXPECT_EQ(20u, ar.GetArchiveSize());
    EXPECT_EQ(Bytes(twenty, twenty + 20), Contents(ar));
}

TEST(MemArchive, WritesWithinACallersBufferChangeItInPlace) {
    unsigned char wire[] = {1, 2, 3, 4};
    CEMMemArchive ar(wire, sizeof(wire), 0);
    ar.Seek(CEMArchive::ARCHIVE_SEEK_BEGIN, 1);
    // Overwrites the bytes at offsets 1 and 2, low byte first.
    ar << static_cast<unsigned short>(0xBBAA);
    EXPECT_EQ(wire, ar.GetBuffer());
    EXPECT_EQ(Bytes({1, 0xAA, 0xBB, 4}), Bytes(wire, wire + 4));
    // Writing inside the existing data neither cuts off what follows nor changes the size.
    EXPECT_EQ(4u, ar.GetArchiveSize());
}

TEST(MemArchive, OwnStorageStartsAt1024AndGrowsInWholeSteps) {
    struct Case {
        int growBy;
        unsigned written;
        unsigned storage;
    } cases[] = {
        {4096, 1024, 1024}, {4096, 1025, 4096}, {4096, 5000, 8192},
        {100, 1030, 1100},  {0, 1025, 4096},  // a step of 0 would never grow; the default step
                                              // takes its place
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        CEMMemArchive ar(c.growBy);
        EXPECT_EQ(1024u, ar.GetBufferSize());
        Bytes data(c.written, 0x33);
        EXPECT_EQ(c.written, ar.Write(data.data(), c.written));
        // Up to 1024 bytes fit the initial storage. Beyond that the need is rounded up to a
        // multiple of the step: 5000 becomes two steps of 4096, and 1030 becomes eleven of 100.
        EXPECT_EQ(c.storage, ar.GetBufferSize());
        EXPECT_EQ(data, Contents(ar));
    }
}

TEST(MemArchive, WriteOfNothingAndObjectHooksLeaveTheArchiveAlone) {
    CEMMemArchive ar(4096);
    // A null source is ignored even with a length of 4, and this does not raise the failure flag.
    EXPECT_EQ(0u, ar.Write(nullptr, 4));
    EXPECT_EQ(nullptr, ar.ReadObject());
    EXPECT_EQ(0, ar.WriteObject(nullptr));
    EXPECT_EQ(0u, ar.GetArchiveSize());
    EXPECT_EQ(0, ar.Tell());
    EXPECT_FALSE(ar.WriteFailed());
}
