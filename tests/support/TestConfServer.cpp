/*
 * Plays a conference server for tests: clients ask the controller for the command address,
 * connect, and have their PDUs answered by scripted handlers. The handlers change m_state and
 * m_log under m_mutex and leave their messages in the context's outbox; the caller swaps that out,
 * unlocks, and lets Carry put the messages on the connections. m_connections is used without the
 * mutex, so code touching it has to stay on the network thread. Test-side calls that produce
 * traffic get there through Act, while the queries just lock and copy. Changed marks each step of
 * the handlers, which wakes tests blocked in WaitFor.
 */
#include "support/TestConfServer.h"

#include <sys/socket.h>

#include "Common/connmgr/CRtIMConnProvider.h"
#include "support/CuttingTcpRelay.h"
#include "support/Loopback.h"
#include "support/NetworkTestUtil.h"
#include "support/TestProviderController.h"
#include "util/h/RtDebug.h"
#include "util/h/RtMessageBlock.h"

namespace {
const char kLoopback[] = "127.0.0.1";
// A free port can be taken by someone else before the listener binds it; a few tries settle it.
const int kListenTries = 5;
// Messages kept per connection while it refuses data; a client that never reads loses the rest.
const size_t kMaxPending = 4096;

// A port free for TCP may be taken for UDP, so the probe for a free port has to use the listener's
// own socket type. Kinds other than NET_PROTOCOL_TCP are probed as datagram.
int SocketTypeOf(Net_Protocol_Type aKind) {
    return aKind == NET_PROTOCOL_TCP ? SOCK_STREAM : SOCK_DGRAM;
}
}  // namespace

const std::chrono::milliseconds TestConfServer::kPatience(5000);

TestConfServer::TestConfServer() : TestConfServer(Options()) {}

TestConfServer::TestConfServer(const Options& aOptions)
    : m_state(aOptions.serverNumber, aOptions.maxParticipants),
      m_context(m_state, m_log, m_script),
      m_handlers(m_context) {
    // The lines below read the addresses that Listen stores, so it has to be finished when this
    // call returns.
    nettest::OnNetwork([this, &aOptions] { Listen(aOptions); });
    TransportAddress command;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // With a relay, the command address handed out carries the relay's port, and the relay is
        // given the real one. If the listener is on 5000 and the relay on 6000, clients are told
        // 6000.
        if (aOptions.relay && m_commandAddress.m_wPort != 0) {
            m_relay.reset(new CuttingTcpRelay(m_commandAddress.m_wPort));
            m_commandAddress.m_wPort = m_relay->Port();
        }
        // The server's own data listeners are the default; SetDataAddresses can replace what is
        // handed out.
        m_context.dataAddresses = m_dataListeners;
        command = m_commandAddress;
    }
    m_controller.reset(new TestProviderController(EVENT_TYPE_DATA, aOptions.controllerPort));
    m_controller->AnswerConfPing(0, aOptions.serverNumber, {command}, command);
}

// The controller goes first, as it hands out the command address; the relay goes after the
// listener it was built for.
TestConfServer::~TestConfServer() {
    m_controller.reset();
    nettest::OnNetwork([this] { StopOnNetwork(); });
    m_relay.reset();
}

void TestConfServer::Listen(const Options& aOptions) {
    m_provider.reset(new CRtIMConnProvider);
    // Leaving here keeps the command port at 0, which IsListening reports as false.
    if (RT_FAILED(m_provider->Register(EVENT_TYPE_DATA, this))) return;
    TransportAddress command;
    // The port doubles as the success flag: it stays 0 until a listen succeeds, and each try draws
    // a new port.
    for (int attempt = 0; attempt < kListenTries && command.m_wPort == 0; ++attempt) {
        const TransportAddress address(kLoopback, FreeLoopbackPort(), NET_PROTOCOL_TCP);
        if (address.m_wPort != 0 && RT_SUCCEEDED(m_provider->Listen(address))) command = address;
    }
    std::vector<TransportAddress> data;
    // Each kind gets its own listener and its own tries. A kind that fails is traced and left out,
    // so with two kinds and one failure DataListeners holds one address and the command listener
    // still serves.
    for (Net_Protocol_Type kind : aOptions.dataKinds) {
        bool listening = false;
        for (int attempt = 0; attempt < kListenTries && !listening; ++attempt) {
            const TransportAddress address(kLoopback, FreeLoopbackPort(SocketTypeOf(kind)), kind);
            listening = address.m_wPort != 0 && RT_SUCCEEDED(m_provider->AddedListen(address));
            if (listening) data.push_back(address);
        }
        if (!listening)
            RT_WARNING_TRACE("TestConfServer::Listen, no data listener of kind=" << kind);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_commandAddress = command;
    m_dataListeners = data;
}

void TestConfServer::StopOnNetwork() {
    // Emptied before disconnecting, so that an OnDisconnect arriving from inside Disconnect finds
    // no link and leaves the handlers alone.
    std::map<int, Connection> open;
    open.swap(m_connections);
    for (auto& entry : open) entry.second.conn->Disconnect(0);
    m_provider.reset();
}

// Covers the command listener and the controller; a missing data listener does not show here.
bool TestConfServer::IsListening() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commandAddress.m_wPort != 0 && m_controller && m_controller->Port() != 0;
}

