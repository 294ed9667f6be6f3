#ifndef RT_ACCEPTOR_BASE_H
#define RT_ACCEPTOR_BASE_H

#include "util/h/RtConnectionInterface.h"
#include "util/h/RtReferenceControl.h"

class CRtThread;
class IRtReactor;

// What the TCP and UDP acceptors share: the network thread, its reactor and the sink.
//
// Lives on the network thread; its count takes no lock and the last release deletes it.
class CRtAcceptorBase : public IRtAcceptor, public CRtReferenceControlT<CRtMutexNullSingleThread> {
public:
    CRtAcceptorBase();

    uint32_t AddReference() override;
    uint32_t ReleaseReference() override;
    int IsConnector() override { return 0; }

protected:
    // Deletes through the acceptor's own destructor chain.
    void OnReferenceDestory() override { delete this; }

    CRtThread* m_pThreadNetwork;
    IRtReactor* m_pReactor;         // where the listening socket is registered
    IRtReactor* m_pReactorNetwork;  // given to the transports the acceptor makes
    IRtAcceptorConnectorSink* m_pSink;
};

#endif
