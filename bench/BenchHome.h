#ifndef BENCH_HOME_H
#define BENCH_HOME_H

#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "util/h/RtLog.h"

// Gives the benchmark process a private library home, removed at exit, and logs errors only,
// so that the figures measure the framework rather than the log files.
inline void UseBenchHome() {
    static std::string s_home;
    if (!s_home.empty()) return;
    char path[] = "/tmp/confkit-bench-XXXXXX";
    if (!mkdtemp(path)) return;
    s_home = path;
    setenv("BRVK_RT_HOME", path, 1);
    atexit([] {
        nftw(
            s_home.c_str(),
            [](const char* aPath, const struct stat*, int, struct FTW*) { return remove(aPath); },
            16, FTW_DEPTH | FTW_PHYS);
    });
    CRtLog::Instance()->SetLogLevel(0);
}

#endif
