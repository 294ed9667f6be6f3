// The manager's start files: read once at construction from the folder the settings name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "support/ConfManagerDoubles.h"
#include "support/LogCapture.h"
#include "support/TestConfSite.h"
#include "support/TestConfigFile.h"

namespace {

using confmanagertest::TestManager;

// The settings and the files must be in place before a manager is constructed, because it reads
// them in its constructor. Each test therefore writes first and creates its manager afterwards.
class StartFiles : public testing::Test {
protected:
    // BRVK_RT_HOME has to be set already, since a null result from getenv must not be made into a
    // string.
    StartFiles() : folder(std::string(getenv("BRVK_RT_HOME")) + "/start") {
        EXPECT_TRUE(site.Started());
        // The result is ignored because the folder may remain from an earlier test; the destructor
        // removes only the files in it.
        mkdir(folder.c_str(), 0700);
        EXPECT_TRUE(WriteTestConfig("[CONFMANAGER]\nSTART_FILES_DIR=" + folder + "\n"));
    }
    ~StartFiles() override {
        remove((folder + "/siteconfig.xml").c_str());
        remove((folder + "/loginconfig.xml").c_str());
    }
    // The temporary stream closes at the end of its statement, so the text is written before the
    // mode changes. chmod sets the mode exactly, whatever the umask allowed at creation.
    void Write(const std::string& aName, const std::string& aText, mode_t aMode) {
        std::string path = folder + "/" + aName;
        std::ofstream(path, std::ios::trunc) << aText;
        ASSERT_EQ(0, chmod(path.c_str(), aMode));
    }

    TestConfSite site;
    const std::string folder;
};

TEST_F(StartFiles, TheSiteFileSetsTheSiteAndAPrivateLoginFileLogsInWithoutLoggingThePassword) {
    // For each login file, logins is the number of login requests the constructor should add, and
    // role is what the manager reports afterwards.
    const struct {
        const char* name;
        const char* login;
        mode_t mode;
        size_t logins;
        int role;
    } cases[] = {
        {"private", "ann\npa ss&word\n", 0600, 1, 1},
        // The last character of a line without its end is taken for the end.
        {"no final line end", "ann\npa ss&word!", 0600, 1, 1},
        {"read-only private", "ann\npa ss&word\n", 0400, 1, 1},
        {"readable by others", "ann\npa ss&word\n", 0644, 0, 0},
        {"group-writable", "ann\npa ss&word\n", 0620, 0, 0},
        {"no user", "", 0600, 0, 0},
    };
    for (const auto& c : cases) {
        Write("siteconfig.xml", site.Url() + "\n", 0644);
        Write("loginconfig.xml", c.login, c.mode);
        // The site lives through all cases, so each one compares against the counts taken just
        // before its manager is made.
        size_t sites = site.RequestsTo("siteInfo"), logins = site.RequestsTo("cas/auth2");
        // The capture starts before the manager because the messages come from its constructor.
        LogCapture log;
        std::unique_ptr<TestManager> manager(new TestManager);
        EXPECT_EQ(sites + 1, site.RequestsTo("siteInfo")) << c.name;
        // Four characters are asked for and the fifth stays zero from the initialiser, so "acme"
        // is terminated in any case.
        char name[5] = {};
        manager->GetSiteName(name, 4);
        EXPECT_STREQ("acme", name) << c.name;
        EXPECT_EQ(logins + c.logins, site.RequestsTo("cas/auth2")) << c.name;
        EXPECT_EQ(c.role, manager->GetLoginUserRole()) << c.name;
        EXPECT_FALSE(log.InfoHas("pa ss&word")) << c.name;
        EXPECT_FALSE(log.Error().find("pa ss&word") != std::string::npos) << c.name;
        // The mask picks the group and other bits: 0644 leaves 044 and 0620 leaves 020, so both
        // must be reported as ignored, while 0600 and 0400 leave nothing.
        if (c.mode & 077) {
            EXPECT_TRUE(log.InfoHas("loginconfig.xml ignored")) << c.name;
        }
    }
}

TEST_F(StartFiles, AnOverlongSiteLineIsCutAndItsRestIsNotReadAsTheNextLine) {
    const std::string url = site.Url("/" + std::string(60, 'a'));
    Write("siteconfig.xml", url + "\n", 0644);
    // The user line has 64 characters, of which 48 are kept. Were the 16 left over read as the
    // next line, they would be taken for the password.
    Write("loginconfig.xml", "ann-" + std::string(60, 'x') + "\npa ss&word\n", 0600);
    LogCapture log;
    TestManager manager;
    EXPECT_TRUE(log.InfoHas("CConfManagerCore function SetSite" + url.substr(0, 48) + " this="));
    // The password is the second line, not the rest of the first.
    EXPECT_TRUE(log.InfoHas("CConfManagerCore function Login" +
                            ("ann-" + std::string(60, 'x')).substr(0, 48) + " this="));
    ASSERT_EQ(1u, site.RequestsTo("cas/auth2"));
    // The name that reaches the site is "ann-" and 44 more characters, 48 in all.
    EXPECT_EQ(std::string("ann-") + std::string(44, 'x'),
              TestConfSite::Param(site.Object(site.Requests().size() - 1), "userName"));
}

TEST_F(StartFiles, ALoginFileReachedThroughALinkIsRefused) {
    // The target itself has mode 0600, which is accepted for a plain file, so only the link can be
    // the reason for the refusal.
    Write("real-login", "ann\npa ss&word\n", 0600);
    ASSERT_EQ(0, symlink((folder + "/real-login").c_str(), (folder + "/loginconfig.xml").c_str()));
    LogCapture log;
    TestManager manager;
    EXPECT_EQ(0u, site.RequestsTo("cas/auth2"));
    EXPECT_TRUE(log.InfoHas("loginconfig.xml ignored"));
    // The fixture's destructor removes the link but does not know this file.
    remove((folder + "/real-login").c_str());
}

TEST_F(StartFiles, AbsentFilesAreSkipped) {
    LogCapture log;
    TestManager manager;
    EXPECT_TRUE(site.Requests().empty());
    // Each absent file gets its own message, so a missing site file does not keep the login file
    // from being tried.
    EXPECT_TRUE(log.InfoHas("CConfManagerCore open siteconfig.xml file fail"));
    EXPECT_TRUE(log.InfoHas("CConfManagerCore open loginconfig.xml file fail"));
}

}  // namespace
