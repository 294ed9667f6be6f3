/*
 * Checks a chain of message blocks, where a block has a read and a write position over a buffer
 * that it wraps, copies or shares. The tests move these positions, cut, duplicate and rewind
 * chains, then compare flattened bytes, lengths and result codes with literals. Ownership runs
 * through the cases: blocks on the stack or in a helper belong to the test, while duplicates are
 * heap blocks freed by destroying or reclaiming the chain. Destroyed blocks are counted as the
 * difference of a static counter, and a log capture has to exist before the call whose message is
 * checked.
 */
#include "util/h/RtMessageBlock.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/LogCapture.h"

namespace {

// Counts the message blocks destroyed while it lives.
class DestroyCounter {
public:
    // The counter is static and shared by all tests, so the starting value is kept and subtracted.
    // Construct this after the chain is set up: NewDuplicate destroys a local block of its own,
    // which would be counted too.
    DestroyCounter() : m_start(CRtMessageBlock::s_block_destoycount.load()) {}
    int Count() const { return CRtMessageBlock::s_block_destoycount.load() - m_start; }

private:
    int m_start;
};

// A heap block holding `text`, marked as a duplicate so that the chain operations own it.
CRtMessageBlock* NewDuplicate(const std::string& text) {
    // The local block dies on return. Its bytes live on because the duplicate shares the copied
    // buffer. The last argument moves the write position to the end, which makes the text
    // readable.
    CRtMessageBlock owned(static_cast<unsigned>(text.size()), text.data(),
                          CRtMessageBlock::COPY_DATA, static_cast<unsigned>(text.size()));
    return owned.DuplicateTopLevel();
}

// A null chain flattens to an empty string, so a cut that leaves no tail can be compared like the
// others.
std::string Flat(const CRtMessageBlock* mb) { return mb ? mb->FlattenChained() : std::string(); }

// Blocks that the test owns, linked in order: the chains of the tests below are made of them.
class OwnedChain {
public:
    explicit OwnedChain(const std::vector<std::string>& pieces) {
        // Blocks are held through pointers because the chain links to their addresses: when the
        // vector grows, the pointers move but the blocks stay where they are.
        for (const std::string& piece : pieces) {
            auto size = static_cast<unsigned>(piece.size());
            m_blocks.emplace_back(
                new CRtMessageBlock(size, piece.data(), CRtMessageBlock::COPY_DATA, size));
            if (m_blocks.size() > 1) m_blocks[m_blocks.size() - 2]->Append(m_blocks.back().get());
        }
    }
    // Needs at least one piece, since front() of an empty vector is undefined.
    CRtMessageBlock* Head() { return m_blocks.front().get(); }
    CRtMessageBlock* At(size_t i) { return m_blocks[i].get(); }

private:
    // These blocks do not carry the DUPLICATED flag, so DestroyChained leaves them alone and the
    // vector deletes them.
    std::vector<std::unique_ptr<CRtMessageBlock>> m_blocks;
};

}  // namespace

TEST(MessageBlock, BlockOfSizeZeroHasNoBufferAndRefusesWrites) {
    CRtMessageBlock mb(0);
    EXPECT_EQ(0u, mb.GetTopLevelLength());
    EXPECT_EQ(0u, mb.GetTopLevelSpace());
    EXPECT_EQ(nullptr, mb.GetTopLevelReadPtr());
    // Starts at a value other than 0 to show that the refused write does set the count.
    unsigned written = 99;
    EXPECT_EQ(RT_ERROR_PARTIAL_DATA, mb.Write("x", 1, &written));
    EXPECT_EQ(0u, written);
}

TEST(MessageBlock, WriteStoresWhatFitsAndReportsTheCount) {
    CRtMessageBlock mb(4);
    EXPECT_EQ(4u, mb.GetTopLevelSpace());
    unsigned written = 0;
    EXPECT_EQ(RT_OK, mb.Write("ab", 2, &written));
    EXPECT_EQ(2u, written);
    // Two of the four bytes still fit, so "cd" is stored and "ef" is left to the caller.
    EXPECT_EQ(RT_ERROR_PARTIAL_DATA, mb.Write("cdef", 4, &written));
    EXPECT_EQ(2u, written);
    EXPECT_EQ("abcd", Flat(&mb));
    EXPECT_EQ(0u, mb.GetTopLevelSpace());
}

