// Feeds arbitrary PDUs to an enrolled conference: on its command connection (the
// conference's thread) when the first byte is even, on its data connection (the network
// thread) when it is odd. The conference is brought back to enrolment whenever a PDU ended
// it, and reset every few thousand inputs so that what the inputs create stays bounded.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "Common/BrenSessionCommon/CBrenSvrEnrollConfRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrJoinConfRspnPdu.h"
#include "Common/connmgr/IConnProvider.h"
#include "Common/connmgr/IConnection.h"
#include "NullConferenceSink.h"
#include "support/QuietConnProvider.h"
#include "util/confcli/CConference.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtMessageBlock.h"

namespace {

// Wraps a closure for an event queue. An instance deletes itself in OnDestorySelf, so it must be
// made with new, and the sender must not touch it after handing it over.
class Event : public IRtEvent {
public:
    explicit Event(std::function<void()> aFn) : m_fn(std::move(aFn)) {}
    RtResult OnEventFire() override {
        m_fn();
        return RT_OK;
    }
    void OnDestorySelf() override { delete this; }

private:
    std::function<void()> m_fn;
};

// Callers capture locals by reference, and World's constructor expects its conference to exist
// afterwards, so they all depend on SendEvent returning only once the closure has run. A call that
// merely queued the event would leave closures pointing at dead stack variables.
void RunOn(CRtThread* aThread, std::function<void()> aFn) {
    aThread->GetEventQueue()->SendEvent(new Event(std::move(aFn)));
}

// A connection that accepts every send and keeps nothing.
class NullConnection : public IConnection {
public:
    // The count is constant because the connection is a member of World, not a heap object of its
    // own: a release must not delete it.
    uint32_t AddReference() override { return 1; }
    uint32_t ReleaseReference() override { return 1; }
    RtResult Initialize(IConnectionSink* aSink) override {
        sink = aSink;
        return RT_OK;
    }
    RtResult SendData(CRtMessageBlock&, int, RtRudpReliability, unsigned char, int) override {
        return RT_OK;
    }
    RtResult Disconnect(int) override {
        // From here on, Deliver and the fuzz entry drop PDUs meant for this connection, until
        // Initialize stores a sink again.
        sink = nullptr;
        return RT_OK;
    }
    RtResult GetOption(unsigned int aCommand, void* aArg) override {
        // The cast is unchecked, so aArg must point to a TransportAddress for this option. The
        // answer is the same address and port that Enrol names as the server.
        if (aCommand == RT_OPT_TRANSPORT_PEER_ADDR) {
            *static_cast<TransportAddress*>(aArg) =
                TransportAddress("127.0.0.1", 9100, NET_PROTOCOL_TCP);
            return RT_OK;
        }
        return RT_ERROR_NOT_IMPLEMENTED;
    }
    RtResult SetOption(unsigned int, void*) override { return RT_OK; }

    IConnectionSink* sink = nullptr;
};

// Connects nothing: the fuzzer hands the conference its connections itself.
class NullProvider : public QuietConnProvider {
public:
    // Reports success without calling the sink back; Enrol makes the callbacks in its place.
    RtResult Connect(IConnProviderSink*, unsigned int, const TransportAddress*, Event_Type,
                     CRtTimeValue*, int) override {
        return RT_OK;
    }
    RtResult ConnectData(IConnProviderSink*, unsigned int, TransportAddress*, Event_Type) override {
        return RT_OK;
    }
    RtResult CancelConnect(IConnProviderSink*, TransportAddress*, int) override { return RT_OK; }
};

void Deliver(NullConnection& aConn, const CBrenSvrPduBase& aPdu) {
    CRtMessageBlock block(aPdu.GetLength());
    aPdu.Encode(block);
    // Repacks the encoded chain as one contiguous block, copied so that it does not depend on the
    // string FlattenChained returned.
    CRtMessageBlock flat(block.GetChainedLength(), block.FlattenChained().data(),
                         CRtMessageBlock::COPY_DATA, block.GetChainedLength());
    if (aConn.sink) aConn.sink->OnReceiveData(flat, &aConn);
}

struct World {
    World() {
        CRtThreadManager::Instance()->CreateUserTaskThread(confThread,
                                                           CRtThreadManager::TF_JOINABLE, 1);
        netThread = CRtThreadManager::Instance()->GetThread(CRtThreadManager::TT_NETWORK);
        RunOn(confThread, [this] {
            conference = new CConference("fuzz-conf", CCmUserID(1, 1), 100, &sink);
            // World keeps this reference for the life of the process, so a release inside the
            // conference does not leave the pointer dangling for the next input.
            conference->AddReference();
            conference->SetConnProvider(&provider);
        });
    }
    // Conference thread: from wherever it is back to enrolled.
    void Enrol() {
        // Inputs that leave the conference enrolled skip the whole sequence below, so only the
        // first input and those after a reset or an ended conference pay for it.
        if (conference->GetConfStatus() == CONF_STATUS_ENROLL_SUCCESS) return;
        conference->ResetConference(0);
        TransportAddress server("127.0.0.1", 9100, NET_PROTOCOL_TCP);
        conference->OnPingResult(0, 7, 1, &server, server);
        // The connection is handed over before the two responses, because Deliver drops a PDU
        // while the command connection has no sink.
        conference->OnConnectionReady(0, &command, nullptr);
        CBrenSID node(CBrenSID::IType(2), 5, 10, 0, 0), svr(CBrenSID::IType(2), 5, 1, 0, 0);
        Deliver(command, CBrenSvrJoinConfRspnPdu("fuzz-conf", 0, node, svr, svr, 1, &server));
        Deliver(command, CBrenSvrEnrollConfRspnPdu(svr, node, 0, 1));
    }

    CRtThread* confThread = nullptr;
    CRtThread* netThread = nullptr;
    NullConferenceSink sink;
    NullProvider provider;
    NullConnection command;
    CConference* conference = nullptr;
    unsigned inputs = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World* world = new World;
    if (size < 1 || size > 0xFFFFu) return 0;
    const char* bytes = reinterpret_cast<const char*>(data) + 1;
    unsigned length = static_cast<unsigned>(size - 1);
    bool onData = data[0] & 1;
    RunOn(world->confThread, [&] {
        // Resets on inputs 4096, 8192 and so on. The reset comes before Enrol, so the same input
        // already runs against a conference enrolled afresh. Inputs for the data connection pass
        // through here too and also find it enrolled.
        if (++world->inputs % 4096 == 0) world->conference->ResetConference(0);
        world->Enrol();
        if (!onData) {
            CRtMessageBlock block(length, bytes, CRtMessageBlock::COPY_DATA, length);
            // The sink is null if an earlier PDU made the conference disconnect.
            if (world->command.sink) world->command.sink->OnReceiveData(block, &world->command);
        }
    });
    if (onData)
        RunOn(world->netThread, [&] {
            CRtMessageBlock block(length, bytes, CRtMessageBlock::COPY_DATA, length);
            world->conference->OnReceiveDataConnection(block);
        });
    // What the data connection posted back runs before the next input.
    RunOn(world->confThread, [] {});
    return 0;
}
