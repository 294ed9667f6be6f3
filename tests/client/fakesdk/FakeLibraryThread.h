#ifndef FAKE_LIBRARY_THREAD_H
#define FAKE_LIBRARY_THREAD_H

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// A thread of its own that runs posted calls in order, standing in for the library's main
// thread: the fakes call the client's sinks from here, as the library does. The destructor
// runs what is still queued, then joins.
class FakeLibraryThread {
public:
    FakeLibraryThread();
    ~FakeLibraryThread();
    FakeLibraryThread(const FakeLibraryThread&) = delete;
    FakeLibraryThread& operator=(const FakeLibraryThread&) = delete;

    void Post(std::function<void()> call);
    // Returns once every call posted before it has run.
    void Drain();
    std::thread::id Id() const { return m_thread.get_id(); }

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_calls;  // guarded by m_mutex
    bool m_stopping = false;                    // guarded by m_mutex
    std::thread m_thread;
};

#endif
