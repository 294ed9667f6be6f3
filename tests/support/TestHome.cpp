#include "support/TestHome.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "util/h/RtLog.h"

namespace {

// Every home made in the process, with the process that made it: a test may make a scratch
// home beside the one its main made, and a forked child inherits the list, but only the
// process that made a home removes it.
std::vector<std::pair<pid_t, std::string>>& HomesToRemove() {
    static auto* const s_pHomes = new std::vector<std::pair<pid_t, std::string>>;
    return *s_pHomes;
}

// Registered before the library is first used, so it runs after the library's exit handlers.
// The logger stops first: what static destructors log later is dropped, not written into a
// folder made again.
void RemoveHomes() {
    CRtLog::Destroy();
    if (getenv("CONFKIT_KEEP_TEST_HOME")) return;
    for (const auto& home : HomesToRemove()) {
        if (home.first != getpid()) continue;
        std::error_code ignored;
        std::filesystem::remove_all(home.second, ignored);
    }
}

}  // namespace

TestHome::TestHome() {
    char pattern[] = "/tmp/confkit-test-XXXXXX";
    if (const char* dir = mkdtemp(pattern)) m_path = dir;
    if (m_path.empty()) return;
    setenv("BRVK_RT_HOME", m_path.c_str(), 1);
    if (HomesToRemove().empty()) atexit(RemoveHomes);
    HomesToRemove().emplace_back(getpid(), m_path);
}
