#ifndef LOSSY_UDP_RELAY_H
#define LOSSY_UDP_RELAY_H

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <queue>
#include <random>
#include <string>
#include <thread>
#include <vector>

// A UDP relay on 127.0.0.1 between one client and one server that loses, repeats, reorders and
// delays datagrams, drawn from a seeded generator so that a run can be repeated. The client
// sends to ClientSidePort(); the relay forwards from a socket of its own to the server, which so
// sees one peer, and sends the server's answers back to whoever last wrote to the client side.
// A thread of its own moves the datagrams, many per system call (runs of one size in one buffer
// that the kernel cuts into datagrams again), so that the relay costs the path less than the
// peers it carries; it uses nothing of the library it tests. Stop() (or the destructor) ends it.
class LossyUdpRelay {
public:
    struct Faults {
        double loss = 0;       // chance that a datagram is dropped
        double duplicate = 0;  // chance that it goes twice
        int delayMinMs = 0;    // every datagram waits this long at least,
        int delayMaxMs = 0;    // and at most this; a spread reorders them
    };

    LossyUdpRelay(unsigned short aServerPort, unsigned aSeed);
    ~LossyUdpRelay();

    // False when a socket could not be made.
    bool Start();
    void Stop();

    void SetFaults(const Faults& aFaults);
    unsigned short ClientSidePort() const { return m_wClientSidePort; }

    uint64_t GetForwarded() const { return m_nForwarded.load(); }
    uint64_t GetDropped() const { return m_nDropped.load(); }
    // Datagrams the client sent toward the server, lost ones included.
    uint64_t GetArrivedFromClient() const { return m_nFromClient.load(); }

private:
    struct Pending {
        long long dueUs;
        unsigned long long order;  // of arrival, which breaks ties between equal times
        bool toServer;
        std::string bytes;
    };
    // Earliest due first; of equal times, the first to arrive.
    struct LaterFirst {
        bool operator()(const Pending& aOne, const Pending& aOther) const {
            return aOne.dueUs != aOther.dueUs ? aOne.dueUs > aOther.dueUs
                                              : aOne.order > aOther.order;
        }
    };

    void Run();
    void Receive(int aFd, bool aToServer, long long aNow);
    void Flush(long long aNow);
    // Sends the datagrams of m_Due, all in one direction, and empties it.
    void SendDue(bool aToServer);
    static long long NowUs();

    unsigned short m_wServerPort;
    int m_fdClientSide;
    int m_fdServerSide;
    unsigned short m_wClientSidePort;
    sockaddr_in m_Client;
    bool m_bHaveClient;
    std::mt19937 m_Rng;
    std::mutex m_FaultsMutex;
    Faults m_Faults;
    std::priority_queue<Pending, std::vector<Pending>, LaterFirst> m_Pending;
    std::vector<Pending> m_Due;  // taken from m_Pending, on their way out
    std::vector<char> m_ReadBuffers;
    unsigned long long m_nArrivals;
    std::atomic<bool> m_bStop;
    std::atomic<uint64_t> m_nForwarded;
    std::atomic<uint64_t> m_nDropped;
    std::atomic<uint64_t> m_nFromClient;
    std::thread m_Thread;

    LossyUdpRelay(const LossyUdpRelay&) = delete;
    LossyUdpRelay& operator=(const LossyUdpRelay&) = delete;
};

#endif
