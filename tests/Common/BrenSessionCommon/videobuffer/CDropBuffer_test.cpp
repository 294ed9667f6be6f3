// The send queue's frame bookkeeping and its frame walks, over small queues of hand-made
// packages whose frame facts the test sets directly.
#include "Common/BrenSessionCommon/videobuffer/CDropBuffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Common/BrenSessionCommon/videobuffer/CVideoPackage.h"
#include "support/LogCapture.h"

namespace {

// Which sequences have been deleted, and how often: a package deleted twice or never shows.
std::map<uint16_t, int> g_deleted;

// A package whose frame facts are given; its sequence names it.
class TestPackage : public CDataPackage {
public:
    // Block() is static, so it can be called here before any member of this object exists. The
    // three facts are plain values and need not agree with the flag or the payload.
    TestPackage(bool first, bool last, bool iFrame, unsigned flag, uint16_t sequence)
        : CDataPackage(DP_NORMAL, flag, Block(), sequence),
          m_first(first),
          m_last(last),
          m_iFrame(iFrame) {}
    // The base part is still alive while this body runs, so GetSequence() is valid. Deletions are
    // counted by sequence, so two packages with the same number in one test would be counted
    // together.
    ~TestPackage() override { ++g_deleted[GetSequence()]; }

    // A plain CDataPackage answers true to all three questions, so without these overrides a test
    // queue could hold neither an open frame nor a P frame.
    bool IsTheLastPackage() const override { return m_last; }
    bool IsTheFirstPackage() const override { return m_first; }
    bool IsIFrame() const override { return m_iFrame; }
    // Lets a test make the counts disagree with the queue.
    void SetLast(bool last) { m_last = last; }

private:
    // One block serves all test packages, since these tests look at sequences and not at payloads.
    // The bytes are static as well, so they live as long as the block that refers to them.
    static CRtMessageBlock& Block() {
        static char bytes[4] = {1, 2, 3, 4};
        static CRtMessageBlock block(sizeof(bytes), bytes, 0, sizeof(bytes));
        return block;
    }