TransportAddress TestConfServer::CommandAddress() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commandAddress;
}

std::vector<TransportAddress> TestConfServer::DataListeners() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dataListeners;
}

CRtString TestConfServer::ControllerAddress() const { return m_controller->Address(); }

CBrenSID TestConfServer::ServerID() const { return m_state.ServerID(); }
CBrenSID TestConfServer::TopServerID() const { return m_state.TopServerID(); }
CBrenSID TestConfServer::TelephoneServerID() const { return m_state.TelephoneServerID(); }

// A refusal needs a nonzero code and a request type that can be refused; otherwise the script
// stays as it was and the result is false. For other behaviours the code is passed on unchecked.
bool TestConfServer::SetBehaviour(unsigned short aRequestType, Behaviour aBehaviour, int aCode) {
    if (aBehaviour == TestConfServerScript::REFUSE &&
        (aCode == 0 || !TestConfServerScript::CanRefuse(aRequestType)))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_script.Set(aRequestType, aBehaviour, aCode);
    return true;
}

void TestConfServer::Release(unsigned short aRequestType) {
    Act([this, aRequestType] {
        // The script changes before the held requests are released, both under one lock, so no
        // request can arrive in between and be held again.
        m_script.Set(aRequestType, TestConfServerScript::ANSWER);
        m_handlers.ReleaseHeld(aRequestType);
    });
}

void TestConfServer::RequirePassword(const CRtString& aConfID, const CRtString& aPassword) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_script.SetPassword(aConfID, aPassword);
}

void TestConfServer::SetAuthorityCheck(bool aOn) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_script.checkAuthority = aOn;
}

void TestConfServer::SetMixedAudio(bool aOn) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_script.mixAudio = aOn;
}

// Changes the addresses given to clients, not the listeners: DataListeners goes on returning those
// really open.
void TestConfServer::SetDataAddresses(const std::vector<TransportAddress>& aAddresses) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_context.dataAddresses = aAddresses;
}

// False when the node is unknown or has no link of the asked kind, link 0 standing for none. True
// means the message was handed to the context; Carry may still keep it pending or drop it when the
// connection's queue is full.
bool TestConfServer::SendTo(const CBrenSID& aNode, const CRtString& aBytes, bool aOnData) {
    bool sent = false;
    Act([&] {
        TestConfParticipant* participant = m_state.Participant(aNode);
        if (!participant || (aOnData ? participant->dataLink : participant->commandLink) == 0)
            return;
        m_context.SendTo(*participant, aBytes, aOnData);
        sent = true;
    });
    return sent;
}

// Goes through Act because closing a link can make the handlers send messages to other
// participants, which Carry then delivers.
bool TestConfServer::DropCommand(const CBrenSID& aNode) {
    bool dropped = false;
    Act([&] {
        TestConfParticipant* participant = m_state.Participant(aNode);
        if (!participant) return;
        m_context.Close(participant->commandLink);
        dropped = true;
    });
    return dropped;
}

bool TestConfServer::DropData(const CBrenSID& aNode) {
    bool dropped = false;
    Act([&] {
        TestConfParticipant* participant = m_state.Participant(aNode);
        if (!participant || participant->dataLink == 0) return;
        m_context.Close(participant->dataLink);
        dropped = true;
    });
    return dropped;
}

bool TestConfServer::PublishTelephoneServer(const CRtString& aConfID) {
    bool published = false;
    Act([&] {
        if (!m_state.Conference(aConfID)) return;
        m_handlers.PublishTelephoneServer(aConfID);
        published = true;
    });
    return published;
}

std::vector<CRtString> TestConfServer::Conferences() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state.ConferenceIDs();
}

