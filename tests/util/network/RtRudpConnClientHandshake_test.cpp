// The handshake of the reliable UDP ends over an in-memory link, through the framing connector
// and acceptor as the connection manager builds them.
#include <gtest/gtest.h>

#include "support/ConnTestDoubles.h"
#include "support/LogCapture.h"
#include "support/RtRudpTestPair.h"
#include "util/network/RtPeerLimits.h"
#include "util/network/RtRudpConnClient.h"
#include "util/network/RtRudpConnServer.h"

using namespace rudptest;
using nettest::OnNetwork;

namespace {

const std::string kSync("\x00\xFF", 2);
const std::string kReset("\x05\xFF", 2);

// A client made by its framing connector and a server made by its framing acceptor's sink part,
// each on a wire of its own; Pump carries datagrams between them.
struct Link {
    Link() {
        OnNetwork([this] {
            connector = new CConnConnectorT<CRtRudpConnClient>(&lowerConnector, 0x120002, 1);
            sinkPart = new CConnAcceptorSinkT<CRtRudpConnServer>();
            acceptor =
                new CConnAcceptorT<CRtRudpConnServer>(&lowerAcceptor, sinkPart.Get(), 0x160002, 1);
            acceptor->StartListen(&acceptorUser, CRtInetAddr("127.0.0.1:7000"));
            clientWire->local.Set("127.0.0.1:6000");
            clientWire->peer.Set("127.0.0.1:7000");
            serverWire->local.Set("127.0.0.1:7000");
            serverWire->peer.Set("127.0.0.1:6000");
        });
    }
    ~Link() {
        OnNetwork([this] {
            for (IRtTransport* t : connectorUser.transports)
                if (t) t->Disconnect(0);
            for (IRtTransport* t : acceptorUser.transports)
                if (t) t->Disconnect(0);
            connectorUser.Clear();
            acceptorUser.Clear();
            if (lowerConnector.sink) connector->CancelConnect();
            acceptor->StopListen(0);
            acceptor = nullptr;
            sinkPart = nullptr;
            connector = nullptr;
            // The flow control lets go of closed connections on its next tick.
            CRtRudpFlowControl::Instance()->OnTimeout(CRtTimeValue(), nullptr);
        });
        // Server connections hold their acceptor, whose lower acceptor is ours: wait for them.
        EXPECT_TRUE(nettest::WaitUntil([] {
            int servers = 0;
            OnNetwork([&] { servers = CRtRudpConnServer::GetConnNum(); });
            return servers == 0;
        }));
    }

    // The client's UDP transport connects; the server's is made by the first datagram.
    void Connect() {
        CRtInetAddr peer("127.0.0.1:7000");
        connector->AsycConnect(&connectorUser, peer, nullptr, nullptr);
        lowerConnector.sink->OnConnectIndication(0, clientWire.Get(), &lowerConnector);
    }
    void AcceptServerTransport() {
        if (!serverWire->sink)
            lowerAcceptor.sink->OnConnectIndication(0, serverWire.Get(), &lowerAcceptor);
    }
    void ToServer(const std::string& aDatagram) {
        AcceptServerTransport();
        Feed(serverWire.Get(), aDatagram);
    }
    void ToClient(const std::string& aDatagram) { Feed(clientWire.Get(), aDatagram); }
    static void Feed(WireTransport* aWire, const std::string& aDatagram) {
        if (!aWire->sink) return;
        CRtMessageBlock block(static_cast<unsigned>(aDatagram.size()), aDatagram.data(), 0,
                              static_cast<unsigned>(aDatagram.size()));
        aWire->sink->OnReceive(block, aWire, nullptr);
    }
    // Moves datagrams both ways until none is left.
    void Pump() {
        for (int round = 0; round < 20; ++round) {
            std::deque<std::string> up, down;
            up.swap(clientWire->sent);
            down.swap(serverWire->sent);
            if (up.empty() && down.empty()) return;
            for (const std::string& d : up) ToServer(d);
            for (const std::string& d : down) ToClient(d);
        }
    }
    CRtRudpConn* Client() const {
        return connectorUser.transports.empty()
                   ? nullptr
                   : static_cast<CRtRudpConn*>(connectorUser.transports[0]);
    }
    CRtRudpConn* Server() const {
        return acceptorUser.transports.empty()
                   ? nullptr
                   : static_cast<CRtRudpConn*>(acceptorUser.transports[0]);
    }

