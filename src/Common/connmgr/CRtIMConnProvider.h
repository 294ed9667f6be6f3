#ifndef CRT_IM_CONN_PROVIDER_H
#define CRT_IM_CONN_PROVIDER_H

#include <cstddef>
#include <list>

#include "Common/connmgr/CRtIMConnection.h"
#include "Common/connmgr/CRtIMConnector.h"
#include "Common/connmgr/IConnProvider.h"
#include "Common/connmgr/IConnection.h"
#include "Common/connmgr/IRtIMConnectorSink.h"
#include "util/framework/RtInetAddr.h"
#include "util/h/RtConnectionInterface.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtString.h"
#include "util/h/RtTimerWrapper.h"
#include "util/h/RtUtilTemplates.h"

class CRtThread;

// The process's connection provider. Accepted TCP-family connections wait for their four-byte
// preface (FF FE FD kind) and go to the sink registered for the kind; accepted UDP-family
// connections go to the data sink at once. Connects race their candidates through a detection
// connector and hand the winner over wrapped in a CRtIMConnection.
//
// Lives on the thread that creates it (its sweep timer runs there): every call, and every
// callback of its acceptors, connections and connects, happens on that thread. Acceptors made
// off the network thread are thread proxies that report back here.
class CRtIMConnProvider : public IConnProvider,
                          public IRtAcceptorConnectorSink,
                          public IConnectionSink,
                          public CRtTimerWrapperSink,
                          public IRtIMConnectorSink,
                          public CRtReferenceControlT<CRtMutexNullSingleThread> {
public:
    // Beyond this many connections waiting for a preface the oldest is dropped, so a flood
    // cannot use up the reactor's handles.
    static const size_t kMaxPending = 256;
    static const int64_t kPendingLimitMsec = 30000;

    static CRtIMConnProvider* Instance();

    CRtIMConnProvider();
    ~CRtIMConnProvider() override;

    RtResult Initialize() override;
    RtResult UnInitialize() override;
    RtResult Register(Event_Type aType, IConnProviderSink* aSink) override;
    RtResult Listen(const TransportAddress& aAddr) override;
    RtResult AddedListen(const TransportAddress& aAddr) override;
    RtResult StopListen() override;
    RtResult GetListenAddress(int aCommand, TransportAddress& aAddr) override;
    RtResult Connect(IConnProviderSink* aSink, unsigned int aNumber,
                     const TransportAddress* aAddresses, Event_Type aEventType,
                     CRtTimeValue* aTimeout, int aSync) override;
    RtResult ConnectData(IConnProviderSink* aSink, unsigned int aNumber,
                         TransportAddress* aAddresses, Event_Type aEventType) override;
    RtResult CancelConnect(IConnProviderSink* aSink, TransportAddress* aAddr,
                           int aMultiPort) override;

    // From the acceptors.
    void OnConnectIndication(int aResult, IRtTransport* aTrpt,
                             IRtAcceptorConnectorId* aRequestId) override;
    // From the pending connections.
    void OnReceiveData(CRtMessageBlock& aData, IConnection* aConn) override;
    void OnDisconnect(int aReason, IConnection* aConn) override;
    void OnSend(IConnection* aConn) override;
    // The sweep of connections that never sent their preface.
    void OnTimer(CRtTimerWrapper* aId) override;

    void GenerateMonitorInfo(CRtString& aText);

    // From its connects.
    void SetLocalAddress(const CRtString& aAddr) override { m_strLocalAddr = aAddr; }
    bool IsLocalAddressSetted() const override { return !m_strLocalAddr.empty(); }
    void RemoveConnector(CRtIMConnector* aConnector) override;

private:
    RtResult Connect_i(IConnProviderSink* aSink, unsigned int aNumber,
                       const TransportAddress* aAddresses, Event_Type aEventType,
                       CRtTimeValue* aTimeout, int aSync, int aReliable);
    RtResult StartListenTcp(const CRtInetAddr* aAddr);
    RtResult StartListenData(const CRtInetAddr* aAddr, Net_Protocol_Type aKind);
    // Tries the ports from aFirst to aLast in steps of aStep on the local address; gives up at
    // the first failure that is not a bind failure, which another port would not mend.
    RtResult ListenOnPorts(IRtAcceptor* aAcceptor, unsigned aFirst, unsigned aLast, unsigned aStep,
                           CRtInetAddr& aAddr);
    IConnProviderSink* SinkOf(unsigned aType) const;
    void ReleaseOnOwnerThread();

    std::list<CRtAutoPtr<CRtIMConnector> > m_connectors;
    std::list<CRtAutoPtr<CRtIMConnection> > m_connections;
    IConnProviderSink* m_pSinkData;
    IConnProviderSink* m_pSinkShare;
    IConnProviderSink* m_pSinkCommand;
    CRtTimerWrapper m_timer;
    CRtInetAddr m_addrCommandListen;
    CRtInetAddr m_addrDataListen;
    CRtString m_strLocalAddr;
    CRtAutoPtr<IRtAcceptor> m_acceptorCommand443;
    CRtAutoPtr<IRtAcceptor> m_acceptorCommand80;
    CRtAutoPtr<IRtAcceptor> m_acceptorCommand;
    CRtAutoPtr<IRtAcceptor> m_acceptorDataTcp;
    CRtAutoPtr<IRtAcceptor> m_acceptorDataUdp;
    CRtAutoPtr<IRtAcceptor> m_acceptorDataRudp;
    CRtThread* m_pOwnerThread;

    CRtIMConnProvider(const CRtIMConnProvider&) = delete;
    CRtIMConnProvider& operator=(const CRtIMConnProvider&) = delete;
};

#endif
