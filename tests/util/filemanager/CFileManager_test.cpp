/*
 * Checks the file manager as a whole: the table of files and its attach counts, starting and
 * stopping, the timer's statistics, identifiers, and the folders it creates and wipes. Calls on
 * the table run on the caller thread through OnCaller. CreateFile and GetFile hand the caller a
 * reference to release, while the table keeps the file until it is detached or replaced. Tests
 * that stop the manager start it again before they end, because the fixture expects it running.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "support/FileCacheFixture.h"
#include "support/LogCapture.h"

namespace {

// Counts from the start of the captured text, so a test that compares counts over time sees
// running totals.
size_t Count(const std::string& aText, const std::string& aWord) {
    size_t count = 0;
    for (size_t at = aText.find(aWord); at != std::string::npos; at = aText.find(aWord, at + 1))
        ++count;
    return count;
}

// Gives 0 for a path that can't be examined, so a missing folder fails a comparison with 0700. The
// mask keeps the set-id and sticky bits, which would then show up as a difference too.
mode_t ModeOf(const std::string& aPath) {
    struct stat st;
    return lstat(aPath.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Looks at the name itself and not at a link's target, so a dangling link still exists for these
// tests.
bool Exists(const std::string& aPath) {
    struct stat st;
    return lstat(aPath.c_str(), &st) == 0;
}

class CFileManagerTest : public FileCacheFixture {};

TEST_F(CFileManagerTest, EveryFileOperationRefusesTheEmptyIdentifier) {
    LogCapture log;
    OnCaller([] {
        IFMFile* file = nullptr;
        IFMBlock* block = nullptr;
        // A default description carries the empty identifier, which is what CreateFile must
        // refuse.
        tagFileInfo info;
        EXPECT_EQ(10008, Manager()->CreateFile(file, info));
        EXPECT_EQ(10008, Manager()->GetFile(file, FMFileID_None, 1));
        EXPECT_EQ(10008, Manager()->GetFileBlock(block, FMFileID_None, 1, 1));
        EXPECT_EQ(10008, Manager()->AttachFile(FMFileID_None));
        EXPECT_EQ(10008, Manager()->DetachFile(FMFileID_None));
        EXPECT_EQ(10008, Manager()->RemoveFileBlock(FMFileID_None, 1, block));
        EXPECT_TRUE(Manager()->GetFileBlocks(FMFileID_None).empty());
    });
    EXPECT_EQ(1u, Count(log.Error(), "Assert failed: FMFileID_None != fileInfo.fileID"));
    // One line for each of the six calls that take a bare identifier; CreateFile checks the one in
    // its description and has its own line above.
    EXPECT_EQ(6u, Count(log.Error(), "Assert failed: FMFileID_None != fileHandle"));
}

TEST_F(CFileManagerTest, AFileLivesUntilItsLastGroupDetachesIt) {
    tagFileInfo info = FileInfo(tagFileInfo::FFLAG_TEMPORARY);
    OnCaller([&] {
        IFMFile* file = nullptr;
        ASSERT_EQ(0, Manager()->CreateFile(file, info));
        // The table holds its own reference, so the file survives this release.
        file->ReleaseReference();
        EXPECT_EQ(0, Manager()->AttachFile(info.fileID));
        EXPECT_EQ(0, Manager()->AttachFile(info.fileID));
        // Two attaches need two detaches: after this one a group is left and the lookup below
        // still succeeds.
        EXPECT_EQ(0, Manager()->DetachFile(info.fileID));
        ASSERT_EQ(0, Manager()->GetFile(file, info.fileID, 0));
        file->ReleaseReference();
        // The count reaches zero and the file leaves the table, so every later call with this
        // identifier answers not found.
        EXPECT_EQ(0, Manager()->DetachFile(info.fileID));
        EXPECT_EQ(10011, Manager()->GetFile(file, info.fileID, 0));
        EXPECT_EQ(nullptr, file);
        EXPECT_EQ(10011, Manager()->DetachFile(info.fileID));
        EXPECT_EQ(10011, Manager()->AttachFile(info.fileID));

        // Never attached: the first detach ends it.
        ASSERT_EQ(0, Manager()->CreateFile(file, info));
        file->ReleaseReference();
        EXPECT_EQ(0, Manager()->DetachFile(info.fileID));
        EXPECT_EQ(10011, Manager()->GetFile(file, info.fileID, 0));
    });
}

TEST_F(CFileManagerTest, ASecondFileUnderOneIdentifierReplacesAndEndsTheFirst) {
    tagFileInfo info = FileInfo(tagFileInfo::FFLAG_TEMPORARY);
    IFMFile* first = nullptr;
    OnCaller([&] {
        IFMFile* second = nullptr;
        ASSERT_EQ(0, Manager()->CreateFile(first, info));
        IFMBlock* block = nullptr;
        ASSERT_EQ(0, first->GetBlock(block, 1, 1));
        // The block stays in its slot and holds the first file, a tie that only destroying the
        // file can break.
        block->ReleaseReference();
        ASSERT_EQ(0, Manager()->CreateFile(second, info));
        IFMFile* found = nullptr;
        ASSERT_EQ(0, Manager()->GetFile(found, info.fileID, 0));
        EXPECT_EQ(second, found);
        found->ReleaseReference();
        // The first was destroyed: its blocks no longer hold it.
        EXPECT_TRUE(first->GetBlocks().empty());
        second->ReleaseReference();
        Manager()->DetachFile(info.fileID);
    });
    // Work still under way may hold the first file, so its count is checked only after that has
    // finished. The one reference left is the test's own from CreateFile.
    Settle();
    OnCaller([&] {
        EXPECT_EQ(1u, static_cast<CFMFile*>(first)->GetReference());
        first->ReleaseReference();
    });
}

TEST_F(CFileManagerTest, InitializingAgainChangesNothingAndStoppedHopsRefuse) {
    std::string dataDir = Manager()->GetDataDir();
    LogCapture log;
    // A second start reports success but must keep the folder and the 64 MB limit already chosen.
    // The capture began after the fixture's own start, so the single log line comes from this
    // call.
    OnCaller([] { EXPECT_EQ(0, Manager()->Initialize(CRtString("/elsewhere"), 6, 1)); });
    EXPECT_EQ(dataDir, std::string(Manager()->GetDataDir()));
    EXPECT_EQ(FileCacheFixture::Manager()->GetMemoMax(), 64u << 20);
    EXPECT_EQ(1u, Count(log.Info(), "CFileManager::Initialize, dataDir="));

    OnCaller([] {
        Manager()->UnInitialize();
        // Stopping twice must do no harm.
        Manager()->UnInitialize();
        bool ran = false;
        // The functor captures a local variable, so a stopped manager must refuse it outright and
        // not keep it for later.
        EXPECT_EQ(10015, Manager()->Switch2ReadwrThread(new LambdaFunctor([&] { ran = true; }), 1));
        EXPECT_EQ(10015, Manager()->Switch2CallerThread(new LambdaFunctor([&] { ran = true; }), 0));
        // A null functor is reported as such even while stopped, so that check comes before the
        // running check.
        EXPECT_EQ(10007, Manager()->Switch2ReadwrThread(nullptr, 0));
        EXPECT_FALSE(ran);
        // Starts again for the fixture's own stop at the end.
        Manager()->Initialize(CRtString(), 0, 0);
    });
}

TEST_F(CFileManagerTest, StatisticsAreWrittenAtTheSecondTickAndEveryThirdAfter) {
    LogCapture log;
    std::vector<size_t> lines;
    for (int tick = 1; tick <= 8; ++tick) {
        Tick();
        lines.push_back(Count(log.Info(), "CFileManager::OnTimer, statistics "));
    }
    // Running totals after each tick: they rise at ticks 2, 5 and 8.
    EXPECT_EQ((std::vector<size_t>{0, 1, 1, 1, 2, 2, 2, 3}), lines);
    EXPECT_NE(std::string::npos, log.Info().find(" cache: [memo-Max=67108864 Cur="));
}

TEST_F(CFileManagerTest, IdentifiersReadBackAndSortByTheirNumbers) {
    EXPECT_EQ("{00000000-0000-0000-0000-000000000000}", FMFileIDToString(FMFileID_None));
    _GUID id;
    CoCreateFMFileID(id);
    _GUID back = FMFileID_None;
    EXPECT_TRUE(StringToFMFileID(FMFileIDToString(id), back));
    EXPECT_EQ(id, back);
    _GUID two = FMFileID_None, big = FMFileID_None;
    two.Data1 = 2;
    big.Data1 = 256;
    // Compared as little-endian bytes, 256 (00 01) would sort before 2 (02 00). The order must
    // come from the numbers.
    EXPECT_TRUE(two < big);
    EXPECT_FALSE(big < two);
    _GUID partial = FMFileID_None;
    // A text cut short is refused, but the part already read, hexadecimal A, stays in the output.
    // A caller can't count on an unchanged identifier after a failure.
    EXPECT_FALSE(StringToFMFileID("{0000000A-00", partial));
    EXPECT_EQ(10u, partial.Data1);
}

// The cache is the user's own: a private folder under the library home, 0700 all the way.
TEST_F(CFileManagerTest, TheCacheFolderIsPrivateAndNamedByTheProcess) {
    std::string home = getenv("BRVK_RT_HOME");
    // The variable may come with or without a trailing slash, and the expected path needs exactly
    // one.
    if (home.back() != '/') home += '/';
    std::string expected = home + "confcache/" + std::to_string(getpid()) + "/";
    EXPECT_EQ(expected, std::string(Manager()->GetDataDir()));
    EXPECT_EQ(0700u, ModeOf(home + "confcache"));
    EXPECT_EQ(0700u, ModeOf(expected));
    EXPECT_TRUE(Manager()->IsDataDirPrivate());
}

// A wipe takes this process's folder and those of processes that have ended; it leaves a
// running process's folder, follows no link and touches nothing outside.
TEST_F(CFileManagerTest, AWipeRemovesOnlyFoldersOfOursThatNoRunningClientUses) {
    std::string cache = Manager()->GetCacheDir();
    pid_t ended = fork();
    // _exit skips the exit handlers inherited from the test program. The parent must then reap the
    // child, because an unreaped process still answers as existing.
    if (ended == 0) _exit(0);
    ASSERT_GT(ended, 0);
    ASSERT_EQ(ended, waitpid(ended, nullptr, 0));
    std::string endedDir = cache + std::to_string(ended);
    // Process 1 is always running, so its folder stands for that of another live client.
    std::string runningDir = cache + "1";
    std::string outside = std::string(getenv("BRVK_RT_HOME")) + "/outside";
    ASSERT_EQ(0, mkdir(endedDir.c_str(), 0700));
    ASSERT_EQ(0, mkdir((endedDir + "/nested").c_str(), 0700));
    std::ofstream(endedDir + "/nested/{X}.sdd") << "old";
    ASSERT_EQ(0, mkdir(runningDir.c_str(), 0700));
    ASSERT_EQ(0, mkdir(outside.c_str(), 0700));
    std::ofstream(outside + "/keep") << "keep";
    std::string own = Manager()->GetDataDir();
    // The wipe must remove this link along with the folder and leave its target alone.
    ASSERT_EQ(0, symlink(outside.c_str(), (own + "link").c_str()));

    OnCaller([] { Manager()->UnInitialize(); });
    EXPECT_FALSE(Exists(own));
    EXPECT_FALSE(Exists(endedDir));
    EXPECT_TRUE(Exists(runningDir));
    EXPECT_TRUE(Exists(outside + "/keep"));

    // A link in place of a folder is never followed into.
    ASSERT_EQ(0, symlink(outside.c_str(), (cache + "linked").c_str()));
    // With a trailing slash the system resolves a link to its target, so this spelling is the one
    // most likely to lead the removal outside.
    CFileManager::RemoveDir(cache + "linked/");
    EXPECT_TRUE(Exists(outside + "/keep"));
    OnCaller([] { Manager()->Initialize(CRtString(), 0, 0); });
    EXPECT_TRUE(Exists(own));
    // The wipe rightly leaves this folder, so the test removes it itself.
    rmdir(runningDir.c_str());
    unlink((cache + "linked").c_str());
}

// A plain test without the fixture, since these folder functions are static and need no running
// manager.
TEST(CFileManagerFolders, CreateDirMakesEveryMissingParentAndRemoveDirTheWholeTree) {
    std::string base = std::string(getenv("BRVK_RT_HOME")) + "/tree";
    LogCapture log;
    EXPECT_EQ(0, CFileManager::CreateDir(base + "/a/b/"));
    // The library home exists already, so three folders are made: tree, a and b.
    EXPECT_EQ(3u, Count(log.Info(), "CFileManager::CreateDir. mkdir:"));
    EXPECT_TRUE(CFileManager::DirExists(base + "/a/b"));
    EXPECT_EQ(CFileManager::DirExists(base + "/a/b"), CFileManager::DirExists(base + "/a/b/"));
    std::ofstream(base + "/a/file") << "x";
    // A plain file is no folder, though it does exist as a file.
    EXPECT_EQ(0, CFileManager::DirExists(base + "/a/file"));
    EXPECT_EQ(1, CFileManager::FieExists(base + "/a/file"));
    CFileManager::RemoveDir(base + "/");
    EXPECT_FALSE(Exists(base));
    // The tree is already gone, and removing it again must simply return.
    CFileManager::RemoveDir(base + "/");
}

}  // namespace