    bool m_first;
    bool m_last;
    bool m_iFrame;
};

// A queue from tokens, front first, numbered 1, 2, ...: I or P, then nothing (a whole
// one-package frame), "<" (opens a frame), "-" (inside one) or ">" (closes one), then
// optionally ":flag". I frames default to flag 7, P frames to 10.
void Fill(CDropBuffer& buffer, const std::string& tokens) {
    std::istringstream in(tokens);
    std::string token;
    uint16_t sequence = 0;
    while (in >> token) {
        bool iFrame = token[0] == 'I';
        // The test for ':' keeps "P:6" from taking the colon as its position; such a token is a
        // whole one-package frame.
        char position = token.size() > 1 && token[1] != ':' ? token[1] : ' ';
        unsigned flag = iFrame ? 7 : 10;
        size_t colon = token.find(':');
        if (colon != std::string::npos) flag = std::stoul(token.substr(colon + 1));
        // A '-' matches neither test, which leaves a package that neither opens nor closes a
        // frame.
        bool first = position == ' ' || position == '<';
        bool last = position == ' ' || position == '>';
        // The increment comes first, so numbering starts at 1 and 0 stays free to mean "no
        // package" in SequenceAt. The buffer owns the package from here on and deletes it.
        buffer.Push(new TestPackage(first, last, iFrame, flag, ++sequence));
    }
}

std::string Sequences(const CDropBuffer& buffer) {
    std::string out;
    for (const CDataPackage* package : buffer.GetPackages()) {
        if (!out.empty()) out += ",";
        out += std::to_string(package->GetSequence());
    }
    return out;
}

// GetPackages() gives a const reference, but the walks take mutable iterators. The cast is legal
// because the buffer itself is not const. A sequence that is not queued gives end().
PackagesType::iterator At(CDropBuffer& buffer, uint16_t sequence) {
    PackagesType& packages = const_cast<PackagesType&>(buffer.GetPackages());
    for (auto it = packages.begin(); it != packages.end(); ++it) {
        if ((*it)->GetSequence() == sequence) return it;
    }
    return packages.end();
}

PackagesType::reverse_iterator RAt(CDropBuffer& buffer, uint16_t sequence) {
    // A reverse iterator refers to the element before the one it wraps, hence the step forward. In
    // a queue 1,2, RAt(1) wraps the position of 2 and reads 1. The sequence must be queued, as
    // end() cannot be stepped past.
    return PackagesType::reverse_iterator(std::next(At(buffer, sequence)));
}

// The sequence at a position, 0 past either end.
uint16_t SequenceAt(CDropBuffer& buffer, PackagesType::iterator position) {
    // The end has to be tested before the position is read, since a walk that finds nothing
    // returns it.
    return position == buffer.GetPackages().end() ? 0 : (*position)->GetSequence();
}

uint16_t SequenceAt(CDropBuffer& buffer, PackagesType::reverse_iterator position) {
    return position == buffer.GetPackages().rend() ? 0 : (*position)->GetSequence();
}

PackagesType::iterator Begin(CDropBuffer& buffer) {
    return const_cast<PackagesType&>(buffer.GetPackages()).begin();
}
PackagesType::iterator End(CDropBuffer& buffer) {
    return const_cast<PackagesType&>(buffer.GetPackages()).end();
}
// The iterator type picks the direction: the same calls given reverse iterators walk from the
// newest package towards the front.
PackagesType::reverse_iterator RBegin(CDropBuffer& buffer) {
    return const_cast<PackagesType&>(buffer.GetPackages()).rbegin();
}
PackagesType::reverse_iterator REnd(CDropBuffer& buffer) {
    return const_cast<PackagesType&>(buffer.GetPackages()).rend();
}

class DropBufferTest : public testing::Test {
protected:
    // The map is global, and packages still queued when an earlier test ended were counted as its
    // buffer was destroyed, so each test has to start from an empty map.
    void SetUp() override { g_deleted.clear(); }
    CDropBuffer buffer;
};

}  // namespace

TEST(DataPackage, DefaultHoldsNothingAndIsAWholeKeyFrame) {
    CDataPackage package;
    EXPECT_EQ(package.GetData(), nullptr);
    EXPECT_EQ(package.GetPriority(), DP_NORMAL);
    EXPECT_EQ(package.GetDataFlag(), 0u);
    EXPECT_EQ(package.GetSequence(), 0u);
    EXPECT_TRUE(package.IsTheFirstPackage());
    EXPECT_TRUE(package.IsTheLastPackage());
    EXPECT_TRUE(package.IsIFrame());
    EXPECT_EQ(package.GetFrameCount(), 1u);
    // The base class has nothing to report in either form of the dump; the video package below
    // adds its own text.
    EXPECT_EQ(package.DumpInfo(true), "");
    EXPECT_EQ(package.DumpInfo(false), "");
}

TEST(DataPackage, AssignmentKeepsAChainOfItsOwnAndSelfAssignmentChangesNothing) {
    char bytes[] = "encoded pdu";
    CRtMessageBlock block(sizeof(bytes), bytes, 0, sizeof(bytes));
    CDataPackage source(DP_LOW, 13, block, 77);
    ASSERT_NE(source.GetData(), nullptr);
    // The constructor takes its own chain and does not hold on to the caller's block, which may
    // therefore go away first.
    EXPECT_NE(source.GetData(), &block);

    CDataPackage copy;
    copy = source;
    ASSERT_NE(copy.GetData(), nullptr);
    // Source and copy must not share a chain, or destroying one would pull the data from under the
    // other. Equality is therefore checked on the flattened bytes and not on the pointer.
    EXPECT_NE(copy.GetData(), source.GetData());
    EXPECT_EQ(copy.GetData()->FlattenChained(), block.FlattenChained());
    EXPECT_EQ(copy.GetPriority(), DP_LOW);
    EXPECT_EQ(copy.GetDataFlag(), 13u);
    EXPECT_EQ(copy.GetSequence(), 77u);

    // An assignment that released its own chain before duplicating the source's would lose the
    // data when both are the same object. The unchanged pointer shows that the chain was not even
    // replaced.
    CRtMessageBlock* own = copy.GetData();
    CDataPackage& alias = copy;
    copy = alias;
    EXPECT_EQ(copy.GetData(), own);

    // The source's bytes were copied away from the caller's memory at construction.
    bytes[0] = 'X';
    EXPECT_EQ(copy.GetData()->FlattenChained()[0], 'e');

    // Assigning an empty package has to drop the old chain; keeping it would leave stale data
    // beside the reset fields.
    copy = CDataPackage();
    EXPECT_EQ(copy.GetData(), nullptr);
    EXPECT_EQ(copy.GetPriority(), DP_NORMAL);
}

