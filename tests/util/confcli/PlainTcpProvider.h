/*
 * Opens plain TCP connections for code that expects an IConnProvider. Connect adds a Pending
 * entry, which owns the connector and is its sink; the outcome removes the entry and goes to the
 * caller's OnConnectionReady, on success with a PlainTcpConnection around the new transport. That
 * connection is the transport's sink from then on and passes data and loss to the sink given to
 * Initialize, until either side disconnects. Nothing here takes a lock, the reference count
 * included, so calls and callbacks must share one thread.
 */
#ifndef PLAIN_TCP_PROVIDER_H
#define PLAIN_TCP_PROVIDER_H

#include <list>

#include "IConnProvider.h"
#include "IConnection.h"
#include "RtConnectionInterface.h"
#include "RtConnectionManager.h"
#include "RtInetAddr.h"
#include "RtReferenceControl.h"
#include "RtUtilTemplates.h"

// A connection provider for tests over plain TCP connectors of the connection factory, so
// that the pings reach the test controllers, which read plain TCP, through real sockets.
// Use it on the network thread only.
namespace pingtest {

class PlainTcpConnection : public IConnection,
                           public IRtTransportSink,
                           public CRtReferenceControlT<CRtMutexNullSingleThread> {
public:
    explicit PlainTcpConnection(IRtTransport* aTransport) : m_transport(aTransport) {
        // The connection listens from the start, before Initialize has named a sink. Data that
        // arrives in between is dropped by OnReceive.
        m_transport->OpenWithSink(this);
    }
    // IConnection's reference calls are led to the reference control base, so that holders of
    // either type share one count.
    uint32_t AddReference() override {
        return CRtReferenceControlT<CRtMutexNullSingleThread>::AddReference();
    }
    uint32_t ReleaseReference() override {
        return CRtReferenceControlT<CRtMutexNullSingleThread>::ReleaseReference();
    }
    RtResult Initialize(IConnectionSink* aSink) override {
        m_sink = aSink;
        return RT_OK;
    }
    // The priority and reliability arguments are ignored, since TCP delivers in order and reliably
    // anyway. After a disconnect there is no transport, and the caller gets
    // RT_ERROR_INVALID_STATE.
    RtResult SendData(CRtMessageBlock& aData, int, RtRudpReliability, unsigned char, int) override {
        return m_transport.Get() ? m_transport->SendData(aData) : RT_ERROR_INVALID_STATE;
    }
    RtResult Disconnect(int aReason) override {
        // The sink is cleared before the transport is closed, so a callback made during the close
        // cannot reach the caller who asked for it. A second call finds no transport and returns
        // RT_OK.
        m_sink = nullptr;
        if (m_transport.Get()) m_transport->Disconnect(aReason);
        m_transport = nullptr;
        return RT_OK;
    }
    RtResult GetOption(unsigned int, void*) override { return RT_ERROR_FAILURE; }
    RtResult SetOption(unsigned int, void*) override { return RT_ERROR_FAILURE; }

    void OnReceive(CRtMessageBlock& aData, IRtTransport*, CRtTransportParameter*) override {
        // The sink may drop its last reference from within the callback; this one keeps the object
        // alive until the method returns.
        CRtAutoPtr<PlainTcpConnection> self(this);
        if (m_sink) m_sink->OnReceiveData(aData, this);
    }
    void OnSend(IRtTransport*, CRtTransportParameter*) override {}
    void OnDisconnect(int aReason, IRtTransport*) override {
        CRtAutoPtr<PlainTcpConnection> self(this);
        m_transport = nullptr;
        // Both members are cleared before the sink is told, so it hears of the loss once, and a
        // Disconnect made from its callback has nothing left to close.
        IConnectionSink* sink = m_sink;
        m_sink = nullptr;
        if (sink) sink->OnDisconnect(aReason, this);
    }

private:
    CRtAutoPtr<IRtTransport> m_transport;
    // Not owned: it must stay valid until Disconnect or a loss clears it.
    IConnectionSink* m_sink = nullptr;
};

class PlainTcpProvider : public IConnProvider {
public:
    RtResult Initialize() override { return RT_OK; }
    RtResult UnInitialize() override { return RT_OK; }
    RtResult Register(Event_Type, IConnProviderSink*) override { return RT_OK; }
    RtResult Listen(const TransportAddress&) override { return RT_ERROR_NOT_IMPLEMENTED; }
    RtResult AddedListen(const TransportAddress&) override { return RT_ERROR_NOT_IMPLEMENTED; }
    RtResult StopListen() override { return RT_OK; }
    RtResult GetListenAddress(int, TransportAddress&) override { return RT_ERROR_FAILURE; }
    RtResult ConnectData(IConnProviderSink*, unsigned int, TransportAddress*, Event_Type) override {
        return RT_ERROR_NOT_IMPLEMENTED;
    }
    RtResult Connect(IConnProviderSink* aSink, unsigned int aNumber,
                     const TransportAddress* aAddresses, Event_Type, CRtTimeValue* aTimeout,
                     int) override {
        // Exactly one address is accepted; the provider does not choose between several.
        if (!aSink || aNumber != 1 || !aAddresses) return RT_ERROR_INVALID_ARG;
        // The entry goes into the list first, because the connector is stored in it and its
        // address is passed on as the connector's sink.
        m_pending.emplace_back(this, aSink);
        Pending& pending = m_pending.back();
        RtResult rv = CRtConnectionManager::Instance()->CreateConnectionClient(
            1, pending.connector.ParaOut());
        if (RT_FAILED(rv)) {
            m_pending.pop_back();
            return rv;
        }
        CRtInetAddr peer(aAddresses[0].m_strHost.c_str(), aAddresses[0].m_wPort);
        // The entry must not be touched after this call, since the outcome deletes it. RT_OK from
        // Connect means that the attempt has begun; its result comes through OnConnectionReady.
        pending.connector->AsycConnect(&pending, peer, aTimeout, nullptr);
        return RT_OK;
    }
    RtResult CancelConnect(IConnProviderSink* aSink, TransportAddress*, int) override {
        // Cancels all attempts of this sink, whatever their address. A sink with none pending
        // still gets RT_OK.
        for (auto it = m_pending.begin(); it != m_pending.end();) {
            if (it->sink != aSink) {
                ++it;
                continue;
            }
            it->connector->CancelConnect();
            it = m_pending.erase(it);
        }
        return RT_OK;
    }
    ~PlainTcpProvider() override {
        // The entries are the connectors' sinks, so the attempts are cancelled before the list is
        // destroyed.
        for (Pending& p : m_pending) p.connector->CancelConnect();
    }

private:
    struct Pending : IRtAcceptorConnectorSink {
        Pending(PlainTcpProvider* aOwner, IConnProviderSink* aSink) : owner(aOwner), sink(aSink) {}
        void OnConnectIndication(int aReason, IRtTransport* aTrpt,
                                 IRtAcceptorConnectorId*) override {
            // The target is copied and the transport wrapped before Forget, which destroys this
            // entry together with its connector; after it, locals alone may be used.
            IConnProviderSink* target = sink;
            CRtAutoPtr<PlainTcpConnection> conn;
            if (aReason == RT_OK && aTrpt) conn = new PlainTcpConnection(aTrpt);
            owner->Forget(this);  // deletes this
            CRtInetAddr empty;
            // Success without a transport is turned into RT_ERROR_FAILURE, and another reason is
            // passed on as it is. The local pointer drops its reference on return, so a sink that
            // wants the connection must take its own.
            target->OnConnectionReady(conn.Get() ? RT_OK : (aReason ? aReason : RT_ERROR_FAILURE),
                                      conn.Get(), &empty);
        }
        PlainTcpProvider* owner;
        IConnProviderSink* sink;
        CRtAutoPtr<IRtConnector> connector;
    };
    void Forget(Pending* aPending) {
        for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
            if (&*it == aPending) {
                m_pending.erase(it);
                return;
            }
    }

    // A list, because connectors hold the address of their entry, and list entries stay in place
    // while others are added or erased.
    std::list<Pending> m_pending;
};

}  // namespace pingtest

#endif
