/*
 * Plays the remote ends of the ping protocols over loopback TCP. A listener runs one thread that
 * polls its sockets, appends what arrives to a connection's input and calls a handler; the handler
 * removes whole messages and queues timed output, which the same thread writes when due.
 * Connections are therefore used without a lock, while replies, delays and records shared with
 * test threads are guarded by a mutex. TestController prepares and picks replies,
 * TestControllerServer carries them over the listener, and TestPingServer echoes probes and
 * collects speed records. TestLoopbackClient is a plain client with time limits.
 */
#include "support/TestPingPeers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "Common/GcClientPdu/CGcClientPduConfPingRspn.h"
#include "Common/GcClientPdu/CGcClientPduDecoder.h"
#include "Common/GcClientPdu/CGcClientPduGetClientPublicAddressRspn.h"
#include "Common/GcClientPdu/CGcClientPduGetPingServerAddressRspn.h"
#include "Common/PingSvrClientPdu/CClientNetSpeedRecordToPingSvr.h"
#include "Common/PingSvrClientPdu/CPingServerPduDecoder.h"
#include "support/Loopback.h"

namespace {

using Clock = std::chrono::steady_clock;

// The longest wait in poll. Nothing wakes the thread when m_stop is set, so this also bounds how
// long the destructor waits for an idle listener.
const int kPollMs = 20;
// One connection more than this is accepted and closed at once.
const int kMaxConnections = 32;
// A peer that has buffered this much without a whole request drops the connection.
const size_t kMaxInput = 1 << 20;

// Request types as the decoder reports them. They are the keys of m_replies, so a value that
// differs from the request's own type would leave that request without a reply.
const unsigned short kConfPing = 10111;
const unsigned short kPublicAddress = 10115;
const unsigned short kPingServers = 10117;

std::string Encoded(const CPduBase& aPdu) {
    CRtMessageBlock block(aPdu.GetLength());
    aPdu.Encode(block);
    return block.FlattenChained();
}

CRtString LoopbackText(unsigned short aPort) { return "127.0.0.1:" + std::to_string(aPort); }

}  // namespace

// ---- TestLoopbackConnection

void TestLoopbackConnection::Send(const std::string& aBytes, int aDelayMs) {
    // Only queues; the listener's thread does the writing. The queue has no lock, so this belongs
    // in the handler, which runs on that thread.
    Queue({Clock::now() + std::chrono::milliseconds(aDelayMs), aBytes, false});
}

// The close waits in the same queue as the data, so whatever is due before it, or was queued
// earlier for the same moment, is written first.
void TestLoopbackConnection::Close(int aDelayMs) {
    Queue({Clock::now() + std::chrono::milliseconds(aDelayMs), std::string(), true});
}

// Keeps the queue sorted by due time, which lets Run and WriteDue look only at the front. With
// outputs due at 10 and 30, one due at 20 goes between them; a second one due at 20 goes after the
// first, so equal times keep their order.
void TestLoopbackConnection::Queue(Output aOutput) {
    auto later =
        std::find_if(m_outputs.begin(), m_outputs.end(),
                     [&aOutput](const Output& aQueued) { return aQueued.due > aOutput.due; });
    m_outputs.insert(later, std::move(aOutput));
}

// ---- TestLoopbackListener

TestLoopbackListener::TestLoopbackListener(Handler aHandler) : m_handler(std::move(aHandler)) {
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_listener < 0) return;
    int on = 1;
    setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    // Port 0 lets the system choose a free port; getsockname then reads back which one it was.
    sockaddr_in address = LoopbackAddress(0);
    socklen_t length = sizeof(address);
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(m_listener, 16) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(m_listener);
        m_listener = -1;
        return;
    }
    m_port = ntohs(address.sin_port);
    // Started last, once the socket listens and the port is known. After a failure above there is
    // no thread, and the destructor finds nothing to join.
    m_thread = std::thread([this] { Run(); });
}

// The thread is joined before any socket is closed, because until then it may still poll, read or
// write them.
TestLoopbackListener::~TestLoopbackListener() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    for (TestLoopbackConnection& connection : m_connections) close(connection.m_fd);
    if (m_listener >= 0) close(m_listener);
}

