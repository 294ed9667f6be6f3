#ifndef RT_CONNECTOR_WRAPPER_H
#define RT_CONNECTOR_WRAPPER_H

#include <cstdint>

#include "util/h/RtConnectionInterface.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtTimerQueueBase.h"

class IRtConnectorInternal;
class IRtReactor;

// The connector of the plain connection kinds (TCP, UDP, TCP through the proxy): owns one inner
// connector for its kind, arms the caller's time-out, and reports every attempt exactly once and
// never from inside AsycConnect: a connect that fails at once is reported at the next timer
// check. Reasons: 0 with the transport, 20001 the socket failed while connecting, 20005 the
// connect failed at once, 20006 time-out, 20007 the host name did not resolve.
//
// Lives on the network thread; its count takes no lock and the last release deletes it.
class CRtConnectorWrapper : public IRtConnector,
                            public IRtTimerHandler,
                            public CRtReferenceControlT<CRtMutexNullSingleThread> {
public:
    CRtConnectorWrapper();
    ~CRtConnectorWrapper() override;

    // Once, right after construction: 0, 10002 without a network thread, 10003 when called
    // again, 10004 for a kind whose connector is not built, 10007, 10008 for a word that is no
    // connector kind.
    RtResult Init(uint32_t aType);

    uint32_t AddReference() override;
    uint32_t ReleaseReference() override;
    int IsConnector() override { return 1; }
    void AsycConnect(IRtAcceptorConnectorSink* aSink, const CRtInetAddr& aAddrPeer,
                     CRtTimeValue* aTimeout = nullptr, CRtInetAddr* aAddrLocal = nullptr) override;
    RtResult CancelConnect() override;

    // From the inner connector; the sink may release this wrapper inside the call.
    int OnConnectIndication(int aReason, IRtTransport* aTrpt, IRtConnectorInternal* aConnector);
    // The zero-delay failure report (token 20005) or the caller's time-out (20006).
    void OnTimeout(const CRtTimeValue& aCurTime, void* aArg) override;

private:
    void Close_i();

    IRtReactor* m_pReactor;
    IRtAcceptorConnectorSink* m_pSink;
    IRtConnectorInternal* m_pConnector;
    int m_bClosed;
};

#endif