TEST(DataPackage, VideoAssignmentCopiesTheFrameFacts) {
    char bytes[] = "video";
    CRtMessageBlock block(sizeof(bytes), bytes, 0, sizeof(bytes));
    CVideoPackage source(DP_HIGH, 7, block, 513, 90000, 1);
    source.SetPrevTimestamp(89000);
    // The frame count is set after construction, so its appearance in the copy's dump as c-4 shows
    // that assignment carries later changes too.
    source.SetFrameCount(4);
    CVideoPackage copy;
    EXPECT_EQ(copy.DumpInfo(true), " 0 f-0 c-0 m=0 ts=0");
    copy = source;
    // The long form gives sequence, flag, frame count, mark and timestamp; the short form stops
    // after the sequence. Neither shows the previous timestamp of 89000.
    EXPECT_EQ(copy.DumpInfo(true), " 513 f-7 c-4 m=1 ts=90000");
    EXPECT_EQ(copy.DumpInfo(false), " 513");
    EXPECT_TRUE(copy.IsTheFirstPackage());
    EXPECT_EQ(copy.GetTimestamp(), 90000u);
    EXPECT_EQ(copy.GetPriority(), DP_HIGH);
}

// Push, Erase and Clear, one row per queue and step; the counts must always be those of the
// queued closing packages.
struct CountRow {
    const char* name;
    const char* queue;
    int erased;  // front packages sent after filling
    bool clear;
    int frames;
    int iFrames;
    const char* left;
};

class DropBufferCounts : public testing::TestWithParam<CountRow> {};

TEST_P(DropBufferCounts, CountsFollowTheQueuedClosingPackages) {
    const CountRow& row = GetParam();
    CDropBuffer buffer;
    Fill(buffer, row.queue);
    // Erase accepts nothing but the front package, so Get() is asked again on each turn. A row
    // must not erase more packages than its queue holds.
    for (int i = 0; i < row.erased; ++i) buffer.Erase(buffer.Get());
    if (row.clear) buffer.Clear();
    EXPECT_EQ(buffer.GetFrameSize(), row.frames);
    EXPECT_EQ(buffer.GetIFrameSize(), row.iFrames);
    EXPECT_EQ(Sequences(buffer), row.left);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DropBufferCounts,
    testing::Values(CountRow{"WholeFrameCountsOnce", "I", 0, false, 1, 1, "1"},
                    CountRow{"WholeFrameErasedCountsOut", "I", 1, false, 0, 0, ""},
                    CountRow{"OpenFrameDoesNotCount", "I< I-", 0, false, 0, 0, "1,2"},
                    CountRow{"ClosedFramesCount", "I< I> P P< P>", 0, false, 3, 1, "1,2,3,4,5"},
                    CountRow{"PartlySentFrontFrameStillCounts", "I< I> P", 1, false, 2, 1, "2,3"},
                    CountRow{"SentFrameCountsOut", "I< I> P", 2, false, 1, 0, "3"},
                    CountRow{"ClearEmptiesEverything", "I< I> P P<", 0, true, 0, 0, ""}),
    [](const testing::TestParamInfo<CountRow>& info) { return info.param.name; });

