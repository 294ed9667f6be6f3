#ifndef RT_CONN_ACCEPTOR_T_H
#define RT_CONN_ACCEPTOR_T_H

#include <cstdint>

#include "util/framework/RtInetAddr.h"
#include "util/h/RtConnectionInterface.h"
#include "util/h/RtDebug.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtConnAcceptorSinkT.h"
#include "util/network/RtServerListT.h"

// The acceptor of a layered stack: listens through its lower acceptor and lets its sink part turn
// every accepted transport into an upper connection of type ServerType, which reports to the
// user's sink through GetAcceptorSink() with this acceptor as the request id. While listening the
// acceptor and its sink part hold each other; StopListen breaks the pair. ServerType provides a
// constructor from the type word, NeedKeepAlive(int), SetConnAcceptor(CConnAcceptorT*) and
// OnConnectIndication, and what ServerListT needs.
//
// Lives on the network thread; its count takes no lock.
// Told when a framing acceptor stops listening. A server type that holds connections of its own
// before their handshake ends overloads it for its type, to end them; others have nothing to do.
template <class ServerType, class Acceptor>
inline void OnFramingAcceptorStopped(ServerType*, Acceptor*) {}

template <class ServerType>
class CConnAcceptorT : public IRtAcceptor, public CRtReferenceControlT<CRtMutexNullSingleThread> {
public:
    CConnAcceptorT(IRtAcceptor* aLower, CConnAcceptorSinkT<ServerType>* aSinkPart, uint32_t aType,
                   int aKeepAlive)
        : m_pSinkPart(aSinkPart), m_pLower(aLower), m_pSink(nullptr), m_dwType(aType) {
        m_pSinkPart->NeedKeepAlive(aKeepAlive);
    }

    // The lower acceptor stops itself when it goes.
    ~CConnAcceptorT() override {
        m_pLower = nullptr;
        m_pSink = nullptr;
        m_pSinkPart = nullptr;
    }

    uint32_t AddReference() override {
        return CRtReferenceControlT<CRtMutexNullSingleThread>::AddReference();
    }
    uint32_t ReleaseReference() override {
        return CRtReferenceControlT<CRtMutexNullSingleThread>::ReleaseReference();
    }
    int IsConnector() override { return 0; }

    RtResult StartListen(IRtAcceptorConnectorSink* aSink, const CRtInetAddr& aAddrListen) override {
        RT_INFO_TRACE_THIS("CConnAcceptor::StartListen()");
        RT_ASSERTE_RETURN(aSink, RT_ERROR_INVALID_ARG);
        m_pSink = aSink;
        RtResult rv = m_pLower->StartListen(m_pSinkPart.Get(), aAddrListen);
        if (RT_SUCCEEDED(rv))
            m_pSinkPart->SetConnAcceptor(this);
        else
            m_pSink = nullptr;
        return rv;
    }

    // The sink part is kept for a later StartListen; only its hold on this acceptor goes.
    RtResult StopListen(int aReason) override {
        // Breaking the pair may drop the last reference of a released acceptor.
        CRtAutoPtr<CConnAcceptorT> self(this);
        RtResult rv = m_pLower.Get() ? m_pLower->StopListen(aReason) : RT_OK;
        OnFramingAcceptorStopped(static_cast<ServerType*>(nullptr), this);
        m_pSink = nullptr;
        m_pSinkPart->SetConnAcceptor(nullptr);
        return rv;
    }

    uint32_t GetConnType() const { return m_dwType; }
    IRtAcceptorConnectorSink* GetAcceptorSink() const { return m_pSink; }
    ServerListT<ServerType>& GetServerList() { return m_ServerList; }

private:
    CRtAutoPtr<CConnAcceptorSinkT<ServerType> > m_pSinkPart;
    CRtAutoPtr<IRtAcceptor> m_pLower;
    ServerListT<ServerType> m_ServerList;
    IRtAcceptorConnectorSink* m_pSink;
    uint32_t m_dwType;
};

#endif
