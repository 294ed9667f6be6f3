/*
 * Doubles for both sides of a provider connection: a transport below it and a user above it. Bytes
 * given to the transport's Deliver() go to the sink set by OpenWithSink(), and what the connection
 * passes up ends in the user's received list; what it sends down ends in the transport's sent
 * list. Calls run directly on the caller's thread, and the lists keep their order.
 */
#ifndef PROVIDER_TEST_DOUBLES_H
#define PROVIDER_TEST_DOUBLES_H

#include <string>
#include <vector>

#include "Common/connmgr/IConnProvider.h"
#include "Common/connmgr/IConnection.h"
#include "util/framework/RtInetAddr.h"
#include "util/h/RtConnectionInterface.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtUtilTemplates.h"

// A transport below a provider connection, driven by hand on the test's thread: it reports the
// type word and addresses it is given and records sends and disconnects.
class ScriptedTransport : public IRtTransport {
public:
    explicit ScriptedTransport(uint32_t aType = 0x1E0001) : type(aType) {}

    uint32_t AddReference() override { return ++refs; }
    // Only counts: the transport is never deleted here, so its owner must outlive the users of it.
    uint32_t ReleaseReference() override { return --refs; }
    RtResult OpenWithSink(IRtTransportSink* aSink) override {
        sink = aSink;
        return RT_OK;
    }
    IRtTransportSink* GetSink() override { return sink; }
    RtResult SendData(CRtMessageBlock& aData, int, int, DataPriority, int) override {
        sent.push_back(aData.FlattenChained());
        return RT_OK;
    }
    RtResult SetOption(unsigned int aCommand, void* aArg) override {
        options.push_back(aCommand);
        // Only the latest pointer is kept, for comparing; what it points to may be gone by then.
        // The list of commands keeps them all.
        lowerSetTo = aArg;
        return RT_OK;
    }
    // aArg must point to a uint32_t for the type and to a CRtInetAddr for either address. For
    // other commands it is left untouched.
    RtResult GetOption(unsigned int aCommand, void* aArg) override {
        switch (aCommand) {
            case RT_OPT_TRANSPORT_TYPE:
                *static_cast<uint32_t*>(aArg) = type;
                return RT_OK;
            case RT_OPT_TRANSPORT_LOCAL_ADDR:
                *static_cast<CRtInetAddr*>(aArg) = local;
                return RT_OK;
            case RT_OPT_TRANSPORT_PEER_ADDR:
                *static_cast<CRtInetAddr*>(aArg) = peer;
                return RT_OK;
            default:
                return RT_ERROR_NOT_IMPLEMENTED;
        }
    }
    RtResult Disconnect(int aReason) override {
        disconnects.push_back(aReason);
        // After this, Deliver() drops its bytes silently.
        sink = nullptr;
        return RT_OK;
    }

    // What the peer sends.
    void Deliver(const std::string& aBytes) {
        CRtMessageBlock block(static_cast<unsigned>(aBytes.size()), aBytes.data(), 0,
                              static_cast<unsigned>(aBytes.size()));
        if (sink) sink->OnReceive(block, this);
    }

    uint32_t type;
    // Both addresses can be changed by a test before the code under test asks for them.
    CRtInetAddr local{"127.0.0.1", 4001};
    CRtInetAddr peer{"127.0.0.1", 4002};
    IRtTransportSink* sink = nullptr;
    std::vector<std::string> sent;
    std::vector<unsigned int> options;
    void* lowerSetTo = nullptr;
    std::vector<int> disconnects;
    int refs = 0;
};

// Keeps what a provider hands over, taking a reference when told to.
class KeepingProviderSink : public IConnProviderSink, public IConnectionSink {
public:
    // With false, the result is recorded but the connection gets neither a reference nor a sink
    // from here.
    explicit KeepingProviderSink(bool aKeep = true) : keep(aKeep) {}

    void OnConnectionReady(int aResult, IConnection* aConn, const CRtInetAddr*) override {
        results.push_back(aResult);
        if (!aConn || !keep) return;
        // The reference is taken before Initialize(), so the connection is already held should it
        // call back at once. Failures, which may come without a connection, are recorded above and
        // stop there.
        conns.push_back(CRtAutoPtr<IConnection>(aConn));
        aConn->Initialize(this);
    }
    void OnReceiveData(CRtMessageBlock& aData, IConnection*) override {
        received.push_back(aData.FlattenChained());
    }
    void OnDisconnect(int aReason, IConnection*) override { reasons.push_back(aReason); }
    void OnSend(IConnection*) override { ++sends; }

    bool keep;
    std::vector<int> results;
    std::vector<CRtAutoPtr<IConnection> > conns;
    std::vector<std::string> received;
    std::vector<int> reasons;
    int sends = 0;
};

// Each value becomes one byte, zeros included: {0, 65} gives a string of length 2, a zero byte and
// "A". Values above 255 lose their upper bits.
inline std::string Bytes(std::initializer_list<int> aValues) {
    std::string out;
    for (int v : aValues) out += static_cast<char>(v);
    return out;
}

#endif
