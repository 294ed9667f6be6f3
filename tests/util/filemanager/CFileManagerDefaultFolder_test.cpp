#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/ThreadTestUtil.h"
#include "util/filemanager/CFileManager.h"

namespace {

mode_t ModeOf(const std::string& aPath) {
    struct stat st;
    return lstat(aPath.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Without a library home the cache goes to the user's own cache folder, private from the
// folder of the product down. The folders are chosen once per process, so this is the only
// test of its program.
TEST(CFileManagerDefaultFolder, WithoutALibraryHomeTheCacheIsInTheUsersCacheFolder) {
    std::string home = getenv("BRVK_RT_HOME");
    std::string xdg = home + "/xdg";
    ASSERT_EQ(0, mkdir(xdg.c_str(), 0755));
    setenv("XDG_CACHE_HOME", xdg.c_str(), 1);
    unsetenv("BRVK_RT_HOME");
    threadtest::TaskThread caller;
    caller.Run([] { CFileManager::Instance()->Initialize(CRtString("  "), 0, 0); });
    setenv("BRVK_RT_HOME", home.c_str(), 1);

    std::string expected = xdg + "/confdesk/confcache/" + std::to_string(getpid()) + "/";
    EXPECT_EQ(expected, std::string(CFileManager::Instance()->GetDataDir()));
    EXPECT_EQ(0700u, ModeOf(xdg + "/confdesk"));
    EXPECT_EQ(0700u, ModeOf(xdg + "/confdesk/confcache"));
    EXPECT_EQ(0700u, ModeOf(expected));
    EXPECT_TRUE(CFileManager::Instance()->IsDataDirPrivate());
    caller.Run([] { CFileManager::Instance()->UnInitialize(); });
    EXPECT_NE(0, access(expected.c_str(), F_OK));
}

}  // namespace
