#ifndef TEST_PING_PEERS_H
#define TEST_PING_PEERS_H

#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Common/BrenSessionCommon/TransportAddress.h"
#include "Common/GcClientPdu/CGcPduBase.h"
#include "Common/GcClientPdu/IspPingServersInfo.h"
#include "util/h/RtString.h"
#include "util/h/RtUtilTemplates.h"

// Test peers of the server selection, written from the protocol, on 127.0.0.1 only:
//
//   TestController        what a controller answers to each request, shared by the test
//                         controllers over plain TCP (below) and over the connection provider
//                         (TestProviderController.h).
//   TestControllerServer  a controller over plain TCP; its replies can be delayed.
//   TestPingServer        echoes whatever a speed probe sends, after a delay, and keeps the
//                         speed records (ping-server PDU 10101) it is sent instead of echoing.
//
// The plain TCP peers read a byte stream with no framing of its own, so requests are told apart
// by decoding them one after the other (a request whose data block runs to the end of the
// message takes everything that has arrived). A controller connection may begin with the 4-byte
// connection preface FF FE FD n that the connection provider sends first; it is skipped.
//
// Each of them serves every connection from one thread of its own with poll(), waking at least
// every 20 ms; the destructor stops and joins it. Script and read a peer from any thread.

// One accepted connection as the peers' handlers see it, on the listener's thread.
class TestLoopbackConnection {
public:
    explicit TestLoopbackConnection(int aFd) : m_fd(aFd) {}

    // Bytes received and not yet consumed; the handler erases what it has used.
    std::string input;
    // Free for the handler, 0 at first.
    int state = 0;

    // Queues bytes to go out after `aDelayMs`. Outputs leave in the order of their due times,
    // those due at the same time in the order queued.
    void Send(const std::string& aBytes, int aDelayMs = 0);
    // Closes the connection after `aDelayMs`; what is due later is dropped.
    void Close(int aDelayMs = 0);

private:
    friend class TestLoopbackListener;
    struct Output {
        std::chrono::steady_clock::time_point due;
        std::string bytes;
        bool close;
    };

    void Queue(Output aOutput);

    int m_fd;
    std::list<Output> m_outputs;
};

// A listening socket on 127.0.0.1 (an ephemeral port) and the connections it accepts, served
// by one thread. The handler runs on that thread each time bytes arrive on a connection.
class TestLoopbackListener {
public:
    using Handler = std::function<void(TestLoopbackConnection&)>;

    explicit TestLoopbackListener(Handler aHandler);
    ~TestLoopbackListener();

    // 0 when the listener could not be opened.
    unsigned short Port() const { return m_port; }
    int Accepted() const { return m_accepted.load(); }

private:
    void Run();
    void AcceptAll();
    // False once the connection has ended.
    bool ReadFrom(TestLoopbackConnection& aConnection);
    bool WriteDue(TestLoopbackConnection& aConnection, std::chrono::steady_clock::time_point aNow);

    Handler m_handler;
    int m_listener = -1;
    unsigned short m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_accepted{0};
    std::list<TestLoopbackConnection> m_connections;  // the thread's own
    std::thread m_thread;

    TestLoopbackListener(const TestLoopbackListener&) = delete;
    TestLoopbackListener& operator=(const TestLoopbackListener&) = delete;
};

// What a test controller does with the requests it reads, whatever carries them: the
// conference ping (10111) gets a 10112 that lists servers, redirects or gives a result; the
// public address request (10115) gets 10116; the ping-server list request (10117) gets 10118.
// Each request type can instead get a reply that does not decode, silence, or a closed
// connection. Every request is kept. Script and read it from any thread.
class TestController {
public:
    // What the controller does with one type of request.
    enum Behaviour {
        ANSWER,       // the scripted reply
        UNDECODABLE,  // a reply of the right type word that falls short of its first field
        SILENCE,      // nothing; the connection stays open
        CLOSE,        // the connection closed without a reply
    };

    // Until scripted: a conference ping gets join result 0 with no servers, the public address
    // is "127.0.0.1", and the provider is "other" without ping servers.
    TestController();
    virtual ~TestController() {}

    // 0 when the controller could not listen.
    virtual unsigned short Port() const = 0;
    // The controller text a ping is configured with: "127.0.0.1:port".
    CRtString Address() const;
    // The address as a TCP TransportAddress, as a redirect names a controller.
    TransportAddress TcpAddress() const;

