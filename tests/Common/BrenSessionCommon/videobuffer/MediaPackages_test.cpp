// The three package kinds made from encoded session application-data PDUs: which bytes they
// read and in which order, the shortest block each accepts, the sequence counters, and a block
// that cannot be duplicated. Blocks lie in memory of exactly their size, so the sanitizer build
// catches any read past them.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <new>
#include <string>

#include "Common/BrenSessionCommon/videobuffer/CASPackage.h"
#include "Common/BrenSessionCommon/videobuffer/CMPPackage.h"
#include "Common/BrenSessionCommon/videobuffer/CVideoPackage.h"
#include "support/BrenWire.h"
#include "support/LogCapture.h"
#include "support/MediaPackageScript.h"

namespace {

// Non-zero: that many more no-throw allocations fail. The message blocks allocate their
// duplicates so; the packages themselves do not.
std::atomic<int> g_failNothrowAllocations{0};

}  // namespace

// Replaces the no-throw allocation function for the whole test program. While the counter is above
// zero, a call takes one from it and returns null, so setting it to 1 fails exactly the next
// no-throw allocation and lets later ones through. Plain `new` is not replaced, so the test's own
// strings and objects can still be made while a failure is armed.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_failNothrowAllocations > 0) {
        --g_failNothrowAllocations;
        return nullptr;
    }
    // The memory comes from the ordinary operator new, so the matching ordinary delete can release
    // it. Its bad_alloc has to be caught here: leaving a noexcept function with an exception would
    // terminate the program instead of giving the caller its null.
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

using mediascript::Kind;
using wire::Bytes;
using wire::Le32;

namespace {

// Puts the payload straight behind a session header of type 209 that carries the given flag.
// Callers choose each payload byte themselves, so a test states the byte order it expects instead
// of borrowing it from an encoder.
std::string Pdu(unsigned flag, const std::string& payload) {
    return wire::Header(209, wire::Sid(0x01500201), wire::Sid(0x01200101), flag, 2) + payload;
}

// Keeps the first `cut` bytes of the PDU, or all of them with the default npos. The unique_ptr
// takes over the returned package; a refused block leaves it empty, which is why callers may
// compare the result with nullptr.
std::unique_ptr<CDataPackage> Make(Kind kind, const std::string& bytes, unsigned flag,
                                   size_t cut = std::string::npos) {
    return std::unique_ptr<CDataPackage>(
        mediascript::MakePackage(kind, bytes.substr(0, cut), flag));
}

// The facts a package reads, one row per kind and field layout.
struct ReadRow {
    const char* name;
    Kind kind;
    unsigned flag;
    std::string pdu;
    // The video row with timestamp 0 therefore expects false, while those with 9 and 16909060
    // expect true.
    bool first;  // video: against a previous timestamp of 0
    bool last;
    bool iFrame;
    // Video rows expect 0, since the PDU has no such field and the send buffer fills the count in
    // when a frame closes. Sharing reads it from the byte after its two words, and media play
    // gives its index plus one: index 2 gives 3.
    unsigned frameCount;
    const char* longDump;  // with the sequence in place of %d where the kind's counter gives it
    // Sharing gives a counter number to the first package of a frame only, so the last-of-three
    // row can expect a fixed 0.
    int sequence;          // -1 where the kind's counter gives it
};

class PackageReads : public testing::TestWithParam<ReadRow> {};

// Checks one hand-built PDU through all the getters and the long dump. The expected values differ
// from what a read in the wrong byte order or at a neighbouring offset would give: 0x1234 must
// come out as 4660, not as 0x3412.
TEST_P(PackageReads, FieldsComeFromTheirOffsetsInTheirByteOrder) {
    const ReadRow& row = GetParam();
    std::unique_ptr<CDataPackage> package = Make(row.kind, row.pdu, row.flag);
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->IsTheFirstPackage(), row.first);
    EXPECT_EQ(package->IsTheLastPackage(), row.last);
    EXPECT_EQ(package->IsIFrame(), row.iFrame);
    EXPECT_EQ(package->GetFrameCount(), row.frameCount);
    EXPECT_EQ(package->GetDataFlag(), row.flag);
    EXPECT_EQ(package->GetPriority(), DP_NORMAL);
    // A counter number depends on which tests ran earlier in the process, so rows with -1 leave it
    // unchecked here.
    if (row.sequence >= 0) {
        EXPECT_EQ(package->GetSequence(), row.sequence);
    }
    std::string dump = row.longDump;
    // Puts the sequence the package really got into the expected text. Rows without the mark are
    // compared as they stand.
    size_t mark = dump.find("%d");
    if (mark != std::string::npos) dump.replace(mark, 2, std::to_string(package->GetSequence()));
    EXPECT_EQ(package->DumpInfo(true), dump);
    // The package holds the whole PDU, not just the bytes it read.
    EXPECT_EQ(package->GetData()->FlattenChained(), row.pdu);
}

