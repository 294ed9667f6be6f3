#ifndef CUTTING_TCP_RELAY_H
#define CUTTING_TCP_RELAY_H

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Carries TCP connections from a port of its own on 127.0.0.1 to a target port on 127.0.0.1,
// both ways, on a thread of its own: the path between a client and a server that the test can
// break. Cut() closes both ends of every connection it carries, so that each side sees its link
// end; bytes read from one side and not yet written to the other are lost, as in a network.
// While refusing, every connection is closed as soon as it is accepted. While paused, nothing
// moves either way, so that the senders' buffers fill as on a congested path.
//
// Its calls may come from any thread; every wait is bounded.
class CuttingTcpRelay {
public:
    explicit CuttingTcpRelay(unsigned short aTargetPort);
    ~CuttingTcpRelay();

    // 0 when the relay could not listen.
    unsigned short Port() const { return m_wPort; }

    // Returns once every carried connection is closed; false if the relay did not get to it.
    bool Cut();
    void SetRefusing(bool aRefusing) { m_bRefusing = aRefusing; }
    // Returns once nothing moves any more; false if the relay did not get to it.
    bool Pause();
    void Resume();

    // Connections accepted so far, refused ones included.
    size_t Accepted() const { return m_nAccepted; }
    size_t Carried() const { return m_nCarried; }

private:
    // One carried connection: the accepted side, the side towards the target, and the bytes
    // read from each that wait to be written to the other.
    struct Link {
        int fd[2];
        std::string pending[2];
    };

    void Run();
    void AcceptOne();
    // Moves what it can between the two ends; false once either end has gone.
    bool Pump(Link& aLink, const short aRevents[2]);
    void CloseAll();

    int m_nListener = -1;
    int m_Wake[2] = {-1, -1};
    unsigned short m_wPort = 0;
    unsigned short m_wTargetPort;
    std::vector<Link> m_Links;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bRefusing{false};
    std::atomic<bool> m_bPaused{false};
    std::atomic<size_t> m_nAccepted{0};
    std::atomic<size_t> m_nCarried{0};

    std::mutex m_Mutex;
    std::condition_variable m_Cond;
    unsigned m_nCutsAsked = 0;  // under m_Mutex
    unsigned m_nCutsDone = 0;   // under m_Mutex
    unsigned m_nPausesAsked = 0;  // under m_Mutex
    unsigned m_nPausesSeen = 0;   // under m_Mutex

    std::thread m_Thread;

    CuttingTcpRelay(const CuttingTcpRelay&) = delete;
    CuttingTcpRelay& operator=(const CuttingTcpRelay&) = delete;
};

#endif
