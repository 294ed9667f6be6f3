// The logger is made once per process from the settings it finds then, so every case runs
// in a child process with a home of its own; the parent reads the files it left behind.
#include "util/h/RtLog.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/FakeClock.h"
#include "util/h/RtDebug.h"
#include "util/h/RtString.h"

namespace {

namespace fs = std::filesystem;

// Closes a file that may still grow; the one below closes a file that has reached its size limit.
const char kEndMarker[] = ">>>>> End of Log <<<<<\n";
const char kEndOfFile[] =
    "-----------------------------  END OF FILE  -----------------------------\n";

// ---- the child process ---------------------------------------------------------------------

enum class Leave { kExit, kKill };

// Takes the month as 1 to 12 and converts it for mktime. The result depends on the local time
// zone, as do the stamps and file dates it is compared with.
long LocalSeconds(int year, int month, int day, int hour, int minute, int second) {
    struct tm local = {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return static_cast<long>(mktime(&local));
}

// Runs body in a child whose library home is home, under a test clock that starts at
// 2024-02-29 12:00:00 local time and stays until the very end, so that even the exit lines
// keep its date.
// The child leaves with body's result (normal exit, so exit handlers write the buffered lines)
// or is killed after it. Returns the child's pid; its exit is checked here, and a child that
// hangs is killed and fails the test.
pid_t RunChild(const std::string& home, const std::function<int(FakeClock&)>& body,
               Leave leave = Leave::kExit) {
    fflush(nullptr);  // or the child would print the parent's pending output again
    pid_t pid = fork();
    if (pid == 0) {
        // Must come before the first log call, because the logger reads its settings once. For the
        // same reason the parent must not log before the fork, or the child would inherit a logger
        // that is already made.
        setenv("BRVK_RT_HOME", home.c_str(), 1);
        // Allocated and never deleted, because exit destroys static objects in reverse order of
        // construction and could otherwise take the clock away before the logger writes its
        // closing line.
        static FakeClock* const s_pClock = new FakeClock(LocalSeconds(2024, 2, 29, 12, 0, 0));
        int rc = body(*s_pClock);
        // SIGKILL cannot be caught, so no exit handler runs and buffered lines are lost. The
        // result of body is lost as well, so a case that kills must do its checks in the parent.
        if (leave == Leave::kKill) kill(getpid(), SIGKILL);
        // The child has to end here: if it returned, it would go on running the parent's remaining
        // tests.
        exit(rc);
    }
    EXPECT_GT(pid, 0);
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // waitpid has no timeout of its own, so the loop polls every 5 milliseconds and gives up after
    // 30 seconds.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Waits for the killed child as well, so that it does not stay behind as a zombie.
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "child " << pid << " hung";
            return pid;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (leave == Leave::kKill) {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    } else {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    }
    return pid;
}

// A child's own check: reports on stderr and makes the child fail.
#define CHILD_CHECK(cond)                                                                 \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            fprintf(stderr, "%s:%d child check failed: %s\n", __FILE__, __LINE__, #cond); \
            return 1;                                                                     \
        }                                                                                 \
    } while (0)

// ---- homes and files -----------------------------------------------------------------------

void WriteSettings(const std::string& home, const std::string& ini) {
    std::string path = home + "/conf/brvk.ini";
    // Replaces the whole file, so settings from an earlier call are gone. The unnamed stream
    // closes at the end of the statement, which puts the text on disk before the mode is set and a
    // child starts.
    std::ofstream(path) << "[LOG]\n" << ini;
    chmod(path.c_str(), 0600);
}

// A fresh home below the test process's own, with conf/brvk.ini holding ini (none if empty).
std::string NewHome(const std::string& ini = "") {
    // Numbers the homes, so that no case finds the files or settings of another.
    static int s_count = 0;
    std::string home = std::string(getenv("BRVK_RT_HOME")) + "/case" + std::to_string(++s_count);
    fs::create_directories(home + "/conf");
    if (!ini.empty()) WriteSettings(home, ini);
    return home;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds program_kind_date_pid.index.log, for example with "info", "20240229" and index 0. The pid
// has to be that of the child that logged, which is why RunChild returns it.
std::string FileName(const char* kind, const char* date, pid_t pid, int index) {
    return std::string(program_invocation_short_name) + "_" + kind + "_" + date + "_" +
           std::to_string(pid) + "." + std::to_string(index) + ".log";
}

// Searches all directories below dir and returns bare names without their paths. With the error
// code a missing directory gives an empty set and not an exception.
std::set<std::string> LogFilesIn(const std::string& dir) {
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ignored)) {
        if (entry.path().extension() == ".log") names.insert(entry.path().filename().string());
    }
    return names;
}

