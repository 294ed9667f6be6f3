#include "support/TestHome.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "util/h/RtLog.h"

namespace {

std::string& HomeToRemove() {
    static std::string* const s_pPath = new std::string;
    return *s_pPath;
}
// A forked child inherits the handler; only the process that made the home removes it.
pid_t s_nOwner = 0;

// Registered before the library is first used, so it runs after the library's exit handlers.
// The logger stops first: what static destructors log later is dropped, not written into a
// folder made again.
void RemoveHome() {
    CRtLog::Destroy();
    if (getpid() != s_nOwner || HomeToRemove().empty() || getenv("CONFKIT_KEEP_TEST_HOME"))
        return;
    std::error_code ignored;
    std::filesystem::remove_all(HomeToRemove(), ignored);
}

}  // namespace

TestHome::TestHome() {
    char pattern[] = "/tmp/confkit-test-XXXXXX";
    if (const char* dir = mkdtemp(pattern)) m_path = dir;
    if (m_path.empty()) return;
    setenv("BRVK_RT_HOME", m_path.c_str(), 1);
    HomeToRemove() = m_path;
    s_nOwner = getpid();
    atexit(RemoveHome);
}