TEST_F(DropBufferTest, GetOnEmptyIsNullAndEraseOnEmptyAsserts) {
    LogCapture log;
    EXPECT_EQ(buffer.Get(), nullptr);
    // This package lives on the stack and was never pushed, so an Erase that went on after the
    // failed assertion and deleted it would corrupt memory. Its own destructor runs after the
    // count for sequence 9 has been checked.
    TestPackage stray(true, true, true, 7, 9);
    buffer.Erase(&stray);
    EXPECT_TRUE(log.ErrorHas("videobuffer:"));
    EXPECT_TRUE(log.ErrorHas("Assert failed: !m_buffPackages.empty()"));
    EXPECT_EQ(g_deleted[9], 0);
}

TEST_F(DropBufferTest, EraseOfAPackageNotAtTheFrontLeavesEverything) {
    Fill(buffer, "I P");
    LogCapture log;
    // Package 2 is queued but not at the front. Erase has to refuse it before touching the counts,
    // which is why both counts are checked as well as the queue.
    CDataPackage* second = *std::next(buffer.GetPackages().begin());
    buffer.Erase(second);
    EXPECT_TRUE(log.ErrorHas("Assert failed: *m_buffPackages.begin() == package"));
    EXPECT_EQ(Sequences(buffer), "1,2");
    EXPECT_EQ(buffer.GetFrameSize(), 2);
    EXPECT_EQ(buffer.GetIFrameSize(), 1);
    EXPECT_EQ(g_deleted[2], 0);
}

TEST_F(DropBufferTest, PushOfNullAssertsAndChangesNothing) {
    LogCapture log;
    buffer.Push(nullptr);
    EXPECT_TRUE(log.ErrorHas("Assert failed: package"));
    EXPECT_EQ(buffer.GetPackages().size(), 0u);
}

TEST_F(DropBufferTest, ClearLogsTheQueueLength) {
    Fill(buffer, "I P P");
    LogCapture log;
    buffer.Clear();
    // The length is the one from before the queue is emptied: three packages went in, so 3 is
    // logged. The three entries in the deletion map show that clearing also deletes what was
    // queued.
    EXPECT_TRUE(log.InfoHas("CDropBuffer::Clear, m_buffPackages=3 this="));
    EXPECT_EQ(g_deleted.size(), 3u);
}

TEST_F(DropBufferTest, DumpInfoReportsCountsAndLength) {
    EXPECT_EQ(buffer.DumpInfo(), " Buff: f-0 i-0 pkg=0");
    Fill(buffer, "I< I> P P<");
    // Four packages are queued but just two frames are closed, by packages 2 and 3. The open P
    // frame at the back adds to pkg and not to f.
    EXPECT_EQ(buffer.DumpInfo(), " Buff: f-2 i-1 pkg=4");
}

// Every frame predicate over every kind of package.
struct PredicateRow {
    unsigned flag;
    bool iFrame;
    bool isIFrame, isPFrame, isP0P1, isMPI, isMPP;
};

class FramePredicates : public testing::TestWithParam<PredicateRow> {};

TEST_P(FramePredicates, AnswerByKeyFrameOrDataFlag) {
    const PredicateRow& row = GetParam();
    // This package is on the stack and adds to the global deletion map when it goes, which does no
    // harm because the tests that read the map clear it first.
    TestPackage package(true, true, row.iFrame, row.flag, 1);
    EXPECT_TRUE(CIsTrue()(&package));
    EXPECT_EQ(CIsIFrame()(&package), row.isIFrame);
    EXPECT_EQ(CIsPFrame()(&package), row.isPFrame);
    EXPECT_EQ(CIsP0P1Frame()(&package), row.isP0P1);
    EXPECT_EQ(CIsMPIFrame()(&package), row.isMPI);
    EXPECT_EQ(CIsMPPFrame()(&package), row.isMPP);
}

