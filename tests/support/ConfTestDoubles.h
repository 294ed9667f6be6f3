#ifndef CONF_TEST_DOUBLES_H
#define CONF_TEST_DOUBLES_H

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Common/BrenSessionCommon/TransportAddress.h"
#include "Common/connmgr/IConnProvider.h"
#include "Common/connmgr/IConnection.h"
#include "support/QuietConnProvider.h"
#include "support/TestConfServerPdu.h"
#include "util/confcli/IConferenceSink.h"
#include "util/confcli/ISessionClient.h"
#include "util/confcli/ISessionClientSink.h"
#include "util/framework/RtInetAddr.h"
#include "util/h/RtConnectionInterface.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtTimeValue.h"

// Test doubles around a conference: a connection whose peer is the test, a provider that
// records every connect and lets the test answer it, and sinks that record what the
// conference and its sessions report. Any thread may use them; each guards its records.
namespace conftest {

// One send as the connection saw it.
struct SentBlock {
    CRtString bytes;
    int sendNow;
    RtRudpReliability reliability;
    unsigned char channel;
    int lifetime;
    unsigned short Type() const { return TestConfServerPdu::TypeOf(bytes); }
};

// A transport below a data connection: it only keeps what it is given.
class FakeLowerTransport : public IRtTransport {
public:
    uint32_t AddReference() override { return 1; }
    uint32_t ReleaseReference() override { return 1; }
    RtResult OpenWithSink(IRtTransportSink*) override { return RT_OK; }
    IRtTransportSink* GetSink() override { return nullptr; }
    RtResult SendData(CRtMessageBlock&, int, int, DataPriority, int) override { return RT_OK; }
    RtResult SetOption(unsigned int aCommand, void* aArg) override {
        std::lock_guard<std::mutex> lock(mutex);
        options[aCommand] = aArg;
        return RT_OK;
    }
    RtResult GetOption(unsigned int, void*) override { return RT_ERROR_NOT_IMPLEMENTED; }
    RtResult Disconnect(int) override { return RT_OK; }

    void* Option(unsigned int aCommand) {
        std::lock_guard<std::mutex> lock(mutex);
        return options.count(aCommand) ? options[aCommand] : nullptr;
    }

    std::mutex mutex;
    std::map<unsigned int, void*> options;
};

// A provider connection whose far end is the test.
class FakeConfConnection : public IConnection {
public:
    explicit FakeConfConnection(TransportAddress aPeer = TransportAddress("127.0.0.1", 9100,
                                                                          NET_PROTOCOL_TCP),
                                uint32_t aTypeWord = 1)
        : peer(aPeer), typeWord(aTypeWord) {}

    uint32_t AddReference() override { return static_cast<uint32_t>(++refs); }
    // A provider connection closes when its last reference goes: nobody hears from it then.
    uint32_t ReleaseReference() override {
        int left = --refs;
        if (left == 0) sink = nullptr;
        return static_cast<uint32_t>(left);
    }
    RtResult Initialize(IConnectionSink* aSink) override {
        sink = aSink;
        return RT_OK;
    }
    RtResult SendData(CRtMessageBlock& aData, int aSendNow, RtRudpReliability aReliability,
                      unsigned char aChannel, int aLifetime) override {
        int rv = sendResult;
        if (rv != RT_OK) return rv;
        if (!keepSent) return RT_OK;
        std::lock_guard<std::mutex> lock(mutex);
        sent.push_back({aData.FlattenChained(), aSendNow, aReliability, aChannel, aLifetime});
        return RT_OK;
    }
    RtResult Disconnect(int) override {
        ++disconnects;
        sink = nullptr;
        return RT_OK;
    }
    RtResult GetOption(unsigned int aCommand, void* aArg) override {
        switch (aCommand) {
            case RT_OPT_TRANSPORT_PEER_ADDR:
                *static_cast<TransportAddress*>(aArg) = peer;
                return RT_OK;
            case RT_OPT_TRANSPORT_LOCAL_ADDR:
                *static_cast<TransportAddress*>(aArg) =
                    TransportAddress("127.0.0.1", 5555, NET_PROTOCOL_TCP);
                return RT_OK;
            case RT_OPT_TRANSPORT_TYPE:
                *static_cast<uint32_t*>(aArg) = typeWord;
                return RT_OK;
            case RT_OPT_LOWER_TRANSPORT:
                *static_cast<IRtTransport**>(aArg) = &lower;
                return RT_OK;
            default:
                return RT_ERROR_NOT_IMPLEMENTED;
        }
    }
    RtResult SetOption(unsigned int aCommand, void* aArg) override {
        std::lock_guard<std::mutex> lock(mutex);
        options[aCommand] = aArg;
        return RT_OK;
    }

