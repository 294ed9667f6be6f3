/*
 * Takes a file block through its life: WriteData fills it in order, a complete block is written to
 * disk, its memory is dropped once idle, and a later read brings the bytes back. Operations on the
 * block run on the caller thread through OnCaller, while disk work runs on the read/write thread,
 * which Settle waits for. Time moves through AdvanceMs, and Tick runs the sweep that drops idle
 * memory and retries failed writes. A latch on the read/write thread lets a test look at a block
 * whose write is still queued.
 */
#include "util/filemanager/CFMBlock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "support/FakeSDUser.h"
#include "support/FileCacheFixture.h"
#include "support/LogCapture.h"

namespace {

// Counts overlapping matches too, as the search goes on one character after the last hit: "aa" is
// found twice in "aaa".
size_t Count(const std::string& aText, const std::string& aWord) {
    size_t count = 0;
    for (size_t at = aText.find(aWord); at != std::string::npos; at = aText.find(aWord, at + 1))
        ++count;
    return count;
}

// A file that cannot be opened gives an empty string, so a comparison with the expected bytes
// fails.
std::string FileBytes(const std::string& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class RecordingSink : public IFMBlockSink {
public:
    RecordingSink(std::vector<std::string>& aLog, std::string aName)
        : m_log(aLog), m_name(std::move(aName)) {}
    void OnDataReady(IFMBlock* aBlock, int aResult) override {
        // An entry such as "A:0:1" reads: sink A, result 0, block in memory at the time of the
        // call. Several sinks may share one log, which then shows their order.
        m_log.push_back(m_name + ":" + std::to_string(aResult) + ":" +
                        std::to_string(aBlock->IsInMemory()));
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

// A block of a fresh temporary file, with one reference of the test's.
class CFMBlockTest : public FileCacheFixture {
protected:
    void SetUp() override {
        FileCacheFixture::SetUp();
        m_file = Make(FileInfo(tagFileInfo::FFLAG_TEMPORARY));
        OnCaller([this] {
            IFMBlock* block = nullptr;
            ASSERT_EQ(0, m_file->GetBlock(block, 1, 1));
            m_block = static_cast<CFMBlock*>(block);
            // GetBlock hands over a reference; m_block has taken its own by now, so that one is
            // given back.
            block->ReleaseReference();
            // Taken before the test writes, so that Memo() gives the bytes the test itself has
            // added to the manager's count.
            m_memo = Manager()->GetMemoCount();
        });
    }
    void TearDown() override {
        // The references go on the caller thread, and before the base class takes down what the
        // file and block use.
        OnCaller([this] {
            m_block = nullptr;
            m_file->Destory(1);
            m_file = nullptr;
        });
        FileCacheFixture::TearDown();
    }

    // aLen is the length of the whole block and aPos the place of these bytes in it, so a block
    // may be filled by several calls with the same aLen. The result stays -1 if the call did not
    // run.
    int Write(unsigned aLen, unsigned aPos, const std::string& aBytes, CFMBlock* aBlock = nullptr) {
        int rv = -1;
        OnCaller([&] {
            CRtMessageBlock* data = Bytes(aBytes);
            rv = (aBlock ? aBlock : m_block.Get())->WriteData(aLen, aPos, *data);
            data->DestroyChained();
        });
        return rv;
    }

    // A complete, saved block of `aLen` bytes whose memory a sweep has taken.
    std::string SavedAndDropped(unsigned aLen) {
        std::string bytes(aLen, 0);
        // The bytes run 3, 10, 17 and so on and repeat after 256, so a read from a wrong offset
        // inside that span does not match.
        for (unsigned i = 0; i < aLen; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
        EXPECT_EQ(0, Write(aLen, 0, bytes));
        Settle();
        EXPECT_EQ(CFMBlock::SAVE_SAVED, m_block->GetSaveState());
        // One millisecond more than the idle time of 240000, so that the sweep takes the memory.
        AdvanceMs(240001);
        Tick();
        EXPECT_FALSE(m_block->IsInMemory());
        return bytes;
    }

    unsigned Memo() const { return Manager()->GetMemoCount() - m_memo; }

    CRtAutoPtr<CFMFile> m_file;
    CRtAutoPtr<CFMBlock> m_block;
    unsigned m_memo = 0;
};

TEST_F(CFMBlockTest, FillsInOrderThenWritesToDiskOnceAndIsSaved) {
    EXPECT_EQ(0, Write(1000, 0, std::string(400, 'a')));
    EXPECT_EQ(1000u, m_block->GetBlockLen());
    EXPECT_EQ(400u, m_block->GetBlockPos());
    EXPECT_EQ(CFMBlock::SAVE_FILLING, m_block->GetSaveState());
    EXPECT_EQ(CFMFile::FLAG_MODIFIED | CFMFile::FLAG_NEED_FREE, m_file->GetStateFlags());
    // The whole block is charged as soon as its length is known, though 400 of the 1000 bytes have
    // come.
    EXPECT_EQ(1000u, Memo());

    LogCapture log;
    EXPECT_EQ(0, Write(1000, 400, std::string(600, 'b')));
    EXPECT_TRUE(m_block->IsComplete());
    EXPECT_EQ(0, m_block->GetPosInFile());
    Settle();
    EXPECT_EQ(CFMBlock::SAVE_SAVED, m_block->GetSaveState());
    // Two writes filled the block, but the disk is written once, when it is complete.
    EXPECT_EQ(1u, Count(log.Info(), "CDiskFile::WriteData, filename="));
    std::string path = std::string(Manager()->GetDataDir()) +
                       std::string(FMFileIDToString(m_file->GetFileInfo().fileID)) + ".sdd";
    EXPECT_EQ(std::string(400, 'a') + std::string(600, 'b'), FileBytes(path));
    struct stat st;
    ASSERT_EQ(0, stat(path.c_str(), &st));
    // The file may be read and written by its owner and by nobody else.
    EXPECT_EQ(0600u, st.st_mode & 0777);
}

// Bytes from other nodes are refused, with nothing changed, unless they continue the block
// and fit inside it.
TEST_F(CFMBlockTest, WritesThatDoNotContinueOrFitTheBlockAreRefused) {
    ASSERT_EQ(0, Write(1000, 0, std::string(400, 'a')));
    struct Case {
        const char* name;
        unsigned len, pos, bytes;
    } cases[] = {
        {"a gap after the written part", 1000, 500, 10},
        {"past the block's end", 1000, 400, 601},
        {"a rewrite longer than its block", 300, 0, 301},
        {"a rewrite of length 0", 0, 0, 0},
        {"a rewrite above the largest block", CFMBlock::cmax_block_data_len + 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the second row 400 + 601 is 1001, one byte over the block. A refusal must leave the
        // length, the position and the memory count as they were.
        EXPECT_EQ(10008, Write(c.len, c.pos, std::string(c.bytes, 'x')));
        EXPECT_EQ(1000u, m_block->GetBlockLen());
        EXPECT_EQ(400u, m_block->GetBlockPos());
        EXPECT_EQ(1000u, Memo());
    }
    ASSERT_EQ(0, Write(1000, 400, std::string(600, 'b')));
    // The position is right this time, but the block is full: 1000 + 1 would pass its end.
    EXPECT_EQ(10008, Write(1000, 1000, std::string(1, 'c')));
    EXPECT_EQ(1000u, m_block->GetBlockPos());

    CRtAutoPtr<CFMBlock> fresh;
    OnCaller([&] {
        IFMBlock* block = nullptr;
        ASSERT_EQ(0, m_file->GetBlock(block, 2, 1));
        fresh = static_cast<CFMBlock*>(block);
        block->ReleaseReference();
    });
    // The length is refused before memory is set aside for it, so the fresh block stays at length
    // 0 and out of memory.
    EXPECT_EQ(10008, Write(0xFFFFFFFF, 0, std::string(1, 'd'), fresh.Get()));
    EXPECT_EQ(0u, fresh->GetBlockLen());
    EXPECT_FALSE(fresh->IsInMemory());
    OnCaller([&] { fresh = nullptr; });
}

TEST_F(CFMBlockTest, ARewriteFromTheStartBeginsTheBlockAgain) {
    ASSERT_EQ(0, Write(1000, 0, std::string(400, 'a')));
    EXPECT_EQ(0, Write(1000, 0, std::string(300, 'b')));
    // The position falls back to the 300 new bytes. The memory count stays at 1000, since the old
    // bytes are replaced and not added to.
    EXPECT_EQ(300u, m_block->GetBlockPos());
    EXPECT_EQ(1000u, m_block->GetBlockLen());
    EXPECT_EQ(1000u, Memo());

    EXPECT_EQ(0, Write(2000, 0, std::string(100, 'c')));
    EXPECT_EQ(2000u, m_block->GetBlockLen());
    EXPECT_EQ(2000u, Memo());
    ASSERT_EQ(0, Write(2000, 100, std::string(1900, 'd')));
    EXPECT_EQ(0, m_block->GetPosInFile());
    Settle();

    // Place 0 counts as none: the same block complete again goes behind itself.
    ASSERT_EQ(0, Write(2000, 0, std::string(2000, 'e')));
    // The first time the block was complete it got place 0. Now it lies after its own 2000 bytes,
    // at 0 + 2000.
    EXPECT_EQ(2000, m_block->GetPosInFile());
    Settle();
    EXPECT_EQ(CFMBlock::SAVE_SAVED, m_block->GetSaveState());
}

TEST_F(CFMBlockTest, ASyncReadBringsDroppedBytesBackFromDisk) {
    std::string bytes = SavedAndDropped(1000);
    EXPECT_EQ(0u, Memo());
    OnCaller([&] {
        CRtMessageBlock* data = nullptr;
        // The first read loads the dropped block from disk before it returns, so the second is
        // served from memory.
        ASSERT_EQ(0, m_block->ReadData(0, 1000, data));
        EXPECT_EQ(bytes, std::string(data->FlattenChained()));
        data->DestroyChained();
        ASSERT_EQ(0, m_block->ReadData(100, 50, data));
        EXPECT_EQ(bytes.substr(100, 50), std::string(data->FlattenChained()));
        data->DestroyChained();
        // 900 + 200 is 1100, past the end of the 1000 bytes.
        EXPECT_EQ(10008, m_block->ReadData(900, 200, data));
    });
    EXPECT_TRUE(m_block->IsInMemory());
    EXPECT_EQ(1000u, Memo());

    OnCaller([&] {
        IFMBlock* block = nullptr;
        ASSERT_EQ(0, m_file->GetBlock(block, 2, 1));
        CRtMessageBlock* part = Bytes("0123456789");
        block->WriteData(100, 0, *part);
        part->DestroyChained();
        CRtMessageBlock* data = nullptr;
        // The ten bytes asked for are there, but the block has 10 of its 100, and an incomplete
        // block is not read from.
        EXPECT_EQ(10015, block->ReadData(0, 10, data));
        block->ReleaseReference();
    });
}

TEST_F(CFMBlockTest, OneDiskReadAnswersEveryWaitingSinkInOrder) {
    std::string bytes = SavedAndDropped(4096);
    std::vector<std::string> calls;
    RecordingSink a(calls, "A"), b(calls, "B"), c(calls, "C");
    LogCapture log;
    OnCaller([&] {
        // All of these are queued before the disk read can answer on this thread. A asks twice and
        // is called once, C cancels and is not called, and a null sink is refused.
        EXPECT_EQ(0, m_block->ReadData(&a));
        EXPECT_EQ(0, m_block->ReadData(&b));
        EXPECT_EQ(0, m_block->ReadData(&a));
        EXPECT_EQ(0, m_block->ReadData(&c));
        EXPECT_EQ(0, m_block->CancelReadData(&c));
        EXPECT_EQ(10008, m_block->ReadData(static_cast<IFMBlockSink*>(nullptr)));
    });
    Settle();
    EXPECT_EQ((std::vector<std::string>{"A:0:1", "B:0:1"}), calls);
    EXPECT_EQ(1u, Count(log.Info(), "CDiskFile::ReaddData, filename="));
    EXPECT_EQ(bytes, std::string(m_block->GetWholeData()->FlattenChained()));

    // In memory, a sink hears at once.
    OnCaller([&] { EXPECT_EQ(0, m_block->ReadData(&c)); });
    // Checked without Settle: the call comes from inside ReadData.
    EXPECT_EQ("C:0:1", calls.back());
}

TEST_F(CFMBlockTest, ASinkHearsAFailedDiskRead) {
    SavedAndDropped(1000);
    std::string path = std::string(Manager()->GetDataDir()) +
                       std::string(FMFileIDToString(m_file->GetFileInfo().fileID)) + ".sdd";
    // The file is cut from 1000 bytes to 10, so the read comes up short. The waiting sink must
    // still be called, with 10006 and the block not in memory.
    ASSERT_EQ(0, truncate(path.c_str(), 10));
    std::vector<std::string> calls;
    RecordingSink a(calls, "A");
    OnCaller([&] { m_block->ReadData(&a); });
    Settle();
    EXPECT_EQ((std::vector<std::string>{"A:10006:0"}), calls);
}

TEST_F(CFMBlockTest, SavedMemoryGoesOnlyAfterTheIdleTime) {
    // Complete but not yet on disk: the bytes stay whatever the time.
    auto gate = std::make_shared<threadtest::Latch>();
    // The latch holds the read/write thread, so the block's disk write queues behind it and the
    // block stays complete but unsaved. The functor has its own share of the latch.
    OnCaller(
        [&] { Manager()->Switch2ReadwrThread(new LambdaFunctor([gate] { gate->Wait(); }), 0); });
    ASSERT_EQ(0, Write(1000, 0, std::string(1000, 'a')));
    AdvanceMs(300000);
    // FreeMemory returns 1 while the memory is kept and 0 once it is gone.
    OnCaller([&] { EXPECT_EQ(1, m_block->FreeMemory()); });
    EXPECT_EQ(CFMBlock::SAVE_COMPLETE, m_block->GetSaveState());
    gate->Open();
    Settle();
    ASSERT_EQ(CFMBlock::SAVE_SAVED, m_block->GetSaveState());
    OnCaller([&] {
        CRtMessageBlock* data = nullptr;
        // Reading starts the idle time anew, so the 300000 ms already passed no longer count: at
        // exactly 240000 the bytes stay, and one millisecond later they go.
        ASSERT_EQ(0, m_block->ReadData(0, 1, data));
        data->DestroyChained();
    });
    AdvanceMs(240000);
    OnCaller([&] { EXPECT_EQ(1, m_block->FreeMemory()); });
    AdvanceMs(1);
    OnCaller([&] { EXPECT_EQ(0, m_block->FreeMemory()); });
    EXPECT_EQ(0u, Memo());

    OnCaller([&] {
        IFMBlock* block = nullptr;
        ASSERT_EQ(0, m_file->GetBlock(block, 3, 1));
        CFMBlock* restored = static_cast<CFMBlock*>(block);
        // A block whose length and position are set to the same value counts as complete, although
        // no bytes were written to it.
        restored->SetBlockLen(10);
        restored->SetPosition(10);
        EXPECT_EQ(CFMBlock::SAVE_COMPLETE, restored->GetSaveState());
        block->ReleaseReference();
    });
}

TEST_F(CFMBlockTest, TheIdleTimeHalvesAboveTwiceTheCeiling) {
    unsigned ceiling = Manager()->GetMemoMax();
    OnCaller([&] {
        // Brings the count to exactly twice the ceiling, where the full idle time still holds; one
        // byte more halves it. The last call takes the added bytes off again.
        unsigned extra = 2 * ceiling - Manager()->GetMemoCount();
        Manager()->MemoCount(static_cast<int>(extra));
        EXPECT_EQ(240000u, Manager()->GetBlockTime());
        Manager()->MemoCount(1);
        EXPECT_EQ(120000u, Manager()->GetBlockTime());
        Manager()->MemoCount(-static_cast<int>(extra) - 1);
    });
}

TEST_F(CFMBlockTest, ABlockBeingFilledStaysValidFor8192Ms) {
    // A block that has received nothing is not valid.
    EXPECT_EQ(0, m_block->IsVaild());
    ASSERT_EQ(0, Write(100, 0, std::string(10, 'a')));
    AdvanceMs(8191);
    EXPECT_EQ(1, m_block->IsVaild());
    AdvanceMs(1);
    EXPECT_EQ(0, m_block->IsVaild());
    // The filling has lapsed, yet a write that continues it is accepted, and once complete the
    // block stays valid however long it waits.
    ASSERT_EQ(0, Write(100, 10, std::string(90, 'b')));
    AdvanceMs(100000);
    EXPECT_EQ(1, m_block->IsVaild());
}

TEST_F(CFMBlockTest, RetrievesAreListedInArrivalOrderAndCancelledOneAtATime) {
    CRtAutoPtr<FakeSDUser> node(new FakeSDUser(0x100));
    CRtAutoPtr<FakeSDUser> other(new FakeSDUser(0x200));
    OnCaller([&] {
        m_block->AddRetrieve(node.Get(), SD_PRIORITY_NORMAL);
        m_block->AddRetrieve(other.Get(), SD_PRIORITY_HIGHEST);
        m_block->AddRetrieve(node.Get(), SD_PRIORITY_NORMAL);
        ASSERT_EQ(3u, m_block->GetRetrieves().size());
        // The second place goes to the second arrival: the highest priority does not move it
        // forward.
        EXPECT_EQ(other.Get(), std::next(m_block->GetRetrieves().begin())->m_userNode.Get());
        // The test's own reference and one for each of the two retrieves. Each cancel removes one
        // of them, and a third finds none and returns 0.
        EXPECT_EQ(3u, node->References());
        EXPECT_EQ(1, m_block->CancelRetrieve(node.Get()));
        EXPECT_EQ(1, m_block->CancelRetrieve(node.Get()));
        EXPECT_EQ(0, m_block->CancelRetrieve(node.Get()));
        EXPECT_EQ(1u, node->References());
        m_block->GetRetrieves().clear();
        EXPECT_EQ(1u, other->References());
    });
}

// The disk writes of a block must never leave it claiming to be saved when the bytes are not
// on disk: it keeps them and writes again at the next sweep.
TEST_F(CFMBlockTest, AFailedDiskWriteKeepsTheBytesAndIsRetried) {
    std::string path = std::string(Manager()->GetDataDir()) +
                       std::string(FMFileIDToString(m_file->GetFileInfo().fileID)) + ".sdd";
    // A directory in the file's place makes opening it for writing fail.
    ASSERT_EQ(0, mkdir(path.c_str(), 0700));
    ASSERT_EQ(0, Write(1000, 0, std::string(1000, 'a')));
    Settle();
    EXPECT_EQ(CFMBlock::SAVE_COMPLETE, m_block->GetSaveState());
    AdvanceMs(240001);
    Tick();
    Settle();
    // The idle time is over, but the bytes exist nowhere else, so the sweep tries the write again
    // and keeps them.
    EXPECT_TRUE(m_block->IsInMemory());
    EXPECT_EQ(CFMBlock::SAVE_COMPLETE, m_block->GetSaveState());

    ASSERT_EQ(0, rmdir(path.c_str()));
    // The clock is not moved: the next sweep alone is enough to write the block.
    Tick();
    Settle();
    EXPECT_EQ(CFMBlock::SAVE_SAVED, m_block->GetSaveState());
    EXPECT_EQ(std::string(1000, 'a'), FileBytes(path));
}

// A disk write may outlive every other reference; the block's node references, which take no
// lock, must still be let go on the caller thread.
TEST_F(CFMBlockTest, TheLastReferenceDroppedOnTheDiskThreadIsHandedBack) {
    CRtAutoPtr<FakeSDUser> node(new FakeSDUser(0x100));
    auto gate = std::make_shared<threadtest::Latch>();
    int before = CFMBlock::s_block_destoycount.load();
    OnCaller([&] {
        m_block->AddRetrieve(node.Get(), SD_PRIORITY_NORMAL);
        m_block->SetOwner(node.Get(), 1);
        // Holds the disk thread so that the block's write is still waiting when the file and the
        // test let go of the block.
        Manager()->Switch2ReadwrThread(new LambdaFunctor([gate] { gate->Wait(); }), 0);
        CRtMessageBlock* data = Bytes(std::string(100, 'z'));
        m_block->WriteData(100, 0, *data);
        data->DestroyChained();
        IFMBlock* removed = nullptr;
        ASSERT_EQ(0, m_file->RemoveBlock(1, removed));
        removed->ReleaseReference();
        m_block = nullptr;
    });
    // The queued write keeps the block alive, and the block keeps its node references: the test's,
    // the retrieve's and the owner's make three.
    EXPECT_EQ(3u, node->References());
    gate->Open();
    Settle();
    EXPECT_EQ(before + 1, CFMBlock::s_block_destoycount.load());
    EXPECT_EQ(1u, node->References());
    // The write ended on the disk thread, but the node's last release must have run on the caller
    // thread.
    EXPECT_TRUE(pthread_equal(m_caller.Get()->GetThreadId(), node->LastReleaser()));
}

}  // namespace
