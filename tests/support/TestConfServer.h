#ifndef TEST_CONF_SERVER_H
#define TEST_CONF_SERVER_H

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "Common/BrenSessionCommon/CBrenChannel.h"
#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/BrenSessionCommon/CSessionKey.h"
#include "Common/BrenSessionCommon/TransportAddress.h"
#include "Common/connmgr/IConnProvider.h"
#include "Common/connmgr/IConnection.h"
#include "support/TestConfServerContext.h"
#include "support/TestConfServerHandlers.h"
#include "support/TestConfServerLog.h"
#include "support/TestConfServerScript.h"
#include "support/TestConfServerState.h"
#include "util/h/RtString.h"
#include "util/h/RtUtilTemplates.h"

class CRtIMConnProvider;
class CuttingTcpRelay;
class TestProviderController;

// A conference server for end-to-end tests, on 127.0.0.1 only, written from the wire: it
// listens through a connection provider of its own (the reliable TCP command listener and the
// data listeners asked for), takes connections of kind 2, and tells a command connection (first
// PDU 101) from a data connection (first PDU 203); any other first PDU closes the connection.
// A controller of its own (Controller(), ControllerAddress()) answers a conference ping with
// the command address, the server number and the same address as root, so that a conference
// given that controller joins this server.
//
// Conferences are made by id on the first join and end with their last participant. The
// server answers join (101/102), enrolment (106/107 with the roster 110, the sessions 124 and
// the resources 125), leave (103/104, and 105 with 40300 to the others for a leave that closes
// the conference), the conference requests, sessions (120-123, 201-218), telephone requests
// (509, 511, 514) and the data connection (203/204, then compact audio relayed to every other
// bound participant as compact or as mixed audio). A command connection lost without a leave
// gives the others 135 and a roster delete.
//
// Every client PDU is untrusted: undecodable bytes, unknown types, PDUs out of order, foreign
// sources, requests that need the host role (111-114, unless SetAuthorityCheck(false)) and
// requests naming what does not exist are logged, counted per participant (Bad()) and dropped.
//
// The server has no timer: SILENCE and HOLD stand for delays, so the test's clock governs
// every wait of the client.
//
// Threads: its provider and connections live on the network thread; construction and
// destruction go there themselves, so make and drop it on any thread but the network thread.
// Every other call may come from any thread, the network thread included; waits are bounded.
// The calls that make the server act (Release, SendTo, Drop..., PublishTelephoneServer) run on
// the network thread and return once it has acted.
class TestConfServer : public IConnProviderSink, public IConnectionSink {
public:
    using Behaviour = TestConfServerScript::Behaviour;
    using BadInput = TestConfServerLog::BadInput;
    using Direction = TestConfServerLog::Direction;
    using Entry = TestConfServerLog::Entry;

    struct Options {
        // The data listeners; each that cannot listen is left out of the join responses.
        std::vector<Net_Protocol_Type> dataKinds{NET_PROTOCOL_UDP, NET_PROTOCOL_TCP,
                                                 NET_PROTOCOL_RUDP};
        unsigned short controllerPort = 0;  // 0: a free port
        unsigned int serverNumber = 7;      // the server field of every identifier it gives
        size_t maxParticipants = 64;        // per conference; one more gets a nonzero 102
        // A relay that can cut, pause and resume in front of the command listener; the
        // controller then names the relay.
        bool relay = false;
    };

    static const std::chrono::milliseconds kPatience;

    TestConfServer();
    explicit TestConfServer(const Options& aOptions);
    ~TestConfServer() override;

    // Whether the command listener and the controller are up.
    bool IsListening() const;
    // The address clients reach the command listener at (the relay's when there is one).
    TransportAddress CommandAddress() const;
    // The data listeners that opened, as the join response lists them by default.
    std::vector<TransportAddress> DataListeners() const;
    // "127.0.0.1:port" of the controller, as a conference is configured with.
    CRtString ControllerAddress() const;
    TestProviderController& Controller() { return *m_controller; }
    // Null unless the options asked for it.
    CuttingTcpRelay* Relay() { return m_relay.get(); }
    CBrenSID ServerID() const;
    CBrenSID TopServerID() const;
    CBrenSID TelephoneServerID() const;

    // --- Script -----------------------------------------------------------------------------
    // How requests of a type are treated from now on (ANSWER until set). REFUSE needs a
    // request with a result in its answer (TestConfServerScript::CanRefuse) and a nonzero
    // code; false otherwise, and nothing changes.
    bool SetBehaviour(unsigned short aRequestType, Behaviour aBehaviour, int aCode = 0);
    // Serves the held requests of the type in their order; the type is answered from now on.
    void Release(unsigned short aRequestType);
    // Join requests for the conference must carry the password from now on; "" lifts it.
    void RequirePassword(const CRtString& aConfID, const CRtString& aPassword);
    void SetAuthorityCheck(bool aOn);
    void SetMixedAudio(bool aOn);
    // The data addresses of later join responses, instead of the listeners'.
    void SetDataAddresses(const std::vector<TransportAddress>& aAddresses);