INSTANTIATE_TEST_SUITE_P(Flags, FramePredicates,
                         testing::Values(PredicateRow{6, false, false, true, true, false, false},
                                         PredicateRow{7, true, true, false, false, false, false},
                                         PredicateRow{8, true, true, false, false, false, false},
                                         PredicateRow{9, false, false, true, true, false, false},
                                         PredicateRow{10, false, false, true, false, false, false},
                                         PredicateRow{11, true, true, false, false, true, false},
                                         PredicateRow{12, false, false, true, false, false, true},
                                         PredicateRow{13, true, true, false, false, false, false},
                                         PredicateRow{14, false, false, true, false, false,
                                                      false}));

// A backward walk meets a frame's closing package first, so the overloads for reverse iterators
// swap the two answers. In "I< I>" package 2 is therefore the first one when seen from the back,
// and package 1 the last.
TEST_F(DropBufferTest, PositionsSeenFromTheBackSwapFirstAndLast) {
    Fill(buffer, "I< I>");
    EXPECT_TRUE(CDropBuffer::IsTheFirstPackage(At(buffer, 1)));
    EXPECT_FALSE(CDropBuffer::IsTheLastPackage(At(buffer, 1)));
    EXPECT_FALSE(CDropBuffer::IsTheFirstPackage(RAt(buffer, 1)));
    EXPECT_TRUE(CDropBuffer::IsTheLastPackage(RAt(buffer, 1)));
    EXPECT_TRUE(CDropBuffer::IsTheFirstPackage(RAt(buffer, 2)));
    EXPECT_FALSE(CDropBuffer::IsTheLastPackage(RAt(buffer, 2)));
}

// FirstCompleteFrame, both ways; 0 stands for the walk's end.
struct FirstFrameRow {
    const char* name;
    const char* queue;
    bool backward;
    // The predicates are different classes; std::function gives them one type that a row can
    // store.
    std::function<bool(const CDataPackage*)> predicate;
    uint16_t found;
};

class FirstCompleteFrame : public testing::TestWithParam<FirstFrameRow> {};

TEST_P(FirstCompleteFrame, FindsWhereAFrameOfTheKindOpensInTheWalksDirection) {
    const FirstFrameRow& row = GetParam();
    CDropBuffer buffer;
    Fill(buffer, row.queue);
    // The two directions return different iterator types, so the choice is made around whole calls
    // and SequenceAt brings both results to a plain number.
    uint16_t found =
        row.backward
            ? SequenceAt(buffer,
                         buffer.FirstCompleteFrame(RBegin(buffer), REnd(buffer), row.predicate))
            : SequenceAt(buffer,
                         buffer.FirstCompleteFrame(Begin(buffer), End(buffer), row.predicate));
    EXPECT_EQ(found, row.found);
}

const std::function<bool(const CDataPackage*)> kAny = CIsTrue();
const std::function<bool(const CDataPackage*)> kI = CIsIFrame();
const std::function<bool(const CDataPackage*)> kP = CIsPFrame();

INSTANTIATE_TEST_SUITE_P(
    Rows, FirstCompleteFrame,
    testing::Values(FirstFrameRow{"ForwardAtTheFront", "I< I> P", false, kAny, 1},
                    FirstFrameRow{"ForwardSkipsPartlySentFront", "I- I> P< P>", false, kAny, 3},
                    FirstFrameRow{"ForwardOverOnlyATailIsTheEnd", "I- I>", false, kAny, 0},
                    FirstFrameRow{"ForwardOfAKind", "I P I< I>", false, kI, 1},
                    FirstFrameRow{"ForwardSkipsOtherKinds", "P P< P> I< I>", false, kI, 4},
                    FirstFrameRow{"ForwardNoneOfTheKind", "P P", false, kI, 0},
                    FirstFrameRow{"BackwardAtTheBack", "P I< I>", true, kI, 3},
                    FirstFrameRow{"BackwardSkipsIncompleteBack", "I< I> P I< I-", true, kI, 2},
                    FirstFrameRow{"BackwardOfAKind", "I P< P> I", true, kP, 3},
                    FirstFrameRow{"BackwardNone", "I< I-", true, kAny, 0}),
    [](const testing::TestParamInfo<FirstFrameRow>& info) { return info.param.name; });

