#ifndef CRT_IM_CONNECTOR_H
#define CRT_IM_CONNECTOR_H

#include "Common/connmgr/IConnProvider.h"
#include "Common/connmgr/IRtIMConnectorSink.h"
#include "util/framework/RtInetAddr.h"
#include "util/h/RtConnectionInterface.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtTimerWrapper.h"
#include "util/h/RtUtilTemplates.h"

// One outgoing connect of the provider: the sink of its racing connector. On success it sends
// the preface, lets the provider learn the host's own address and hands the wrapped transport
// to the user's sink; then it takes itself out of the provider's list.
//
// Lives on the provider's thread; takes no lock.
class CRtIMConnector : public IRtAcceptorConnectorSink,
                       public CRtReferenceControlT<CRtMutexNullSingleThread>,
                       public CRtTimerWrapperSink {
public:
    // Keeps a reference to aConnector; its last release is deferred past its own report.
    CRtIMConnector(IRtIMConnectorSink& aProvider, IRtDetectionConnector* aConnector,
                   IConnProviderSink* aSink, Event_Type aEventType);
    ~CRtIMConnector() override;

    void OnConnectIndication(int aResult, IRtTransport* aTrpt,
                             IRtAcceptorConnectorId* aRequestId) override;

    // A race that has nothing to run still answers once, after the caller's return.
    void ReportFailureLater();
    void OnTimer(CRtTimerWrapper* aId) override;

    void CancelConnect();

    void SetAddress(const CRtInetAddr& aAddr) { m_addr = aAddr; }
    const CRtInetAddr& GetAddress() const { return m_addr; }
    IConnProviderSink* GetSink() const { return m_pSink; }

private:
    void SendPreface(IRtTransport* aTrpt);
    void LearnLocalAddress(IRtTransport* aTrpt);

    IRtIMConnectorSink& m_provider;  // not owned; it owns this connect
    CRtAutoPtr<IRtDetectionConnector> m_connector;
    IConnProviderSink* m_pSink;
    Event_Type m_eventType;
    CRtInetAddr m_addr;
    CRtTimerWrapper m_failTimer;
};

#endif