// Each round builds a fresh poll list, with the listener at index 0 and the connections after it
// in list order, then accepts, reads and writes. A false result from ReadFrom or WriteDue is what
// gets a connection closed and removed.
void TestLoopbackListener::Run() {
    while (!m_stop) {
        Clock::time_point now = Clock::now();
        int timeoutMs = kPollMs;
        std::vector<pollfd> fds = {{m_listener, POLLIN, 0}};
        for (TestLoopbackConnection& connection : m_connections) {
            short events = POLLIN;
            if (!connection.m_outputs.empty()) {
                Clock::time_point due = connection.m_outputs.front().due;
                // POLLOUT is asked for only when output is due, since a writable socket would
                // otherwise end every poll at once and keep the thread spinning. For later output
                // the wait is cut short; the cast rounds down, so 1 is added: 3.7 ms left gives a
                // wait of 4, not an early wake-up at 3.
                if (due <= now)
                    events |= POLLOUT;
                else
                    timeoutMs = std::min<int>(
                        timeoutMs,
                        std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count() +
                            1);
            }
            fds.push_back({connection.m_fd, events, 0});
        }
        // A signal only shortens the wait: the revents are still 0, so the round reads nothing and
        // goes on. Any other error ends the thread.
        if (poll(fds.data(), fds.size(), timeoutMs) < 0 && errno != EINTR) return;

        if (fds[0].revents & POLLIN) AcceptAll();
        // Taken again because poll may have waited; output that came due meanwhile goes out in
        // this round.
        now = Clock::now();
        size_t index = 1;
        // The index must step with the iterator, also after an erase, to keep matching the poll
        // entry of the same connection. This works because AcceptAll adds only at the end.
        for (auto it = m_connections.begin(); it != m_connections.end(); ++index) {
            // Connections accepted in this round have no poll entry yet.
            short revents = index < fds.size() ? fds[index].revents : 0;
            bool alive = true;
            // Hang-ups and errors go through ReadFrom too, where recv delivers any remaining data
            // or reports the end.
            if (revents & (POLLIN | POLLHUP | POLLERR)) alive = ReadFrom(*it);
            if (alive) alive = WriteDue(*it, now);
            if (alive) {
                ++it;
                continue;
            }
            close(it->m_fd);
            it = m_connections.erase(it);
        }
    }
}

// Accepts until the non-blocking socket has no more to give. The count in m_accepted includes
// connections that are turned away for being over the limit.
void TestLoopbackListener::AcceptAll() {
    for (;;) {
        int fd = accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        ++m_accepted;
        if (m_connections.size() >= static_cast<size_t>(kMaxConnections)) {
            close(fd);
            continue;
        }
        m_connections.emplace_back(fd);
    }
}

bool TestLoopbackListener::ReadFrom(TestLoopbackConnection& aConnection) {
    char buffer[65536];
    ssize_t got = recv(aConnection.m_fd, buffer, sizeof(buffer), 0);
    // The peer has closed. Output still queued for it is dropped with the connection.
    if (got == 0) return false;
    if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    aConnection.input.append(buffer, static_cast<size_t>(got));
    if (aConnection.input.size() > kMaxInput) return false;
    // The handler sees all input not yet used, not just the new bytes, and must erase what it has
    // dealt with. What it leaves is the start of a message to be completed by a later read.
    m_handler(aConnection);
    return true;
}

// Writes what is due, in order. After a partial send the sent bytes are erased and the rest stays
// in front.
bool TestLoopbackListener::WriteDue(TestLoopbackConnection& aConnection, Clock::time_point aNow) {
    auto& outputs = aConnection.m_outputs;
    while (!outputs.empty() && outputs.front().due <= aNow) {
        TestLoopbackConnection::Output& output = outputs.front();
        if (output.close) return false;
        while (!output.bytes.empty()) {
            ssize_t sent =
                send(aConnection.m_fd, output.bytes.data(), output.bytes.size(), MSG_NOSIGNAL);
            // A full socket buffer is no failure: the output stays due, so Run asks for POLLOUT
            // and carries on from here in a later round.
            if (sent < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
            output.bytes.erase(0, static_cast<size_t>(sent));
        }
        outputs.pop_front();
    }
    return true;
}

// ---- TestController

TestController::TestController() {
    // Gives three request types a usable reply from the start; a test replaces those it cares
    // about.
    AnswerConfPing(0, 0, std::vector<TransportAddress>(), TransportAddress());
    AnswerPublicAddress("127.0.0.1");
    IspPingServersInfo other;
    other.m_strIspName = "other";
    AnswerPingServers(other);
}

CRtString TestController::Address() const { return LoopbackText(Port()); }

TransportAddress TestController::TcpAddress() const {
    return TransportAddress("127.0.0.1", Port(), NET_PROTOCOL_TCP);
}

// Replaces the earlier reply to this request type. The PDU is encoded before the lock is taken, so
// the listener's thread waits only for the assignment.
void TestController::AnswerConfPing(int aJoinResult, unsigned int aServerID,
                                    const std::vector<TransportAddress>& aServers,
                                    const TransportAddress& aRoot) {
    std::string reply =
        Encoded(CGcClientPduConfPingRspn("", "", aServerID, aServers, aRoot, aJoinResult));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_replies[kConfPing] = reply;
}

void TestController::AnswerPublicAddress(const CRtString& aAddress) {
    std::string reply = Encoded(CGcClientPduGetClientPublicAddressRspn(aAddress));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_replies[kPublicAddress] = reply;
}

void TestController::AnswerPingServers(const IspPingServersInfo& aOwnIsp) {
    std::string reply =
        Encoded(CGcClientPduGetPingServerAddressRspn(aOwnIsp, IspPingServersInfo(), 0));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_replies[kPingServers] = reply;
}

// Takes effect only for a type that has a prepared reply; without one, Take stays silent whatever
// is set here.
void TestController::SetBehaviour(unsigned short aRequestType, Behaviour aBehaviour) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_behaviours[aRequestType] = aBehaviour;
}

