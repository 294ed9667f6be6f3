#ifndef PROCESS_THREADS_H
#define PROCESS_THREADS_H

#include <dirent.h>

#include <chrono>
#include <thread>

// The number of operating-system threads of this process, and a bounded wait for it to fall to
// a count: a thread that signalled its end may take a moment to leave the system's list.
namespace processthreads {

// A sanitizer's runtime starts a helper thread of its own at the first thread creation; have
// that happen before the first count, so that every count holds it.
inline void StartRuntimeThreads() {
    static const bool started = [] {
        std::thread([] {}).join();
        return true;
    }();
    (void)started;
}

inline int Count() {
    StartRuntimeThreads();
    int n = 0;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(dir)) n += entry->d_name[0] != '.';
        closedir(dir);
    }
    return n;
}

inline bool WaitForAtMost(int count, std::chrono::milliseconds patience = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (Count() > count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // polling, bounded above
    }
    return true;
}

}  // namespace processthreads

#endif