std::vector<CBrenSID> TestConfServer::Participants(const CRtString& aConfID) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<CBrenSID> nodes;
    const TestConfConference* conference = m_state.Conference(aConfID);
    if (conference)
        for (unsigned int node : conference->participants) nodes.push_back(CBrenSID(node));
    return nodes;
}

// A narrower list than Participants: those whose stage is not ENROLLED are left out. An unknown
// conference gives an empty list.
std::vector<CBrenSID> TestConfServer::Enrolled(const CRtString& aConfID) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<CBrenSID> nodes;
    const TestConfConference* conference = m_state.Conference(aConfID);
    if (!conference) return nodes;
    for (unsigned int node : conference->participants) {
        const TestConfParticipant* participant = m_state.Participant(node);
        if (participant && participant->stage == TestConfParticipant::ENROLLED)
            nodes.push_back(participant->node);
    }
    return nodes;
}

std::vector<CSessionKey> TestConfServer::Sessions(const CRtString& aConfID) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<CSessionKey> keys;
    const TestConfConference* conference = m_state.Conference(aConfID);
    if (conference)
        for (const auto& entry : conference->sessions) keys.push_back(entry.second.key);
    return keys;
}

// Returns a copy, so that the caller holds nothing of m_state once the lock is gone. An unknown
// conference or session gives an empty list, the same as a session without channels.
std::vector<CBrenChannel> TestConfServer::Channels(const CRtString& aConfID,
                                                   unsigned short aSessionID) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const TestConfConference* conference = m_state.Conference(aConfID);
    if (!conference) return std::vector<CBrenChannel>();
    auto session = conference->sessions.find(aSessionID);
    return session == conference->sessions.end() ? std::vector<CBrenChannel>()
                                                 : session->second.channels;
}

bool TestConfServer::IsDataBound(const CBrenSID& aNode) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const TestConfParticipant* participant = m_state.Participant(aNode);
    return participant && participant->dataLink != 0;
}

std::vector<TestConfServer::Entry> TestConfServer::Entries(const CBrenSID& aNode) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_log.Entries(aNode.GetBuffer());
}

TestConfServerRelays::Record TestConfServer::Relayed(const CBrenSID& aFrom,
                                                     const CBrenSID& aTo) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_context.relays.Of(aFrom.GetBuffer(), aTo.GetBuffer());
}

std::vector<unsigned short> TestConfServer::Types(const CBrenSID& aNode,
                                                  Direction aDirection) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_log.Types(aNode.GetBuffer(), aDirection);
}

size_t TestConfServer::Count(const CBrenSID& aNode, Direction aDirection,
                             unsigned short aType) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_log.Count(aNode.GetBuffer(), aDirection, aType);
}

size_t TestConfServer::Bad(const CBrenSID& aNode, BadInput aKind) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_log.Bad(aNode.GetBuffer(), aKind);
}

size_t TestConfServer::BadTotal(BadInput aKind) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_log.BadTotal(aKind);
}

// Counts connections ever made, command and data alike; when two come and one goes, the result is
// still 2.
int TestConfServer::Connections() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connectionCount;
}

// The condition runs without the lock, since the queries it usually calls take m_mutex themselves
// and would deadlock. It is tried before the deadline is looked at, so even a limit of 0 gives it
// one chance.
bool TestConfServer::WaitFor(const std::function<bool()>& aCondition,
                             std::chrono::milliseconds aLimit) const {
    const auto deadline = std::chrono::steady_clock::now() + aLimit;
    for (;;) {
        unsigned long seen;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Read before the condition is tried, so that a change right after it is not missed:
            // with 7 seen and the version at 8 by the time of the wait, the wait ends at once.
            seen = m_version;
        }
        if (aCondition()) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        // The condition may also hang on things outside the server; look again now and then.
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_until(lock, std::min(deadline, now + std::chrono::milliseconds(20)),
                             [&] { return m_version != seen; });
    }
}

bool TestConfServer::WaitCount(const CBrenSID& aNode, Direction aDirection, unsigned short aType,
                               size_t aCount, std::chrono::milliseconds aLimit) const {
    return WaitFor([&] { return Count(aNode, aDirection, aType) >= aCount; }, aLimit);
}

// The caller must hold m_mutex, which guards m_version; waiters compare versions, so a bare notify
// would not end their wait.
void TestConfServer::Changed() {
    ++m_version;
    m_changed.notify_all();
}

// Runs aCall on the network thread under m_mutex, then sends what it queued. aCall must therefore
// use m_state, m_script and m_handlers directly: a public method that locks, such as Count, would
// deadlock. Callers return results through captured locals, so Act must not return before aCall
// has run.
void TestConfServer::Act(const std::function<void()>& aCall) {
    nettest::OnNetwork([this, &aCall] {
        std::vector<TestConfServerContext::Output> outputs;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            aCall();
            outputs.swap(m_context.outbox);
            Changed();
        }
        Carry(std::move(outputs));
    });
}

