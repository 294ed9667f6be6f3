/*
 * Checks how a cached file keeps its blocks in a growing vector of slots, saves its description
 * and block table to disk, and loads them back. Steps that change a file or its blocks run through
 * OnCaller on the manager's caller thread. Disk work finishes later, so a test calls Settle or an
 * empty OnCaller before it expects a result in the folder, and AdvanceMs with Tick brings on a
 * sweep. A file leaves the manager's table through Drop, which matters when a later load has to
 * come from disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "support/BrenWire.h"
#include "support/FileCacheFixture.h"
#include "support/LogCapture.h"
#include "util/filemanager/CFMBlock.h"

namespace {

// A file that can't be opened gives an empty string, so a missing info file shows up as a wrong
// size in the test and not as an error here.
std::string FileBytes(const std::string& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces the whole content, so a three-byte image really leaves a three-byte file. The stream
// closes on return, before the load that follows.
void WriteFile(const std::string& aPath, const std::string& aBytes) {
    std::ofstream out(aPath, std::ios::binary | std::ios::trunc);
    out << aBytes;
}

// The search resumes one character after the last hit, so overlapping hits count too: "aa" is
// found twice in "aaa".
size_t Count(const std::string& aText, const std::string& aWord) {
    size_t count = 0;
    for (size_t at = aText.find(aWord); at != std::string::npos; at = aText.find(aWord, at + 1))
        ++count;
    return count;
}

class CFMFileTest : public FileCacheFixture {
protected:
    // Creates block aId if its slot is empty and writes aBytes from offset 0. The slot keeps a
    // reference of its own, so the block outlives the release at the end. The message chain stays
    // the test's to destroy after the write.
    void FillBlock(CFMFile* aFile, unsigned aId, const std::string& aBytes) {
        OnCaller([&] {
            IFMBlock* block = nullptr;
            ASSERT_EQ(0, aFile->GetBlock(block, aId, 1));
            CRtMessageBlock* data = Bytes(aBytes);
            EXPECT_EQ(0, block->WriteData(static_cast<unsigned>(aBytes.size()), 0, *data));
            data->DestroyChained();
            block->ReleaseReference();
        });
    }

    // The data folder already ends in a slash, so the identifier text and the extension are simply
    // appended.
    std::string PathOf(const _GUID& aId, const char* aExtension) {
        return std::string(Manager()->GetDataDir()) + std::string(FMFileIDToString(aId)) +
               aExtension;
    }

    // Detaches first, while aFile still keeps the object alive for reading its identifier, and
    // lets go of the last pointer on the caller thread as well.
    void Drop(CRtAutoPtr<CFMFile>& aFile) {
        OnCaller([&] {
            Manager()->DetachFile(aFile->GetFileInfo().fileID);
            aFile = nullptr;
        });
    }
};

TEST_F(CFMFileTest, ItsBlockVectorStartsBoundedAndGrowsByAtLeast64) {
    // Requests for 0 and 9000 slots fall back to 64, while 8192 and 3 are taken as asked. The
    // description's blockNum has to follow the vector, not the request.
    struct Case {
        unsigned asked, slots;
    } cases[] = {{0, 64}, {9000, 64}, {8192, 8192}, {3, 3}};
    for (const Case& c : cases) {
        CRtAutoPtr<CFMFile> file = Make(FileInfo(tagFileInfo::FFLAG_TEMPORARY, 1, c.asked));
        EXPECT_EQ(c.slots, file->GetBlocks().size());
        EXPECT_EQ(c.slots, file->GetFileInfo().blockNum);
        Drop(file);
    }

    CRtAutoPtr<CFMFile> file = Make(FileInfo(tagFileInfo::FFLAG_PERMANENT, 1, 64));
    EXPECT_EQ(0u, file->GetStateFlags());
    LogCapture log;
    OnCaller([&] {
        IFMBlock* block = nullptr;
        // The first block id is 1, so block 100 needs index 99. Growing by 64 gives 64 + 64 = 128
        // slots, which is enough.
        ASSERT_EQ(0, file->GetBlock(block, 100, 1));
        EXPECT_EQ(128u, file->GetBlocks().size());
        // One reference belongs to the slot and one to the caller, who must release it.
        EXPECT_EQ(2u, static_cast<CFMBlock*>(block)->GetReference());
        block->ReleaseReference();
        EXPECT_EQ(CFMFile::FLAG_MODIFIED, file->GetStateFlags());
        ASSERT_EQ(0, file->GetBlock(block, 300, 1));
        // Here 128 + 64 = 192 would not reach index 299, so the size comes from the index plus 8:
        // 299 + 8 = 307. Block 3000 gives 2999 + 8 = 3007 in the same way.
        EXPECT_EQ(307u, file->GetBlocks().size());
        block->ReleaseReference();
        ASSERT_EQ(0, file->GetBlock(block, 3000, 1));
        block->ReleaseReference();
        // Asks without the create flag: block 300 must have kept its slot when the vector grew
        // again for block 3000.
        ASSERT_EQ(0, file->GetBlock(block, 300, 0));
        block->ReleaseReference();

        // The last argument decides the answer for an id below the first block: creating is a bad
        // argument (10008), a mere lookup is not found (10011). Block 5 has a slot but no block,
        // so its lookup is not found either.
        EXPECT_EQ(10008, file->GetBlock(block, 0, 1));
        EXPECT_EQ(10011, file->GetBlock(block, 0, 0));
        EXPECT_EQ(10011, file->GetBlock(block, 5, 0));
        // An id from another node must not make the vector grow without bound.
        EXPECT_EQ(10008, file->GetBlock(block, 1 + CFMFile::cmax_check_blocks, 1));
        EXPECT_EQ(3007u, file->GetBlocks().size());
    });
    // The warning is written once over all the calls above, although the vector grew several
    // times.
    EXPECT_EQ(1u, Count(log.Info() + log.Error(), "CFMFile::GetBlock, huge file. fileID="));
    Drop(file);
}

TEST_F(CFMFileTest, RemoveBlockHandsTheSlotsReferenceOver) {
    CRtAutoPtr<CFMFile> file = Make(FileInfo(tagFileInfo::FFLAG_PERMANENT, 1, 8));
    OnCaller([&] {
        // The pointer starts as a non-null dummy to prove that RemoveBlock clears it when the slot
        // is empty. Such a removal succeeds and leaves the file unmodified.
        IFMBlock* block = reinterpret_cast<IFMBlock*>(1);
        EXPECT_EQ(0, file->RemoveBlock(2, block));
        EXPECT_EQ(nullptr, block);
        EXPECT_EQ(0u, file->GetStateFlags());
        // With 8 slots from id 1 the valid ids are 1 to 8, so 9 and 0 lie just outside on either
        // side.
        EXPECT_EQ(10008, file->RemoveBlock(9, block));
        EXPECT_EQ(10008, file->RemoveBlock(0, block));

        ASSERT_EQ(0, file->GetBlock(block, 2, 1));
        block->ReleaseReference();
        IFMBlock* removed = nullptr;
        EXPECT_EQ(0, file->RemoveBlock(2, removed));
        // The test has already released its own reference, but the pointer is still good to
        // compare because the slot's reference passed to removed. The count of 1 below is that
        // reference, and releasing it is now the caller's duty.
        EXPECT_EQ(block, removed);
        EXPECT_EQ(nullptr, file->GetBlocks()[1]);
        EXPECT_EQ(1u, static_cast<CFMBlock*>(removed)->GetReference());
        removed->ReleaseReference();
    });
    Drop(file);
}

TEST_F(CFMFileTest, UpdateChangesOnlyTheNameAndTheFlag) {
    tagFileInfo info = FileInfo(tagFileInfo::FFLAG_DATED, 5, 16);
    CRtAutoPtr<CFMFile> file = Make(info);
    OnCaller([&] {
        tagFileInfo update = info;
        // The handle, first block and block count are changed as well, to show that the update
        // ignores them: slots already laid out for 16 blocks from id 5 must not be renumbered.
        update.fileHandle = 99;
        update.blockBeg = 1;
        update.blockNum = 3;
        update.fileName = "renamed";
        update.flag = tagFileInfo::FFLAG_PERMANENT;
        EXPECT_EQ(0, file->UpdateFileInfo(update));
        EXPECT_EQ("renamed", file->GetFileInfo().fileName);
        EXPECT_EQ(4u, file->GetFileInfo().flag);
        EXPECT_EQ(7u, file->GetFileInfo().fileHandle);
        EXPECT_EQ(5u, file->GetFileInfo().blockBeg);
        EXPECT_EQ(16u, file->GetFileInfo().blockNum);
        // An update that carries another file's identifier is refused as a bad argument.
        update.fileID.Data1 ^= 1;
        EXPECT_EQ(10008, file->UpdateFileInfo(update));
    });
    Drop(file);
}

// The info file: "IFSD", the description with the creation time, and the block table, which
// a file made from the identifier text reads back whole.
TEST_F(CFMFileTest, TheInfoFileIsWrittenLaterAndLoadsBackEveryBlock) {
    tagFileInfo info = FileInfo(tagFileInfo::FFLAG_PERMANENT, 10, 3);
    CRtAutoPtr<CFMFile> file = Make(info);
    // The ids run from 10 to 12, so block 11 sits in the middle slot with an empty slot on each
    // side.
    FillBlock(file.Get(), 11, std::string(65536, 'q'));
    Settle();
    std::string infoPath = PathOf(info.fileID, ".sdi");
    OnCaller([&] {
        EXPECT_EQ(1, file->SaveFileInfo());
        EXPECT_EQ(0u, file->GetStateFlags() & CFMFile::FLAG_MODIFIED);
        // Encoded now, written by a posted event.
        EXPECT_NE(0, access(infoPath.c_str(), F_OK));
        // Nothing has changed since the first save, yet a repeated call still reports success.
        EXPECT_EQ(1, file->SaveFileInfo());
    });
    // This empty round trip lets the posted write run before the file is read.
    OnCaller([] {});
    std::string bytes = FileBytes(infoPath);
    std::string description = wire::Encode(file->GetFileInfo());
    // The sizes are the mark, a length word, the description, the creation time, the table's
    // length word and the 26 bytes of the table.
    ASSERT_EQ(4u + 4 + description.size() + 4 + 4 + 26, bytes.size());
    EXPECT_EQ("IFSD", bytes.substr(0, 4));
    // The length covers the description and the 4-byte creation time behind it.
    EXPECT_EQ(wire::Le32(static_cast<unsigned>(description.size() + 4)), bytes.substr(4, 4));
    EXPECT_EQ(wire::Hex(description), wire::Hex(bytes.substr(8, description.size())));
    size_t table = 8 + description.size() + 4;
    EXPECT_EQ(wire::Le32(26), bytes.substr(table, 4));
    // The table starts with the slot count in 2 bytes. An empty slot is a single zero word, while
    // a filled one holds id, length and a 64-bit place in the data file: 2 + 4 + (4 + 4 + 8) + 4 =
    // 26.
    EXPECT_EQ(wire::Hex(wire::Le16(3) + wire::Le32(0) + wire::Le32(11) + wire::Le32(65536) +
                        wire::Le64(0) + wire::Le32(0)),
              wire::Hex(bytes.substr(table + 4)));
    struct stat st;
    ASSERT_EQ(0, stat(infoPath.c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);

    CRtAutoPtr<CFMFile> loaded;
    OnCaller([&] {
        // This second object is built from the identifier text alone and stays outside the
        // manager's table. The description must be loaded before the block table, which is checked
        // against it.
        loaded = new CFMFile(FMFileIDToString(info.fileID));
        ASSERT_EQ(1, loaded->LoadFileInfo());
        ASSERT_EQ(1, loaded->LoadBlokInfo());
        EXPECT_EQ(wire::Hex(description), wire::Hex(wire::Encode(loaded->GetFileInfo())));
        IFMBlock* block = nullptr;
        ASSERT_EQ(0, loaded->GetBlock(block, 11, 0));
        EXPECT_TRUE(block->IsComplete());
        // Loading restores only the table entry; the bytes come from the data file when ReadData
        // asks for them.
        EXPECT_FALSE(block->IsInMemory());
        CRtMessageBlock* data = nullptr;
        ASSERT_EQ(0, block->ReadData(0, 65536, data));
        EXPECT_EQ(std::string(65536, 'q'), std::string(data->FlattenChained()));
        data->DestroyChained();
        block->ReleaseReference();
        // New blocks go behind the restored ones.
        long long place = -1;
        loaded->GetPosInFile(place, 10);
        EXPECT_EQ(65536, place);
        // Blocks hold a reference to their file, so they must go first or the file would stay
        // alive after the pointer is cleared.
        loaded->DropBlocks();
        loaded = nullptr;
    });
    Drop(file);
}

TEST_F(CFMFileTest, ATemporaryFileIsNeverSavedAndItsDiskFilesGoBeforeDestoryReturns) {
    tagFileInfo info = FileInfo(tagFileInfo::FFLAG_TEMPORARY);
    CRtAutoPtr<CFMFile> file = Make(info);
    FillBlock(file.Get(), 1, std::string(100, 't'));
    Settle();
    AdvanceMs(240001);
    Tick();
    OnCaller([] {});
    // The sweep has released the block's memory, but the file stays marked as modified because a
    // temporary file gets no info file from it.
    EXPECT_EQ(0u, file->GetStateFlags() & CFMFile::FLAG_NEED_FREE);
    EXPECT_NE(0u, file->GetStateFlags() & CFMFile::FLAG_MODIFIED);
    EXPECT_NE(0, access(PathOf(info.fileID, ".sdi").c_str(), F_OK));
    std::string dataPath = PathOf(info.fileID, ".sdd");
    EXPECT_EQ(0, access(dataPath.c_str(), F_OK));
    OnCaller([&] {
        file->Destory(1);
        EXPECT_NE(0, access(dataPath.c_str(), F_OK));
        EXPECT_TRUE(file->GetBlocks().empty());
        // The slots are gone, but the description keeps its block count.
        EXPECT_EQ(64u, file->GetFileInfo().blockNum);
    });
    OnCaller([&] { file = nullptr; });
}

TEST_F(CFMFileTest, ASweepSavesADescribedFileOnceNoBlockHoldsMemory) {
    tagFileInfo info = FileInfo(tagFileInfo::FFLAG_DATED);
    CRtAutoPtr<CFMFile> file = Make(info);
    FillBlock(file.Get(), 1, std::string(100, 'd'));
    Settle();
    std::string infoPath = PathOf(info.fileID, ".sdi");
    // At this first tick the block is too young to lose its memory, so nothing may be saved yet.
    // Once 240001 ms have passed, the next tick frees it and writes the info file.
    Tick();
    OnCaller([] {});
    EXPECT_NE(0, access(infoPath.c_str(), F_OK));
    AdvanceMs(240001);
    Tick();
    OnCaller([] {});
    EXPECT_EQ(0, access(infoPath.c_str(), F_OK));
    EXPECT_EQ(0u, file->GetStateFlags());
    Drop(file);
}

// A damaged info file is no cache: GetFile answers not found and the load writes one line,
// whatever the damage; no block of garbage is ever made.
TEST_F(CFMFileTest, ADamagedInfoFileLoadsAsNoCacheWithOneLine) {
    tagFileInfo info = FileInfo(tagFileInfo::FFLAG_PERMANENT, 10, 3);
    CRtAutoPtr<CFMFile> file = Make(info);
    FillBlock(file.Get(), 11, std::string(1000, 'g'));
    Settle();
    OnCaller([&] { file->SaveFileInfo(); });
    OnCaller([] {});
    const std::string infoPath = PathOf(info.fileID, ".sdi");
    const std::string good = FileBytes(infoPath);
    const std::string description = wire::Encode(file->GetFileInfo());
    // Offset of the slot count: 8 bytes of mark and length, the description, 4 of creation time
    // and 4 of table length. From here the empty first slot is at 2, block 11's id at 6 and its
    // length at 10.
    const size_t table = 8 + description.size() + 4 + 4;
    // Takes the file out of the table, so that GetFile below must read the disk. A permanent
    // file's data file survives this.
    Drop(file);

    // Overwrites bytes in place and keeps the total length, so a case fails for its changed value
    // alone. The patch must end within the good bytes, or substr throws.
    auto patched = [&](size_t aAt, const std::string& aBytes) {
        return good.substr(0, aAt) + aBytes + good.substr(aAt + aBytes.size());
    };
    // The limits follow from the good file: ids 10 to 12, 3 slots and 1000 data bytes, hence 14, 4
    // and 1001. The description ends with the first block id and the block count, at 8 and 4 bytes
    // before its end. With 12 as first id, stored block 11 would lie before the range.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"three bytes", "IFS"},
        {"wrong header", "SDFI" + good.substr(4)},
        {"two-character header", patched(2, std::string(2, '\0'))},
        {"description longer than its buffer", patched(4, wire::Le32(4096))},
        {"description cut short", good.substr(0, 8 + description.size() / 2)},
        {"no block table", good.substr(0, table - 4)},
        {"block table cut short", good.substr(0, good.size() - 6)},
        {"more slots than the file", patched(table, wire::Le16(4))},
        {"a block outside the file", patched(table + 6, wire::Le32(14))},
        {"a block past the data file", patched(table + 10, wire::Le32(1001))},
        {"a block of length 0", patched(table + 10, wire::Le32(0))},
        {"a huge block count", patched(8 + description.size() - 4, wire::Le32(0x7FFFFFFF))},
        {"a first block id past the blocks", patched(8 + description.size() - 8, wire::Le32(12))},
        {"a block table too long", patched(table - 4, wire::Le32(819201))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(infoPath, c.bytes);
        LogCapture log;
        // Comparing this counter before and after the load catches a block that was built from bad
        // data and then thrown away.
        int blocks = CFMBlock::s_block_createcount.load();
        OnCaller([&] {
            IFMFile* loaded = reinterpret_cast<IFMFile*>(1);
            EXPECT_EQ(10011, Manager()->GetFile(loaded, info.fileID, 1));
            EXPECT_EQ(nullptr, loaded);
        });
        EXPECT_EQ(1u, Count(log.Error(), "CFMFile::Load")) << log.Error();
        EXPECT_EQ(blocks, CFMBlock::s_block_createcount.load());
    }

    // With the good bytes back the same call succeeds, which shows that the refusals came from the
    // damage and left the data file usable.
    WriteFile(infoPath, good);
    OnCaller([&] {
        IFMFile* loaded = nullptr;
        ASSERT_EQ(0, Manager()->GetFile(loaded, info.fileID, 1));
        EXPECT_EQ(1, loaded->GetBlocks()[1]->IsComplete());
        loaded->ReleaseReference();
        Manager()->DetachFile(info.fileID);
    });
}

}  // namespace
