/*
 * Test doubles that stand in for everything around a ping and act only when the test calls them.
 * Connect() on the provider just records a request; the test answers it later with Accept() or
 * Refuse(), which call the requester's sink directly. An accepted connection learns its own sink
 * through Initialize(), after which Deliver() and PeerClose() play the peer and SendData() records
 * what comes back. The conference double gathers the reports at the end of that path. Reference
 * counts are only counted, so the test owns the objects and must keep them alive while a ping uses
 * them.
 */
#ifndef PING_TEST_DOUBLES_H
#define PING_TEST_DOUBLES_H

#include <pthread.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "Common/GcClientPdu/CGcClientPduDecoder.h"
#include "Common/GcClientPdu/CGcPduBase.h"
#include "Common/GcClientPdu/IspPingServersInfo.h"
#include "Common/connmgr/IConnProvider.h"
#include "Common/connmgr/IConnection.h"
#include "support/QuietConnProvider.h"
#include "util/confcli/IConfPingSink.h"
#include "util/framework/RtInetAddr.h"
#include "util/framework/RtThreadManager.h"
#include "util/framework/RtTimerQueueOrderedList.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtTimeValue.h"

// Test doubles of the connection side and of the conference, for driving the pings on the
// test's own thread under a fake clock.
namespace pingtest {

// A provider's ping servers as a controller lists them.
inline IspPingServersInfo Isp(const char* aName, std::vector<PingServerInfo> aServers) {
    IspPingServersInfo isp;
    isp.m_strIspName = aName;
    isp.m_servers = aServers;
    return isp;
}

// The test thread's timer queue for the test's scope; RunDue() fires what is due.
class ThreadTimers {
public:
    // The thread is handed the address of a member, so construct and destroy this object on the
    // same thread.
    ThreadTimers() { CRtThreadManager::SetCurrentThreadTimerQueue(&m_queue); }
    // Clears the registration before the queue dies. It sets null and does not put back an earlier
    // queue, so two of these must not be nested on one thread.
    ~ThreadTimers() { CRtThreadManager::SetCurrentThreadTimerQueue(nullptr); }
    void RunDue() { m_queue.CheckExpire(); }

private:
    CRtTimerQueueOrderedList m_queue;
};

// The block is sized from GetLength(), so a PDU's length has to cover all that its Encode()
// writes.
inline std::string Encoded(const CGcPduBase& aPdu) {
    CRtMessageBlock block(aPdu.GetLength());
    aPdu.Encode(block);
    return block.FlattenChained();
}

// A provider connection whose peer is the test: it keeps the type words of what is sent.
class FakeConnection : public IConnection {
public:
    uint32_t AddReference() override { return static_cast<uint32_t>(++refs); }
    // Reaching zero deletes nothing, because the provider's deque owns the connection. After
    // balanced calls refs is 0 again; one release too many leaves it at -1 for a test to see.
    uint32_t ReleaseReference() override { return static_cast<uint32_t>(--refs); }
    RtResult Initialize(IConnectionSink* aSink) override {
        sink = aSink;
        return RT_OK;
    }
    // Data that does not decode is left out of sent, yet the sender still gets RT_OK.
    RtResult SendData(CRtMessageBlock& aData, int, RtRudpReliability, unsigned char, int) override {
        CRtAutoPtr<CGcPduBase> pdu;
        if (CGcClientPduDecoder::DecodePdu(aData, pdu.ParaOut()) == RT_OK)
            sent.push_back(pdu->GetType());
        return RT_OK;
    }
    RtResult Disconnect(int) override {
        ++disconnects;
        // Forgetting the sink makes a later Deliver() return false and a later PeerClose() do
        // nothing.
        sink = nullptr;
        return RT_OK;
    }
    RtResult GetOption(unsigned int, void*) override { return RT_ERROR_FAILURE; }
    RtResult SetOption(unsigned int, void*) override { return RT_ERROR_FAILURE; }

    // False when nobody listens any more.
    bool Deliver(const std::string& aBytes) {
        if (!sink) return false;
        CRtMessageBlock block(static_cast<unsigned>(aBytes.size()), aBytes.data(),
                              CRtMessageBlock::COPY_DATA, static_cast<unsigned>(aBytes.size()));
        // Runs the listener before returning. The true that follows means only that somebody was
        // listening, even if the listener disconnected during the call.
        sink->OnReceiveData(block, this);
        return true;
    }
    bool Deliver(const CGcPduBase& aPdu) { return Deliver(Encoded(aPdu)); }
    void PeerClose() {
        // The sink is cleared before the call, so a listener that reacts by touching this
        // connection finds it already closed, and a second PeerClose() reports nothing. A close by
        // the peer is not counted in disconnects.
        IConnectionSink* listener = sink;
        sink = nullptr;
        if (listener) listener->OnDisconnect(0, this);
    }

    IConnectionSink* sink = nullptr;
    int refs = 0;
    int disconnects = 0;
    std::vector<unsigned short> sent;
};

// Records the connects it is asked for; the test answers them.
class FakeProvider : public QuietConnProvider {
public:
    struct Request {
        // Kept as a bare pointer: the requester must still exist when the test answers.
        IConnProviderSink* sink;
        TransportAddress address;
        // The seconds part of the timeout, or -1 when the caller passed none.
        long timeoutSec;
        Event_Type type;
        int sync;
        // When the connect was asked for, so a test can measure the gap between two attempts.
        CRtTimeValue at;
    };

