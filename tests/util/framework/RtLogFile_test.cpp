/*
 * Drives one log file at a time through its life: creation, stamped lines, buffered flushes, the
 * size limit and closing. A test constructs the file, gives it a size limit and a number of lines
 * per flush through RefreshSettings, writes, and compares the bytes on disk with a text built from
 * PidLine, Line and a closing marker. The fixture's fake clock fixes the stamp, which makes such
 * exact comparisons possible. The last tests turn to permissions and to paths that must be
 * refused.
 */
#include "util/framework/RtLogFile.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "support/FakeClock.h"

namespace {

const char kEndMarker[] = ">>>>> End of Log <<<<<\n";
const char kEndOfFile[] =
    "-----------------------------  END OF FILE  -----------------------------\n";

// BRVK_RT_HOME must be set before these tests run, since a std::string cannot be made from a null
// pointer.
std::string Home() { return getenv("BRVK_RT_HOME"); }

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// lstat looks at the link itself, so a link with a missing target still counts as existing.
bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string PidLine() { return "$PID: " + std::to_string(getpid()) + "\n"; }

// Every line of these tests is stamped 2024-02-29 23:59:59.250 local time.
class LogFile : public testing::Test {
protected:
    // The 250000 microseconds give the ".250" of the stamps. The result of mkdir is ignored
    // because the directory may be there from an earlier test.
    LogFile() : m_clock(LocalSeconds(), 250000), m_dir(Home() + "/logfile") {
        mkdir(m_dir.c_str(), 0700);
    }

    static long LocalSeconds() {
        struct tm local = {};
        // mktime wants years since 1900 and months from 0, so February is 1; the -1 below lets it
        // work out daylight saving time itself.
        local.tm_year = 2024 - 1900;
        local.tm_mon = 1;
        local.tm_mday = 29;
        local.tm_hour = 23;
        local.tm_min = 59;
        local.tm_sec = 59;
        local.tm_isdst = -1;
        return static_cast<long>(mktime(&local));
    }

    static std::string Line(const std::string& level, const std::string& text) {
        // The line holds the identifier of the calling thread, so expected lines must be built on
        // the thread that writes.
        return "$20240229 23:59:59.250 " +
               std::to_string(static_cast<unsigned long>(pthread_self())) + " " + level + ": " +
               text + "\n";
    }

    std::string Path(const char* name) const { return m_dir + "/" + name; }

