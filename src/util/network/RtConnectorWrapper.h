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
// check. Reasons: RT_OK with the transport, RT_ERROR_NETWORK_SOCKET_ERROR the socket failed while
// connecting, RT_ERROR_NETWORK_CONNECT_FAILED the connect failed at once,
// RT_ERROR_NETWORK_CONNECT_TIMEOUT time-out, RT_ERROR_NETWORK_DNS_FAILURE the host name did not
// resolve.
//
// Lives on the network thread; its count takes no lock and the last release deletes it.
class CRtConnectorWrapper : public IRtConnector,
                            public IRtTimerHandler,
                            public CRtReferenceControlT<CRtMutexNullSingleThread> {
public:
    CRtConnectorWrapper();
    ~CRtConnectorWrapper() override;

    // Once, right after construction: RT_OK, RT_ERROR_NOT_INITIALIZED without a network thread,
    // RT_ERROR_ALREADY_INITIALIZED when called again, RT_ERROR_NOT_IMPLEMENTED for a kind whose
    // connector is not built, RT_ERROR_OUT_OF_MEMORY, RT_ERROR_INVALID_ARG for a word that is no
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
    // The zero-delay failure report (token RT_ERROR_NETWORK_CONNECT_FAILED) or the caller's
    // time-out (RT_ERROR_NETWORK_CONNECT_TIMEOUT).
    void OnTimeout(const CRtTimeValue& aCurTime, void* aArg) override;

private:
    void Close_i();

    IRtReactor* m_pReactor;
    IRtAcceptorConnectorSink* m_pSink;
    IRtConnectorInternal* m_pConnector;
    int m_bClosed;
};

#endif