// The type is the first two bytes of a request, low byte first: 0x7F 0x27 gives 0x277F, which is
// 10111. The casts to unsigned char keep a byte above 0x7F from becoming negative and spoiling the
// other half.
std::vector<unsigned short> TestController::RequestTypes() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<unsigned short> types;
    for (const std::string& request : m_requests)
        types.push_back(static_cast<unsigned short>(static_cast<unsigned char>(request[0]) |
                                                    static_cast<unsigned char>(request[1]) << 8));
    return types;
}

// Copies the bytes under the lock and decodes the copy outside it. An index past the end gives an
// empty pointer.
CRtAutoPtr<CGcPduBase> TestController::Request(size_t aIndex) const {
    std::string bytes;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (aIndex >= m_requests.size()) return CRtAutoPtr<CGcPduBase>();
        bytes = m_requests[aIndex];
    }
    unsigned length = static_cast<unsigned>(bytes.size());
    CRtMessageBlock block(length, bytes.data(), 0, length);
    CRtAutoPtr<CGcPduBase> holder;
    CGcClientPduDecoder::DecodePdu(block, holder.ParaOut());
    return holder;
}

TestController::Response TestController::Take(const std::string& aRequest,
                                              unsigned short aRequestType) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Recorded before the reply is chosen, so requests met with silence or a close also show up in
    // RequestTypes.
    m_requests.push_back(aRequest);
    auto reply = m_replies.find(aRequestType);
    if (reply == m_replies.end()) return Response{SILENCE, std::string()};
    Behaviour behaviour = m_behaviours.count(aRequestType) ? m_behaviours[aRequestType] : ANSWER;
    switch (behaviour) {
        case ANSWER:
            return Response{ANSWER, reply->second};
        case UNDECODABLE:
            // The reply's type word, then a string length that the message cannot back.
            return Response{UNDECODABLE, reply->second.substr(0, 2) + "\xFE\x7F" + "x"};
        default:
            return Response{behaviour, std::string()};
    }
}

// ---- TestControllerServer

TestControllerServer::TestControllerServer()
    : m_listener([this](TestLoopbackConnection& aConnection) { OnInput(aConnection); }) {}

// The base method does its own locking and has returned before the lock here is taken. A request
// arriving between the two steps can see the new behaviour with the old delay, so set this before
// the client sends.
void TestControllerServer::SetBehaviour(unsigned short aRequestType, Behaviour aBehaviour,
                                        int aDelayMs) {
    TestController::SetBehaviour(aRequestType, aBehaviour);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_delays[aRequestType] = aDelayMs;
}

void TestControllerServer::OnInput(TestLoopbackConnection& aConnection) {
    std::string& input = aConnection.input;
    if (aConnection.state == 0) {
        // The connection preface, when there is one, comes alone in front of the requests.
        const std::string preface = "\xFF\xFE\xFD";
        // With fewer than four bytes that all match so far, it is too early to decide: FF FE waits
        // for more. FF 27 cannot be a preface and is treated as the start of a request at once.
        if (input.size() < 4 && preface.compare(0, input.size(), input) == 0) return;
        // The preface is the three fixed bytes and one more of any value, hence four are removed.
        if (input.compare(0, 3, preface) == 0) input.erase(0, 4);
        aConnection.state = 1;
    }
    // One read may bring several requests, so the loop goes on until the input is empty or holds
    // only part of a request.
    while (!input.empty()) {
        unsigned length = static_cast<unsigned>(input.size());
        CRtMessageBlock block(length, input.data(), 0, length);
        CGcPduBase* pdu = nullptr;
        int rv = CGcClientPduDecoder::DecodePdu(block, pdu);
        if (rv == CGcClientPduDecoder::UNKNOWN_PDU_TYPE) {
            // A controller drops a peer that does not speak its protocol.
            input.clear();
            aConnection.Close();
            return;
        }
        if (rv != RT_OK) return;  // the rest of the request is still on its way
        unsigned short type = pdu->GetType();
        pdu->ReleaseReference();
        // The decoder consumes from the block, so the request's size is what is missing from it:
        // 100 bytes in and 40 left means 60 were used.
        size_t used = length - block.GetChainedLength();
        std::string request = input.substr(0, used);
        input.erase(0, used);
        Respond(aConnection, request, type);
    }
}

