#ifndef TEST_PROVIDER_CONTROLLER_H
#define TEST_PROVIDER_CONTROLLER_H

#include <atomic>
#include <memory>
#include <vector>

#include "Common/connmgr/IConnProvider.h"
#include "Common/connmgr/IConnection.h"
#include "support/TestPingPeers.h"
#include "util/h/RtUtilTemplates.h"

class CRtIMConnProvider;

// A test controller that listens through a connection provider of its own on 127.0.0.1, so
// that a ping reaches it over the same stack as a real controller: reliable TCP, the
// connection preface, one message per request. It takes only the connections whose preface
// names `aKind`; any other is dropped by its provider unseen, so a ping that asks for another
// kind of connection never gets an answer from it.
//
// Its provider and connections live on the network thread; construction and destruction go
// there themselves, so make and drop it on any thread (the network thread included). Script and
// read it from any thread.
class TestProviderController : public TestController,
                               public IConnProviderSink,
                               public IConnectionSink {
public:
    // `aPort` 0 takes a free port; another one is tried alone.
    explicit TestProviderController(Event_Type aKind = EVENT_TYPE_DATA, unsigned short aPort = 0);
    ~TestProviderController() override;

    unsigned short Port() const override { return m_port; }
    // Connections handed over by the provider.
    int Connections() const { return m_connections.load(); }
    // Messages that did not decode as one controller request; each cost its connection.
    int Undecoded() const { return m_undecoded.load(); }

    // The network thread's.
    void OnConnectionReady(int aResult, IConnection* aConn, const CRtInetAddr* aPeer) override;
    void OnReceiveData(CRtMessageBlock& aData, IConnection* aConn) override;
    void OnDisconnect(int aReason, IConnection* aConn) override;
    void OnSend(IConnection*) override {}

private:
    void Listen(Event_Type aKind, unsigned short aPort);
    void Drop(IConnection* aConn);

    unsigned short m_port = 0;
    std::atomic<int> m_connections{0};
    std::atomic<int> m_undecoded{0};
    // The network thread's.
    std::unique_ptr<CRtIMConnProvider> m_provider;
    std::vector<CRtAutoPtr<IConnection>> m_open;

    TestProviderController(const TestProviderController&) = delete;
    TestProviderController& operator=(const TestProviderController&) = delete;
};

#endif