TEST(MessageBlock, WrappedCallerMemoryIsNeitherCopiedNorOwned) {
    char buffer[] = "hello";
    // Without COPY_DATA the block points straight at the array; the later change of its first
    // letter therefore shows through.
    CRtMessageBlock mb(5, buffer, 0, 5);
    EXPECT_TRUE(mb.GetFlag() & CRtMessageBlock::EXTERNAL_DATA);
    EXPECT_EQ(buffer, mb.GetTopLevelReadPtr());
    EXPECT_EQ(5u, mb.GetTopLevelLength());
    buffer[0] = 'j';
    EXPECT_EQ("jello", Flat(&mb));
}

TEST(MessageBlock, CopiedDataIsPrivateAndRequestAndInternalFlagsAreDropped) {
    char buffer[] = "hello";
    CRtMessageBlock mb(5, buffer, CRtMessageBlock::COPY_DATA | 0xFF00, 5);
    buffer[0] = 'j';
    EXPECT_EQ("hello", Flat(&mb));
    EXPECT_EQ(0u, mb.GetFlag());
}

TEST(MessageBlock, BlockOverDataBlockSharesItWithoutTheExternalFlag) {
    CRtDataBlock* data = NULL;
    ASSERT_EQ(RT_OK, CRtDataBlock::CreateInstance(data, 3, "xyz"));
    {
        CRtMessageBlock mb(data, CRtMessageBlock::EXTERNAL_DATA | CRtMessageBlock::COPY_DATA);
        // One reference belongs to the test from CreateInstance and one to the block, which gives
        // it back at the end of the scope.
        EXPECT_EQ(2u, data->GetReference());
        EXPECT_EQ(0u, mb.GetFlag());
        EXPECT_EQ(data->GetBasePtr(), mb.GetTopLevelReadPtr());
        // The write position starts at the beginning, so the three bytes count as space rather
        // than as readable data.
        EXPECT_EQ(3u, mb.GetTopLevelSpace());
    }
    EXPECT_EQ(1u, data->GetReference());
    data->ReleaseReference();
}

TEST(MessageBlock, AdvancesThatWouldLeaveTheWindowAreRefusedWithoutMoving) {
    // Size 4 with 3 bytes written: a read step may be at most 3 and a write step at most 1.
    CRtMessageBlock mb(4, NULL, 0, 3);
    LogCapture log;
    EXPECT_EQ(RT_ERROR_NOT_AVAILABLE, mb.AdvanceTopLevelReadPtr(4));
    EXPECT_EQ(3u, mb.GetTopLevelLength());
    EXPECT_EQ(RT_ERROR_NOT_AVAILABLE, mb.AdvanceTopLevelWritePtr(2));
    EXPECT_EQ(1u, mb.GetTopLevelSpace());
    // Added in 32 bits, this step equals minus one, so a wrapped sum would seem to lie inside the
    // window.
    EXPECT_EQ(RT_ERROR_NOT_AVAILABLE, mb.AdvanceTopLevelReadPtr(0xFFFFFFFFu));
    EXPECT_TRUE(log.ErrorHas("RtMessageBlock.cpp:"));
    EXPECT_TRUE(log.ErrorHas(" Assert failed: m_pWritePtr >= m_pReadPtr + aStep\n"));
    EXPECT_TRUE(log.ErrorHas(" Assert failed: m_pWritePtr + aStep <= m_pEndPtr\n"));
    // Steps that land exactly on the limit are accepted: reading 3 reaches the write position, and
    // writing 1 reaches the end.
    EXPECT_EQ(RT_OK, mb.AdvanceTopLevelReadPtr(3));
    EXPECT_EQ(RT_OK, mb.AdvanceTopLevelWritePtr(1));
    EXPECT_EQ(1u, mb.GetTopLevelLength());
    // An advance in the constructor beyond the size is dropped, not applied in part.
    CRtMessageBlock over(2, NULL, 0, 3);
    EXPECT_EQ(0u, over.GetTopLevelLength());
}

