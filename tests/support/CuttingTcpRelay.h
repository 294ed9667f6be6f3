#ifndef CUTTING_TCP_RELAY_H
#define CUTTING_TCP_RELAY_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

// Carries TCP connections from a port of its own on 127.0.0.1 to a target port on 127.0.0.1,
// both ways, on a thread of its own: the path between a client and a server that the test can
// break. Cut() closes both ends of every connection it carries, so that each side sees its link
// end; bytes read from one side and not yet written to the other are lost, as in a network.
// While refusing, every connection is closed as soon as it is accepted. While paused, nothing
// moves either way, so that the senders' buffers fill as on a congested path. While reshaping,
// each direction's bytes go on in pieces of a size of its own choosing, cut anywhere and
// gathered across the sender's writes, as a path or a peer that segments differently would.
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
    // From the next connection on, each direction is written on in pieces of 1 to
    // aLargestPiece bytes, a third of them 1 to 7 bytes so that headers split too; a piece
    // that is not all there yet waits up to 2 ms for more of the sender's writes, and pieces
    // follow each other up to 0.3 ms apart so that the reader sees them apart. The bytes and
    // their order stay the same; the sizes and times are drawn from aSeed and the link's
    // number. 0 carries bytes on as they are read.
    void SetReshaping(unsigned aLargestPiece, unsigned aSeed);

    // Connections accepted so far, refused ones included.
    size_t Accepted() const { return m_nAccepted; }
    size_t Carried() const { return m_nCarried; }
    // Writes of at most 7 bytes made while reshaping.
    size_t ShortPieces() const { return m_nShortPieces; }

private:
    using Time = std::chrono::steady_clock::time_point;
    // How one direction's next piece goes on while reshaping.
    struct Piece {
        size_t size = 0;  // 0 until drawn
        Time notBefore{};
        Time heldUntil{};  // zero while nothing is held back
    };
    // One carried connection: the accepted side, the side towards the target, and the bytes
    // read from each that wait to be written to the other.
    struct Link {
        int fd[2];
        std::string pending[2];
        unsigned largestPiece = 0;  // 0: not reshaped
        std::mt19937 random{};
        Piece piece[2];  // for the bytes read from that side
    };

    void Run();
    void AcceptOne();
    // Moves what it can between the two ends; false once either end has gone.
    bool Pump(Link& aLink, const short aRevents[2]);
    // Writes what is read from aSide on to the other side; false once that side has gone.
    bool Forward(Link& aLink, int aSide);
    // Whether the bytes read from aSide may go on now; if not, aWake is moved up to when they
    // may, should that be sooner.
    bool MayForward(Link& aLink, int aSide, Time aNow, Time& aWake);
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
    std::atomic<size_t> m_nShortPieces{0};

    std::mutex m_Mutex;
    std::condition_variable m_Cond;
    unsigned m_nCutsAsked = 0;     // under m_Mutex
    unsigned m_nCutsDone = 0;      // under m_Mutex
    unsigned m_nPausesAsked = 0;   // under m_Mutex
    unsigned m_nPausesSeen = 0;    // under m_Mutex
    unsigned m_nLargestPiece = 0;  // under m_Mutex
    unsigned m_nSeed = 0;          // under m_Mutex

    std::thread m_Thread;

    CuttingTcpRelay(const CuttingTcpRelay&) = delete;
    CuttingTcpRelay& operator=(const CuttingTcpRelay&) = delete;
};

#endif
