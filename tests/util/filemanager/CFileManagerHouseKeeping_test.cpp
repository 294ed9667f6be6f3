/*
 * Checks the daily tidy-up of the server's cache folder, which decides by a file's kind, its age
 * and whether the table still holds it. OnDisk plants files under a chosen creation time, Tick
 * starts a run and Settle waits until its deletions are done. The clock is set by hand throughout
 * and must stand at the intended time before each Tick.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "support/FileCacheFixture.h"
#include "support/LogCapture.h"

namespace {

// A fixed present makes the ages below exact to the second.
const long kNow = 1700000000;
const long kDay = 86400;

// Follows links, which is enough here because the tests in this folder create none.
bool Exists(const std::string& aPath) { return access(aPath.c_str(), F_OK) == 0; }

// Returns 0 when the word is absent, so an expected count of 1 also proves that the line was
// written.
size_t Count(const std::string& aText, const std::string& aWord) {
    size_t count = 0;
    for (size_t at = aText.find(aWord); at != std::string::npos; at = aText.find(aWord, at + 1))
        ++count;
    return count;
}

std::string ServerDir() { return std::string(getenv("BRVK_RT_HOME")) + "/server"; }

// The server role keeps its files in a named folder that it tidies once a day.
class HouseKeepingTest : public FileCacheFixture {
protected:
    // The 6 is the age limit in days: a file goes once its whole days of age exceed it.
    HouseKeepingTest() : FileCacheFixture(1, 6, ServerDir()) {}

    // A cached file's data and info files on disk, made as if at aCreated, not in the table.
    _GUID OnDisk(unsigned aFlag, long aCreated) {
        tagFileInfo info = FileInfo(aFlag);
        // The clock moves before the CFMFile is built, so that the file gets the wanted creation
        // time.
        m_clock.Set(aCreated);
        OnCaller([&] {
            CRtAutoPtr<CFMFile> file(new CFMFile(info));
            IFMBlock* block = nullptr;
            ASSERT_EQ(0, file->GetBlock(block, 1, 1));
            CRtMessageBlock* data = Bytes("0123456789");
            block->WriteData(10, 0, *data);
            data->DestroyChained();
            block->ReleaseReference();
            // Saved by a direct call, which writes an info file for a temporary file too.
            file->SaveFileInfo();
            // Frees the blocks and with them their hold on the file, so the object ends here while
            // both disk files remain.
            file->DropBlocks();
        });
        Settle();
        m_clock.Set(kNow);
        EXPECT_TRUE(Exists(PathOf(info.fileID, ".sdi")));
        EXPECT_TRUE(Exists(PathOf(info.fileID, ".sdd")));
        return info.fileID;
    }

    std::string PathOf(const _GUID& aId, const char* aExtension) {
        return std::string(Manager()->GetDataDir()) + std::string(FMFileIDToString(aId)) +
               aExtension;
    }
};

TEST_F(HouseKeepingTest, ADailyRunRemovesTemporaryAndAgedFilesThatNoGroupUses) {
    EXPECT_EQ(ServerDir() + "/sdstore/", std::string(Manager()->GetDataDir()));
    m_clock.Set(kNow);
    _GUID temporary = OnDisk(tagFileInfo::FFLAG_TEMPORARY, kNow);
    // Thirty days old and still kept, since age does not count for a permanent file.
    _GUID permanent = OnDisk(tagFileInfo::FFLAG_PERMANENT, kNow - 30 * kDay);
    // Seven full days exceed the limit of 6. An hour less gives 601200 / 86400 = 6 whole days, so
    // the next file stays.
    _GUID aged = OnDisk(tagFileInfo::FFLAG_DATED, kNow - 7 * kDay);
    _GUID young = OnDisk(tagFileInfo::FFLAG_DATED, kNow - 7 * kDay + 3600);
    tagFileInfo inUse = FileInfo(tagFileInfo::FFLAG_DATED);
    // As old as the permanent file but dated, so only its place in the table can keep this one.
    m_clock.Set(kNow - 30 * kDay);
    OnCaller([&] {
        IFMFile* file = nullptr;
        ASSERT_EQ(0, Manager()->CreateFile(file, inUse));
        IFMBlock* block = nullptr;
        file->GetBlock(block, 1, 1);
        CRtMessageBlock* data = Bytes("abc");
        block->WriteData(3, 0, *data);
        data->DestroyChained();
        block->ReleaseReference();
        static_cast<CFMFile*>(file)->SaveFileInfo();
        file->ReleaseReference();
    });
    Settle();
    m_clock.Set(kNow);
    std::string dir = Manager()->GetDataDir();
    // A folder with a cache file's extension and a file with a name too short for one must both be
    // passed over.
    ASSERT_EQ(0, mkdir((dir + "{folder}.sdd").c_str(), 0700));
    std::ofstream(dir + "a.sd") << "short";

    LogCapture log;
    Tick();
    Settle();
    EXPECT_FALSE(Exists(PathOf(temporary, ".sdi")));
    EXPECT_FALSE(Exists(PathOf(temporary, ".sdd")));
    EXPECT_TRUE(Exists(PathOf(permanent, ".sdi")));
    EXPECT_FALSE(Exists(PathOf(aged, ".sdi")));
    EXPECT_FALSE(Exists(PathOf(aged, ".sdd")));
    EXPECT_TRUE(Exists(PathOf(young, ".sdi")));
    EXPECT_TRUE(Exists(PathOf(inUse.fileID, ".sdi")));
    EXPECT_TRUE(Exists(dir + "{folder}.sdd"));
    EXPECT_TRUE(Exists(dir + "a.sd"));
    EXPECT_EQ(1u, Count(log.Info(), "CFileManager::HouseKeeping_m. Out Time:"));

    // Not again within the day, and again once it has passed.
    m_clock.Advance(CRtTimeValue(600L));
    _GUID later = OnDisk(tagFileInfo::FFLAG_TEMPORARY, kNow + 600);
    // OnDisk has put the clock back to kNow, so the ten minutes must be set again before the tick.
    m_clock.Set(kNow + 600);
    Tick();
    Settle();
    EXPECT_TRUE(Exists(PathOf(later, ".sdi")));
    // Now a full day has passed since the last run, and the temporary file goes although it is far
    // below the age limit.
    m_clock.Advance(CRtTimeValue(kDay));
    Tick();
    Settle();
    EXPECT_FALSE(Exists(PathOf(later, ".sdi")));
    // The same limit asked directly: 6 days is still in time, 7 is out.
    EXPECT_EQ(0, Manager()->FileTimeOut(6));
    EXPECT_EQ(1, Manager()->FileTimeOut(7));
    OnCaller([&] { Manager()->DetachFile(inUse.fileID); });
    rmdir((dir + "{folder}.sdd").c_str());
}

}  // namespace