    RtResult Connect(IConnProviderSink* aSink, unsigned int aNumber,
                     const TransportAddress* aAddresses, Event_Type aType, CRtTimeValue* aTimeout,
                     int aSync) override {
        // Only a single address is accepted. A rejected call leaves no request behind, so indexes
        // count valid connects only.
        if (!aSink || aNumber != 1 || !aAddresses) return RT_ERROR_INVALID_ARG;
        requests.push_back({aSink, aAddresses[0], aTimeout ? aTimeout->GetSec() : -1, aType, aSync,
                            CRtTimeValue::GetTimeOfDay()});
        return RT_OK;
    }
    RtResult ConnectData(IConnProviderSink*, unsigned int, TransportAddress*, Event_Type) override {
        return RT_ERROR_NOT_IMPLEMENTED;
    }
    RtResult CancelConnect(IConnProviderSink*, TransportAddress*, int) override {
        // The request stays in the list, so the test can still answer a connect that was
        // cancelled.
        ++cancels;
        return RT_OK;
    }

    // Answers a connect (the latest by default) with a new connection, which it returns.
    FakeConnection& Accept() { return Accept(requests.size() - 1); }
    // aIndex counts requests from 0 in the order they were made and must exist; the default form
    // therefore needs at least one request.
    FakeConnection& Accept(size_t aIndex) {
        // Adding at the end of a deque leaves references to earlier elements valid, so connections
        // returned before stay usable.
        connections.emplace_back();
        FakeConnection& conn = connections.back();
        const Request& r = requests[aIndex];
        CRtInetAddr peer(r.address.m_strHost.c_str(), r.address.m_wPort);
        // The sink may connect again from inside this call, which can move the vector's elements;
        // r must not be read after it.
        r.sink->OnConnectionReady(RT_OK, &conn, &peer);
        return conn;
    }
    void Refuse() {
        CRtInetAddr empty;
        // A refusal carries a null connection but a non-null, empty address. It answers the latest
        // request, which must exist.
        requests.back().sink->OnConnectionReady(RT_ERROR_TIMEOUT, nullptr, &empty);
    }
    // Ports in the order asked, repeats included: connects to 80, 443 and 80 give {80, 443, 80}.
    std::vector<unsigned short> Ports() const {
        std::vector<unsigned short> ports;
        for (const Request& r : requests) ports.push_back(r.address.m_wPort);
        return ports;
    }

    std::vector<Request> requests;
    std::deque<FakeConnection> connections;  // outlive the pings that hold them
    int cancels = 0;
};

// The conference as the pings see it: it records every report.
class FakeConference : public IConfPingSink {
public:
    struct PingResult {
        int result;
        unsigned int serverID;
        std::vector<TransportAddress> servers;
        // Tells a null array from an empty one, since both leave servers empty.
        bool nullArray;
        TransportAddress top;
    };
    struct OrientReport {
        OrientResult result;
        CRtString pubAddr, area, svrAddr;
    };

    FakeConference() { info.m_clusterID = "cluster-1"; }

    uint32_t AddReference() override { return static_cast<uint32_t>(++refs); }
    uint32_t ReleaseReference() override { return static_cast<uint32_t>(--refs); }
    const CConfDetailInfo& GetConferenceInfo() const override { return info; }
    const CBrenRosterInfo& GetRosterInfo() const override { return roster; }
    unsigned int GetMainConfServerRealID() const override { return mainServerID; }
    void OnPingResult(int aResult, unsigned int aServerID, unsigned short aCount,
                      const TransportAddress* aAddresses, const TransportAddress& aTop) override {
        reportThreads.push_back(pthread_self());
        // The addresses are copied, so they can be checked after the caller's array is gone. A
        // null array is valid only with a count of 0.
        pingResults.push_back({aResult, aServerID,
                               std::vector<TransportAddress>(aAddresses, aAddresses + aCount),
                               aAddresses == nullptr, aTop});
    }
    int HandleBillingErr(int aResult) override {
        // Codes missing from billing pass through unchanged: with billing {{5, 9}}, 5 returns 9
        // and 7 returns 7. Asking count() first keeps the lookup from inserting an entry.
        int code = billing.count(aResult) ? billing[aResult] : aResult;
        // Records the code handed back, not the one received.
        billed.push_back(code);
        return code;
    }
    // Only noted: the double stays usable, and a repeated call shows as a second entry.
    void Destroy(int aReason) override { destroyed.push_back(aReason); }
    void OnFirstResult(OrientResult aResult, const CRtString& aPubAddr, const CRtString& aArea,
                       const CRtString& aSvrAddr) override {
        reportThreads.push_back(pthread_self());
        orientReports.push_back({aResult, aPubAddr, aArea, aSvrAddr});
    }
    void OnNonFirstResult(OrientResult aResult) override {
        reportThreads.push_back(pthread_self());
        // This report has no addresses, so its three strings are empty.
        orientReports.push_back({aResult, "", "", ""});
    }

    CConfDetailInfo info;
    CBrenRosterInfo roster;
    unsigned int mainServerID = 0;
    std::map<int, int> billing;
    int refs = 0;
    std::vector<PingResult> pingResults;
    std::vector<int> billed;
    std::vector<int> destroyed;
    std::vector<OrientReport> orientReports;
    // The thread of every ping result and orientation report.
    std::vector<pthread_t> reportThreads;
};

}  // namespace pingtest

#endif
