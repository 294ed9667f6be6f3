#ifndef RT_CONNECTOR_THREAD_PROXY_H
#define RT_CONNECTOR_THREAD_PROXY_H

#include <cstdint>

#include "util/h/RtConnectionInterface.h"
#include "util/h/RtMutex.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtUtilClasses.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtAcceptorConnectorSinkThreadProxyT.h"

class CRtThread;

// The connector handed to code off the network thread: its calls are posted to the network
// thread, where the real connector is made and driven, and the outcome comes back to the calling
// (user) thread with the transport wrapped for use there. Every attempt is reported once, a
// real connector that cannot be made included, unless it was cancelled first.
//
// Two threads: AsycConnect, CancelConnect, the user sink and the stop flag belong to the user
// thread; the real connector and the sink part's callback to the network thread, where the proxy
// is also deleted. The count takes a lock, as both threads hold references.
class CRtConnectorThreadProxy
    : public IRtConnector,
      public CRtAcceptorConnectorSinkThreadProxyT<CRtConnectorThreadProxy>,
      public CRtReferenceControlT<CRtMutexThread>,
      public CRtStopFlag {
public:
    // Null threads mean the network thread and the calling thread.
    CRtConnectorThreadProxy(uint32_t aType, CRtThread* aNetworkThread, CRtThread* aUserThread);
    ~CRtConnectorThreadProxy() override;

    uint32_t AddReference() override;
    uint32_t ReleaseReference() override;
    int IsConnector() override { return 1; }
    void AsycConnect(IRtAcceptorConnectorSink* aSink, const CRtInetAddr& aAddrPeer,
                     CRtTimeValue* aTimeout = nullptr, CRtInetAddr* aAddrLocal = nullptr) override;
    RtResult CancelConnect() override;

    // The indication is delivered: no second one, and the sink is forgotten.
    void SetStopFlag();

    CRtThread* GetNetworkThread() const { return m_pThreadNetwork; }
    CRtThread* GetUserThread() const { return m_pThreadUser; }
    uint32_t GetConnType() const { return m_dwType; }

    // Network thread: the posted calls.
    RtResult AsycConnect_n(unsigned aAttempt, const CRtInetAddr& aAddrPeer, CRtTimeValue* aTimeout,
                           CRtInetAddr* aAddrLocal);
    RtResult CancelConnect_n();

protected:
    void OnReferenceDestory() override;

private:
    CRtThread* m_pThreadUser;
    CRtThread* m_pThreadNetwork;
    CRtAutoPtr<IRtConnector> m_pConnectorActual;
    uint32_t m_dwType;
};

#endif