mode_t ModeOf(const std::string& path) {
    struct stat st;
    // A missing file gives 0, which matches none of the modes the tests expect.
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

struct Entry {
    std::string stamp;   // "$YYYYMMDD hh:mm:ss.mmm"
    std::string thread;  // decimal thread identifier
    std::string rest;    // "level: text", the module part included
};

// A log file taken apart: its "$PID" line, its lines and how it closes.
struct ParsedLog {
    std::string pidLine;
    std::vector<Entry> entries;
    // Stays empty when the file ends with neither marker.
    std::string trailer;
    // Turns false when a line after the first has not the shape of a log line, or when the text
    // before the trailer does not end with a line break.
    bool wellFormed = true;

    // Leaves out the line that the logger writes about its own end at a normal exit, unless the
    // caller asks for it, so that most cases can list just their own lines.
    std::vector<std::string> Rests(bool withDestroyLine = false) const {
        std::vector<std::string> rests;
        for (const Entry& e : entries) {
            if (withDestroyLine || e.rest.find("CRtLog::Destroy") == std::string::npos) {
                rests.push_back(e.rest);
            }
        }
        return rests;
    }
};

// Splits "$YYYYMMDD hh:mm:ss.mmm <thread> <rest>"; false for any other shape.
bool SplitLine(const std::string& line, Entry* entry) {
    const std::string stamp = "$dddddddd dd:dd:dd.ddd";  // d: a decimal digit
    // The length is checked first, as the test of the space after the stamp would otherwise read
    // past a short line.
    if (line.size() <= stamp.size() + 1 || line[stamp.size()] != ' ') return false;
    for (size_t i = 0; i < stamp.size(); ++i) {
        // Every 'd' of the pattern stands for a digit and any other character for itself. The cast
        // is needed because isdigit is undefined for negative char values.
        if (stamp[i] == 'd' ? !isdigit(static_cast<unsigned char>(line[i])) : line[i] != stamp[i])
            return false;
    }
    size_t threadEnd = line.find(' ', stamp.size() + 1);
    // Two spaces in a row would mean an empty thread part, which is refused like a missing one.
    if (threadEnd == std::string::npos || threadEnd == stamp.size() + 1) return false;
    entry->stamp = line.substr(0, stamp.size());
    entry->thread = line.substr(stamp.size() + 1, threadEnd - stamp.size() - 1);
    entry->rest = line.substr(threadEnd + 1);
    // The entry is already filled when a thread part with other characters makes this false, so
    // callers must not use it then.
    return entry->thread.find_first_not_of("0123456789") == std::string::npos;
}

ParsedLog Parse(const std::string& text) {
    ParsedLog log;
    std::string body = text;
    // The trailer is cut off before the text is split; otherwise it would count as a malformed
    // line.
    for (const char* tail : {kEndMarker, kEndOfFile}) {
        size_t length = strlen(tail);
        if (body.size() >= length && body.compare(body.size() - length, length, tail) == 0) {
            log.trailer = tail;
            body.resize(body.size() - length);
        }
    }
    std::istringstream lines(body);
    std::string line;
    // The first line is taken as the PID line whatever it holds, so cases that care compare it
    // with PidLine. An empty text gives an empty pidLine and no entries.
    std::getline(lines, log.pidLine);
    while (std::getline(lines, line)) {
        Entry entry;
        if (SplitLine(line, &entry)) {
            log.entries.push_back(entry);
        } else {
            log.wellFormed = false;
        }
    }
    // getline returns a last line with or without its line break, so a line cut off at the end can
    // only be noticed here.
    if (!body.empty() && body.back() != '\n') log.wellFormed = false;
    return log;
}

ParsedLog ParseFile(const std::string& path) { return Parse(ReadAll(path)); }

std::string PidLine(pid_t pid) { return "$PID: " + std::to_string(pid); }

// ---- the cases -----------------------------------------------------------------------------

TEST(Log, DefaultsWriteEveryLineToTheInfoFileAndErrorsAlsoToTheErrorFile) {
    std::string home = NewHome();
    pid_t pid = RunChild(home, [](FakeClock& clock) {
        // Comes before the first log call, so that all lines, the closing one included, carry the
        // same stamp.
        clock.Set(LocalSeconds(2024, 2, 29, 12, 34, 56), 789000);
        RT_WARNING_TRACE("CRtFoo::Bar, len=" << 5);
        RT_INFO_TRACE("CRtFoo::Baz, char=" << 'A');
        RT_ERROR_TRACE("CRtFoo::Fail, rv=" << 10001);
        std::thread other([] { RT_STATE_TRACE("CRtFoo::Other, from another thread"); });
        // Joining before the next trace fixes the place of the other thread's line: it is the
        // fourth, index 3.
        other.join();
        RT_FUNC_TRACE("CRtFoo::Func, s=" << CRtString("text"));
        CRtLog::Instance()->TraceString(CRtLog::RT_LOG_LEVEL_INFO, 3, "unnamed module");
        // The same module logs before and after it gets its name, so its first line shows "[]" and
        // its second "[NET]".
        CHILD_CHECK(CRtLog::Instance()->RegisterModule(3, "NET") == RT_OK);
        CRtLog::Instance()->TraceString(CRtLog::RT_LOG_LEVEL_INFO, 3, "named module");
        return 0;
    });

    std::string dir = home + "/logs";
    EXPECT_EQ(0700u, ModeOf(dir));
    std::string info = FileName("info", "20240229", pid, 0);
    std::string error = FileName("error", "20240229", pid, 0);
    EXPECT_EQ((std::set<std::string>{info, error}), LogFilesIn(dir));
    EXPECT_EQ(0600u, ModeOf(dir + "/" + info));
    EXPECT_EQ(0600u, ModeOf(dir + "/" + error));

    ParsedLog infoLog = ParseFile(dir + "/" + info);
    EXPECT_TRUE(infoLog.wellFormed);
    EXPECT_EQ(PidLine(pid), infoLog.pidLine);
    EXPECT_EQ(kEndMarker, infoLog.trailer);
    const std::vector<std::string> expected = {
        "WARN: CRtFoo::Bar, len=5",      "info: CRtFoo::Baz, char=65",
        "ERROR: CRtFoo::Fail, rv=10001", "stat: CRtFoo::Other, from another thread",
        "func: CRtFoo::Func, s=text",    "info: [] unnamed module",
        "info: [NET] named module",
    };
    EXPECT_EQ(expected, infoLog.Rests());
    // The one entry more is the logger's closing line. It ends in an address that differs between
    // runs, so just its beginning is compared below.
    ASSERT_EQ(expected.size() + 1, infoLog.entries.size());
    EXPECT_EQ(0u, infoLog.entries.back().rest.find("info: CRtLog::Destroy s_rtLog=0x"));
    const std::string& mainThread = infoLog.entries[0].thread;
    for (size_t i = 0; i < infoLog.entries.size(); ++i) {
        EXPECT_EQ("$20240229 12:34:56.789", infoLog.entries[i].stamp);
        // Index 3 was logged from the other thread, so it alone must differ from the first line's
        // identifier.
        EXPECT_EQ(i != 3, infoLog.entries[i].thread == mainThread) << i;
    }

    ParsedLog errorLog = ParseFile(dir + "/" + error);
    EXPECT_EQ(PidLine(pid), errorLog.pidLine);
    // Asks for the closing line too, which proves that this info line does not reach the error
    // file.
    EXPECT_EQ(std::vector<std::string>{"ERROR: CRtFoo::Fail, rv=10001"}, errorLog.Rests(true));
    EXPECT_EQ(kEndMarker, errorLog.trailer);
}

// Logs "level L" at every level 0..9 and "module M" at info for modules 1..17, and one
// error from module 5.
int LogEveryLevelAndModule() {
    CRtLog* log = CRtLog::Instance();
    // Level 9 and module 17 lie one past the default bounds of 8 and 16, so they appear only when
    // the settings raise the bound.
    for (unsigned level = 0; level <= 9; ++level) {
        log->TraceString(level, 0, ("level " + std::to_string(level)).c_str());
    }
    for (unsigned module = 1; module <= 17; ++module) {
        log->TraceString(CRtLog::RT_LOG_LEVEL_INFO, module,
                         ("module " + std::to_string(module)).c_str());
    }
    log->TraceString(CRtLog::RT_LOG_LEVEL_ERROR, 5, "error from module 5");
    return 0;
}

std::vector<std::string> Levels(const std::vector<std::string>& names) {
    std::vector<std::string> rests;
    for (size_t level = 0; level < names.size(); ++level) {
        // The position in the list is the level. "-" leaves a level out, while an empty name still
        // gives a line: an unnamed level 5 reads ": level 5".
        if (names[level] != "-") rests.push_back(names[level] + ": level " + std::to_string(level));
    }
    return rests;
}

// "-" in shown leaves a module out; modules not in it show as unnamed.
std::vector<std::string> Modules(const std::string& level, int last,
                                 const std::map<int, std::string>& shown,
                                 const std::string& unnamed = "[] ") {
    std::vector<std::string> rests;
    for (int module = 1; module <= last; ++module) {
        auto it = shown.find(module);
        // Three outcomes for a module: not in shown gives the unnamed form, "-" drops the line,
        // and other texts are put in front as they are, so they bring their own brackets and
        // space.
        std::string name = it == shown.end() ? unnamed : it->second;
        if (name != "-") rests.push_back(level + ": " + name + "module " + std::to_string(module));
    }
    return rests;
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Log, LevelAndModuleSettingsNameSilenceAndBoundTheLines) {
    struct Case {
        const char* ini;
        std::vector<std::string> info;
        std::vector<std::string> error;
    };
    const std::vector<std::string> defaultLevels =
        Levels({"ERROR", "WARN", "info", "stat", "func", "", "", "", ""});
    const std::string moduleError = "ERROR: [] error from module 5";
    // In the second row info is silenced, and with it all "module M" lines, since they are logged
    // at info. In the third a module maximum of 2 also drops the error from module 5, which leaves
    // "fatal: level 0" alone in the error file. In the fourth module 5 is silenced and yet its
    // error is written. The fifth asks for a level maximum of 2 and still shows levels 0 to 4, and
    // a module maximum of 0 in the last leaves the default of 16.
    const Case cases[] = {
        {"",
         Concat(Concat(defaultLevels, Modules("info", 16, {})), {moduleError}),
         {"ERROR: level 0", moduleError}},
        {"LOG_LEVEL_ALL = false\nLOG_LEVEL_2 = info,FALSE\n",
         Concat(Levels({"ERROR", "WARN", "-", "stat", "func", "", "", "", ""}), {moduleError}),
         {"ERROR: level 0", moduleError}},
        // A named level 0 leaves the other levels without their default names.
        {"LOG_LEVEL_0 = fatal|true\nLOG_LEVEL_3 = ab\nLOG_LEVEL_4 = func,no\nLOG_MODULE_MAX=2\n",
         Concat(Levels({"fatal", "", "", "", "", "", "", "", ""}), Modules("", 2, {})),
         {"fatal: level 0"}},
        {"LOG_LEVEL_ALL = false\nLOG_LEVEL_4 = func,no\nLOG_LEVEL_5 = TRUE\nLOG_LEVEL_6 = on\n"
         "LOG_MODULE_ALL = false\nLOG_MODULE_5 = Media,FALSE\nLOG_MODULE_6 = Media,TRUE\n"
         "LOG_MODULE_MAX = 6\n",
         Concat(Levels({"ERROR", "WARN", "info", "stat", "-", "-", "", "", ""}),
                Modules("info", 6, {{5, "-"}, {6, "[Media] "}})),
         {"ERROR: level 0", moduleError}},
        {"LOG_MODULE_NAME_DISPLAY = false\nLOG_MODULE_6 = Media,TRUE\nLOG_LEVEL_MAX = 2\n",
         Concat(
             Concat(Levels({"ERROR", "WARN", "info", "stat", "func"}), Modules("info", 16, {}, "")),
             {"ERROR: error from module 5"}),
         {"ERROR: level 0", "ERROR: error from module 5"}},
        {"LOG_LEVEL_MAX = 9\nLOG_MODULE_MAX = 0\n",
         Concat(Concat(Levels({"ERROR", "WARN", "info", "stat", "func", "", "", "", "", ""}),
                       Modules("info", 16, {})),
                {moduleError}),
         {"ERROR: level 0", moduleError}},
    };
    for (const Case& c : cases) {
        std::string home = NewHome(c.ini);
        pid_t pid = RunChild(home, [](FakeClock&) { return LogEveryLevelAndModule(); });
        std::string dir = home + "/logs/";
        EXPECT_EQ(c.info, ParseFile(dir + FileName("info", "20240229", pid, 0)).Rests()) << c.ini;
        EXPECT_EQ(c.error, ParseFile(dir + FileName("error", "20240229", pid, 0)).Rests()) << c.ini;
    }
}

TEST(Log, ModulesAndLevelsCanBeChangedWhileRunning) {
    std::string home = NewHome();
    pid_t pid = RunChild(home, [](FakeClock&) {
        CRtLog* log = CRtLog::Instance();
        // Module numbers run from 1 to 16, so 0 and 17 are the nearest ones outside.
        CHILD_CHECK(log->RegisterModule(0, "zero") == RT_ERROR_INVALID_ARG);
        CHILD_CHECK(log->RegisterModule(17, "past") == RT_ERROR_INVALID_ARG);
        // A name that is too long is accepted and cut: of these 70 characters the line shows 63.
        CHILD_CHECK(log->RegisterModule(16, std::string(70, 'n').c_str()) == RT_OK);
        log->TraceString(CRtLog::RT_LOG_LEVEL_INFO, 16, "long name");
        // Level 1 lets levels 0 and 1 through, so the loop below leaves an ERROR and a WARN line.
        // Had 9 or -2 been taken over, the number of lines would differ.
        log->SetLogLevel(1);
        log->SetLogLevel(9);   // out of range: ignored
        log->SetLogLevel(-2);  // likewise
        for (unsigned level = 0; level <= 4; ++level) log->TraceString(level, 0, "after 1");
        // -1 is a valid setting that silences everything, errors included; 8 then opens all levels
        // again.
        log->SetLogLevel(-1);
        log->TraceString(CRtLog::RT_LOG_LEVEL_ERROR, 0, "after -1");
        log->SetLogLevel(8);
        log->TraceString(CRtLog::RT_LOG_LEVEL_FUNC, 0, "after 8");
        return 0;
    });
    std::string dir = home + "/logs/";
    const std::vector<std::string> expected = {
        "info: [" + std::string(63, 'n') + "] long name",
        "ERROR: after 1",
        "WARN: after 1",
        "func: after 8",
    };
    EXPECT_EQ(expected, ParseFile(dir + FileName("info", "20240229", pid, 0)).Rests());
}

TEST(Log, SizeLimitEndsAFileAndTheNextLineStartsTheNextNumberCyclingAfterNine) {
    const size_t limit = 400;
    // Enough lines to use numbers more than once: with a 15-digit thread identifier a line takes
    // 54 bytes, so a file ends after eight lines and 120 lines need fifteen files, while there are
    // ten numbers.
    const int lines = 120;
    std::string home = NewHome("LOG_FILE_SIZE = " + std::to_string(limit) + "\n");
    pid_t pid = RunChild(home, [](FakeClock&) {
        char text[32];
        for (int n = 1; n <= lines; ++n) {
            snprintf(text, sizeof(text), "line %03d", n);
            CRtLog::Instance()->TraceString(CRtLog::RT_LOG_LEVEL_INFO, 0, text);
        }
        return 0;
    });
    std::string dir = home + "/logs/";
    // No error is logged, so the error file never fills up and keeps number 0.
    std::set<std::string> expectedNames = {FileName("error", "20240229", pid, 0)};
    for (int index = 0; index <= 9; ++index) {
        expectedNames.insert(FileName("info", "20240229", pid, index));
    }
    EXPECT_EQ(expectedNames, LogFilesIn(dir));

    // Once the numbers have cycled, a low number can hold newer lines than a high one. The map
    // therefore sorts the files by the number of their first line.
    std::map<int, ParsedLog> byFirstLine;  // files in the order they were written
    int open = 0;
    for (int index = 0; index <= 9; ++index) {
        std::string text = ReadAll(dir + FileName("info", "20240229", pid, index));
        ParsedLog log = Parse(text);
        ASSERT_TRUE(log.wellFormed) << index;
        ASSERT_FALSE(log.entries.empty()) << index;
        EXPECT_EQ(PidLine(pid), log.pidLine);
        if (log.trailer == kEndOfFile) {
            size_t counted = text.size() - strlen(kEndOfFile);
            // The last line's own line break is at counted - 1, so the search starts one before it
            // and finds the end of the line above. lastLine + 1 is thus the size the file had
            // before its last line, which must still be below the limit.
            size_t lastLine = text.rfind('\n', counted - 2);
            EXPECT_GE(counted, limit) << index;
            EXPECT_LT(lastLine + 1, limit) << index;  // the line that crossed is the last one
        } else {
            EXPECT_EQ(kEndMarker, log.trailer) << index;
            ++open;
        }
        const std::vector<std::string> rests = log.Rests();  // the exit line may stand alone
        // A file that holds nothing but the exit line has no rests; lines + 1 sorts it behind all
        // others.
        int first = rests.empty() ? lines + 1 : std::stoi(rests[0].substr(strlen("info: line ")));
        byFirstLine[first] = log;
    }
    // Every file but the one in use when the child left must have been closed for good.
    EXPECT_EQ(1, open);

    std::vector<std::string> all;
    for (const auto& file : byFirstLine) {
        const std::vector<std::string> rests = file.second.Rests();
        all.insert(all.end(), rests.begin(), rests.end());
    }
    ASSERT_FALSE(all.empty());
    int first = std::stoi(all.front().substr(strlen("info: line ")));
    EXPECT_GT(first, 1);  // the first file of that number was replaced
    EXPECT_EQ(static_cast<size_t>(lines - first + 1), all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        char text[32];
        snprintf(text, sizeof(text), "info: line %03d", first + static_cast<int>(i));
        EXPECT_EQ(text, all[i]);
    }
}

TEST(Log, FirstLineAfterMidnightStillGoesToTheOldFilesAndTheNextToNewOnes) {
    std::string home = NewHome("LOG_FILE_SIZE = 300\n");
    pid_t pid = RunChild(home, [](FakeClock& clock) {
        clock.Set(LocalSeconds(2024, 2, 29, 23, 59, 59), 900000);
        for (int n = 1; n <= 8; ++n) RT_INFO_TRACE("before " << n);  // passes number 0
        // 23:59:59.900 plus 0.2 seconds is 00:00:00.100 on 1 March, the stamp expected below.
        clock.Advance(CRtTimeValue(0, 200000));
        RT_INFO_TRACE("first after");
        RT_INFO_TRACE("second after");
        return 0;
    });
    std::string dir = home + "/logs/";
    std::set<std::string> names = LogFilesIn(dir);
    EXPECT_TRUE(names.count(FileName("info", "20240229", pid, 1)));
    // The numbers start again at 0 with the new date, though number 1 was in use the day before.
    EXPECT_FALSE(names.count(FileName("info", "20240301", pid, 1)));
    ParsedLog old = ParseFile(dir + FileName("info", "20240229", pid, 1));
    ASSERT_FALSE(old.entries.empty());
    EXPECT_EQ("info: first after", old.entries.back().rest);
    // The line already has the new day's stamp although it lies in the old day's file: the stamp
    // and the change of files do not happen at the same line.
    EXPECT_EQ("$20240301 00:00:00.100", old.entries.back().stamp);
    EXPECT_EQ(kEndMarker, old.trailer);

    ParsedLog fresh = ParseFile(dir + FileName("info", "20240301", pid, 0));
    EXPECT_EQ(PidLine(pid), fresh.pidLine);
    EXPECT_EQ(std::vector<std::string>{"info: second after"}, fresh.Rests());
    for (const char* date : {"20240229", "20240301"}) {
        // Without errors these files hold just the PID line and the marker. That the second one
        // exists shows that both kinds change with the date, not only the kind that was written
        // to.
        EXPECT_EQ(PidLine(pid) + "\n" + kEndMarker, ReadAll(dir + FileName("error", date, pid, 0)))
            << date;
    }
}

// Logs lines one at a time and checks after each how many have reached the file.
int CountFlushes(int perFlush, int lines) {
    for (int n = 1; n <= lines; ++n) {
        RT_INFO_TRACE("line " << n);
        std::string path = CRtLog::Instance()->GetFilePath(CRtLog::LOG_FILE_INFO);
        std::string text = ReadAll(path);
        size_t onDisk = text.empty() ? 0 : Parse(text).entries.size();
        CHILD_CHECK(onDisk == static_cast<size_t>(n / perFlush * perFlush));
        CHILD_CHECK(text.empty() || Parse(text).trailer == kEndMarker);
    }
    return 0;
}

TEST(Log, LinesReachTheFileEveryBufferLineLines) {
    struct Case {
        const char* setting;
        int perFlush;
    };
    // 1 to 100 is the accepted range. The values 0, 101, -3 and a text that is no number all lead
    // to a flush after each line.
    const Case cases[] = {{"5", 5}, {"100", 100}, {"0", 1}, {"101", 1}, {"-3", 1}, {"x", 1}};
    for (const Case& c : cases) {
        std::string home = NewHome(std::string("LOG_BUFFER_LINE = ") + c.setting + "\n");
        int perFlush = c.perFlush;
        // Twice the flush size plus one goes through two flushes and ends with a line still in the
        // buffer: for 5 that is 11 lines with 10 on disk.
        RunChild(home, [perFlush](FakeClock&) { return CountFlushes(perFlush, perFlush * 2 + 1); });
    }
}

TEST(Log, KillingLosesOnlyTheUnflushedLinesAndANormalExitWritesThem) {
    for (Leave leave : {Leave::kKill, Leave::kExit}) {
        std::string home = NewHome("LOG_BUFFER_LINE = 5\n");
        pid_t pid = RunChild(
            home,
            [](FakeClock&) {
                for (int n = 1; n <= 7; ++n) RT_INFO_TRACE("line " << n);
                return 0;
            },
            leave);
        ParsedLog log = ParseFile(home + "/logs/" + FileName("info", "20240229", pid, 0));
        // Holds for the killed child too, because each flush ends the file with the marker.
        EXPECT_EQ(kEndMarker, log.trailer);
        EXPECT_EQ(leave == Leave::kKill ? 5u : 7u, log.Rests().size());
        // A normal exit adds the closing line to the seven, which makes 8. The killed child never
        // got to write it, so its 5 stay 5.
        EXPECT_EQ(leave == Leave::kKill ? 5u : 8u,
                  log.Rests(true).size());  // with the logger's closing line
    }
}

TEST(Log, DisabledLoggingMakesNoDirectoryAndNoFile) {
    std::string home = NewHome("LOG_ENABLE = false\n");
    RunChild(home, [](FakeClock&) {
        RT_ERROR_TRACE("not written");
        // An empty path is how the logger tells that no file is open, and the check after the run
        // confirms that not even the directory was made.
        CHILD_CHECK(CRtLog::Instance()->GetFilePath(CRtLog::LOG_FILE_INFO).empty());
        return 0;
    });
    EXPECT_FALSE(fs::exists(home + "/logs"));
}

TEST(Log, DirectoryFromTheSettingsIsMadeOwnerOnlyOrRefused) {
    struct Case {
        const char* name;
        // Sets up the directory and returns the setting that names it, so it has to run before
        // WriteSettings.
        std::function<std::string(const std::string& home)> prepare;  // gives LOG_DIR
        std::string where;  // below the home: where the files must (or must not) be
        bool written;
        bool needsRoot;
    };
    // Backslashes in the setting are taken as slashes, and missing directories are made at both
    // levels. A link, a directory of another user and a path below a plain file are refused, and
    // nothing is written.
    const Case cases[] = {
        {"backslashes", [](const std::string& home) { return home + "\\made\\here"; }, "made/here",
         true, false},
        {"symlink",
         [](const std::string& home) {
             fs::create_directories(home + "/real");
             fs::create_directory_symlink(home + "/real", home + "/link");
             return home + "/link";
         },
         "real", false, false},
        {"foreign",
         [](const std::string& home) {
             fs::create_directories(home + "/foreign");
             chown((home + "/foreign").c_str(), 65534, 65534);
             return home + "/foreign";
         },
         "foreign", false, true},
        {"under a file",
         [](const std::string& home) {
             std::ofstream(home + "/file") << "x";
             return home + "/file/logs";
         },
         "", false, false},
    };
    for (const Case& c : cases) {
        // Only root can give a directory to another user, so this row is left out otherwise.
        if (c.needsRoot && geteuid() != 0) continue;
        std::string home = NewHome();
        std::string dir = c.prepare(home);
        WriteSettings(home, "LOG_DIR = " + dir + "\n");
        RunChild(home, [](FakeClock&) {
            RT_ERROR_TRACE("CRtFoo::Fail, rv=" << 10001);
            return 0;
        });
        // The two files are the info and the error file. The whole home is searched, so a refused
        // directory must not lead to files in the default place either.
        EXPECT_EQ(c.written ? 2u : 0u, LogFilesIn(home).size()) << c.name;
        if (c.written) {
            // Both directories were made on the way, so the mode must hold for the outer one as
            // well as for the last.
            EXPECT_EQ(0700u, ModeOf(home + "/made")) << c.name;
            EXPECT_EQ(0700u, ModeOf(home + "/" + c.where)) << c.name;
        }
    }
}

TEST(Log, NewLogPathEnablesEveryLevelAndOpensFreshFilesThere) {
    std::string home = NewHome("LOG_LEVEL_ALL = false\nLOG_LEVEL_2 = info,FALSE\n");
    std::string other = home + "/other";
    pid_t pid = RunChild(home, [other](FakeClock&) {
        RT_WARNING_TRACE("first");
        RT_INFO_TRACE("silenced");
        std::string path = other + "/ignored tail";
        // The length decides where the path ends: the text goes on with "/ignored tail", which
        // must not show up in the directory.
        CRtLog::Instance()->setLogPath(path.c_str(), static_cast<int>(other.size()));
        CHILD_CHECK(CRtLog::Instance()->GetLogDir() == other);
        // Info was silenced until the path changed, so this line appears only because setLogPath
        // turned the levels on.
        RT_INFO_TRACE("second");
        return 0;
    });
    EXPECT_EQ(std::vector<std::string>{"WARN: first"},
              ParseFile(home + "/logs/" + FileName("info", "20240229", pid, 0)).Rests());
    // The numbering goes on in the new directory: the old files had number 0, so the new ones get
    // 1.
    EXPECT_EQ(std::vector<std::string>{"info: second"},
              ParseFile(other + "/" + FileName("info", "20240229", pid, 1)).Rests());
    EXPECT_TRUE(fs::exists(other + "/" + FileName("error", "20240229", pid, 1)));
}

TEST(Log, ThreadsLoggingFromTheStartShareOneLoggerAndKeepTheirLinesWhole) {
    const int threads = 8;
    const int lines = 200;
    std::string home = NewHome("LOG_BUFFER_LINE = 7\n");
    pid_t pid = RunChild(home, [](FakeClock&) {
        // Holds the threads back until all of them exist, so that their first log calls come
        // together and compete to create the logger.
        std::atomic<bool> go{false};
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t) {
            pool.emplace_back([t, &go] {
                while (!go.load()) std::this_thread::yield();
                for (int n = 0; n < lines; ++n) RT_INFO_TRACE("thread " << t << " line " << n);
            });
        }
        go = true;
        for (std::thread& thread : pool) thread.join();
        return 0;
    });
    std::string dir = home + "/logs";
    // One info and one error file, shared by all eight threads.
    EXPECT_EQ(2u, LogFilesIn(dir).size());
    ParsedLog log = ParseFile(dir + "/" + FileName("info", "20240229", pid, 0));
    EXPECT_TRUE(log.wellFormed);
    EXPECT_EQ(PidLine(pid), log.pidLine);
    std::map<int, int> next;
    std::map<int, std::string> threadIds;
    for (const std::string& rest : log.Rests()) {
        int t = -1, n = -1;
        // The pattern catches lines that were mixed with those of another thread.
        ASSERT_EQ(2, sscanf(rest.c_str(), "info: thread %d line %d", &t, &n)) << rest;
        // Lines of different threads may alternate freely, but within one thread they must count
        // up from 0 without a gap or a repeat.
        EXPECT_EQ(next[t]++, n);
    }
    EXPECT_EQ(static_cast<size_t>(threads), next.size());
    for (const auto& counted : next) EXPECT_EQ(lines, counted.second);
    for (const Entry& e : log.entries) {
        int t = -1;
        // Skips the logger's closing line, which belongs to none of the threads.
        if (sscanf(e.rest.c_str(), "info: thread %d", &t) != 1) continue;
        if (threadIds.count(t)) {
            // The thread number in the text and the identifier in the line must stay paired, so a
            // line never carries the identifier of another thread.
            EXPECT_EQ(threadIds[t], e.thread);
        }
        threadIds[t] = e.thread;
    }
    EXPECT_EQ(static_cast<size_t>(threads), threadIds.size());
}

}  // namespace
