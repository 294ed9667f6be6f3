#ifndef RT_RLB_TCP_TEST_STACKS_H
#define RT_RLB_TCP_TEST_STACKS_H

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "support/ConnTestDoubles.h"
#include "support/FakeClock.h"
#include "util/network/RtConnAcceptorT.h"
#include "util/network/RtConnConnectorT.h"
#include "util/network/RtConnRlbTcpClient.h"
#include "util/network/RtConnRlbTcpServer.h"

// The reliable TCP client and server over scripted lower objects on the test's own thread,
// with the clock in the test's hand: every timer fires when the test moves the clock.
namespace rlbtcptest {

// Little-endian fields, written as the wire format lays them out.
inline std::string Le16(uint16_t aValue) {
    return std::string{static_cast<char>(aValue & 0xFF), static_cast<char>(aValue >> 8)};
}
inline std::string Le32(uint32_t aValue) {
    return Le16(static_cast<uint16_t>(aValue & 0xFFFF)) + Le16(static_cast<uint16_t>(aValue >> 16));
}

inline std::string ConnReq(uint16_t aAttr, uint16_t aChannel, uint16_t aAck, uint32_t aTicket) {
    return "\x41" + Le16(aAttr) + Le16(aChannel) + Le16(aAck) + Le32(aTicket);
}
inline std::string ConnResp(int32_t aResult, uint16_t aChannel, uint16_t aAck, uint32_t aTicket) {
    return "\x42" + Le32(static_cast<uint32_t>(aResult)) + Le16(aChannel) + Le16(aAck) +
           Le32(aTicket);
}
inline std::string Disconn() { return "\x43"; }
inline std::string Keepalive(uint16_t aAck) { return "\x44" + Le16(aAck); }
inline std::string Rtt(uint32_t aTimestamp) { return "\x48" + Le32(aTimestamp); }
// 0x45 carries no ack; 0x46 and 0x47 do.
inline std::string Data(unsigned char aType, uint16_t aAck, const std::string& aPayload) {
    std::string pdu(1, static_cast<char>(aType));
    if (aType != 0x45) pdu += Le16(aAck);
    return pdu + Le32(static_cast<uint32_t>(aPayload.size())) + aPayload;
}

// One PDU as read back from what a connection wrote.
struct WirePdu {
    unsigned type = 0;
    uint32_t value = 0;  // ack, result, timestamp
    uint16_t channel = 0;
    uint16_t ack = 0;
    uint32_t ticket = 0;
    std::string payload;
};

inline uint32_t ReadLe(const std::string& aBytes, size_t aPos, int aSize) {
    uint32_t value = 0;
    for (int i = aSize - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(aBytes[aPos + i]);
    return value;
}

// Splits a byte stream into PDUs by the fixed lengths of the wire format; a cut-off PDU at the
// end is left out.
inline std::vector<WirePdu> Pdus(const std::string& aWire) {
    std::vector<WirePdu> pdus;
    size_t pos = 0;
    while (pos < aWire.size()) {
        WirePdu pdu;
        pdu.type = static_cast<unsigned char>(aWire[pos]);
        size_t left = aWire.size() - pos;
        size_t length = 0;
        switch (pdu.type) {
            case 0x41:
            case 0x42: {
                length = pdu.type == 0x41 ? 11 : 13;
                if (left < length) return pdus;
                size_t at = pos + 1;
                pdu.value = ReadLe(aWire, at, pdu.type == 0x41 ? 2 : 4);
                at += pdu.type == 0x41 ? 2 : 4;
                pdu.channel = static_cast<uint16_t>(ReadLe(aWire, at, 2));
                pdu.ack = static_cast<uint16_t>(ReadLe(aWire, at + 2, 2));
                pdu.ticket = ReadLe(aWire, at + 4, 4);
                break;
            }
            case 0x43:
                length = 1;
                break;
            case 0x44:
                length = 3;
                if (left < length) return pdus;
                pdu.ack = static_cast<uint16_t>(ReadLe(aWire, pos + 1, 2));
                break;
            case 0x48:
                length = 5;
                if (left < length) return pdus;
                pdu.value = ReadLe(aWire, pos + 1, 4);
                break;
            case 0x45:
            case 0x46:
            case 0x47: {
                size_t head = pdu.type == 0x45 ? 5 : 7;
                if (left < head) return pdus;
                if (pdu.type != 0x45) pdu.ack = static_cast<uint16_t>(ReadLe(aWire, pos + 1, 2));
                uint32_t n = ReadLe(aWire, pos + head - 4, 4);
                length = head + n;
                if (left < length) return pdus;
                pdu.payload = aWire.substr(pos + head, n);
                break;
            }
            default:
                return pdus;
        }
        pdus.push_back(pdu);
        pos += length;
    }
    return pdus;
}

inline std::vector<unsigned> Types(const std::vector<WirePdu>& aPdus) {
    std::vector<unsigned> types;
    for (const WirePdu& pdu : aPdus) types.push_back(pdu.type);
    return types;
}

inline void Feed(IRtTransportSink* aSink, IRtTransport* aFrom, const std::string& aBytes) {
    CRtMessageBlock* block = MakeBlock(aBytes);
    aSink->OnReceive(*block, aFrom, nullptr);
    block->DestroyChained();
}

inline RtResult Send(IRtTransport* aConn, const std::string& aBytes, int aSendNow = 1,
                     int aNeedAck = 1) {
    CRtMessageBlock block(static_cast<unsigned>(aBytes.size()), aBytes.data(),
                          CRtMessageBlock::EXTERNAL_DATA, static_cast<unsigned>(aBytes.size()));
    return aConn->SendData(block, aSendNow, 0, IRtTransport::DP_MEDIUM, aNeedAck);
}

// The test's clock and the thread's timer queue; Advance moves the clock and fires what is due.
struct TestTime {
    void Advance(const CRtTimeValue& aDelta) {
        clock.Advance(aDelta);
        timers.RunDue();
    }
    void AdvanceMs(long aMilliseconds) {
        Advance(CRtTimeValue(aMilliseconds / 1000, static_cast<int>(aMilliseconds % 1000) * 1000));
    }
    // Moves the clock in steps, so that repeating timers fire once per interval.
    void AdvanceInSteps(long aSeconds, long aStep) {
        for (long done = 0; done < aSeconds; done += aStep) Advance(aStep);
    }

    FakeClock clock;
    ThreadTimerQueue timers;
};

// A client made by its framing connector over a scripted TCP connector; `Up` gives it a link.
struct ClientStack : TestTime {
    explicit ClientStack(uint32_t aType = RT_CONNECTION_TYPE_RLB_TCP,
                         CRtTimeValue* aTimeout = nullptr) {
        framing = new CConnConnectorT<CRtConnRlbTcpClient>(&tcpConnector, aType, 0);
        framing->AsycConnect(&connectSink, CRtInetAddr("127.0.0.1", 7000), aTimeout);
        client = static_cast<CRtConnRlbTcpClient*>(tcpConnector.sink);
    }
    // Breaks the hold the client and its framing connector have on each other.
    ~ClientStack() {
        if (client.Get()) client->Disconnect(0);
        framing->CancelConnect();
        connectSink.Clear();
        client = nullptr;
        framing = nullptr;
        Advance(0);
        Advance(0);
    }

    // The TCP connector reports a new link; the client answers with its ConnReq on it.
    FakeTransport& Up() {
        links.emplace_back();
        tcpConnector.sink->OnConnectIndication(RT_OK, &links.back(), &tcpConnector);
        return links.back();
    }
    FakeTransport& Link() { return links.back(); }
    void FromServer(const std::string& aBytes) { Feed(client.Get(), &Link(), aBytes); }
    // The link breaks under the client.
    void LinkLost(int aReason = RT_ERROR_NETWORK_SOCKET_ERROR) {
        client->OnDisconnect(aReason, &Link());
    }
    // Up, ConnResp accepted with the given channel and ticket, the user attached.
    void Establish(uint16_t aChannel = 1, uint32_t aTicket = 0x12345678) {
        Up();
        FromServer(ConnResp(0, aChannel, 0, aTicket));
        if (Connection()) Connection()->OpenWithSink(&user);
        Link().wire.clear();
    }
    IRtTransport* Connection() {
        return connectSink.transports.empty() ? nullptr : connectSink.transports[0];
    }
    unsigned short Status() const { return client->GetStatus(); }

    FakeConnector tcpConnector;
    std::deque<FakeTransport> links;
    RecordingConnectSink connectSink;
    RecordingTransportSink user;
    CRtAutoPtr<CConnConnectorT<CRtConnRlbTcpClient> > framing;
    // Held for the test's length, so that the test may look at it after it ended.
    CRtAutoPtr<CRtConnRlbTcpClient> client;
};

// A listening framing acceptor over a scripted TCP acceptor; `Accept` hands it a new link.
struct ServerStack : TestTime {
    explicit ServerStack(uint32_t aType = RT_CONNECTION_TYPE_RLB_TCP) {
        acceptor = new CConnAcceptorT<CRtConnRlbTcpServer>(
            &tcpAcceptor, new CConnAcceptorSinkT<CRtConnRlbTcpServer>, aType, 1);
        acceptor->StartListen(&acceptSink, CRtInetAddr("127.0.0.1", 7000));
    }
    // Every server ends: the users' connections are disconnected, the pending handshakes and
    // waits run out, and the deferred deletions run.
    ~ServerStack() {
        for (IRtTransport* transport : acceptSink.transports)
            if (transport) transport->Disconnect(0);
        acceptSink.Clear();
        Advance(CRtConnRlbTcpServer::WAIT_TIMEOUT + 1);
        acceptor->StopListen(0);
        acceptor = nullptr;
        Advance(0);
        Advance(0);
    }

    FakeTransport& Accept() {
        links.emplace_back();
        tcpAcceptor.sink->OnConnectIndication(RT_OK, &links.back(), &tcpAcceptor);
        return links.back();
    }
    static void FromClient(FakeTransport& aLink, const std::string& aBytes) {
        Feed(aLink.sink, &aLink, aBytes);
    }
    // A new connection with the given attributes, its user attached; the ConnResp is left in
    // the link's wire.
    FakeTransport& Open(uint16_t aAttr = 0x1E, RecordingTransportSink* aUser = nullptr) {
        FakeTransport& link = Accept();
        FromClient(link, ConnReq(aAttr, 0, 0, 0));
        IRtTransport* conn = Connection(acceptSink.transports.size() - 1);
        if (conn) conn->OpenWithSink(aUser ? aUser : &user);
        return link;
    }
    IRtTransport* Connection(size_t aIndex = 0) {
        return aIndex < acceptSink.transports.size() ? acceptSink.transports[aIndex] : nullptr;
    }
    CRtConnRlbTcpServer* Server(size_t aIndex = 0) {
        return static_cast<CRtConnRlbTcpServer*>(Connection(aIndex));
    }

    FakeAcceptor tcpAcceptor;
    std::deque<FakeTransport> links;
    RecordingConnectSink acceptSink;
    RecordingTransportSink user;
    CRtAutoPtr<CConnAcceptorT<CRtConnRlbTcpServer> > acceptor;
};

}  // namespace rlbtcptest

#endif
