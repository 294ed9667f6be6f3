#ifndef CONN_TEST_DOUBLES_H
#define CONN_TEST_DOUBLES_H

#include <algorithm>
#include <string>
#include <vector>

#include "util/framework/RtInetAddr.h"
#include "util/framework/RtThreadManager.h"
#include "util/framework/RtTimerQueueOrderedList.h"
#include "util/h/RtConnectionInterface.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtReferenceControl.h"

// Test doubles for the layers above and below a connection, used on the test's own thread. A
// test gives that thread a timer queue (ThreadTimerQueue) so that deferred deletes can run.

// The calling thread's timer queue for the test's scope; RunDue() fires what is due, which is
// where released connections are deleted.
class ThreadTimerQueue {
public:
    ThreadTimerQueue() { CRtThreadManager::SetCurrentThreadTimerQueue(&m_Queue); }
    ~ThreadTimerQueue() {
        RunDue();
        CRtThreadManager::SetCurrentThreadTimerQueue(nullptr);
    }
    void RunDue() { m_Queue.CheckExpire(); }

private:
    CRtTimerQueueOrderedList m_Queue;
};

// A lower transport that records what is sent and can be told to take only part of a send
// (then RT_ERROR_PARTIAL_DATA, read positions advanced past what it took, as a socket transport
// does) or to fail.
class FakeTransport : public IRtTransport {
public:
    uint32_t AddReference() override { return ++refs; }
    uint32_t ReleaseReference() override { return --refs; }

    RtResult OpenWithSink(IRtTransportSink* aSink) override {
        sink = aSink;
        return openResult;
    }
    IRtTransportSink* GetSink() override { return sink; }

    RtResult SendData(CRtMessageBlock& aData, int, int aHandOver, DataPriority, int) override {
        ++sends;
        if (failWith != RT_OK) return failWith;
        unsigned length = aData.GetChainedLength();
        unsigned take = std::min(length, budget);
        std::string bytes(take, '\0');
        aData.Read(take ? &bytes[0] : nullptr, take);
        wire += bytes;
        budget -= take;
        if (take < length) return RT_ERROR_PARTIAL_DATA;
        if (aHandOver) aData.DestroyChained();
        return RT_OK;
    }
    RtResult SetOption(unsigned int, void*) override { return RT_OK; }
    RtResult GetOption(unsigned int aCommand, void* aArg) override {
        if (aCommand != RT_OPT_TRANSPORT_TYPE) return RT_ERROR_INVALID_ARG;
        *static_cast<uint32_t*>(aArg) = RT_CONNECTION_TYPE_TCP;
        return RT_OK;
    }
    RtResult Disconnect(int aReason) override {
        disconnects.push_back(aReason);
        sink = nullptr;
        return RT_OK;
    }

    IRtTransportSink* sink = nullptr;
    std::string wire;
    unsigned budget = ~0u;  // bytes the "socket" takes before it would block
    RtResult failWith = RT_OK;
    RtResult openResult = RT_OK;
    int sends = 0;
    int refs = 0;
    std::vector<int> disconnects;
};

// The user of a transport: keeps every message as a string, counts OnSend and disconnects.
class RecordingTransportSink : public IRtTransportSink {
public:
    void OnReceive(CRtMessageBlock& aData, IRtTransport*, CRtTransportParameter*) override {
        messages.push_back(aData.FlattenChained());
    }
    void OnSend(IRtTransport*, CRtTransportParameter*) override { ++sendReady; }
    void OnDisconnect(int aReason, IRtTransport*) override { disconnects.push_back(aReason); }

    std::vector<std::string> messages;
    int sendReady = 0;
    std::vector<int> disconnects;
};

// The user of an acceptor or connector: keeps a reference to every transport it is given.
class RecordingConnectSink : public IRtAcceptorConnectorSink {
public:
    ~RecordingConnectSink() override { Clear(); }
    void OnConnectIndication(int aReason, IRtTransport* aTrpt,
                             IRtAcceptorConnectorId* aRequestId) override {
        reasons.push_back(aReason);
        ids.push_back(aRequestId);
        if (aTrpt && keep) aTrpt->AddReference();
        transports.push_back(keep ? aTrpt : nullptr);
    }
    void Clear() {
        for (IRtTransport* transport : transports)
            if (transport) transport->ReleaseReference();
        transports.clear();
    }

    bool keep = true;
    std::vector<int> reasons;
    std::vector<IRtAcceptorConnectorId*> ids;
    std::vector<IRtTransport*> transports;
};

// A lower connector whose outcome the test reports by hand through its sink.
class FakeConnector : public IRtConnector {
public:
    uint32_t AddReference() override { return ++refs; }
    uint32_t ReleaseReference() override { return --refs; }
    int IsConnector() override { return 1; }
    void AsycConnect(IRtAcceptorConnectorSink* aSink, const CRtInetAddr& aPeer,
                     CRtTimeValue* aTimeout, CRtInetAddr*) override {
        sink = aSink;
        peer = aPeer;
        hadTimeout = aTimeout != nullptr;
    }
    RtResult CancelConnect() override {
        ++cancels;
        sink = nullptr;
        return RT_OK;
    }

    IRtAcceptorConnectorSink* sink = nullptr;
    CRtInetAddr peer;
    bool hadTimeout = false;
    int cancels = 0;
    int refs = 0;
};

// A lower acceptor whose accepted transports the test hands in through its sink.
class FakeAcceptor : public IRtAcceptor {
public:
    uint32_t AddReference() override { return ++refs; }
    uint32_t ReleaseReference() override { return --refs; }
    int IsConnector() override { return 0; }
    RtResult StartListen(IRtAcceptorConnectorSink* aSink, const CRtInetAddr&) override {
        if (!aSink) return RT_ERROR_INVALID_ARG;
        sink = aSink;
        return startResult;
    }
    RtResult StopListen(int) override {
        ++stops;
        sink = nullptr;
        return RT_OK;
    }

    IRtAcceptorConnectorSink* sink = nullptr;
    RtResult startResult = RT_OK;
    int stops = 0;
    int refs = 0;
};

// Bytes as a message block that owns a copy of them.
inline CRtMessageBlock* MakeBlock(const std::string& aBytes) {
    CRtMessageBlock block(static_cast<unsigned>(aBytes.size()), aBytes.data(),
                          CRtMessageBlock::EXTERNAL_DATA, static_cast<unsigned>(aBytes.size()));
    return block.DuplicateChained();
}

// A frame of the length-packaged connection, written out by hand.
inline std::string Frame(const std::string& aPayload) {
    uint32_t n = static_cast<uint32_t>(aPayload.size());
    std::string frame;
    for (int i = 0; i < 4; ++i) frame += static_cast<char>((n >> (8 * i)) & 0xFF);
    return frame + aPayload;
}

#endif