    FakeClock clock;
    FakeConnector lowerConnector;
    FakeAcceptor lowerAcceptor;
    RecordingConnectSink connectorUser;
    RecordingConnectSink acceptorUser;
    CRtAutoPtr<CConnConnectorT<CRtRudpConnClient> > connector;
    CRtAutoPtr<CConnAcceptorSinkT<CRtRudpConnServer> > sinkPart;
    CRtAutoPtr<CConnAcceptorT<CRtRudpConnServer> > acceptor;
    CRtAutoPtr<WireTransport> clientWire{new WireTransport};
    CRtAutoPtr<WireTransport> serverWire{new WireTransport};
};

// A reliable datagram of one packet with the given type and payload.
std::string Reliable(unsigned char aType, const std::string& aPayload, unsigned short aNumber = 0,
                     int aReliability = 2) {
    std::unique_ptr<RtRudpPacket> packet(MakePacket(aType, aReliability, aNumber, 0, aPayload));
    return Encode({packet.get()});
}

std::string ConnectRequest(unsigned char aVersion, const std::string& aMagic) {
    return std::string(1, static_cast<char>(aVersion)) + aMagic +
           std::string("\x7F\x00\x00\x01\x70\x17", 6);
}

std::string PayloadOfOnly(const std::string& aDatagram) {
    Decoded decoded;
    Decode(aDatagram, decoded);
    if (decoded.packets.size() != 1 || !decoded.packets[0]->m_pData) return "";
    return decoded.packets[0]->m_pData->FlattenChained();
}

}  // namespace

TEST(RtRudpHandshake, OneSyncOneRequestAndOneResponseOpenBothEndsAndEachSinkHearsOnce) {
    Link link;
    OnNetwork([&] {
        link.Connect();
        ASSERT_EQ(1u, link.clientWire->sent.size());
        EXPECT_EQ(kSync, link.clientWire->sent[0]);
        link.ToServer(kSync);
        link.clientWire->sent.clear();
        ASSERT_EQ(1u, link.serverWire->sent.size());
        EXPECT_EQ(kSync, link.serverWire->sent[0]) << "the echo";
        link.ToClient(kSync);
        link.serverWire->sent.clear();
        ASSERT_EQ(1u, link.clientWire->sent.size());
        Decoded request;
        Decode(link.clientWire->sent[0], request);
        ASSERT_EQ(1u, request.packets.size());
        EXPECT_EQ(1, request.packets[0]->m_pduType);
        EXPECT_EQ(2, request.packets[0]->m_reliability);
        // Version, magic 78 56 34 12, 127.0.0.1 in network order, port 6000 low byte first.
        EXPECT_EQ(ConnectRequest(1, "\x78\x56\x34\x12"),
                  request.packets[0]->m_pData->FlattenChained());
        link.Pump();
        ASSERT_EQ(std::vector<int>{0}, link.connectorUser.reasons);
        EXPECT_EQ(link.connector.Get(), link.connectorUser.ids[0]);
        ASSERT_EQ(std::vector<int>{0}, link.acceptorUser.reasons);
        EXPECT_EQ(link.acceptor.Get(), link.acceptorUser.ids[0]);
        EXPECT_EQ(CRtRudpConn::CS_HANDSHAKE_OK, link.Client()->GetStatus());
        EXPECT_EQ(CRtRudpConn::CS_HANDSHAKE_OK, link.Server()->GetStatus());

        Sink clientSink, serverSink;
        link.Client()->OpenWithSink(&clientSink);
        link.Server()->OpenWithSink(&serverSink);
        CRtMessageBlock up(5u, "hello", 0, 5), down(3u, "hey", 0, 3);
        EXPECT_EQ(0, link.Client()->SendData(up));
        EXPECT_EQ(0, link.Server()->SendData(down));
        link.Pump();
        EXPECT_EQ(std::vector<std::string>{"hello"}, serverSink.messages);
        EXPECT_EQ(std::vector<std::string>{"hey"}, clientSink.messages);
        link.Client()->Disconnect(0);
        link.Pump();
        EXPECT_EQ(std::vector<int>{20022}, serverSink.disconnects);
    });
}

