#ifndef TEST_CONF_SERVER_RAW_LINK_H
#define TEST_CONF_SERVER_RAW_LINK_H

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "Common/BrenSessionCommon/TransportAddress.h"
#include "Common/connmgr/IConnProvider.h"
#include "Common/connmgr/IConnection.h"
#include "util/h/RtString.h"
#include "util/h/RtUtilTemplates.h"

class CRtIMConnProvider;

// One raw client connection of kind 2 through a connection provider, for tests that speak the
// conference-server protocol by hand: it sends the bytes it is given and keeps every message
// it receives, one PDU per message as the provider frames them.
//
// Its connection lives on the network thread; every call may come from any other thread
// (the network thread itself included), and every wait is bounded.
class TestConfServerRawLink : public IConnProviderSink, public IConnectionSink {
public:
    static const std::chrono::milliseconds kPatience;

    TestConfServerRawLink() = default;
    // Cancels a connect still under way and closes the connection.
    ~TestConfServerRawLink() override;

    // Starts a command connect (reliable TCP) or a data connect (the address's kind) through
    // the provider, which belongs to the network thread and outlives this link.
    void Connect(CRtIMConnProvider& aProvider, const TransportAddress& aAddress, bool aData);
    // The connect's result: 0 once connected, nonzero when it failed or did not end in time.
    int WaitConnected(std::chrono::milliseconds aLimit = kPatience);
    bool Send(const CRtString& aBytes);
    void Close();

    std::vector<CRtString> Received() const;
    std::vector<unsigned short> ReceivedTypes() const;
    // The `aIndex`-th received PDU of the type, once it has come; empty when it did not.
    CRtString WaitFor(unsigned short aType, size_t aIndex = 0,
                      std::chrono::milliseconds aLimit = kPatience);
    size_t Count(unsigned short aType) const;
    // True once the other side closed the connection.
    bool WaitClosed(std::chrono::milliseconds aLimit = kPatience);

    // The network thread's.
    void OnConnectionReady(int aResult, IConnection* aConn, const CRtInetAddr* aPeer) override;
    void OnReceiveData(CRtMessageBlock& aData, IConnection* aConn) override;
    void OnDisconnect(int aReason, IConnection* aConn) override;
    void OnSend(IConnection*) override {}

private:
    CRtIMConnProvider* m_provider = nullptr;  // not owned; the network thread's
    CRtAutoPtr<IConnection> m_conn;           // the network thread's

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_ended = false;  // the connect answered
    int m_result = -1;
    bool m_closed = false;
    std::vector<CRtString> m_received;

    TestConfServerRawLink(const TestConfServerRawLink&) = delete;
    TestConfServerRawLink& operator=(const TestConfServerRawLink&) = delete;
};

#endif