TEST(MessageBlock, ShortReadCopiesAndConsumesWhatTheChainHolds) {
    OwnedChain chain({"abc", "defg"});
    char dst[10] = {};
    unsigned got = 0;
    // A short read is not undone: the 3 + 4 bytes present are copied and consumed, although 10
    // were asked for.
    EXPECT_EQ(RT_ERROR_PARTIAL_DATA, chain.Head()->Read(dst, 10, &got, 1));
    EXPECT_EQ(7u, got);
    EXPECT_EQ("abcdefg", std::string(dst, got));
    EXPECT_EQ(0u, chain.At(0)->GetTopLevelLength());
    EXPECT_EQ(0u, chain.At(1)->GetTopLevelLength());
}

TEST(MessageBlock, ReadWithoutAdvanceAndSkipWithoutDestination) {
    OwnedChain chain({"ab", "", "cde"});
    char dst[4] = {};
    // The last argument 0 leaves the read positions alone, so all 5 bytes remain. The empty middle
    // block is passed over, and the count pointer may be NULL.
    EXPECT_EQ(RT_OK, chain.Head()->Read(dst, 4, NULL, 0));
    EXPECT_EQ("abcd", std::string(dst, 4));
    EXPECT_EQ(5u, chain.Head()->GetChainedLength());

    unsigned skipped = 0;
    // Skipping 3 bytes takes "ab" from the first block and "c" from the third.
    EXPECT_EQ(RT_OK, chain.Head()->AdvanceChainedReadPtr(3, &skipped));
    EXPECT_EQ(3u, skipped);
    EXPECT_EQ("de", Flat(chain.Head()));
    EXPECT_EQ(RT_ERROR_PARTIAL_DATA, chain.Head()->AdvanceChainedReadPtr(5, &skipped));
    EXPECT_EQ(2u, skipped);
    EXPECT_EQ(0u, chain.Head()->GetChainedLength());
}

TEST(MessageBlock, PeekReadsFromAnyPositionAndMovesNothing) {
    // The chain holds 7 bytes. Position 7 is the end and still reports a count of 0, whereas
    // position 8 lies beyond it and leaves the count unwritten.
    struct Case {
        unsigned pos, count;
        RtResult result;
        std::string bytes;  // what is copied; "untouched" when the count is not written
    } cases[] = {
        {0, 3, RT_OK, "abc"},
        {4, 2, RT_OK, "ef"},
        {2, 3, RT_OK, "cde"},
        {5, 9, RT_ERROR_PARTIAL_DATA, "fg"},
        {7, 1, RT_ERROR_PARTIAL_DATA, ""},
        {7, 0, RT_OK, ""},
        {8, 1, RT_ERROR_PARTIAL_DATA, "untouched"},
    };
    // Position 4 falls in the third block at offset 4 - 3 = 1, which is the "e". A peek of 3 from
    // position 2 joins "c" with "de" across the empty block.
    OwnedChain chain({"abc", "", "defg"});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pos=" << c.pos << " count=" << c.count);
        char dst[16] = {};
        unsigned got = 12345;
        EXPECT_EQ(c.result, chain.Head()->Peek(dst, c.count, c.pos, &got));
        if (c.bytes == "untouched") {
            EXPECT_EQ(12345u, got);
        } else {
            EXPECT_EQ(c.bytes, std::string(dst, got));
        }
        EXPECT_EQ("abcdefg", Flat(chain.Head()));
    }
}

TEST(MessageBlock, AdvanceChainedWritePtrFillsBlocksInTurn) {
    CRtMessageBlock first(2);
    CRtMessageBlock second(3);
    first.Append(&second);
    unsigned done = 0;
    // The first block takes 2 and the second the other 2, leaving one free byte; the next request
    // for 3 can therefore advance by 1.
    EXPECT_EQ(RT_OK, first.AdvanceChainedWritePtr(4, &done));
    EXPECT_EQ(4u, done);
    EXPECT_EQ(2u, first.GetTopLevelLength());
    EXPECT_EQ(2u, second.GetTopLevelLength());
    EXPECT_EQ(RT_ERROR_PARTIAL_DATA, first.AdvanceChainedWritePtr(3, &done));
    EXPECT_EQ(1u, done);
    EXPECT_EQ(5u, first.GetChainedLength());
    EXPECT_EQ(0u, first.GetChainedSpace());
}

