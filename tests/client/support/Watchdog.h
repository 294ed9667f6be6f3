#ifndef WATCHDOG_H
#define WATCHDOG_H

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

// Fails the whole test program when the thread that made it is still inside the guarded
// stretch after the deadline: for a wait that would never return on its own, such as a
// deadlock of the GUI thread.
class Watchdog {
public:
    Watchdog(const char* what, std::chrono::seconds deadline)
        : m_thread([this, what, deadline] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_done.wait_for(lock, deadline, [this] { return m_finished; })) {
                  std::fprintf(stderr, "FAIL: %s did not finish within %lld s\n", what,
                               static_cast<long long>(deadline.count()));
                  std::_Exit(1);
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;  // guarded by m_mutex
    std::thread m_thread;
};

#endif
