#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/NetworkTestUtil.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtConnectionManager.h"

using nettest::OnNetwork;

TEST(RtRudpConnectionManager, ReliableUdpWordsBuildAConnectorAndAnAcceptorOnTheNetworkThread) {
    const uint32_t words[] = {RT_CONNECTION_TYPE_RUDP,
                              RT_CONNECTION_TYPE_RUDP | RT_CONNECTION_TYPE_KEEPALIVE};
    for (uint32_t word : words) {
        SCOPED_TRACE(word);
        OnNetwork([&] {
            CRtAutoPtr<IRtConnector> connector;
            EXPECT_EQ(RT_OK, CRtConnectionManager::Instance()->CreateConnectionClient(
                                 word, connector.ParaOut()));
            ASSERT_NE(nullptr, connector.Get());
            EXPECT_EQ(1, connector->IsConnector());
            LogCapture log;
            CRtAutoPtr<IRtAcceptor> acceptor;
            EXPECT_EQ(RT_OK, CRtConnectionManager::Instance()->CreateConnectionServer(
                                 word, acceptor.ParaOut()));
            ASSERT_NE(nullptr, acceptor.Get());
            EXPECT_EQ(0, acceptor->IsConnector());
            EXPECT_TRUE(log.InfoHas("CRtConnectionManager::CreateCnConnectionServer, RUDP"));
        });
    }
}