    // The reply 10112 to a conference ping: 0 with servers (an empty list allowed), 40101 with
    // the controllers to ask instead, or any other result.
    void AnswerConfPing(int aJoinResult, unsigned int aServerID,
                        const std::vector<TransportAddress>& aServers,
                        const TransportAddress& aRoot);
    // The reply 10114 to a shared-data group ping (10113), in the same shape; until this is
    // called the group ping gets silence.
    void AnswerSDGroupPing(int aJoinResult, unsigned int aServerID,
                           const std::vector<TransportAddress>& aServers,
                           const TransportAddress& aRoot);
    void AnswerPublicAddress(const CRtString& aAddress);
    void AnswerPingServers(const IspPingServersInfo& aOwnIsp);
    // How requests of `aRequestType` are treated from now on.
    void SetBehaviour(unsigned short aRequestType, Behaviour aBehaviour);

    // The type words of the requests received, in order of arrival.
    std::vector<unsigned short> RequestTypes() const;
    // The `aIndex`-th request, decoded anew on the calling thread; null if there is none.
    CRtAutoPtr<CGcPduBase> Request(size_t aIndex) const;

protected:
    struct Response {
        Behaviour behaviour;
        std::string bytes;  // what goes back for ANSWER and UNDECODABLE
    };

    // Keeps one whole request and tells what to do with it; a request type without a reply
    // gets silence.
    Response Take(const std::string& aRequest, unsigned short aRequestType);

private:
    mutable std::mutex m_mutex;
    std::map<unsigned short, Behaviour> m_behaviours;
    std::map<unsigned short, std::string> m_replies;
    std::vector<std::string> m_requests;
};

// A controller on plain TCP. Its replies can be delayed, which also keeps two replies on one
// connection apart in the stream.
class TestControllerServer : public TestController {
public:
    TestControllerServer();

    unsigned short Port() const override { return m_listener.Port(); }
    int Connections() const { return m_listener.Accepted(); }

    using TestController::SetBehaviour;
    // As above, the response `aDelayMs` after the request; a delay orders replies too.
    void SetBehaviour(unsigned short aRequestType, Behaviour aBehaviour, int aDelayMs);

private:
    void OnInput(TestLoopbackConnection& aConnection);
    void Respond(TestLoopbackConnection& aConnection, const std::string& aRequest,
                 unsigned short aRequestType);

    mutable std::mutex m_mutex;
    std::map<unsigned short, int> m_delays;
    TestLoopbackListener m_listener;  // last: its thread stops before the rest goes
};

class TestPingServer {
public:
    explicit TestPingServer(int aDelayMs = 0);

    unsigned short Port() const { return m_listener.Port(); }
    // The ping server's address text as a provider lists it: "127.0.0.1:port".
    CRtString Address() const;

    void SetDelay(int aDelayMs);
    // A silent server reads and never answers.
    void SetSilent(bool aSilent);
    // Each block is echoed this many times, the delay apart; 1 at first.
    void SetEchoes(int aCount);

    int Connections() const { return m_listener.Accepted(); }
    // Blocks echoed so far (each repetition counted).
    int Echoed() const;
    // The texts of the speed records received.
    std::vector<CRtString> Records() const;

private:
    void OnInput(TestLoopbackConnection& aConnection);

    mutable std::mutex m_mutex;
    int m_delayMs;
    bool m_silent = false;
    int m_echoes = 1;
    int m_echoed = 0;
    std::vector<CRtString> m_records;
    TestLoopbackListener m_listener;  // last: its thread stops before the rest goes
};

// A blocking TCP client for tests that speak to the peers themselves; every call is bounded.
class TestLoopbackClient {
public:
    // Connects to 127.0.0.1:aPort; IsConnected() tells whether it worked.
    explicit TestLoopbackClient(unsigned short aPort);
    ~TestLoopbackClient();

    bool IsConnected() const { return m_fd >= 0; }
    bool Send(const std::string& aBytes);
    // Reads until at least `aCount` bytes have come, the peer closed or `aTimeoutMs` passed,
    // and returns what came.
    std::string Receive(size_t aCount, int aTimeoutMs);
    // True once the peer has closed its side (seen by a read).
    bool PeerClosed() const { return m_peerClosed; }

private:
    int m_fd = -1;
    bool m_peerClosed = false;

    TestLoopbackClient(const TestLoopbackClient&) = delete;
    TestLoopbackClient& operator=(const TestLoopbackClient&) = delete;
};

#endif
