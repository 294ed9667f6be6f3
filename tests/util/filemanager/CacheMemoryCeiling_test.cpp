// The file cache's memory ceiling: block data beyond it goes to the data file through the
// disk thread, least recently used first, and comes back from there whole when asked for.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "support/FileCacheFixture.h"
#include "support/Md5Hex.h"
#include "support/SDSharePattern.h"

namespace {

const unsigned kBlock = 64 * 1024;

// A temporary file of the cache, with a ceiling of a few blocks.
class CacheMemoryCeilingTest : public FileCacheFixture {
protected:
    void SetUp() override {
        FileCacheFixture::SetUp();
        m_file = Make(FileInfo(tagFileInfo::FFLAG_TEMPORARY));
        OnCaller([this] { m_base = Manager()->GetMemoCount(); });
    }
    void TearDown() override {
        OnCaller([this] {
            m_blocks.clear();
            m_file->Destory(1);
            m_file = nullptr;
            Manager()->SetMemoMax(CFileManager::CLIENT_MEMORY_CEILING);
        });
        FileCacheFixture::TearDown();
    }

    void Ceiling(unsigned aBlocks) {
        OnCaller([&] { Manager()->SetMemoMax(m_base + aBlocks * kBlock); });
    }
    unsigned Memo() const { return Manager()->GetMemoCount() - m_base; }

    // Block aID of the file, made on first use; the test keeps a reference.
    CFMBlock* Block(unsigned aID) {
        if (aID >= m_blocks.size()) m_blocks.resize(aID + 1);
        if (!m_blocks[aID].Get()) {
            OnCaller([&] {
                IFMBlock* block = nullptr;
                ASSERT_EQ(0, m_file->GetBlock(block, aID, 1));
                m_blocks[aID] = static_cast<CFMBlock*>(block);
                block->ReleaseReference();
            });
        }
        return m_blocks[aID].Get();
    }
    static std::string Pattern(unsigned aID) { return SDSharePattern(kBlock, 900 + aID); }
    int Write(unsigned aID, unsigned aPos, const std::string& aBytes) {
        int rv = -1;
        OnCaller([&] {
            CRtMessageBlock* data = Bytes(aBytes);
            rv = Block(aID)->WriteData(kBlock, aPos, *data);
            data->DestroyChained();
        });
        return rv;
    }
    std::string Read(unsigned aID) {
        std::string bytes;
        OnCaller([&] {
            CRtMessageBlock* data = nullptr;
            ASSERT_EQ(0, Block(aID)->ReadData(0, kBlock, data));
            bytes = data->FlattenChained();
            data->DestroyChained();
        });
        return bytes;
    }
    std::vector<unsigned> InMemory(unsigned aLast) {
        std::vector<unsigned> ids;
        for (unsigned id = 1; id <= aLast; ++id)
            if (Block(id)->IsInMemory()) ids.push_back(id);
        return ids;
    }

    CRtAutoPtr<CFMFile> m_file;
    std::vector<CRtAutoPtr<CFMBlock>> m_blocks;
    unsigned m_base = 0;
};

// Twelve times the ceiling, written block by block as fast as the writer can: after each
// block the cache holds no more than the ceiling, and every block reads back as written
// while reading keeps it there too.
TEST_F(CacheMemoryCeilingTest, BlocksBeyondTheCeilingGoToDiskAndComeBackWhole) {
    const unsigned kBlocks = 48;
    Ceiling(4);
    Md5Stream written, read;
    unsigned peak = 0;
    for (unsigned id = 1; id <= kBlocks; ++id) {
        const std::string bytes = Pattern(id);
        written.Add(bytes);
        ASSERT_EQ(0, Write(id, 0, bytes.substr(0, kBlock / 2)));
        peak = std::max(peak, Memo());
        ASSERT_EQ(0, Write(id, kBlock / 2, bytes.substr(kBlock / 2)));
        EXPECT_LE(Memo(), 4 * kBlock) << "after block " << id;
    }
    // Only the half-written block may stand above the ceiling, and only while it fills.
    EXPECT_LE(peak, 5 * kBlock);
    Settle();
    for (unsigned id = 1; id <= kBlocks; ++id) {
        read.Add(Read(id));
        EXPECT_LE(Memo(), 4 * kBlock) << "after reading block " << id;
    }
    EXPECT_EQ(written.Hex(), read.Hex());
    EXPECT_EQ(4u, InMemory(kBlocks).size());
}

TEST_F(CacheMemoryCeilingTest, TheLeastRecentlyUsedSavedBlockGivesUpItsBytesFirst) {
    Ceiling(3);
    for (unsigned id = 1; id <= 3; ++id) ASSERT_EQ(0, Write(id, 0, Pattern(id)));
    Settle();
    EXPECT_EQ(Pattern(1), Read(1));
    ASSERT_EQ(0, Write(4, 0, Pattern(4)));
    EXPECT_EQ((std::vector<unsigned>{1, 3, 4}), InMemory(4));
    EXPECT_EQ(Pattern(2), Read(2));
    EXPECT_EQ((std::vector<unsigned>{1, 2, 4}), InMemory(4));
}

// Bytes that are nowhere else stay in memory, whatever the ceiling: a block being filled and
// a block whose disk write failed.
TEST_F(CacheMemoryCeilingTest, BytesNotOnDiskStayInMemoryPastTheCeiling) {
    Ceiling(1);
    CRtAutoPtr<CFMFile> unwritable;
    CRtAutoPtr<IFMBlock> kept;
    OnCaller([&] {
        IFMFile* file = nullptr;
        ASSERT_EQ(0, Manager()->CreateFile(file, FileInfo(tagFileInfo::FFLAG_TEMPORARY)));
        unwritable = static_cast<CFMFile*>(file);
        file->ReleaseReference();
    });
    // A folder where its data file belongs: every write of it fails.
    const std::string path = std::string(Manager()->GetDataDir()) +
                             std::string(FMFileIDToString(unwritable->GetFileInfo().fileID)) +
                             ".sdd";
    ASSERT_EQ(0, mkdir(path.c_str(), 0700));
    const std::string lost = Pattern(99);
    OnCaller([&] {
        IFMBlock* block = nullptr;
        ASSERT_EQ(0, unwritable->GetBlock(block, 1, 1));
        kept = block;
        block->ReleaseReference();
        CRtMessageBlock* data = Bytes(lost);
        ASSERT_EQ(0, block->WriteData(kBlock, 0, *data));
        data->DestroyChained();
    });
    Settle();

    const std::string first = Pattern(1);
    ASSERT_EQ(0, Write(1, 0, first.substr(0, 100)));
    for (unsigned id = 2; id <= 4; ++id) ASSERT_EQ(0, Write(id, 0, Pattern(id)));
    Settle();
    EXPECT_TRUE(kept->IsInMemory());
    EXPECT_TRUE(Block(1)->IsInMemory());
    EXPECT_EQ(100u, Block(1)->GetBlockPos());
    ASSERT_EQ(0, Write(1, 100, first.substr(100)));
    EXPECT_EQ(first, Read(1));
    for (unsigned id = 2; id <= 4; ++id) EXPECT_EQ(Pattern(id), Read(id)) << "block " << id;
    OnCaller([&] {
        CRtMessageBlock* data = nullptr;
        ASSERT_EQ(0, kept->ReadData(0, kBlock, data));
        EXPECT_EQ(lost, std::string(data->FlattenChained()));
        data->DestroyChained();
        kept = nullptr;
        unwritable->Destory(1);
        unwritable = nullptr;
    });
    ASSERT_EQ(0, rmdir(path.c_str()));
}

}  // namespace
