#ifndef PEER_HOME_H
#define PEER_HOME_H

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

// The library home (BRVK_RT_HOME) of a participant program, so that its settings, logs and
// cache are apart from every other process's. Started by a test (PeerProgram), the program
// takes the folder the test made and named in CONFKIT_PEER_HOME: the test removes it once the
// program has ended, killed or not. Started by hand, it makes one of its own from `aPattern`
// (a mkdtemp pattern) and removes it when it ends normally. CONFKIT_KEEP_TEST_HOME=1 keeps
// either for a look at the logs.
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

private:
    std::string m_path;
    bool m_own = false;
};

#endif
