#ifndef PEER_HOME_H
#define PEER_HOME_H

#include <errno.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

// The library home (BRVK_RT_HOME) of a participant program, so that its settings, logs and
// cache are apart from every other process's. Started by a test (PeerProgram), the program
// takes the folder the test made and named in CONFKIT_PEER_HOME: the test removes it once the
// program has ended, killed or not, and a later test removes it when the test itself was
// killed. Started by hand, it makes one of its own from `aPattern` (a mkdtemp pattern) and
// removes it when it ends normally. CONFKIT_KEEP_TEST_HOME=1 keeps every one of them for a
// look at the logs.
class PeerHome {
public:
    explicit PeerHome(const char* aPattern) {
        const char* given = getenv(kVariable);
        std::error_code unknown;
        if (given && *given && std::filesystem::is_directory(given, unknown)) {
            m_path = given;
        } else {
            std::string pattern = aPattern;
            if (!mkdtemp(&pattern[0])) return;
            m_path = pattern;
            m_own = true;
        }
        setenv("BRVK_RT_HOME", m_path.c_str(), 1);
    }
    ~PeerHome() {
        std::error_code ignored;
        if (m_own && !getenv("CONFKIT_KEEP_TEST_HOME"))
            std::filesystem::remove_all(m_path, ignored);
    }
    PeerHome(const PeerHome&) = delete;
    PeerHome& operator=(const PeerHome&) = delete;

    // Empty when no folder could be made.
    const std::string& Path() const { return m_path; }

    // The variable through which a test hands its program the folder.
    static constexpr const char* kVariable = "CONFKIT_PEER_HOME";

    // A home for a program a test starts, made from `aPattern` and marked with the test's
    // process id; empty when none could be made. Homes of tests that were killed themselves,
    // and so could not remove them, are removed first.
    static std::string MakeForTest(const std::string& aPattern) {
        RemoveOrphans(aPattern.substr(0, aPattern.find("XXXXXX")));
        std::string home = aPattern;
        if (!mkdtemp(&home[0])) return std::string();
        std::ofstream(std::filesystem::path(home) / kOwnerFile) << getpid();
        return home;
    }

    // Removes the homes starting with `aPrefix` whose test process is gone.
    static void RemoveOrphans(const std::string& aPrefix) {
        if (getenv("CONFKIT_KEEP_TEST_HOME")) return;
        const std::filesystem::path prefix(aPrefix);
        const std::string start = prefix.filename().string();
        std::error_code ignored;
        for (const auto& entry :
             std::filesystem::directory_iterator(prefix.parent_path(), ignored)) {
            if (entry.path().filename().string().compare(0, start.size(), start) != 0) continue;
            long owner = 0;
            if (!(std::ifstream(entry.path() / kOwnerFile) >> owner) || owner <= 0) continue;
            if (kill(static_cast<pid_t>(owner), 0) == 0 || errno != ESRCH) continue;
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }

private:
    static constexpr const char* kOwnerFile = ".test-pid";

    std::string m_path;
    bool m_own = false;
};

#endif