// Must be called without m_mutex, which it takes itself after closing links. Each round sends one
// batch; telling the handlers of a lost link may queue more, for instance to the remaining
// participants, and that becomes the next batch. It ends when a batch closes nothing or the
// handlers add nothing.
void TestConfServer::Carry(std::vector<TestConfServerContext::Output> aOutputs) {
    while (!aOutputs.empty()) {
        std::vector<int> closed;
        for (TestConfServerContext::Output& output : aOutputs) {
            auto it = m_connections.find(output.link);
            // The link may have gone since the output was queued, even through a close earlier in
            // this same batch.
            if (it == m_connections.end()) continue;
            if (output.close) {
                // Erased before Disconnect, so that a callback from it finds no link and Lost is
                // not run twice; conn keeps the connection at hand meanwhile. Messages still
                // pending on it go too.
                CRtAutoPtr<IConnection> conn = it->second.conn;
                m_connections.erase(it);
                conn->Disconnect(0);
                closed.push_back(output.link);
                continue;
            }
            if (it->second.pending.size() >= kMaxPending) {
                RT_WARNING_TRACE("TestConfServer::Carry, connection not reading, dropped a PDU");
                continue;
            }
            // Queued even when it could go at once, so that it never overtakes a message refused
            // earlier.
            it->second.pending.push_back(output.bytes);
            SendNow(it->second);
        }
        aOutputs.clear();
        if (closed.empty()) return;
        std::lock_guard<std::mutex> lock(m_mutex);
        for (int link : closed) m_handlers.Lost(link);
        // aOutputs was cleared above, so the swap also leaves the outbox empty for the next
        // caller.
        aOutputs.swap(m_context.outbox);
        Changed();
    }
}

void TestConfServer::SendNow(Connection& aConnection) {
    while (!aConnection.pending.empty()) {
        const CRtString& bytes = aConnection.pending.front();
        const unsigned size = static_cast<unsigned>(bytes.size());
        CRtMessageBlock block(size, bytes.data(), 0, size);
        // A refused message stays first and goes again when the connection can send.
        if (RT_FAILED(aConnection.conn->SendData(block))) return;
        // Popped only after a successful send, as bytes refers to this entry.
        aConnection.pending.pop_front();
    }
}

// Gives 0 for a connection not in the map, such as one this server has just closed; the callbacks
// take that as nothing to do.
int TestConfServer::LinkOf(IConnection* aConn) const {
    for (const auto& entry : m_connections)
        if (entry.second.conn.Get() == aConn) return entry.first;
    return 0;
}

void TestConfServer::OnConnectionReady(int aResult, IConnection* aConn, const CRtInetAddr*) {
    if (aResult != RT_OK || !aConn) return;
    int link;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        link = m_state.AddLink();
        ++m_connectionCount;
        Changed();
    }
    // Entered in the map before Initialize, because callbacks may come from then on and LinkOf has
    // to find the connection.
    m_connections[link].conn = aConn;
    aConn->Initialize(this);
}

void TestConfServer::OnReceiveData(CRtMessageBlock& aData, IConnection* aConn) {
    const int link = LinkOf(aConn);
    if (link == 0) return;
    const CRtString bytes = aData.FlattenChained();
    std::vector<TestConfServerContext::Output> outputs;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // One message can produce outputs for several links, so the replies are not tied to aConn;
        // they leave through Carry after the lock is released.
        m_handlers.Receive(link, bytes);
        outputs.swap(m_context.outbox);
        Changed();
    }
    Carry(std::move(outputs));
}

void TestConfServer::OnDisconnect(int, IConnection* aConn) {
    const int link = LinkOf(aConn);
    if (link == 0) return;
    // Erased before Lost runs, so that anything the handlers still address to this link is skipped
    // in Carry.
    m_connections.erase(link);
    std::vector<TestConfServerContext::Output> outputs;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_handlers.Lost(link);
        outputs.swap(m_context.outbox);
        Changed();
    }
    Carry(std::move(outputs));
}

void TestConfServer::OnSend(IConnection* aConn) {
    // Looked up with find rather than the index operator, which would add an empty connection
    // under link 0 for an unknown aConn.
    auto it = m_connections.find(LinkOf(aConn));
    if (it != m_connections.end()) SendNow(it->second);
}