TEST(RtRudpHandshake, AFirstDatagramOtherThanTheSyncIsAnsweredWithAReset) {
    struct Case {
        const char* what;
        std::string datagram;
        bool resetSent;
    } cases[] = {{"three bytes", std::string("\x03\x86\x40", 3), true},
                 {"a reset", kReset, false},
                 {"another control datagram", std::string("\x09\xFF", 2), true}};
    for (const Case& c : cases) {
        Link link;
        OnNetwork([&] {
            LogCapture log;
            link.ToServer(c.datagram);
            EXPECT_EQ(c.resetSent ? 1u : 0u, link.serverWire->sent.size()) << c.what;
            if (c.resetSent) {
                EXPECT_EQ(kReset, link.serverWire->sent[0]) << c.what;
            }
            EXPECT_TRUE(log.InfoHas("CRtRudpConnServer::OnDisconnect, state=0 reason=20020"))
                << c.what;
            EXPECT_TRUE(link.acceptorUser.reasons.empty()) << c.what;
            EXPECT_EQ(1, link.serverWire->disconnects) << c.what;
        });
    }
}

TEST(RtRudpHandshake, AClientTakesAResetAs20020BeforeTheEchoAnd20002After) {
    struct Case {
        bool afterEcho;
        int reason;
    } cases[] = {{false, 20020}, {true, 20002}};
    for (const Case& c : cases) {
        Link link;
        OnNetwork([&] {
            link.Connect();
            if (c.afterEcho) link.ToClient(kSync);
            link.ToClient(kReset);
            EXPECT_EQ(std::vector<int>{c.reason}, link.connectorUser.reasons);
            EXPECT_EQ(nullptr, link.connectorUser.transports[0]);
        });
    }
}

TEST(RtRudpHandshake, AMalformedConnectRequestIsRefusedWith0135AndTheClientReports20023) {
    struct Case {
        const char* what;
        std::string request;
    } cases[] = {{"version 2", ConnectRequest(2, "\x78\x56\x34\x12")},
                 {"magic reversed", ConnectRequest(1, "\x12\x34\x56\x78")},
                 {"ten bytes", ConnectRequest(1, "\x78\x56\x34\x12").substr(0, 10)}};
    for (const Case& c : cases) {
        Link link;
        OnNetwork([&] {
            link.ToServer(kSync);
            link.serverWire->sent.clear();
            LogCapture log;
            link.ToServer(Reliable(1, c.request));
            ASSERT_EQ(1u, link.serverWire->sent.size()) << c.what;
            Decoded response;
            Decode(link.serverWire->sent[0], response);
            ASSERT_EQ(1u, response.packets.size()) << c.what;
            EXPECT_EQ(0, response.packets[0]->m_reliability) << c.what << ": sent unreliably";
            EXPECT_EQ(std::string("\x01\x35", 2), response.packets[0]->m_pData->FlattenChained());
            EXPECT_TRUE(log.InfoHas("CRtRudpConnServer::OnDisconnect, state=3 reason=20021"))
                << c.what;
            EXPECT_TRUE(link.acceptorUser.reasons.empty());
        });
    }
    Link link;
    OnNetwork([&] {
        link.Connect();
        link.ToClient(kSync);
        link.ToClient(Reliable(2, std::string("\x01\x35", 2), 0, 0));
        EXPECT_EQ(std::vector<int>{20023}, link.connectorUser.reasons);
    });
}