    // What the server sends; false when nobody listens.
    bool Deliver(const CRtString& aBytes) {
        IConnectionSink* listener = sink;
        if (!listener) return false;
        CRtMessageBlock block(static_cast<unsigned>(aBytes.size()), aBytes.data(),
                              CRtMessageBlock::COPY_DATA, static_cast<unsigned>(aBytes.size()));
        listener->OnReceiveData(block, this);
        return true;
    }
    void PeerClose() {
        IConnectionSink* listener = sink;
        sink = nullptr;
        if (listener) listener->OnDisconnect(20002, this);
    }
    void CanSendAgain() {
        if (IConnectionSink* listener = sink) listener->OnSend(this);
    }
    std::vector<SentBlock> Sent() {
        std::lock_guard<std::mutex> lock(mutex);
        return sent;
    }
    std::vector<unsigned short> SentTypes() {
        std::vector<unsigned short> types;
        for (const SentBlock& b : Sent()) types.push_back(b.Type());
        return types;
    }
    // The last send of a type, empty when there is none.
    CRtString LastOfType(unsigned short aType) {
        std::vector<SentBlock> all = Sent();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->Type() == aType) return it->bytes;
        return CRtString();
    }
    size_t CountOfType(unsigned short aType) {
        size_t n = 0;
        for (const SentBlock& b : Sent()) n += b.Type() == aType;
        return n;
    }
    void* Option(unsigned int aCommand) {
        std::lock_guard<std::mutex> lock(mutex);
        return options.count(aCommand) ? options[aCommand] : nullptr;
    }
    bool HasOption(unsigned int aCommand) {
        std::lock_guard<std::mutex> lock(mutex);
        return options.count(aCommand) != 0;
    }

    TransportAddress peer;
    uint32_t typeWord;
    std::atomic<IConnectionSink*> sink{nullptr};
    std::atomic<int> refs{0};
    std::atomic<int> sendResult{RT_OK};
    std::atomic<bool> keepSent{true};  // off for benchmarks
    std::atomic<int> disconnects{0};
    FakeLowerTransport lower;
    std::mutex mutex;
    std::vector<SentBlock> sent;
    std::map<unsigned int, void*> options;
};

// Records the connects it is asked for; the test answers them.
class ConfProvider : public QuietConnProvider {
public:
    struct Request {
        IConnProviderSink* sink;
        std::vector<TransportAddress> addresses;
        long timeoutSec;  // -1 for a data connect
        Event_Type type;
        int sync;
        bool data;
    };

