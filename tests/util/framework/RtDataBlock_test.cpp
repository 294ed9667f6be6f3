#include "util/h/RtDataBlock.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"

TEST(DataBlock, CreateInstanceCopiesTheBytesAndHandsOverOneReference) {
    const char bytes[] = {'a', 'b', 'c', 'd'};
    CRtDataBlock* block = NULL;
    ASSERT_EQ(RT_OK, CRtDataBlock::CreateInstance(block, sizeof(bytes), bytes));
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(1u, block->GetReference());
    EXPECT_EQ(sizeof(bytes), block->GetLength());
    EXPECT_EQ(0, memcmp(bytes, block->GetBasePtr(), sizeof(bytes)));
    // The bytes live in the same allocation, directly behind the header.
    EXPECT_EQ(reinterpret_cast<char*>(block) + sizeof(CRtDataBlock), block->GetBasePtr());
    EXPECT_EQ(0u, block->ReleaseReference());
}

TEST(DataBlock, CreateInstanceWithoutDataGivesWritableRoom) {
    CRtDataBlock* block = NULL;
    ASSERT_EQ(RT_OK, CRtDataBlock::CreateInstance(block, 3, NULL));
    memset(block->GetBasePtr(), 'x', 3);
    EXPECT_EQ(3u, block->GetLength());
    block->ReleaseReference();
}

TEST(DataBlock, ZeroSizeIsRefused) {
    CRtDataBlock* block = NULL;
    LogCapture log;
    EXPECT_EQ(RT_ERROR_INVALID_ARG, CRtDataBlock::CreateInstance(block, 0, "x"));
    EXPECT_EQ(nullptr, block);
    EXPECT_TRUE(log.ErrorHas(" Assert failed: aSize > 0\n"));
}
