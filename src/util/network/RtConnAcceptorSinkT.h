#ifndef RT_CONN_ACCEPTOR_SINK_T_H
#define RT_CONN_ACCEPTOR_SINK_T_H

#include "util/h/RtConnectionInterface.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtUtilTemplates.h"

template <class ServerType>
class CConnAcceptorT;

// The sink a framing acceptor gives its lower acceptor: every accepted lower transport becomes a
// new upper connection of type ServerType, which then reports to the acceptor's user itself.
//
// Lives on the network thread; its count takes no lock.
template <class ServerType>
class CConnAcceptorSinkT : public IRtAcceptorConnectorSink,
                           public CRtReferenceControlT<CRtMutexNullSingleThread> {
public:
    CConnAcceptorSinkT() : m_bKeepAlive(0) {}

    void OnConnectIndication(int aReason, IRtTransport* aTrpt,
                             IRtAcceptorConnectorId* aRequestId) override {
        CRtAutoPtr<CConnAcceptorT<ServerType> > acceptor(m_pAcceptor);
        if (!acceptor.Get()) return;
        if (aReason != RT_OK) {
            IRtAcceptorConnectorSink* sink = acceptor->GetAcceptorSink();
            if (sink) sink->OnConnectIndication(aReason, nullptr, aRequestId);
            return;
        }
        // Held for the call only: a connection its user does not keep goes away with its
        // transport instead of leaking both.
        CRtAutoPtr<ServerType> server(new ServerType(acceptor->GetConnType()));
        server->NeedKeepAlive(m_bKeepAlive);
        server->SetConnAcceptor(acceptor.Get());
        server->OnConnectIndication(RT_OK, aTrpt, aRequestId);
    }

    // Null breaks the pair the acceptor and its sink part form while listening.
    void SetConnAcceptor(CConnAcceptorT<ServerType>* aAcceptor) { m_pAcceptor = aAcceptor; }
    void NeedKeepAlive(int aKeepAlive) { m_bKeepAlive = aKeepAlive; }

    uint32_t AddReference() {
        return CRtReferenceControlT<CRtMutexNullSingleThread>::AddReference();
    }
    uint32_t ReleaseReference() {
        return CRtReferenceControlT<CRtMutexNullSingleThread>::ReleaseReference();
    }

private:
    CRtAutoPtr<CConnAcceptorT<ServerType> > m_pAcceptor;
    int m_bKeepAlive;
};

#endif