    RtResult Connect(IConnProviderSink* aSink, unsigned int aNumber,
                     const TransportAddress* aAddresses, Event_Type aType, CRtTimeValue* aTimeout,
                     int aSync) override {
        if (!aSink || !aNumber || !aAddresses) return RT_ERROR_INVALID_ARG;
        if (connectResult != RT_OK) return connectResult;
        std::lock_guard<std::mutex> lock(mutex);
        requests.push_back({aSink, std::vector<TransportAddress>(aAddresses, aAddresses + aNumber),
                            aTimeout ? aTimeout->GetSec() : -1, aType, aSync, false});
        return RT_OK;
    }
    RtResult ConnectData(IConnProviderSink* aSink, unsigned int aNumber,
                         TransportAddress* aAddresses, Event_Type aType) override {
        if (!aSink || !aNumber || !aAddresses) return RT_ERROR_INVALID_ARG;
        std::lock_guard<std::mutex> lock(mutex);
        requests.push_back({aSink, std::vector<TransportAddress>(aAddresses, aAddresses + aNumber),
                            -1, aType, 0, true});
        return RT_OK;
    }
    RtResult CancelConnect(IConnProviderSink*, TransportAddress*, int) override {
        ++cancels;
        return RT_OK;
    }

    std::vector<Request> Requests() {
        std::lock_guard<std::mutex> lock(mutex);
        return requests;
    }
    size_t DataRequests() {
        size_t n = 0;
        for (const Request& r : Requests()) n += r.data;
        return n;
    }
    // Answers the latest request with the connection (null: with the failure code).
    void Answer(IConnection* aConn, int aResult = RT_OK) {
        Request r = Requests().back();
        CRtInetAddr peer("127.0.0.1", 9100);
        r.sink->OnConnectionReady(aResult, aConn, aConn ? &peer : nullptr);
    }

    std::atomic<int> connectResult{RT_OK};
    std::atomic<int> cancels{0};
    std::mutex mutex;
    std::vector<Request> requests;
};

// One join confirmation as the sink saw it, with what GetJoinConferenceErrorInfo answered
// inside the call when the test asked for it.
struct JoinConfirm {
    int result;
    CBrenSID node, server, top;
    unsigned flag;
    CRtString pubAddr, area, pingSvrAddr;
    int errorInfoResult;
    bool pingStage;
    std::vector<TransportAddress> errorAddresses;
};

