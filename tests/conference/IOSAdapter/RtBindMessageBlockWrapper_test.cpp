// The stored form of a message block in a bound call: it must own a private duplicate, so that
// a posted call stays valid after the caller's bytes are gone.
#include "util/h/RtBindMessageBlockWrapper.h"

#include <gtest/gtest.h>

#include <cstring>

#include "util/h/RtMessageBlock.h"

namespace {

int LiveBlocks() {
    return CRtMessageBlock::s_block_createcount.load() -
           CRtMessageBlock::s_block_destoycount.load();
}

std::string Text(CRtMessageBlock* aBlock) { return aBlock ? aBlock->FlattenChained() : "(null)"; }

TEST(RtBindMessageBlockWrapper, HoldsADuplicateThatOwnsACopyOfTheCallersBytes) {
    char bytes[] = "join text";
    const int before = LiveBlocks();
    {
        CRtMessageBlock callers(9, bytes, 0, 9);  // refers to the caller's memory
        CRtBindMessageBlockWrapper wrapper(&callers);
        CRtMessageBlock* held = wrapper;
        ASSERT_NE(nullptr, held);
        EXPECT_NE(&callers, held);
        EXPECT_EQ(held, static_cast<CRtMessageBlock*>(wrapper));  // the wrapper keeps it
        EXPECT_EQ(0u, held->GetFlag() & CRtMessageBlock::EXTERNAL_DATA);
        std::memset(bytes, 'X', 9);
        EXPECT_EQ("join text", Text(held));
    }
    EXPECT_EQ(before, LiveBlocks());
}

TEST(RtBindMessageBlockWrapper, EachCopyDuplicatesTheWholeChainAgain) {
    char first[] = "ab";
    char second[] = "cd";
    const int before = LiveBlocks();
    {
        CRtMessageBlock head(2, first, 0, 2);
        CRtMessageBlock tail(2, second, 0, 2);
        head.Append(&tail);
        CRtBindMessageBlockWrapper original(&head);
        const int afterOne = LiveBlocks();
        CRtBindMessageBlockWrapper copy(original);
        EXPECT_EQ(afterOne + 2, LiveBlocks());  // one duplicate per block of the chain
        EXPECT_NE(static_cast<CRtMessageBlock*>(original), static_cast<CRtMessageBlock*>(copy));
        std::memset(first, 'X', 2);
        EXPECT_EQ("abcd", Text(original));
        EXPECT_EQ("abcd", Text(copy));
    }
    EXPECT_EQ(before, LiveBlocks());
}

TEST(RtBindMessageBlockWrapper, NullStaysNullAlsoWhenCopied) {
    CRtBindMessageBlockWrapper none(nullptr);
    CRtBindMessageBlockWrapper copy(none);
    EXPECT_EQ(nullptr, static_cast<CRtMessageBlock*>(none));
    EXPECT_EQ(nullptr, static_cast<CRtMessageBlock*>(copy));
}

}  // namespace