    // --- Server-initiated -------------------------------------------------------------------
    // Any bytes to a participant on its command or its bound data connection; false when
    // there is no such connection.
    bool SendTo(const CBrenSID& aNode, const CRtString& aBytes, bool aOnData = false);
    // Closes the connection as a failing network would; a command connection's loss is
    // handled as the client's (135 and a roster delete to the others).
    bool DropCommand(const CBrenSID& aNode);
    bool DropData(const CBrenSID& aNode);
    // A resource of type 32 naming the telephone server, to every enrolled participant.
    bool PublishTelephoneServer(const CRtString& aConfID);
    // Loses that share of the video packets relayed from now on (TestConfServerVideo).
    void SetVideoLoss(double aLoss, unsigned aSeed);
    size_t VideoLost() const;

    // --- Observation ------------------------------------------------------------------------
    std::vector<CRtString> Conferences() const;
    // Node identifiers of the conference's participants, joined or enrolled, in order.
    std::vector<CBrenSID> Participants(const CRtString& aConfID) const;
    std::vector<CBrenSID> Enrolled(const CRtString& aConfID) const;
    // The conference's sessions by key, and one session's channels.
    std::vector<CSessionKey> Sessions(const CRtString& aConfID) const;
    std::vector<CBrenChannel> Channels(const CRtString& aConfID, unsigned short aSessionID) const;
    // Whether the participant has a bound data connection.
    bool IsDataBound(const CBrenSID& aNode) const;
    // Per participant node; the node 0 holds connections that never became a participant.
    std::vector<Entry> Entries(const CBrenSID& aNode) const;
    // When voice went from one node to another (empty when it never did).
    TestConfServerRelays::Record Relayed(const CBrenSID& aFrom, const CBrenSID& aTo) const;
    std::vector<unsigned short> Types(const CBrenSID& aNode, Direction aDirection) const;
    size_t Count(const CBrenSID& aNode, Direction aDirection, unsigned short aType = 0) const;
    size_t Bad(const CBrenSID& aNode, BadInput aKind) const;
    size_t BadTotal(BadInput aKind) const;
    // Connections handed over by the provider so far.
    int Connections() const;

    // Waits until `aCondition` (which may call the observers above) holds, re-testing it
    // after every change; false when `aLimit` passes first.
    bool WaitFor(const std::function<bool()>& aCondition,
                 std::chrono::milliseconds aLimit = kPatience) const;
    bool WaitCount(const CBrenSID& aNode, Direction aDirection, unsigned short aType, size_t aCount,
                   std::chrono::milliseconds aLimit = kPatience) const;

    // The network thread's.
    void OnConnectionReady(int aResult, IConnection* aConn, const CRtInetAddr* aPeer) override;
    void OnReceiveData(CRtMessageBlock& aData, IConnection* aConn) override;
    void OnDisconnect(int aReason, IConnection* aConn) override;
    void OnSend(IConnection* aConn) override;

private:
    // One connection and what it could not take yet; the network thread's.
    struct Connection {
        CRtAutoPtr<IConnection> conn;
        std::deque<CRtString> pending;
    };

    void Listen(const Options& aOptions);
    void StopOnNetwork();
    // Runs the call under the lock on the network thread, then carries out what it decided.
    void Act(const std::function<void()>& aCall);
    // The network thread's: sends and closes what the handlers decided, and repeats for what
    // the closes lead to.
    void Carry(std::vector<TestConfServerContext::Output> aOutputs);
    void SendNow(Connection& aConnection);
    int LinkOf(IConnection* aConn) const;
    void Changed();

    // Everything below the lock, changed under it.
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    unsigned long m_version = 0;
    TestConfServerState m_state;
    TestConfServerLog m_log;
    TestConfServerScript m_script;
    TestConfServerContext m_context;
    TestConfServerHandlers m_handlers;
    int m_connectionCount = 0;
    TransportAddress m_commandAddress;
    std::vector<TransportAddress> m_dataListeners;

    // The network thread's.
    std::unique_ptr<CRtIMConnProvider> m_provider;
    std::map<int, Connection> m_connections;

    std::unique_ptr<CuttingTcpRelay> m_relay;
    std::unique_ptr<TestProviderController> m_controller;

    TestConfServer(const TestConfServer&) = delete;
    TestConfServer& operator=(const TestConfServer&) = delete;
};

#endif
