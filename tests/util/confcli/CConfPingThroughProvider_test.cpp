#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CConfPing.h"
#include "CGcClientPduConfPingRspn.h"
#include "CRtIMConnProvider.h"
#include "PingTestDoubles.h"
#include "SpeedPingLoopback.h"

using namespace pingtest;
using namespace speedtest;

namespace {

// A controller behind a connection provider of its own: it answers every conference ping it
// decodes with the scripted reply. Lives on the network thread.
class AnsweringController : public IConnProviderSink, public IConnectionSink {
public:
    void OnConnectionReady(int aResult, IConnection* aConn, const CRtInetAddr*) override {
        if (aResult != RT_OK || !aConn) return;
        conns.push_back(CRtAutoPtr<IConnection>(aConn));
        aConn->Initialize(this);
    }
    void OnReceiveData(CRtMessageBlock& aData, IConnection* aConn) override {
        CRtAutoPtr<CGcPduBase> pdu;
        if (CGcClientPduDecoder::DecodePdu(aData, pdu.ParaOut()) != RT_OK || !pdu.Get()) {
            ++undecoded;
            return;
        }
        requests.push_back(pdu->GetType());
        if (pdu->GetType() != 10111) return;
        CGcClientPduConfPingRspn reply("", "", serverID, servers, TransportAddress(), 0);
        CRtMessageBlock block(reply.GetLength());
        reply.Encode(block);
        aConn->SendData(block);
    }
    void OnDisconnect(int, IConnection*) override {}
    void OnSend(IConnection*) override {}

    unsigned int serverID = 0;
    std::vector<TransportAddress> servers;
    std::vector<CRtAutoPtr<IConnection>> conns;
    std::vector<unsigned short> requests;
    int undecoded = 0;
};

// A free TCP port on 127.0.0.1, taken from the text DeadAddress() gives.
unsigned short PortOf(const CRtString& aAddress) {
    return static_cast<unsigned short>(std::stoi(aAddress.substr(aAddress.rfind(':') + 1)));
}

// The conference ping through the real connection provider, whose TCP connections carry the
// reliable stack's framing and preface, to a controller that listens through one as well.
class ConfPingThroughProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        OnNetwork([&] {
            listener.reset(new CRtIMConnProvider);
            connector.reset(new CRtIMConnProvider);
            // Either kind reaches the controller, so that the test is about the path, not
            // the kind the pinger asks for.
            listener->Register(EVENT_TYPE_COMMAND, &controller);
            listener->Register(EVENT_TYPE_DATA, &controller);
        });
    }
    void TearDown() override {
        OnNetwork([&] {
            ping = nullptr;
            connector.reset();
            for (auto& c : controller.conns) c->Disconnect(0);
            controller.conns.clear();
            listener.reset();
        });
    }
    unsigned short Listen() {
        const unsigned short port = PortOf(DeadAddress());
        RtResult rv = RT_ERROR_FAILURE;
        OnNetwork([&] {
            rv = listener->Listen(TransportAddress("127.0.0.1", port, NET_PROTOCOL_TCP));
        });
        EXPECT_EQ(rv, RT_OK);
        return port;
    }
    std::vector<FakeConference::PingResult> Results() {
        std::vector<FakeConference::PingResult> copy;
        OnNetwork([&] { copy = conference.pingResults; });
        return copy;
    }

    FakeConference conference;
    AnsweringController controller;
    std::unique_ptr<CRtIMConnProvider> listener, connector;
    CRtAutoPtr<CConfPing> ping;
};

TEST_F(ConfPingThroughProviderTest, DeadControllerIsSkippedAndTheProviderListenerNamesTheServers) {
    OnNetwork([&] {
        controller.serverID = 7;
        controller.servers = {TransportAddress("127.0.0.1", 1234, NET_PROTOCOL_TCP),
                              TransportAddress("127.0.0.1", 1235, NET_PROTOCOL_TCP)};
    });
    const unsigned short port = Listen();
    std::vector<CRtString> controllers = {DeadAddress(),
                                          "127.0.0.1:" + std::to_string(port)};
    int rv = -1;
    OnNetwork([&] {
        ping = new CConfPing(static_cast<unsigned short>(controllers.size()), controllers.data(),
                             0, &conference);
        ping->SetConnProvider(connector.get());
        rv = ping->StartPing();
    });
    ASSERT_EQ(rv, RT_OK);
    ASSERT_TRUE(WaitUntil([&] { return !Results().empty(); }, std::chrono::seconds(10)));
    std::vector<FakeConference::PingResult> results = Results();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].result, 0);
    EXPECT_EQ(results[0].serverID, 7u);
    ASSERT_EQ(results[0].servers.size(), 2u);
    EXPECT_EQ(results[0].servers[0].m_strHost, "127.0.0.1");
    EXPECT_EQ(results[0].servers[0].m_wPort, 1234);
    EXPECT_EQ(results[0].servers[1].m_wPort, 1235);
    OnNetwork([&] {
        EXPECT_EQ(controller.conns.size(), 1u);
        EXPECT_EQ(controller.requests, std::vector<unsigned short>{10111});
        EXPECT_EQ(controller.undecoded, 0);
    });
}

}  // namespace