    FakeClock m_clock;
    std::string m_dir;
};

TEST_F(LogFile, LinesAreStampedWithTheModuleOnlyWhenDisplayed) {
    std::string path = Path("format.log");
    {
        CRtLogFile file(path.c_str());
        // The first argument is the size limit, here far out of reach, and the second the number
        // of lines per flush.
        file.RefreshSettings(1 << 20, 1);
        file.Write("WARN", "NET", "CRtFoo::Bar, len=5", true);
        file.Write("info", "NET", "CRtFoo::Baz, rv=0", false);
    }
    EXPECT_EQ(PidLine() + Line("WARN", "[NET] CRtFoo::Bar, len=5") +
                  Line("info", "CRtFoo::Baz, rv=0") + kEndMarker,
              ReadAll(path));
}

TEST_F(LogFile, LinesAreWrittenEveryNLinesOverThePreviousEndMarker) {
    std::string path = Path("flush.log");
    CRtLogFile file(path.c_str());
    file.RefreshSettings(1 << 20, 3);
    std::string flushed = PidLine();
    std::string pending;
    for (int n = 1; n <= 7; ++n) {
        std::string text = "line " + std::to_string(n);
        file.Write("info", "", text.c_str(), false);
        pending += Line("info", text);
        if (n % 3 == 0) {
            flushed += pending;
            pending.clear();
        }
        EXPECT_EQ(n < 3 ? "" : flushed + kEndMarker, ReadAll(path)) << "after line " << n;
    }
}

TEST_F(LogFile, EndsWithEndOfFileWhenAFlushReachesTheLimit) {
    // The fixed clock and the single thread make all "x" lines equally long, so a limit can be
    // placed to the byte.
    const size_t line = Line("info", "x").size();
    struct Case {
        uint64_t limit;
        int fullAfter;
    };
    const Case cases[] = {
        {PidLine().size() + 2 * line, 2},      // reached exactly
        {PidLine().size() + 2 * line + 1, 3},  // passed by the third line
        {1, 1},
    };
    for (const Case& c : cases) {
        std::string path = Path("limit.log");
        CRtLogFile file(path.c_str());
        file.RefreshSettings(c.limit, 1);
        std::string lines = PidLine();
        for (int n = 1; n <= c.fullAfter; ++n) {
            EXPECT_FALSE(file.IsFull()) << c.limit << " line " << n;
            file.Write("info", "", "x", false);
            lines += Line("info", "x");
        }
        EXPECT_TRUE(file.IsFull()) << c.limit;
        EXPECT_EQ(lines + kEndOfFile, ReadAll(path)) << c.limit;
    }
}

TEST_F(LogFile, ClosingWritesWhatIsBuffered) {
    struct Case {
        unsigned lines;  // 0: never given settings
        int written;
        std::string (*expected)();
    };
    // A file that got settings but no lines still closes with its PID line and marker, while one
    // without settings stays empty.
    const Case cases[] = {
        {5, 2, [] { return PidLine() + Line("ERROR", "x") + Line("ERROR", "x") + kEndMarker; }},
        {5, 0, [] { return PidLine() + kEndMarker; }},
        {0, 0, [] { return std::string(); }},
    };
    for (const Case& c : cases) {
        std::string path = Path("close.log");
        auto file = std::make_unique<CRtLogFile>(path.c_str());
        if (c.lines) file->RefreshSettings(1 << 20, c.lines);
        for (int n = 0; n < c.written; ++n) file->Write("ERROR", "", "x", false);
        EXPECT_EQ("", ReadAll(path));
        // Destroying the object is what writes the buffer; up to here the file is empty.
        file.reset();
        EXPECT_EQ(c.expected(), ReadAll(path)) << c.lines << "/" << c.written;
    }
}

TEST_F(LogFile, OverlongLineIsCutToTheBufferAndStillEndsItsLine) {
    std::string path = Path("long.log");
    {
        CRtLogFile file(path.c_str());
        file.RefreshSettings(1 << 20, 1);
        file.Write("info", "", std::string(5000, 'x').c_str(), false);
        file.Write("info", "", "after", false);
    }
    std::string text = ReadAll(path);
    // The search starts behind the PID line, so it finds the end of the cut line and not that of
    // the first.
    size_t firstEnd = text.find('\n', PidLine().size());
    ASSERT_NE(std::string::npos, firstEnd);
    EXPECT_EQ(2048u + 22u, firstEnd + 1);  // the PID line and the cut line fill the buffer
    EXPECT_EQ(Line("info", "after") + kEndMarker, text.substr(firstEnd + 1));
}

TEST_F(LogFile, IsCreatedOwnerOnlyAndEmptied) {
    std::string path = Path("old.log");
    std::ofstream(path) << "old content";
    // The looser mode is set on purpose: finding 0600 afterwards proves that an existing file is
    // tightened too, not just a new one.
    chmod(path.c_str(), 0644);
    CRtLogFile file(path.c_str());
    struct stat st;
    ASSERT_EQ(0, stat(path.c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);
    EXPECT_EQ("", ReadAll(path));
}

TEST_F(LogFile, RefusesLinksAndDirectoriesItDoesNotOwn) {
    std::string real = Path("real");
    mkdir(real.c_str(), 0700);
    std::string victim = real + "/victim.log";
    std::ofstream(victim) << "keep";
    symlink(victim.c_str(), Path("link.log").c_str());
    symlink(real.c_str(), Path("dirlink").c_str());
    std::string foreign = Path("foreign");
    mkdir(foreign.c_str(), 0777);
    bool root = geteuid() == 0;
    // Giving a directory to another user takes root, so the row that uses it is skipped for other
    // users.
    if (root) chown(foreign.c_str(), 65534, 65534);

    struct Case {
        std::string open;
        std::string mustStay;  // a path whose content must not change ("" = must not exist)
        bool run;
    };
    // The rows put a link at the file itself and at its directory, also with a doubled and a
    // trailing slash, then try a foreign and a missing directory.
    const Case cases[] = {
        {Path("link.log"), victim, true},
        {Path("dirlink") + "/new.log", real + "/new.log", true},
        {Path("dirlink") + "//new.log", real + "/new.log", true},
        {Path("dirlink") + "/", real + "/", true},
        {foreign + "/new.log", foreign + "/new.log", root},
        {Path("missing") + "/new.log", Path("missing"), true},
    };
    for (const Case& c : cases) {
        if (!c.run) continue;
        std::string before = Exists(c.mustStay) ? ReadAll(c.mustStay) : "";
        bool existed = Exists(c.mustStay);
        {
            CRtLogFile file(c.open.c_str());
            file.RefreshSettings(1 << 20, 1);
            // Writing to a refused file must do nothing, neither through the link nor by creating
            // the path.
            file.Write("ERROR", "", "planted", false);
        }
        EXPECT_EQ(existed, Exists(c.mustStay)) << c.open;
        if (existed) {
            EXPECT_EQ(before, ReadAll(c.mustStay)) << c.open;
        }
    }
    EXPECT_EQ("keep", ReadAll(victim));
}

}  // namespace
