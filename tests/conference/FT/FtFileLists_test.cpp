/*
 * Checks the sending and the receiving side of a file transfer against real files in a temporary
 * folder, without a network. The upload tests cut a file into numbered blocks, counted from 1, and
 * follow how reads and confirmations move the progress forward. The download tests write blocks in
 * order into a partial file, which takes the target's name only after the last block. Progress
 * comes back through reference parameters, next to a result code that separates "more to come"
 * from "complete".
 */
#include <gtest/gtest.h>

#include <string>

#include "conference/FT/CDownloadFileList.h"
#include "conference/FT/CUploadFileList.h"
#include "support/FtTestParticipant.h"
#include "util/h/RtDefines.h"

namespace {

TEST(FtUploadFileList, BlocksFollowTheSizeAndTheLastReadEndsTheFile) {
    FtTempDir dir;
    // Blocks are the size divided by the block size, rounded up, and lastPosition is where the
    // last block starts. For example, 550000 bytes give 8 full blocks of 65536 and a ninth of
    // 25712. An empty file has no blocks, so asking for block 0 yields 0xFFFFFFFF.
    struct Case {
        unsigned int size, blockSize, blocks, lastPosition;
    } cases[] = {{0, 0x10000, 0, 0xFFFFFFFF},
                 {65537, 0x10000, 2, 65536},
                 {65536, 0x10000, 1, 0},
                 {10, 0, 1, 0},  // a block size of 0 means 64 KiB
                 {550000, 0x10000, 9, 8 * 65536}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string path = dir.Path("offer" + std::to_string(c.size));
        const std::string bytes = FtPattern(c.size);
        FtWriteFile(path, bytes);
        CUploadFileList offer("2026-12-31 23:00:00", path, "d", 5, c.size, c.blockSize);
        ASSERT_TRUE(offer.IsOpened());
        EXPECT_EQ(c.blocks, offer.GetBlockCount());
        EXPECT_EQ(c.lastPosition, offer.GetFilePos(c.blocks));
        EXPECT_TRUE(offer.IsRaw());
        std::string readBack;
        unsigned char buffer[65536];
        for (unsigned int block = 1; block <= c.blocks; ++block) {
            unsigned int length = 0;
            unsigned short percent = 0;
            int result = offer.Read(block, buffer, length, percent);
            readBack.append(reinterpret_cast<char*>(buffer), length);
            // Only the final block may report RT_OK and 100. With 65537 bytes, the first block
            // leaves a single byte over and must still stay below 100.
            if (block == c.blocks) {
                EXPECT_EQ(RT_OK, result);
                EXPECT_EQ(100, percent);
            } else {
                EXPECT_EQ(RT_ERROR_PARTIAL_DATA, result);
                EXPECT_LT(percent, 100);
            }
        }
        EXPECT_EQ(bytes, readBack);
        unsigned int length = 0;
        // Starts at a nonzero value so that the 0 expected below proves a failed read resets it.
        unsigned short percent = 7;
        EXPECT_EQ(RT_ERROR_NOT_FOUND, offer.Read(c.blocks + 1, buffer, length, percent));
        EXPECT_EQ(0, percent);
    }
}

TEST(FtUploadFileList, ConfirmationsCountAndWindowsTakeWaitingBlocks) {
    FtTempDir dir;
    const std::string path = dir.Path("nine");
    FtWriteFile(path, FtPattern(9 * 1024));
    CUploadFileList offer("t", path, "", 1, 9 * 1024, 1024);
    unsigned int handles[4];
    // Goes in as the most blocks wanted and comes back as the number handed out. The assertion on
    // it must stop the test, since unfilled handles would be uninitialized.
    unsigned int count = 4;
    offer.RequestBlocks(count, handles);
    ASSERT_EQ(4u, count);
    EXPECT_EQ(1u, handles[0]);
    EXPECT_EQ(4u, handles[3]);
    unsigned short percent = 0;
    // This overload takes no buffer and confirms a block: 1 of 9 is 11 percent, rounded down.
    EXPECT_EQ(RT_ERROR_PARTIAL_DATA, offer.Read(1, percent));
    EXPECT_EQ(11, percent);
    EXPECT_EQ(1u, offer.GetFinishedBlockCount());
    EXPECT_EQ(3, offer.SetFinishedBlockCount(3));
    count = 4;
    offer.RequestBlocks(count, handles);
    // Block 4 was in the first window but is not finished, so the next window starts with it
    // again.
    EXPECT_EQ(4u, handles[0]);
    offer.SyncFinishedBlocks(9);
    EXPECT_TRUE(offer.IsDone());
    EXPECT_EQ(RT_OK, offer.Read(9, percent));
    EXPECT_EQ(100, percent);
    offer.ResetAllBlocks();
    EXPECT_TRUE(offer.IsRaw());
}

TEST(FtUploadFileList, AFolderOrAMissingFileIsNotOpened) {
    FtTempDir dir;
    CUploadFileList folder("t", dir.Path(""), "", 1, 10, 0);
    EXPECT_FALSE(folder.IsOpened());
    CUploadFileList missing("t", dir.Path("none"), "", 1, 10, 0);
    EXPECT_FALSE(missing.IsOpened());
}

TEST(FtDownloadFileList, WritesInOrderAndPutsTheFileInPlaceOnlyWhenComplete) {
    FtTempDir dir;
    const std::string save = dir.Path("saved");
    FtWriteFile(save, "the user's own file");
    // The 9 is the handle each Write must pass, and the 10 is the file size, which two writes of 5
    // bytes fill.
    CDownloadFileList download(CBrenSID(0x100), "name?time", 9, 10, 1, 2);
    ASSERT_EQ(RT_OK, download.Init(save));
    EXPECT_TRUE(download.IsVisited());
    EXPECT_EQ(save, download.GetFileName());
    const std::string partial = download.GetPartialPath();
    EXPECT_NE(save, partial);

    unsigned char first[] = "abcde";
    unsigned int length = 5;
    unsigned short percent = 0;
    EXPECT_EQ(RT_ERROR_PARTIAL_DATA, download.Write(9, 1, first, length, percent));
    EXPECT_EQ(50, percent);
    // A repeated block and a skipped one get different errors: block 1 is already there, while
    // block 3 comes before block 2.
    EXPECT_EQ(RT_ERROR_FOUND, download.Write(9, 1, first, length, percent));
    EXPECT_EQ(RT_ERROR_INVALID_STATE, download.Write(9, 3, first, length, percent));
    std::string bytes;
    ASSERT_TRUE(FtReadFile(save, bytes));
    EXPECT_EQ("the user's own file", bytes);  // untouched until complete
    ASSERT_TRUE(FtReadFile(partial, bytes));
    EXPECT_EQ("abcde", bytes);  // the double write left it as it was

    unsigned char second[] = "fghij";
    EXPECT_EQ(RT_OK, download.Write(9, 2, second, length, percent));
    EXPECT_EQ(100, percent);
    ASSERT_TRUE(FtReadFile(save, bytes));
    EXPECT_EQ("abcdefghij", bytes);
    EXPECT_FALSE(FtExists(partial));
    EXPECT_FALSE(download.IsVisited());
}

TEST(FtDownloadFileList, CancelRemovesOnlyWhatTheDownloadWrote) {
    FtTempDir dir;
    const std::string save = dir.Path("saved");
    FtWriteFile(save, "keep me");
    CDownloadFileList never(CBrenSID(0x100), "n", 1, 10, 1, 2);
    EXPECT_EQ(RT_OK, never.Cancel());  // never opened: only the flag
    EXPECT_FALSE(never.IsVisited());

    CDownloadFileList download(CBrenSID(0x100), "n", 1, 10, 1, 2);
    ASSERT_EQ(RT_OK, download.Init(save));
    // Fetched before Cancel, so the test can still look for the file afterwards.
    const std::string partial = download.GetPartialPath();
    unsigned char data[] = "abcde";
    unsigned int length = 5;
    unsigned short percent = 0;
    download.Write(1, 1, data, length, percent);
    EXPECT_EQ(RT_OK, download.Cancel());
    EXPECT_FALSE(FtExists(partial));
    std::string bytes;
    ASSERT_TRUE(FtReadFile(save, bytes));
    EXPECT_EQ("keep me", bytes);
    EXPECT_FALSE(CDownloadFileList::RemoveFile(dir.Path("missing").c_str()));
}

TEST(FtDownloadFileList, AFolderThatCannotTakeTheFileFailsInit) {
    CDownloadFileList download(CBrenSID(0x100), "n", 1, 10, 1, 2);
    EXPECT_EQ(RT_ERROR_FAILURE, download.Init("/nonexistent-folder-for-ft/x"));
    EXPECT_FALSE(download.IsVisited());
}

}  // namespace