TEST(RtRudpHandshake, AResponseOfTheWrongVersionOrLengthEndsTheAttemptWith20021) {
    for (const std::string& response : {std::string("\x02\x00", 2), std::string("\x01", 1)}) {
        Link link;
        OnNetwork([&] {
            link.Connect();
            link.ToClient(kSync);
            LogCapture log;
            link.ToClient(Reliable(2, response));
            EXPECT_EQ(std::vector<int>{20021}, link.connectorUser.reasons);
            if (response.size() == 2) {
                EXPECT_TRUE(log.InfoHas(
                    "CRtRudpConnClient::HandleConnRespPdu, handshake failed! version=\\2"));
            }
        });
    }
}

TEST(RtRudpHandshake, DataOvertakingTheResponseIsDeliveredAfterTheConnectIndicationInOrder) {
    Link link;
    class OpeningSink : public RecordingConnectSink {
    public:
        void OnConnectIndication(int aReason, IRtTransport* aTrpt,
                                 IRtAcceptorConnectorId* aId) override {
            RecordingConnectSink::OnConnectIndication(aReason, aTrpt, aId);
            sink.messages.push_back("<open>");
            if (aTrpt) aTrpt->OpenWithSink(&sink);
        }
        Sink sink;
    } user;
    OnNetwork([&] {
        CRtInetAddr peer("127.0.0.1:7000");
        link.connector->AsycConnect(&user, peer, nullptr, nullptr);
        link.lowerConnector.sink->OnConnectIndication(0, link.clientWire.Get(),
                                                      &link.lowerConnector);
        link.ToClient(kSync);
        // The server's response is number 0; its first two data messages, 1 and 2, come first.
        std::unique_ptr<RtRudpPacket> first(MakePacket(7, 4, 1, 0, "first"));
        std::unique_ptr<RtRudpPacket> second(MakePacket(7, 4, 2, 1, "second"));
        link.ToClient(Encode({first.get()}));
        link.ToClient(Encode({second.get()}));
        EXPECT_TRUE(user.sink.messages.empty());
        link.ToClient(Reliable(2, std::string("\x01\x00", 2)));
        EXPECT_EQ((std::vector<std::string>{"<open>", "first", "second"}), user.sink.messages);
        user.transports[0]->Disconnect(0);
        user.Clear();
    });
}

TEST(RtRudpHandshake, ARepeatedSyncIsEchoedAgainAndARepeatedRequestOnlyLogged) {
    Link link;
    OnNetwork([&] {
        link.ToServer(kSync);
        link.ToServer(kSync);
        EXPECT_EQ((std::deque<std::string>{kSync, kSync}), link.serverWire->sent)
            << "a lost echo does not doom the attempt";
        link.serverWire->sent.clear();
        const std::string request = Reliable(1, ConnectRequest(1, "\x78\x56\x34\x12"));
        link.ToServer(request);
        ASSERT_EQ(1u, link.acceptorUser.reasons.size());
        link.serverWire->sent.clear();
        LogCapture log;
        link.ToServer(Reliable(1, ConnectRequest(1, "\x78\x56\x34\x12"), 1));
        EXPECT_TRUE(log.InfoHas("CRtRudpConnServer::HandleConnReqPdu, state=5 length=11"));
        EXPECT_EQ(1u, link.acceptorUser.reasons.size());
        for (const std::string& datagram : link.serverWire->sent)
            EXPECT_EQ("", PayloadOfOnly(datagram)) << "no second response";
    });
}

