// At exit the clean-up takes the file manager while other threads still let go of what they
// hold: files and blocks released after it has gone must end without touching it. The clean-up
// ends the manager for the rest of the process, so this is a program of its own.
#include <gtest/gtest.h>

#include <string>

#include "support/FileCacheFixture.h"
#include "util/h/RtUtilClasses.h"

namespace {

class LateReleaseTest : public FileCacheFixture {
protected:
    // The manager is gone by then; what its stop would have left has run in the test.
    void TearDown() override {}

    CRtAutoPtr<CFMFile> MakeFilled(const tagFileInfo& aInfo) {
        CRtAutoPtr<CFMFile> file = Make(aInfo);
        OnCaller([&] {
            IFMBlock* block = nullptr;
            ASSERT_EQ(0, file->GetBlock(block, 1, 1));
            CRtMessageBlock* data = Bytes(std::string(100, 'b'));
            EXPECT_EQ(0, block->WriteData(100, 0, *data));
            data->DestroyChained();
            block->ReleaseReference();
        });
        return file;
    }
};

TEST_F(LateReleaseTest, FilesAndBlocksReleasedAfterTheManagerHasGoneEndCleanly) {
    const tagFileInfo temporary = FileInfo(tagFileInfo::FFLAG_TEMPORARY);
    const tagFileInfo described = FileInfo(tagFileInfo::FFLAG_DATED);
    CRtAutoPtr<CFMFile> temporaryFile = MakeFilled(temporary);
    CRtAutoPtr<CFMFile> describedFile = MakeFilled(described);
    Settle();

    // On the caller thread, whose timer queue holds the manager's timer.
    OnCaller([] { CRtCleanUpBase::CleanupAll(); });
    ASSERT_EQ(nullptr, CFileManager::Instance());

    OnCaller([&] {
        for (CRtAutoPtr<CFMFile>* file : {&temporaryFile, &describedFile}) {
            (*file)->Destory(1);
            EXPECT_TRUE((*file)->GetBlocks().empty());
            *file = nullptr;
        }
    });
    OnCaller([] {});
}

}  // namespace
