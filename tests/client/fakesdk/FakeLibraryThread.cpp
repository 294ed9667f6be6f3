/*
 * A queue guarded by one mutex feeds a single worker, which leaves its loop only when stopping is
 * set and the queue is empty.
 */
#include "client/fakesdk/FakeLibraryThread.h"

#include <future>

FakeLibraryThread::FakeLibraryThread() : m_thread([this] { run(); }) {}

FakeLibraryThread::~FakeLibraryThread() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void FakeLibraryThread::Post(std::function<void()> call) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(std::move(call));
    }
    m_wake.notify_one();
}

void FakeLibraryThread::Drain() {
    // Waiting here on the worker itself would block the very thread that must run the marker.
    if (std::this_thread::get_id() == Id()) {
        return;
    }
    std::promise<void> done;
    std::future<void> ran = done.get_future();
    Post([&done] { done.set_value(); });
    ran.wait();
}

void FakeLibraryThread::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_calls.empty(); });
        if (m_calls.empty()) {
            return;  // stopping, and nothing left to run
        }
        std::function<void()> call = std::move(m_calls.front());
        m_calls.pop_front();
        // Unlocked while the call runs, so that it can Post again without deadlock.
        lock.unlock();
        call();
        lock.lock();
    }
}