// LastCompleteFrame: the result and the sequence it stores (99 stays when none is stored).
struct LastFrameRow {
    const char* name;
    const char* queue;
    std::function<bool(const CDataPackage*)> predicate;
    int result;
    uint16_t sequence;
};

class LastCompleteFrame : public testing::TestWithParam<LastFrameRow> {};

TEST_P(LastCompleteFrame, MarksThePackageBeforeTheFirstWholeFrameOfTheKind) {
    const LastFrameRow& row = GetParam();
    CDropBuffer buffer;
    Fill(buffer, row.queue);
    // No row queues that many packages, so 99 afterwards means that nothing was stored.
    uint16_t sequence = 99;
    EXPECT_EQ(buffer.LastCompleteFrame(row.predicate, sequence), row.result);
    EXPECT_EQ(sequence, row.sequence);
}

// In "P- P> P I" the first two packages are the rest of a partly sent frame and the first whole P
// frame opens at 3, so the result is 1 with sequence 2. A frame opening at the front has nothing
// before it, which gives 0. When no such frame opens, the back package is marked.
INSTANTIATE_TEST_SUITE_P(
    Rows, LastCompleteFrame,
    testing::Values(LastFrameRow{"EmptyQueue", "", kP, 0, 99},
                    LastFrameRow{"FrameOpensAtTheFront", "P I P", kP, 0, 99},
                    LastFrameRow{"BehindAPartlySentFrame", "P- P> P I", kP, 1, 2},
                    LastFrameRow{"BehindOtherFrames", "I I< I> P", kP, 1, 3},
                    LastFrameRow{"NoneOpensGivesTheBackPackage", "P- P> I I", kP, 1, 4}),
    [](const testing::TestParamInfo<LastFrameRow>& info) { return info.param.name; });

// DropFrame with each reserve predicate: the queue left and its counts.
struct DropRow {
    const char* name;
    const char* queue;
    // A reserve predicate is made from the buffer it watches, and that buffer does not exist until
    // the test runs, so each row stores a function that builds the predicate and starts the walk.
    std::function<void(CDropBuffer&)> walk;
    const char* left;
    int frames;
    int iFrames;
};

class DropFrame : public testing::TestWithParam<DropRow> {};

