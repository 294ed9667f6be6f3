#include "support/TestHome.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

TestHome::TestHome() {
    char pattern[] = "/tmp/confkit-test-XXXXXX";
    if (const char* dir = mkdtemp(pattern)) m_path = dir;
    if (!m_path.empty()) setenv("BRVK_RT_HOME", m_path.c_str(), 1);
}

TestHome::~TestHome() {
    if (m_path.empty() || getenv("CONFKIT_KEEP_TEST_HOME")) return;
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}