TEST(RtRudpHandshake, CancelHandShakeClosesAWaitingClientSilentlyAndLeavesAnOpenOneAlone) {
    {
        Link link;
        OnNetwork([&] {
            link.Connect();
            CRtRudpConnClient* client = static_cast<CRtRudpConnClient*>(
                static_cast<IRtTransportSink*>(link.clientWire->sink));
            CRtAutoPtr<CRtRudpConnClient> hold(client);
            EXPECT_EQ(CRtRudpConn::STATUS_SYNC_SENT, client->GetStatus());
            link.connector->CancelConnect();
            EXPECT_EQ(CRtConnBase::STATUS_CLOSED, client->GetStatus());
            EXPECT_TRUE(link.connectorUser.reasons.empty());
            link.ToClient(kSync);
            EXPECT_TRUE(link.clientWire->sent.size() <= 1u)
                << "no connect request after the cancel";
        });
    }
    Link open;
    OnNetwork([&] {
        open.Connect();
        open.Pump();
        ASSERT_EQ(std::vector<int>{0}, open.connectorUser.reasons);
        static_cast<CRtRudpConnClient*>(open.Client())->CancelHandShake();
        EXPECT_EQ(CRtRudpConn::CS_HANDSHAKE_OK, open.Client()->GetStatus());
    });
}

TEST(RtRudpHandshake, WithoutAnAnswerTheClientSyncsEverySecondUntilItsConnectTimeGivesUp) {
    Link link;
    OnNetwork([&] {
        CRtInetAddr peer("127.0.0.1:7000");
        CRtTimeValue limit(3L, 500000);
        link.connector->AsycConnect(&link.connectorUser, peer, &limit, nullptr);
        link.lowerConnector.sink->OnConnectIndication(0, link.clientWire.Get(),
                                                      &link.lowerConnector);
    });
    for (int second = 0; second < 4; ++second) {
        link.clock.Advance(CRtTimeValue(1L, 0));
        const size_t expected = static_cast<size_t>(second) + 2;
        EXPECT_TRUE(nettest::WaitUntil([&] {
            size_t sent = 0, reasons = 0;
            OnNetwork([&] {
                sent = link.clientWire->sent.size();
                reasons = link.connectorUser.reasons.size();
            });
            return second < 3 ? sent >= expected : reasons == 1;
        })) << second;
    }
    OnNetwork([&] {
        for (const std::string& datagram : link.clientWire->sent) EXPECT_EQ(kSync, datagram);
        EXPECT_EQ(std::vector<int>{20006}, link.connectorUser.reasons);
    });
}

TEST(RtRudpHandshake, AFullHalfOpenTableClosesItsOldestForEachNewSync) {
    Link link;
    std::vector<CRtAutoPtr<WireTransport> > wires;
    const int kLimit = static_cast<int>(RtGetPeerLimits().rudpMaxHalfOpen);
    const int kExtra = 3;
    OnNetwork([&] {
        for (int i = 0; i < kLimit + kExtra; ++i) {
            CRtAutoPtr<WireTransport> wire(new WireTransport);
            wire->peer.Set(("127.0.0.2:" + std::to_string(1000 + i)).c_str());
            link.lowerAcceptor.sink->OnConnectIndication(0, wire.Get(), &link.lowerAcceptor);
            Link::Feed(wire.Get(), kSync);
            wires.push_back(wire);
        }
        EXPECT_EQ(kLimit, CRtRudpConnServer::GetHalfOpenNum(link.acceptor.Get()));
        for (int i = 0; i < kLimit + kExtra; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(std::deque<std::string>{kSync}, wires[i]->sent) << "every sync is echoed";
            EXPECT_EQ(i < kExtra ? 1 : 0, wires[i]->disconnects) << "the oldest made room";
        }
        // The newest, a legitimate client among the flood, completes its handshake.
        Link::Feed(wires.back().Get(), Reliable(1, ConnectRequest(1, "\x78\x56\x34\x12")));
        EXPECT_EQ(std::vector<int>{0}, link.acceptorUser.reasons);
        EXPECT_EQ(kLimit - 1, CRtRudpConnServer::GetHalfOpenNum(link.acceptor.Get()));
        for (auto& wire : wires)
            if (wire->sink && wire.Get() != wires.back().Get()) Link::Feed(wire.Get(), kReset);
        EXPECT_EQ(0, CRtRudpConnServer::GetHalfOpenNum(link.acceptor.Get()));
    });
}