TEST_P(DropFrame, DropsWholeFramesOfTheKindUntilTheReserveStops) {
    const DropRow& row = GetParam();
    // This suite does not use the DropBufferTest fixture, so it has to clear the deletion map
    // itself, before any package of the row can be counted.
    g_deleted.clear();
    CDropBuffer buffer;
    Fill(buffer, row.queue);
    size_t before = buffer.GetPackages().size();
    row.walk(buffer);
    EXPECT_EQ(Sequences(buffer), row.left);
    EXPECT_EQ(buffer.GetFrameSize(), row.frames);
    EXPECT_EQ(buffer.GetIFrameSize(), row.iFrames);
    size_t deleted = 0;
    for (auto& entry : g_deleted) {
        EXPECT_EQ(entry.second, 1) << "package " << entry.first;
        deleted += entry.second;
    }
    // Together with the check for single deletions this accounts for every package: one that left
    // the queue without being deleted would make the sum too small.
    EXPECT_EQ(deleted + buffer.GetPackages().size(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DropFrame,
    testing::Values(
        DropRow{"ForwardToTheEndWithNoFrameReserved", "I P< P> I P",
                [](CDropBuffer& b) {
                    // With a reserve of 0 there is no frame worth keeping, so the walk runs to the
                    // end and both counts must come back to 0.
                    b.DropFrame(Begin(b), CIsTrue(), CIsReserveFrameByEndIterator(b, 0));
                },
                "", 0, 0},
        DropRow{"ForwardOfOneKindKeepsTheOthers", "I P:6 P:10 P< P> I",
                [](CDropBuffer& b) {
                    b.DropFrame(Begin(b), CIsPFrame(), CIsReserveFrameByEndIterator(b, 0));
                },
                "1,6", 2, 2},
        DropRow{"ForwardStopsAtAFrameWhenFewEnoughAreLeft", "P P P I",
                [](CDropBuffer& b) {
                    // Four frames are queued; dropping 1 and 2 leaves two, which meets the
                    // reserve, and the walk stops at 3.
                    b.DropFrame(Begin(b), CIsTrue(), CIsReserveFrameByEndIterator(b, 2));
                },
                "3,4", 2, 1},
        DropRow{"ForwardStopsMidQueueOnlyAtAFrameStart", "P< P> P< P> I",
                [](CDropBuffer& b) {
                    // Three frames are queued. Removing the first takes both its packages and
                    // leaves two frames, so the walk stops at 3, where the next frame opens, and
                    // no half frame stays behind.
                    b.DropFrame(Begin(b), CIsTrue(), CIsReserveFrameByEndIterator(b, 2));
                },
                "3,4,5", 2, 1},
        DropRow{"ForwardReserveHoldingAtTheStartDropsNothing", "P P I",
                [](CDropBuffer& b) {
                    // Three frames already fit a reserve of 3, so the reserve has to be asked
                    // before the first drop and not just after one.
                    b.DropFrame(Begin(b), CIsTrue(), CIsReserveFrameByEndIterator(b, 3));
                },
                "1,2,3", 3, 1},
        DropRow{"ForwardUntilTheNewestKeyFrame", "I P I P I< I> P",
                [](CDropBuffer& b) {
                    b.DropFrame(Begin(b), CIsTrue(), CIsReserveIFrameByEndIterator(b, 1));
                },
                "5,6,7", 2, 1},
        DropRow{"ForwardKeyFrameReserveHoldingAtTheStart", "I P",
                [](CDropBuffer& b) {
                    b.DropFrame(Begin(b), CIsTrue(), CIsReserveIFrameByEndIterator(b, 1));
                },
                "1,2", 2, 1},
        DropRow{"BackwardToTheFront", "P P< P> I",
                [](CDropBuffer& b) {
                    b.DropFrame(RBegin(b), CIsPFrame(), CIsReserveFrameByRevEndIterator(b, 0));
                },
                "4", 1, 1},
        DropRow{"BackwardStopsAtAFrameBoundary", "P P< P> P I",
                [](CDropBuffer& b) {
                    b.DropFrame(RBegin(b), CIsPFrame(), CIsReserveFrameByRevEndIterator(b, 3));
                },
                "1,2,3,5", 3, 1},
        DropRow{"BackwardReserveHoldingAtTheStart", "P I",
                [](CDropBuffer& b) {
                    b.DropFrame(RBegin(b), CIsPFrame(), CIsReserveFrameByRevEndIterator(b, 2));
                },
                "1,2", 2, 1},
        DropRow{"BackwardStopsAtTheEndSequence", "P- P> P P I",
                [](CDropBuffer& b) {
                    // Sequence 2 closes a partly sent frame. The walk drops 4 and 3 and stops on
                    // reaching 2, so the rest of that frame stays for sending. LastCompleteFrame
                    // stores the same number for a queue that begins this way.
                    b.DropFrame(RBegin(b), CIsPFrame(), CIsReserveFrameByEndSequence(b, 0, 2));
                },
                "1,2,5", 2, 1},
        DropRow{"BackwardEndSequenceAtTheStart", "P P I",
                [](CDropBuffer& b) {
                    // The end sequence is that of the back package, so the walk ends where it
                    // starts and drops nothing.
                    b.DropFrame(RBegin(b), CIsPFrame(), CIsReserveFrameByEndSequence(b, 0, 3));
                },
                "1,2,3", 3, 1},
        DropRow{"BackwardEndSequenceNeverMetStopsAtTheFront", "P P I",
                [](CDropBuffer& b) {
                    // No package has sequence 42, so the front of the queue has to end the walk;
                    // both P frames are gone by then.
                    b.DropFrame(RBegin(b), CIsPFrame(), CIsReserveFrameByEndSequence(b, 0, 42));
                },
                "3", 1, 1}),
    [](const testing::TestParamInfo<DropRow>& info) { return info.param.name; });

TEST(PackagesType, MyEraseForwardGoesOnAfterTheRemovedElement) {
    PackagesType packages;
    CDataPackage a, b, c;
    // The container holds plain pointers to packages on the stack. myErase therefore may remove
    // just the element; deleting the package is left to the caller.
    packages.assign({&a, &b, &c});
    PackagesType::iterator next = packages.myErase(std::next(packages.begin()));
    ASSERT_NE(next, packages.end());
    EXPECT_EQ(*next, &c);
    EXPECT_EQ(packages.size(), 2u);
    // Removing the last element leaves nothing to go on to, and the returned end() is what stops a
    // forward walk.
    EXPECT_EQ(packages.myErase(next), packages.end());
}

TEST(PackagesType, MyEraseBackwardGoesOnTowardsTheFront) {
    PackagesType packages;
    CDataPackage a, b, c;
    packages.assign({&a, &b, &c});
    PackagesType::reverse_iterator back = packages.rbegin();
    // For a reverse position, "next" lies towards the front: removing c gives b, and removing a,
    // the front, gives rend().
    PackagesType::reverse_iterator next = packages.myErase(back);
    ASSERT_NE(next, packages.rend());
    EXPECT_EQ(*next, &b);
    next = packages.myErase(std::next(next));  // a, the front
    EXPECT_EQ(next, packages.rend());
    ASSERT_EQ(packages.size(), 1u);
    EXPECT_EQ(packages.front(), &b);
}

// Counts that disagree with the queue (forced here by a package that closes its frame only
// after it was pushed, so it was never counted) make the buffer clear itself. A walk under way
// must then end at once, and no package may be deleted twice or touched after its deletion.
TEST_F(DropBufferTest, CountResetDuringADropWalkEndsTheWalk) {
    // This package opens a frame without closing it, so the frame count is still 0 after both
    // pushes.
    buffer.Push(new TestPackage(true, false, false, 10, 1));
    TestPackage* late = new TestPackage(false, false, false, 10, 2);
    buffer.Push(late);
    // Now package 2 closes a frame that was never counted. Taking it out would bring the count to
    // -1, and that is the disagreement which makes the buffer reset.
    late->SetLast(true);
    LogCapture log;
    // The walk starts right at the uncounted package. The reset empties the queue under it, so
    // from then on no position it holds may be used.
    buffer.DropFrame(At(buffer, 2), CIsTrue(), CIsReserveFrameByEndIterator(buffer, 0));
    // The line is written while both packages are still queued, hence pkg=2 beside a frame count
    // of 0.
    EXPECT_TRUE(log.InfoHas("CDropBuffer::Erase_FrameCount, buf:  Buff: f-0 i-0 pkg=2,cur: this="));
    EXPECT_TRUE(buffer.GetPackages().empty());
    EXPECT_EQ(g_deleted[1], 1);
    EXPECT_EQ(g_deleted[2], 1);
}

// Here the mismatch is found while the front package is being sent. The log shows pkg=1, so that
// package has already left the queue and the reset can delete just the second one; the first still
// has to be deleted by Erase itself, exactly once.
TEST_F(DropBufferTest, CountResetDuringEraseStillDeletesTheSentPackageOnce) {
    TestPackage* late = new TestPackage(true, false, false, 10, 1);
    buffer.Push(late);
    buffer.Push(new TestPackage(true, false, false, 10, 2));
    late->SetLast(true);
    LogCapture log;
    buffer.Erase(late);
    EXPECT_TRUE(log.InfoHas("CDropBuffer::Erase_FrameCount, buf:  Buff: f-0 i-0 pkg=1,cur: this="));
    EXPECT_TRUE(buffer.GetPackages().empty());
    EXPECT_EQ(g_deleted[1], 1);
    EXPECT_EQ(g_deleted[2], 1);
}
