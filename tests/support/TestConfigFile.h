/*
 * Stores a test's settings as conf/brvk.ini below the folder named by BRVK_RT_HOME; that variable
 * must be set first, as TestHome does, or nothing is written.
 */
#ifndef TEST_CONFIG_FILE_H
#define TEST_CONFIG_FILE_H

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

// Writes the library's configuration file in this test process's home.
inline bool WriteTestConfig(const std::string& contents) {
    const char* home = getenv("BRVK_RT_HOME");
    if (!home) return false;
    std::string dir = std::string(home) + "/conf";
    // The result is ignored because the folder may already exist.
    mkdir(dir.c_str(), 0700);
    std::string path = dir + "/brvk.ini";
    std::ofstream(path, std::ios::trunc) << contents;
    return chmod(path.c_str(), 0600) == 0;
}

#endif
