#ifndef C_VIDEO_CALLS_H
#define C_VIDEO_CALLS_H

#include <functional>
#include <utility>
#include <vector>

// The calls out of the video manager (to the application's sink, the session, the decoder
// threads and the capture channel) that it decides while it holds its lock, kept in the order
// decided and made by Run once the lock is released, so that no callee ever finds the lock
// held. One thread: the one that filled it.
class CVideoCalls {
public:
    CVideoCalls() = default;

    void Add(std::function<void()> aCall) { m_calls.push_back(std::move(aCall)); }
    // Each call may add more; they run after those already kept.
    void Run() {
        for (size_t i = 0; i < m_calls.size(); ++i) m_calls[i]();
        m_calls.clear();
    }
    bool Empty() const { return m_calls.empty(); }

private:
    std::vector<std::function<void()>> m_calls;

    CVideoCalls(const CVideoCalls&) = delete;
    CVideoCalls& operator=(const CVideoCalls&) = delete;
};

#endif