// Video: type byte, first RTP byte, marker byte, big-endian sequence and timestamp.
const std::string kVideoHead = Bytes({14, 0x80});

// Worked values: the video bytes 01 02 03 04 are big-endian and give 16909060, while the
// media-play word 0x100 is written little-endian and shows as m=256. The marker byte 0x7F has all
// bits set but the top one and must not close the frame. For sharing, the bytes {3, 2} are a count
// of three and the index 2, hence the last package; {1, 0} is first and last at once.
INSTANTIATE_TEST_SUITE_P(
    Rows, PackageReads,
    testing::Values(
        ReadRow{"VideoMarkerSetBigEndianFields", Kind::Video, 7,
                Pdu(7, kVideoHead + Bytes({0x80 | 96, 0x12, 0x34, 0x01, 0x02, 0x03, 0x04})), true,
                true, true, 0, " 4660 f-7 c-0 m=1 ts=16909060", 0x1234},
        ReadRow{"VideoOnlyTheMarkerBitCloses", Kind::Video, 10,
                Pdu(10, kVideoHead + Bytes({0x7F, 0xFF, 0xFE, 0, 0, 0, 0}) + Le32(0)), false, false,
                false, 0, " 65534 f-10 c-0 m=0 ts=0", 0xFFFE},
        ReadRow{"VideoSIFrameIsAKeyFrame", Kind::Video, 8,
                Pdu(8, kVideoHead + Bytes({0x80, 0, 5, 0, 0, 0, 9})), true, true, true, 0,
                " 5 f-8 c-0 m=1 ts=9", 5},
        ReadRow{"SharingFirstOfThree", Kind::Sharing, 13,
                Pdu(13, Le32(0xAAAAAAAA) + Le32(0xBBBBBBBB) + Bytes({3, 0})), true, false, true, 3,
                "", -1},
        ReadRow{"SharingLastOfThree", Kind::Sharing, 14,
                Pdu(14, Le32(0) + Le32(0) + Bytes({3, 2}) + "tail"), false, true, false, 3, "", 0},
        ReadRow{"SharingOneOfOne", Kind::Sharing, 13, Pdu(13, Le32(0) + Le32(0) + Bytes({1, 0})),
                true, true, true, 1, "", -1},
        ReadRow{"MediaPlayLittleEndianWords", Kind::MediaPlay, 12,
                Pdu(12, Le32(0) + Le32(0) + Le32(0x01020304) + std::string(12, '\x55') + Le32(2) +
                            Le32(0x100)),
                false, true, false, 3, " %d f-12 i-2 m=256", -1},
        ReadRow{"MediaPlayFirstUnmarked", Kind::MediaPlay, 11,
                Pdu(11, Le32(0) + Le32(0) + Le32(7) + std::string(12, '\0') + Le32(0) + Le32(0)),
                true, false, true, 1, " %d f-11 i-0 m=0", -1}),
    [](const testing::TestParamInfo<ReadRow>& info) { return info.param.name; });

// The shortest blocks: one byte short gives no package and the kind's assertion, the exact
// length gives one.
struct LengthRow {
    const char* name;
    Kind kind;
    unsigned flag;
    // Counted from the start of the session header, not from the start of the payload.
    size_t minimum;
    // The asserted expression exactly as it is logged, so rewording the condition in a package
    // class means changing this text too.
    const char* assertion;
};

class PackageMinimum : public testing::TestWithParam<LengthRow> {};

