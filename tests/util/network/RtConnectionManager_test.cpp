// The connection manager's dispatch by type word: what it builds on the network thread, what it
// refuses and with which code and log line, and the thread proxies it hands out elsewhere.
#include "util/network/RtConnectionManager.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/ConnectTestUtil.h"
#include "support/LogCapture.h"
#include "support/NetworkTestUtil.h"
#include "util/h/RtUtilTemplates.h"

using nettest::OnNetwork;

namespace {

struct Row {
    uint32_t type;
    RtResult result;
    const char* logged;  // a line the refusal writes, or null
};

RtResult MakeClient(uint32_t aType, int* aIsConnector) {
    RtResult rv = -1;
    OnNetwork([&] {
        CRtAutoPtr<IRtConnector> connector;
        rv = CRtConnectionManager::Instance()->CreateConnectionClient(aType, connector.ParaOut());
        if (rv == RT_OK) *aIsConnector = connector->IsConnector();
        if (rv != RT_OK && connector.Get()) rv = -2;  // a refusal must leave the out-parameter null
    });
    return rv;
}

RtResult MakeServer(uint32_t aType, int* aIsConnector) {
    RtResult rv = -1;
    OnNetwork([&] {
        CRtAutoPtr<IRtAcceptor> acceptor;
        rv = CRtConnectionManager::Instance()->CreateConnectionServer(aType, acceptor.ParaOut());
        if (rv == RT_OK) *aIsConnector = acceptor->IsConnector();
        if (rv != RT_OK && acceptor.Get()) rv = -2;
    });
    return rv;
}

TEST(ConnectionManager, ClientWordsOnTheNetworkThreadBuildOrRefuseAsTheyShould) {
    const Row rows[] = {
        {0x1, RT_OK, nullptr},
        {0x2, RT_OK, nullptr},
        {0x10001, RT_OK, nullptr},
        {0x10002, RT_OK, nullptr},
        {0x60001, RT_OK, nullptr},
        {0x1E0001, RT_OK, nullptr},
        {0x5, RT_ERROR_INVALID_ARG, "CRtConnectionManager::CreateConnectionClient_i, wrong type=5"},
        {0x4, RT_ERROR_INVALID_ARG, "CRtConnectorWrapper::Init, error type=4"},
        {0xC, RT_ERROR_INVALID_ARG, "CRtConnectorWrapper::Init, error type=12"},
        {0x60002, RT_ERROR_FAILURE, nullptr},
        {0x10000001, RT_ERROR_FAILURE, nullptr},
        {0x8000, RT_OK, nullptr},    // through a proxy
        {0x8001, RT_OK, nullptr},    // proxy and direct raced
        {0x1E8000, RT_OK, nullptr},  // reliable TCP through a proxy
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        LogCapture log;
        int isConnector = -1;
        EXPECT_EQ(MakeClient(row.type, &isConnector), row.result);
        if (row.result == RT_OK) {
            EXPECT_EQ(isConnector, 1);
        }
        if (row.logged) {
            EXPECT_TRUE(log.InfoHas(row.logged)) << log.Info();
        }
    }
}

TEST(ConnectionManager, ServerWordsOnTheNetworkThreadBuildOrRefuseAsTheyShould) {
    const Row rows[] = {
        {0x1, RT_OK, nullptr},
        {0x2, RT_OK, nullptr},
        {0x10001, RT_OK, nullptr},
        {0x1E0001, RT_OK, nullptr},
        {0x8000, RT_ERROR_INVALID_ARG,
         "CRtConnectionManager::CreateConnectionServer, wrong type=32768"},
        {0x8001, RT_ERROR_INVALID_ARG, nullptr},
        {0x60002, RT_ERROR_FAILURE, nullptr},
        {0x68000, RT_ERROR_FAILURE, nullptr},  // there is no proxied server
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        LogCapture log;
        int isConnector = -1;
        EXPECT_EQ(MakeServer(row.type, &isConnector), row.result);
        if (row.result == RT_OK) {
            EXPECT_EQ(isConnector, 0);
        }
        if (row.logged) {
            EXPECT_TRUE(log.InfoHas(row.logged)) << log.Info();
        }
    }
}

// Its last release is deferred to the releasing thread's timers, which the network thread has.
TEST(ConnectionManager, DetectionConnectorComesBackWithOneReference) {
    RtResult rv = -1;
    bool made = false;
    OnNetwork([&] {
        CRtAutoPtr<IRtDetectionConnector> detection;
        rv = CRtConnectionManager::Instance()->CreateDetectionConnectionClient(
            detection.ParaOut());
        made = detection.Get() != nullptr;
    });
    EXPECT_EQ(rv, RT_OK);
    EXPECT_TRUE(made);
}

// Off the network thread the word is not judged: a proxy comes back at once, even for a word the
// network thread will refuse.
TEST(ConnectionManager, OffTheNetworkThreadProxiesComeBackBeforeAnyCheckOfTheWord) {
    conntest::TaskThread task;
    int clientIs = -1, serverIs = -1;
    RtResult client = -1, server = -1;
    task.Run([&] {
        CRtAutoPtr<IRtConnector> connector;
        client = CRtConnectionManager::Instance()->CreateConnectionClient(0x4, connector.ParaOut());
        if (connector.Get()) clientIs = connector->IsConnector();
        CRtAutoPtr<IRtAcceptor> acceptor;
        server =
            CRtConnectionManager::Instance()->CreateConnectionServer(0x8000, acceptor.ParaOut());
        if (acceptor.Get()) serverIs = acceptor->IsConnector();
    });
    EXPECT_EQ(client, RT_OK);
    EXPECT_EQ(clientIs, 1);
    EXPECT_EQ(server, RT_OK);
    EXPECT_EQ(serverIs, 0);
}

// A thread the thread manager does not know has nowhere to be told of an outcome.
TEST(ConnectionManager, ThreadOutsideTheFrameworkIsRefused) {
    CRtThreadManager::Instance();
    RtResult client = -1, server = -1;
    IRtConnector* connector = nullptr;
    IRtAcceptor* acceptor = nullptr;
    std::thread foreign([&] {
        client = CRtConnectionManager::Instance()->CreateConnectionClient(1, connector);
        server = CRtConnectionManager::Instance()->CreateConnectionServer(1, acceptor);
    });
    foreign.join();
    EXPECT_EQ(client, RT_ERROR_FAILURE);
    EXPECT_EQ(server, RT_ERROR_FAILURE);
    EXPECT_EQ(connector, nullptr);
    EXPECT_EQ(acceptor, nullptr);
}

}  // namespace