// Records every report of a conference, as "Slot(values)" lines and in typed lists.
class RecordingConfSink : public IConferenceSink {
public:
    void OnConferenceJoinConfirm(int aResult, const CBrenSID& aNodeID, const CBrenSID& aSrc,
                                 const CBrenSID& aTop, unsigned aFlag, CRtString aPubAddr,
                                 CRtString aArea, CRtString aPingSvrAddr) override {
        JoinConfirm c{aResult, aNodeID,      aSrc, aTop,  aFlag, aPubAddr,
                      aArea,   aPingSvrAddr, -1,   false, {}};
        if (errorInfo) {
            std::list<TransportAddress> addresses;
            c.errorInfoResult = errorInfo(c.pingStage, addresses);
            c.errorAddresses.assign(addresses.begin(), addresses.end());
        }
        Add("JoinConfirm(" + std::to_string(aResult) + ")");
        std::lock_guard<std::mutex> lock(mutex);
        joins.push_back(c);
    }
    void OnConferenceLeaveConfirm() override { Add("LeaveConfirm"); }
    void OnConferenceLeave(int aReason, const CBrenSID& aSid) override {
        Add("Leave(" + std::to_string(aReason) + "," + std::to_string(aSid.GetBuffer()) + ")");
    }
    void OnSubConferenceUpdate(unsigned aCount, const CUpdateSubConference*) override {
        Add("SubConference(" + std::to_string(aCount) + ")");
    }
    void OnRosterUpdate(unsigned aCount, const CUpdateRoster* aUpdates) override {
        std::lock_guard<std::mutex> lock(mutex);
        for (unsigned i = 0; i < aCount; ++i) rosters.push_back(aUpdates[i]);
        events.push_back("Roster(" + std::to_string(aCount) + ")");
    }
    void OnResourceUpdate(unsigned aCount, const CUpdateResource*) override {
        Add("Resource(" + std::to_string(aCount) + ")");
    }
    void OnChannelUpdate(unsigned aCount, const CUpdateChannel*) override {
        Add("Channel(" + std::to_string(aCount) + ")");
    }
    void OnUserRole(const CBrenSID&, const CBrenSID& aUpdated, unsigned aOld,
                    unsigned aNew) override {
        Add("Role(" + std::to_string(aUpdated.GetBuffer()) + "," + std::to_string(aOld) + "," +
            std::to_string(aNew) + ")");
    }
    void OnUserPriviledge(const CBrenSID&, unsigned aCount, const CUpdatePriviledge*) override {
        Add("Priviledge(" + std::to_string(aCount) + ")");
    }
    void OnUserStatus(const CBrenSID&, const CBrenSID& aUpdated, unsigned aOld,
                      unsigned aNew) override {
        Add("Status(" + std::to_string(aUpdated.GetBuffer()) + "," + std::to_string(aOld) + "," +
            std::to_string(aNew) + ")");
    }
    void OnUserDisconnected(const CBrenRosterInfo& aUser, unsigned aRole) override {
        Add("Disconnected(" + std::to_string(aUser.GetUserId().GetBuffer()) + "," +
            std::to_string(aRole) + ")");
    }
    void OnConferenceStatus(const CBrenSID&, CONF_STATUS_TYPE aStatus) override {
        Add("ConfStatus(" + std::to_string(static_cast<unsigned>(aStatus)) + ")");
    }
    void OnReceiveData(const CBrenSID&, const CBrenSID&, DATA_Priority, unsigned aFlag,
                       unsigned aLength, unsigned char* aData) override {
        Add("Data(" + std::to_string(aFlag) + "," +
            std::string(reinterpret_cast<char*>(aData), aLength) + ")");
    }
    void OnSessionCreateConfirm(int aResult, const CSessionKey& aKey, const CRtString& aUserData,
                                ISessionClient* aSession) override {
        // The event is in before the session shows, so that a test that waits for the session
        // finds the event too.
        Add("SessionConfirm(" + std::to_string(aResult) + "," + std::to_string(aKey.m_wType) + "," +
            aUserData + "," + (aSession ? "session" : "null") + ")");
        std::lock_guard<std::mutex> lock(mutex);
        if (aSession) sessions.push_back(aSession);
    }
    void OnSessionCreateIndication(const CBrenSID& aCreator, const CSessionKey& aKey,
                                   const CRtString& aUserData, ISessionClient* aSession) override {
        Add("SessionIndication(" + std::to_string(aCreator.GetBuffer()) + "," +
            std::to_string(aKey.m_wType) + "," + aUserData + ")");
        std::lock_guard<std::mutex> lock(mutex);
        if (aSession) sessions.push_back(aSession);
    }
    void OnSessionClose(int aReason, const CSessionKey& aKey, const CBrenSID&) override {
        Add("SessionClose(" + std::to_string(aReason) + "," + std::to_string(aKey.m_wType) + ")");
    }
    void OnInviteH323Response(const CRtString& aGateway, const CRtString&, const CRtString& aName,
                              int aResult) override {
        Add("H323(" + aGateway + "," + aName + "," + std::to_string(aResult) + ")");
    }
    void OnDelayTime(unsigned aCount, unsigned aSecond) override {
        Add("Delay(" + std::to_string(aCount) + "," + std::to_string(aSecond) + ")");
    }
    void OnBeginRecordFailed(bool aBegin) override {
        Add(std::string("RecordFailed(") + (aBegin ? "true" : "false") + ")");
    }
    void OnRecordNotify(bool aBegin) override {
        Add(std::string("RecordNotify(") + (aBegin ? "true" : "false") + ")");
    }
    void OnInvitePhoneConfirm(int aResult, const CRtString& aPhone) override {
        Add("PhoneConfirm(" + std::to_string(aResult) + "," + aPhone + ")");
    }
    void OnConferencePhone(CUpdateType aKind, const std::list<CPhoneInfo>& aPhones) override {
        std::string numbers;
        for (const CPhoneInfo& phone : aPhones) numbers += "," + phone.m_phoneNumber;
        Add("Phone(" + std::to_string(aKind) + numbers + ")");
    }
    void OnReceiveTCSData(unsigned aLength, unsigned char* aData) override {
        Add("TCSData(" + std::string(reinterpret_cast<char*>(aData), aLength) + ")");
    }
    void OnOptionUpdate(unsigned aOption, void* aValue) override {
        Add("Option(" + std::to_string(aOption) + "," +
            std::to_string(aValue ? *static_cast<int*>(aValue) : -1) + ")");
    }