// Cuts one valid PDU twice, right below and right at the limit. The row's flag goes both into the
// encoded bytes and into the package call, so the two agree.
TEST_P(PackageMinimum, OneByteShortIsRefusedAndTheMinimumIsRead) {
    const LengthRow& row = GetParam();
    mediascript::Step step;
    step.flag = row.flag;
    std::string full = mediascript::EncodedPdu(row.kind, step);
    // Ensures that both cuts really shorten the PDU; with a shorter one, substr would return it
    // whole and the limit would not be tested.
    ASSERT_GT(full.size(), row.minimum);
    {
        // Kept in a scope of its own, so that the assertion provoked here cannot be seen by the
        // second capture, which expects none.
        LogCapture log;
        EXPECT_EQ(Make(row.kind, full, row.flag, row.minimum - 1), nullptr);
        EXPECT_TRUE(log.ErrorHas("../../../src/Common/BrenSessionCommon/videobuffer:"));
        EXPECT_TRUE(log.ErrorHas(std::string(" Assert failed: ") + row.assertion));
    }
    LogCapture log;
    std::unique_ptr<CDataPackage> package = Make(row.kind, full, row.flag, row.minimum);
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->GetData()->GetChainedLength(), row.minimum);
    // The closing mark must be read correctly even from the shortest block. For media play it is
    // the word in the last four of the 64 bytes.
    EXPECT_TRUE(package->IsTheLastPackage());
    EXPECT_FALSE(log.ErrorHas("Assert failed"));
}

// The three limits agree on a header of 32 bytes: video adds 3 single bytes, a 2-byte sequence and
// a 4-byte timestamp (41), sharing two words and two bytes (42), and media play 32 bytes of fields
// (64).
INSTANTIATE_TEST_SUITE_P(
    Kinds, PackageMinimum,
    testing::Values(
        LengthRow{"Video", Kind::Video, 7, 41,
                  "aData.GetChainedLength() >= (dwHeadLen + sizeof(WORD) + sizeof(UINT))"},
        LengthRow{"Sharing", Kind::Sharing, 13, 42,
                  "aData.GetChainedLength() >= (dwHeadLen + sizeof(BYTE) + sizeof(BYTE))"},
        LengthRow{"MediaPlay", Kind::MediaPlay, 11, 64,
                  "aData.GetChainedLength() >= (dwHeadLen + sizeof(DWORD)*3 + "
                  "sizeof(LONGLONG) + sizeof(BOOL))"}),
    [](const testing::TestParamInfo<LengthRow>& info) { return info.param.name; });

// Ties the classes' constants to the literal numbers used in the rows above, so neither can move
// without the other.
TEST(PackageMinimum, MinimumsAreTheLengthsTheFieldsNeed) {
    EXPECT_EQ(CVideoPackage::MIN_PDU_LENGTH, 41);
    EXPECT_EQ(CASPackage::MIN_PDU_LENGTH, 42);
    EXPECT_EQ(CMPPackage::MIN_PDU_LENGTH, 64);
}

// The session hands over the header block with the payload chained behind it; a field may
// straddle two blocks of a chain.
TEST(PackageReads, FieldsAreReadAcrossTheBlocksOfAChain) {
    // All six bytes of the sequence and timestamp differ, so a byte that is swapped, skipped or
    // read twice at a block border changes the result.
    std::string pdu = mediascript::VideoPdu(9, true, 0xA1B2, 0xC3D4E5F6);
    // Goes through the borders inside the 41 bytes that are read. At split 36, for example, the
    // sequence is torn apart: 0xA1 ends the first block and 0xB2 begins the second.
    for (size_t split = 1; split < 41; ++split) {
        std::string head = pdu.substr(0, split);
        std::string tail = pdu.substr(split);
        CRtMessageBlock first(static_cast<unsigned>(head.size()), head.data(), 0,
                              static_cast<unsigned>(head.size()));
        CRtMessageBlock second(static_cast<unsigned>(tail.size()), tail.data(), 0,
                               static_cast<unsigned>(tail.size()));
        first.Append(&second);
        std::unique_ptr<CVideoPackage> package(CVideoPackage::CreatePackage(DP_LOW, 9, first));
        ASSERT_NE(package, nullptr) << "split at " << split;
        EXPECT_EQ(package->GetSequence(), 0xA1B2) << "split at " << split;
        EXPECT_EQ(package->GetTimestamp(), 0xC3D4E5F6u) << "split at " << split;
        EXPECT_TRUE(package->IsTheLastPackage()) << "split at " << split;
        // The package must keep the whole chain in its order, not just the first block.
        EXPECT_EQ(package->GetData()->FlattenChained(), pdu);
    }
}