// Completed handshakes that are never followed by a datagram pile up only to the bound; a
// connection whose peer speaks is no longer counted.
TEST(RtRudpHandshake, OpenConnectionsNotHeardFromAreBoundedOldestFirst) {
    Link link;
    std::vector<CRtAutoPtr<WireTransport> > wires;
    const int kLimit = static_cast<int>(RtGetPeerLimits().rudpMaxSilent);
    const int kExtra = 2;
    OnNetwork([&] {
        for (int i = 0; i < kLimit + kExtra; ++i) {
            CRtAutoPtr<WireTransport> wire(new WireTransport);
            wire->peer.Set(("127.0.0.3:" + std::to_string(2000 + i)).c_str());
            link.lowerAcceptor.sink->OnConnectIndication(0, wire.Get(), &link.lowerAcceptor);
            Link::Feed(wire.Get(), kSync);
            Link::Feed(wire.Get(), Reliable(1, ConnectRequest(1, "\x78\x56\x34\x12")));
            wires.push_back(wire);
        }
        EXPECT_EQ(static_cast<size_t>(kLimit + kExtra), link.acceptorUser.reasons.size());
        EXPECT_EQ(kLimit, CRtRudpConnServer::GetSilentNum(link.acceptor.Get()));
        for (int i = 0; i < kLimit + kExtra; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(i < kExtra ? 1 : 0, wires[i]->disconnects) << "the oldest made room";
        }
        // A peer that sends anything after its handshake is no longer silent.
        std::unique_ptr<RtRudpPacket> data(MakePacket(7, 4, 1, 0, "hello"));
        Link::Feed(wires.back().Get(), Encode({data.get()}));
        EXPECT_EQ(kLimit - 1, CRtRudpConnServer::GetSilentNum(link.acceptor.Get()));
        for (IRtTransport* t : link.acceptorUser.transports)
            if (t) t->Disconnect(0);
        link.acceptorUser.Clear();
    });
}

TEST(RtRudpHandshake, ASyncOnAnOpenConnectionClosesItWith20024AndTheRepeatedSyncIsAnswered) {
    Link link;
    Sink serverSink;
    OnNetwork([&] {
        link.ToServer(kSync);
        link.ToServer(Reliable(1, ConnectRequest(1, "\x78\x56\x34\x12")));
        ASSERT_EQ(std::vector<int>{0}, link.acceptorUser.reasons);
        link.Server()->OpenWithSink(&serverSink);
        link.serverWire->sent.clear();
        // The client restarted on the same port: its first datagram is a sync again.
        link.ToServer(kSync);
        EXPECT_EQ(std::vector<int>{20024}, serverSink.disconnects);
        EXPECT_EQ(1, link.serverWire->disconnects) << "the address is free for a new transport";
        // The endpoint makes a new transport for the repeated sync.
        CRtAutoPtr<WireTransport> fresh(new WireTransport);
        fresh->peer.Set("127.0.0.1:6000");
        link.lowerAcceptor.sink->OnConnectIndication(0, fresh.Get(), &link.lowerAcceptor);
        Link::Feed(fresh.Get(), kSync);
        EXPECT_EQ(std::deque<std::string>{kSync}, fresh->sent);
        Link::Feed(fresh.Get(), Reliable(1, ConnectRequest(1, "\x78\x56\x34\x12")));
        EXPECT_EQ((std::vector<int>{0, 0}), link.acceptorUser.reasons);
    });
}