    void Add(const std::string& aEvent) {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(aEvent);
    }
    std::vector<std::string> Events() {
        std::lock_guard<std::mutex> lock(mutex);
        return events;
    }
    std::vector<JoinConfirm> Joins() {
        std::lock_guard<std::mutex> lock(mutex);
        return joins;
    }
    size_t Count(const std::string& aEvent) {
        size_t n = 0;
        for (const std::string& e : Events()) n += e == aEvent;
        return n;
    }
    std::vector<ISessionClient*> Sessions() {
        std::lock_guard<std::mutex> lock(mutex);
        return sessions;
    }

    // Asked inside every join confirmation when set.
    std::function<int(bool&, std::list<TransportAddress>&)> errorInfo;
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<JoinConfirm> joins;
    std::vector<CUpdateRoster> rosters;
    std::vector<ISessionClient*> sessions;
};

// Records what a session tells its component.
class RecordingSessionSink : public ISessionClientSink {
public:
    void OnEnrollConfirm(int aResult, const CBrenSID& aUserID, const CBrenSID&,
                         const CBrenSID&) override {
        Add("Enroll(" + std::to_string(aResult) + "," + std::to_string(aUserID.GetBuffer()) + ")");
    }
    void OnDetach(int aReason) override { Add("Detach(" + std::to_string(aReason) + ")"); }
    void OnRosterUpdate(unsigned int aCount, const CUpdateSessRoster* aUpdates) override {
        std::lock_guard<std::mutex> lock(mutex);
        rosterCalls.push_back(std::vector<CUpdateSessRoster>(aUpdates, aUpdates + aCount));
        events.push_back("Roster(" + std::to_string(aCount) + ")");
    }
    void OnUpdateResource(unsigned int aCount, const CUpdateResource*) override {
        Add("Resource(" + std::to_string(aCount) + ")");
    }
    void OnChannelUpdate(unsigned int aCount, const CUpdateChannel*) override {
        Add("Channel(" + std::to_string(aCount) + ")");
    }
    void OnUserStatus(const CBrenSID&, const CBrenSID&, unsigned int aOld,
                      unsigned int aNew) override {
        Add("Status(" + std::to_string(aOld) + "," + std::to_string(aNew) + ")");
    }
    void OnReceiveData(const CBrenSID&, const CBrenSID&, DATA_Priority, unsigned int aFlag,
                       unsigned int aLength, unsigned char* aData) override {
        std::lock_guard<std::mutex> lock(mutex);
        received.push_back(aData ? std::string(reinterpret_cast<char*>(aData), aLength)
                                 : std::string("<null>"));
        events.push_back("Data(" + std::to_string(aFlag) + ")");
    }
    void OnQueryUserID(const CBrenSID& aNode, const CBrenSID& aUser) override {
        Add("Query(" + std::to_string(aNode.GetBuffer()) + "," + std::to_string(aUser.GetBuffer()) +
            ")");
    }

    void Add(const std::string& aEvent) {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(aEvent);
    }
    std::vector<std::string> Events() {
        std::lock_guard<std::mutex> lock(mutex);
        return events;
    }
    std::vector<std::string> Received() {
        std::lock_guard<std::mutex> lock(mutex);
        return received;
    }
    size_t RosterCalls() {
        std::lock_guard<std::mutex> lock(mutex);
        return rosterCalls.size();
    }

    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::string> received;
    std::vector<std::vector<CUpdateSessRoster> > rosterCalls;
};

}  // namespace conftest

#endif