// The second package of the sharing frame gets 0 and uses up no number, so the next frame's first
// package follows directly on `a`. Media play takes a number for each package, even in the middle
// of a frame. The casts to uint16_t matter when the earlier number is 65535: the sum would be
// 65536 as an int, but the counter goes to 0.
TEST(PackageSequence, SharingCountsFramesAndMediaPlayCountsPackages) {
    std::string firstOfTwo = Pdu(13, Le32(0) + Le32(0) + Bytes({2, 0}));
    std::string secondOfTwo = Pdu(13, Le32(0) + Le32(0) + Bytes({2, 1}));
    std::unique_ptr<CDataPackage> a = Make(Kind::Sharing, firstOfTwo, 13);
    std::unique_ptr<CDataPackage> b = Make(Kind::Sharing, secondOfTwo, 13);
    std::unique_ptr<CDataPackage> c = Make(Kind::Sharing, firstOfTwo, 13);
    EXPECT_EQ(b->GetSequence(), 0);
    EXPECT_EQ(c->GetSequence(), static_cast<uint16_t>(a->GetSequence() + 1));

    mediascript::Step step;
    // Index 1 without the closing mark makes a package that is neither first nor last, so its
    // position cannot be why it gets a number.
    step.flag = 12;
    step.index = 1;
    step.last = false;
    std::string middle = mediascript::EncodedPdu(Kind::MediaPlay, step);
    std::unique_ptr<CDataPackage> d = Make(Kind::MediaPlay, middle, 12);
    std::unique_ptr<CDataPackage> e = Make(Kind::MediaPlay, middle, 12);
    EXPECT_EQ(e->GetSequence(), static_cast<uint16_t>(d->GetSequence() + 1));
}

// Each counter is shared by the whole process and wraps from 65,535 to 0.
struct WrapRow {
    const char* name;
    Kind kind;
    // Takes a number from the same counter that package creation uses, which lets the test move
    // the counter without building packages.
    uint16_t (*next)();
    std::string pdu;
    unsigned flag;
};

class PackageSequenceWrap : public testing::TestWithParam<WrapRow> {};

// Winds the counter up to 65535 from wherever earlier tests left it, then expects the next two
// packages to get 0 and 1. At most 65535 calls can return something else first, so the bound on
// `steps` is never reached by a working counter and ends the loop for one that skips the value.
TEST_P(PackageSequenceWrap, CounterWrapsAtSixtyFiveThousandFiveHundredThirtySix) {
    const WrapRow& row = GetParam();
    int steps = 0;
    while (row.next() != 65535) ASSERT_LT(++steps, 65536);
    EXPECT_EQ(Make(row.kind, row.pdu, row.flag)->GetSequence(), 0);
    EXPECT_EQ(Make(row.kind, row.pdu, row.flag)->GetSequence(), 1);
}

// The sharing PDU has index 0 on purpose: a later package of a frame gets 0 without touching the
// counter, and the first expectation would then prove nothing.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PackageSequenceWrap,
    testing::Values(WrapRow{"Sharing", Kind::Sharing, &CASPackage::GetNextSequence,
                            Pdu(14, Le32(0) + Le32(0) + Bytes({1, 0})), 14},
                    WrapRow{"MediaPlay", Kind::MediaPlay, &CMPPackage::GetNextSequence,
                            Pdu(11, std::string(24, '\0') + Le32(0) + Le32(1)), 11}),
    [](const testing::TestParamInfo<WrapRow>& info) { return info.param.name; });

// A package without its block would have nothing to send: none is made.
class PackageDuplicate : public testing::TestWithParam<Kind> {};

TEST_P(PackageDuplicate, BlockThatCannotBeDuplicatedGivesNoPackage) {
    mediascript::Step step;
    // The key-frame flag of each kind: 7 for video, 13 for sharing, 11 for media play.
    step.flag = GetParam() == Kind::Video ? 7 : GetParam() == Kind::Sharing ? 13 : 11;
    std::string pdu = mediascript::EncodedPdu(GetParam(), step);
    LogCapture log;
    // Armed only after the PDU and the log capture exist, so that the failure is left for the
    // duplicate of the message block.
    g_failNothrowAllocations = 1;
    std::unique_ptr<CDataPackage> package(mediascript::MakePackage(GetParam(), pdu, step.flag));
    // Reads the remainder and disarms the failure in one step, before the expectations below can
    // allocate anything. A remainder of 1 means no no-throw allocation took place, so a null
    // package would have had some other cause.
    int unused = g_failNothrowAllocations.exchange(0);
    EXPECT_EQ(unused, 0) << "the duplicate was not attempted";
    EXPECT_EQ(package, nullptr);
    EXPECT_TRUE(log.ErrorHas("::CreatePackage, duplicate data failed."));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PackageDuplicate,
                         testing::Values(Kind::Video, Kind::Sharing, Kind::MediaPlay));

}  // namespace