TEST(MessageBlock, AdvanceChainedWritePtrStopsAtABlockAlreadyRead) {
    CRtMessageBlock mb(4, NULL, 0, 2);
    mb.AdvanceTopLevelReadPtr(1);
    unsigned done = 99;
    LogCapture log;
    // There is room for 2 more bytes, yet the advance stops because the read position has left the
    // start of the block. Chained write advances have to come before reading.
    EXPECT_EQ(RT_ERROR_PARTIAL_DATA, mb.AdvanceChainedWritePtr(1, &done));
    EXPECT_TRUE(
        log.ErrorHas("CRtMessageBlock::AdvanceChainedWritePtr, can't advance. m_pBeginPtr="));
    EXPECT_EQ(0u, done);
    EXPECT_EQ(2u, mb.GetTopLevelSpace());
}

TEST(MessageBlock, DuplicateOfCallerMemorySurvivesTheCallersBuffer) {
    auto buffer = std::make_unique<char[]>(6);
    memcpy(buffer.get(), "header", 6);
    CRtMessageBlock wrapped(6, buffer.get(), 0, 6);
    wrapped.AdvanceTopLevelReadPtr(2);
    CRtMessageBlock* dup = wrapped.DuplicateTopLevel();
    ASSERT_NE(nullptr, dup);
    // The buffer is freed before the duplicate is read, so the duplicate must hold its own copy of
    // the bytes.
    buffer.reset();
    EXPECT_EQ("ader", Flat(dup));
    EXPECT_TRUE(dup->GetFlag() & CRtMessageBlock::DUPLICATED);
    EXPECT_FALSE(dup->GetFlag() & CRtMessageBlock::EXTERNAL_DATA);
    // The whole window was copied, the part already read included.
    EXPECT_EQ("header", std::string(dup->GetTopLevelReadPtr() - 2, 6));
    dup->DestroyChained();
}

TEST(MessageBlock, DuplicateOfDataBlockSharesTheBytes) {
    CRtMessageBlock original(8);
    original.Write("ab", 2);
    CRtMessageBlock* dup = original.DuplicateTopLevel();
    ASSERT_NE(nullptr, dup);
    EXPECT_EQ(original.GetTopLevelReadPtr(), dup->GetTopLevelReadPtr());
    EXPECT_EQ("ab", Flat(dup));
    // Writes through either block land in the one buffer.
    dup->Write("cd", 2);
    // The two blocks share bytes but not positions. The original's write position is still at 2,
    // so "XY" replaces the "cd" that the duplicate has just put there.
    original.Write("XY", 2);
    EXPECT_EQ("XY", std::string(dup->GetTopLevelWritePtr() - 2, 2));
    dup->DestroyChained();
}

TEST(MessageBlock, DuplicateChainedCopiesEveryBlockInOrder) {
    char external[] = "ext";
    CRtMessageBlock wrapped(3, external, 0, 3);
    OwnedChain owned({"one", "", "two"});
    wrapped.Append(owned.Head());
    CRtMessageBlock* dup = wrapped.DuplicateChained();
    ASSERT_NE(nullptr, dup);
    EXPECT_EQ("extonetwo", Flat(dup));
    int blocks = 0;
    for (CRtMessageBlock* mb = dup; mb; mb = mb->GetNext()) {
        EXPECT_TRUE(mb->GetFlag() & CRtMessageBlock::DUPLICATED);
        ++blocks;
    }
    // One wrapped block plus three owned ones; the empty block gets a duplicate as well.
    EXPECT_EQ(4, blocks);
    DestroyCounter destroyed;
    dup->DestroyChained();
    EXPECT_EQ(4, destroyed.Count());
}