// Take and the delay lookup lock one after the other, because Take locks for itself. A type with
// no delay set gets 0 from the map.
void TestControllerServer::Respond(TestLoopbackConnection& aConnection, const std::string& aRequest,
                                   unsigned short aRequestType) {
    Response response = Take(aRequest, aRequestType);
    int delayMs = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        delayMs = m_delays[aRequestType];
    }
    switch (response.behaviour) {
        case ANSWER:
        case UNDECODABLE:
            // Replies leave by due time, not by request order: a request with a delay of 100 ms is
            // overtaken by a later one with none.
            aConnection.Send(response.bytes, delayMs);
            break;
        case SILENCE:
            break;
        case CLOSE:
            aConnection.Close(delayMs);
            break;
    }
}

// ---- TestPingServer

TestPingServer::TestPingServer(int aDelayMs)
    : m_delayMs(aDelayMs),
      m_listener([this](TestLoopbackConnection& aConnection) { OnInput(aConnection); }) {}

CRtString TestPingServer::Address() const { return LoopbackText(Port()); }

void TestPingServer::SetDelay(int aDelayMs) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_delayMs = aDelayMs;
}

void TestPingServer::SetSilent(bool aSilent) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_silent = aSilent;
}

void TestPingServer::SetEchoes(int aCount) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_echoes = aCount;
}

int TestPingServer::Echoed() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_echoed;
}

std::vector<CRtString> TestPingServer::Records() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records;
}

// Tries the input as a speed record first; only a type the decoder does not know makes it a probe.
// The lock can be held throughout because Send merely queues.
void TestPingServer::OnInput(TestLoopbackConnection& aConnection) {
    std::string& input = aConnection.input;
    std::lock_guard<std::mutex> lock(m_mutex);
    unsigned length = static_cast<unsigned>(input.size());
    CRtMessageBlock block(length, input.data(), 0, length);
    CPingSvrPduBase* pdu = nullptr;
    int rv = CPingServerPduDecoder::DecodePdu(block, pdu);
    if (rv == RT_OK) {
        m_records.push_back(static_cast<CClientNetSpeedRecordToPingSvr*>(pdu)->GetRecord());
        pdu->ReleaseReference();
        input.erase(0, length - block.GetChainedLength());
        return;
    }
    if (rv != CPingServerPduDecoder::UNKNOWN_PDU_TYPE) return;  // a record still arriving

    // Anything else is a probe: the same bytes go back, a delay later.
    if (!m_silent) {
        // Echoes are spaced by the delay: 50 ms and three echoes give 50, 100 and 150 ms. They are
        // counted when queued, so Echoed() can run ahead of what the client has received.
        for (int echo = 1; echo <= m_echoes; ++echo) aConnection.Send(input, m_delayMs * echo);
        m_echoed += m_echoes;
    }
    // Also done when silent, or the ignored probe would be stuck in front of the next message.
    input.clear();
}

// ---- TestLoopbackClient

TestLoopbackClient::TestLoopbackClient(unsigned short aPort) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    // Without a limit, sending to a peer that does not read could block the test for good once the
    // buffers are full.
    timeval limit = {2, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
    sockaddr_in address = LoopbackAddress(aPort);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return;
    }
    // Set only after connecting, so in the other methods a valid descriptor means a connection was
    // made.
    m_fd = fd;
}

TestLoopbackClient::~TestLoopbackClient() {
    if (m_fd >= 0) close(m_fd);
}

// Repeats after partial sends. False means no connection, an error or the time limit, and part of
// the bytes may already have gone out.
bool TestLoopbackClient::Send(const std::string& aBytes) {
    size_t done = 0;
    while (m_fd >= 0 && done < aBytes.size()) {
        ssize_t sent = send(m_fd, aBytes.data() + done, aBytes.size() - done, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        done += static_cast<size_t>(sent);
    }
    return m_fd >= 0;
}

// Returns what came until aCount bytes, the deadline or the peer's close, so the result may be
// shorter. It may also be longer, since recv takes up to 4096 bytes: asking for 10 when 30 are
// waiting can return all 30.
std::string TestLoopbackClient::Receive(size_t aCount, int aTimeoutMs) {
    std::string received;
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(aTimeoutMs);
    while (m_fd >= 0 && !m_peerClosed && received.size() < aCount) {
        // Worked out anew each round, so the time limit covers the whole call and not each wait.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0) break;
        pollfd fd = {m_fd, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[4096];
        ssize_t got = recv(m_fd, buffer, sizeof(buffer), 0);
        if (got <= 0) {
            // Remembered across calls, so that a later Receive returns at once and does not wait
            // for its timeout.
            m_peerClosed = true;
            break;
        }
        received.append(buffer, static_cast<size_t>(got));
    }
    return received;
}
