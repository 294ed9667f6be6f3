#ifndef RT_ACCEPTOR_THREAD_PROXY_H
#define RT_ACCEPTOR_THREAD_PROXY_H

#include <cstdint>

#include "util/framework/RtInetAddr.h"
#include "util/h/RtConnectionInterface.h"
#include "util/h/RtMutex.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtUtilClasses.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtAcceptorConnectorSinkThreadProxyT.h"

class CRtThread;

// The acceptor handed to code off the network thread. StartListen makes and starts the real
// acceptor on the network thread and waits until it listens or failed; StopListen is posted.
// Every accepted transport comes back to the calling (user) thread, wrapped for use there; one
// accepted after StopListen is closed instead.
//
// Two threads: StartListen, StopListen, the user sink and the stop flag belong to the user
// thread; the real acceptor and the sink part's callback to the network thread, where the proxy
// is also deleted. The count takes a lock, as both threads hold references.
class CRtAcceptorThreadProxy : public IRtAcceptor,
                               public CRtReferenceControlT<CRtMutexThread>,
                               public CRtAcceptorConnectorSinkThreadProxyT<CRtAcceptorThreadProxy>,
                               public CRtStopFlag {
public:
    // Null threads mean the network thread and the calling thread.
    CRtAcceptorThreadProxy(uint32_t aType, CRtThread* aNetworkThread, CRtThread* aUserThread);
    ~CRtAcceptorThreadProxy() override;

    uint32_t AddReference() override;
    uint32_t ReleaseReference() override;
    int IsConnector() override { return 0; }
    // The real acceptor's result, once it listens or has failed; RT_ERROR_ALREADY_INITIALIZED when
    // started already, RT_ERROR_INVALID_ARG without a sink.
    RtResult StartListen(IRtAcceptorConnectorSink* aSink, const CRtInetAddr& aAddrListen) override;
    RtResult StopListen(int aReason) override;

    // An indication leaves the acceptor started, so every further connection is delivered too.
    void SetStopFlag() {}

    CRtThread* GetNetworkThread() const { return m_pThreadNetwork; }
    CRtThread* GetUserThread() const { return m_pThreadUser; }
    uint32_t GetConnType() const { return m_dwType; }

    // Network thread: the sent and posted calls.
    RtResult StartListen_n(unsigned aAttempt, const CRtInetAddr& aAddrListen);
    RtResult StopListen_n(int aReason);

protected:
    void OnReferenceDestory() override;

private:
    CRtThread* m_pThreadUser;
    CRtThread* m_pThreadNetwork;
    CRtAutoPtr<IRtAcceptor> m_pAcceptorActual;
    uint32_t m_dwType;
};

#endif