TEST(MessageBlock, DestroyChainedDeletesOnlyDuplicatesAndKeepsOwnersBlocksLinked) {
    CRtMessageBlock stack(4, NULL, 0, 4);
    CRtMessageBlock owned(1);
    stack.Append(NewDuplicate("one"));
    stack.Append(&owned);
    stack.Append(NewDuplicate("two"));
    DestroyCounter destroyed;
    // The chain is stack, "one", owned, "two". The two duplicates are deleted and the links closed
    // around them, so stack leads to owned and owned ends the chain.
    stack.DestroyChained();
    EXPECT_EQ(2, destroyed.Count());
    EXPECT_EQ(&owned, stack.GetNext());
    EXPECT_EQ(nullptr, owned.GetNext());
}

TEST(MessageBlock, DisjointCutsTheChainAtTheGivenOffset) {
    // The pieces hold 3 + 0 + 4 + 2 = 9 bytes. A cut at 4 splits "defg" after its first byte,
    // giving "abcd" and "efghi". From 9 on there is nothing behind the cut and the tail is null.
    struct Case {
        unsigned start;
        std::string front, tail;
        bool hasTail;
    } cases[] = {
        {0, "", "abcdefghi", true},  {1, "a", "bcdefghi", true},   {3, "abc", "defghi", true},
        {4, "abcd", "efghi", true},  {7, "abcdefg", "hi", true},   {8, "abcdefgh", "i", true},
        {9, "abcdefghi", "", false}, {10, "abcdefghi", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start=" << c.start);
        // Rebuilt for each case because a cut changes the chain.
        OwnedChain chain({"abc", "", "defg", "hi"});
        LogCapture log;
        CRtMessageBlock* tail = chain.Head()->Disjoint(c.start);
        // A start equal to the length is a normal cut without a tail; the message is expected just
        // for 10, which exceeds it.
        EXPECT_EQ(c.start > 9, log.InfoHas("CRtMessageBlock::Disjoint, start=10 len=9 this="));
        EXPECT_EQ(c.hasTail, tail != nullptr);
        EXPECT_EQ(c.front, Flat(chain.Head()));
        EXPECT_EQ(c.tail, Flat(tail));
        // The tail has to consist of duplicates, or DestroyChained below would not free it and it
        // would still contain the owner's blocks.
        for (CRtMessageBlock* mb = tail; mb; mb = mb->GetNext())
            EXPECT_TRUE(mb->GetFlag() & CRtMessageBlock::DUPLICATED);
        if (tail) tail->DestroyChained();
    }
}

TEST(MessageBlock, DisjointAtZeroLeavesAnEmptyFirstBlock) {
    OwnedChain chain({"abc", "de"});
    CRtMessageBlock* tail = chain.Head()->Disjoint(0);
    ASSERT_NE(nullptr, tail);
    EXPECT_EQ("abcde", Flat(tail));
    // The caller still holds the head, so it stays in place with no data while its bytes go on in
    // a duplicate.
    EXPECT_EQ(0u, chain.Head()->GetTopLevelLength());
    EXPECT_EQ(nullptr, chain.Head()->GetNext());
    // The owner's second block was replaced in the tail and unlinked from it.
    EXPECT_EQ(nullptr, chain.At(1)->GetNext());
    EXPECT_EQ("de", Flat(chain.At(1)));
    tail->DestroyChained();
}

TEST(MessageBlock, DisjointHandsOnDuplicatesBehindTheCutAsTheyAre) {
    CRtMessageBlock head(3, "abc", CRtMessageBlock::COPY_DATA, 3);
    CRtMessageBlock* behind = NewDuplicate("def");
    head.Append(behind);
    CRtMessageBlock* tail = head.Disjoint(3);
    // A block that is already a duplicate needs no replacement, so the very same pointer comes
    // back, and destroying the tail frees it.
    EXPECT_EQ(behind, tail);
    EXPECT_EQ(nullptr, head.GetNext());
    tail->DestroyChained();
}

TEST(MessageBlock, ReclaimGarbageFreesReadDuplicatesUpToTheFirstData) {
    CRtMessageBlock stack(2);
    CRtMessageBlock* readDup = NewDuplicate("xy");
    readDup->AdvanceTopLevelReadPtr(2);
    CRtMessageBlock* emptyDup = NewDuplicate("");
    CRtMessageBlock* dataDup = NewDuplicate("data");
    stack.Append(readDup);
    stack.Append(emptyDup);
    stack.Append(dataDup);

    DestroyCounter destroyed;
    // The empty stack block is passed over but not deleted, as it is no duplicate. The fully read
    // block and the empty one are freed, and the first block with data is returned.
    EXPECT_EQ(dataDup, stack.ReclaimGarbage());
    EXPECT_EQ(2, destroyed.Count());
    // The passed-over block of the owner now leads straight to the surviving data.
    EXPECT_EQ(dataDup, stack.GetNext());

    // With its 4 bytes read this duplicate is garbage too. The next call deletes the block it is
    // made on, so the pointer must not be used afterwards.
    dataDup->AdvanceChainedReadPtr(4);
    EXPECT_EQ(nullptr, dataDup->ReclaimGarbage());
    EXPECT_EQ(3, destroyed.Count());
}

TEST(MessageBlock, RewindAfterSaveGivesTheSameBytesAgain) {
    OwnedChain chain({"abc", "def"});
    // The positions must be saved before reading: the 5 bytes come from both blocks, so both have
    // to go back.
    chain.Head()->SaveChainedReadPtr();
    char first[5] = {};
    chain.Head()->Read(first, 5);
    EXPECT_EQ(RT_OK, chain.Head()->RewindChained(1));
    char again[5] = {};
    chain.Head()->Read(again, 5);
    EXPECT_EQ(std::string(first, 5), std::string(again, 5));
    EXPECT_EQ("abcde", std::string(again, 5));
}

TEST(MessageBlock, RewindOfAPositionNeverSavedOrFromAnotherBufferKeepsTheReadPosition) {
    CRtMessageBlock mb(4, "abcd", CRtMessageBlock::COPY_DATA, 4);
    mb.AdvanceTopLevelReadPtr(1);
    // No position has been saved yet, so the read position stays at 1.
    mb.RewindChained(1);
    EXPECT_EQ("bcd", Flat(&mb));

    mb.SaveChainedReadPtr();
    CRtDataBlock* other = NULL;
    ASSERT_EQ(RT_OK, CRtDataBlock::CreateInstance(other, 2, "zz"));
    // The position saved above points into the old buffer. After the switch a rewind must not
    // bring it back.
    mb.Reset(other);
    other->ReleaseReference();
    // Reset leaves the new bytes unreadable until the write position is moved past them.
    mb.AdvanceTopLevelWritePtr(2);
    mb.RewindChained(1);
    EXPECT_EQ("zz", Flat(&mb));
}

TEST(MessageBlock, RewindOfTheWritePositionNarrowsACopyToARange) {
    CRtMessageBlock source(8, "01234567", CRtMessageBlock::COPY_DATA, 8);
    CRtMessageBlock* copy = source.DuplicateChained();
    ASSERT_NE(nullptr, copy);
    copy->AdvanceTopLevelReadPtr(2);
    // Argument 0 rewinds the write position to the start of the buffer, for a moment behind the
    // read position at 2. The later advance by 2 + 3 puts it at 5, leaving bytes 2 to 4 readable.
    copy->RewindChained(0);
    // Between the two steps nothing can be read, and nothing reads past the window.
    EXPECT_EQ(0u, copy->GetChainedLength());
    char dst[8];
    unsigned got = 99;
    EXPECT_EQ(RT_ERROR_PARTIAL_DATA, copy->Read(dst, 1, &got));
    EXPECT_EQ(0u, got);
    EXPECT_EQ(RT_OK, copy->AdvanceTopLevelWritePtr(2 + 3));
    EXPECT_EQ("234", Flat(copy));
    // Narrowing the copy moved its own positions alone, so the source still shows its full range.
    EXPECT_EQ("01234567", Flat(&source));
    copy->DestroyChained();
}

TEST(MessageBlock, FillIovDescribesNonEmptyBlocksUpToTheLimit) {
    OwnedChain chain({"ab", "", "cde", "f", ""});
    iovec iov[4];
    unsigned total = 0;
    const CRtMessageBlock* rest = chain.Head();
    // Empty blocks take no entry, so three entries cover the chain and the trailing empty block
    // does not count as a rest.
    EXPECT_EQ(3u, chain.Head()->FillIov(iov, 4, total, rest));
    EXPECT_EQ(6u, total);
    EXPECT_EQ(nullptr, rest);
    EXPECT_EQ(chain.At(2)->GetTopLevelReadPtr(), iov[1].iov_base);
    EXPECT_EQ(3u, iov[1].iov_len);

    // With room for two entries, "ab" and "cde" give 5 bytes, and rest names the block from which
    // a following call can go on.
    EXPECT_EQ(2u, chain.Head()->FillIov(iov, 2, total, rest));
    EXPECT_EQ(5u, total);
    EXPECT_EQ(chain.At(3), rest);
    EXPECT_EQ(0u, chain.Head()->FillIov(iov, 0, total, rest));
    EXPECT_EQ(0u, total);
    EXPECT_EQ(chain.Head(), rest);
}

TEST(MessageBlock, BlockStaticsShowBothCounters) {
    { CRtMessageBlock mb(1); }
    // No block may be created or destroyed between this call and the reads of the counters below,
    // or the two texts would differ.
    std::string text = CRtMessageBlock::GetBlockStatics();
    char expected[64];
    snprintf(expected, sizeof(expected), " [msgblock c-%d d-%d]",
             CRtMessageBlock::s_block_createcount.load(),
             CRtMessageBlock::s_block_destoycount.load());
    EXPECT_EQ(expected, text);
}

// A receive chain is built from random pieces of every kind and cut at random offsets, as a
// connection cuts packets; the pieces put together give back the original bytes.
TEST(MessageBlock, RandomCutsOfAChainGiveBackTheOriginal) {
    // A fixed seed makes a failing round repeatable.
    std::mt19937 random(20240611);
    for (int round = 0; round < 200; ++round) {
        std::string original(random() % 3000, '\0');
        for (char& c : original) c = static_cast<char>(random());

        std::string wire = original;  // caller memory behind wrapped blocks
        std::vector<std::unique_ptr<CRtMessageBlock>> owned;
        CRtMessageBlock head(0);
        for (size_t pos = 0; pos < wire.size();) {
            // The size can be 0; the position then stays put and the chain just gains an empty
            // block.
            auto size = static_cast<unsigned>(std::min<size_t>(random() % 300, wire.size() - pos));
            switch (random() % 3) {
                case 0:
                    owned.emplace_back(new CRtMessageBlock(size, &wire[pos], 0, size));
                    break;
                case 1:
                    owned.emplace_back(
                        new CRtMessageBlock(size, &wire[pos], CRtMessageBlock::COPY_DATA, size));
                    break;
                default:
                    head.Append(NewDuplicate(wire.substr(pos, size)));
                    pos += size;
                    // The duplicate is already in the chain and belongs to it, so the append for
                    // owned blocks below is skipped.
                    continue;
            }
            head.Append(owned.back().get());
            pos += size;
        }
        // What a connection does with received data: keep a private duplicate of it.
        CRtMessageBlock* received = head.DuplicateChained();
        ASSERT_NE(nullptr, received);
        // Must run before the owned blocks are deleted, because it walks the chain through them to
        // free the duplicates between them.
        head.DestroyChained();
        owned.clear();
        // Overwrites the caller memory, so a received block that still pointed into it would yield
        // X bytes and fail the comparison.
        wire.assign(wire.size(), 'X');

        std::string joined;
        CRtMessageBlock* rest = received;
        while (rest) {
            unsigned length = rest->GetChainedLength();
            // A cut of at least 1 makes each pass use up data, so the loop ends. With 10 bytes
            // left the cut is 1 to 10, and 10 leaves no tail. An empty original gives 0.
            unsigned cut = length ? 1 + random() % length : 0;
            CRtMessageBlock* next = rest->Disjoint(cut);
            ASSERT_EQ(cut, rest->GetChainedLength());
            joined += Flat(rest);
            rest->DestroyChained();
            // Frees empty duplicates at the front of the tail, so the next pass starts at a block
            // with data, or the loop ends on null.
            rest = next ? next->ReclaimGarbage() : NULL;
        }
        ASSERT_EQ(original, joined) << "round " << round;
    }
}
