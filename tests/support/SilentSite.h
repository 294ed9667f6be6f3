#ifndef SILENT_SITE_H
#define SILENT_SITE_H

#include <atomic>
#include <thread>
#include <vector>

// A site that is there and says nothing: it listens on 127.0.0.1, accepts every connection,
// reads and drops whatever comes, and never writes a byte, so a request to it waits for its
// own time-out. Going away closes every connection, which ends such a request at once. One
// thread serves everything; its waits are bounded so that it notices the stop.
class SilentSite {
public:
    SilentSite();
    ~SilentSite();

    bool Started() const { return m_listener >= 0; }
    unsigned short Port() const { return m_port; }
    // Connections accepted so far.
    size_t Accepted() const { return m_accepted.load(); }

private:
    void Run();

    int m_listener = -1;
    unsigned short m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<size_t> m_accepted{0};
    std::vector<int> m_connections;  // the serving thread's alone
    std::thread m_thread;
};

#endif
