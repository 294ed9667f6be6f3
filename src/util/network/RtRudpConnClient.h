#ifndef RT_RUDP_CONN_CLIENT_H
#define RT_RUDP_CONN_CLIENT_H

#include <list>

#include "util/h/RtTimerWrapper.h"
#include "util/network/RtCnRudp.h"
#include "util/network/RtConnConnectorT.h"

// The connecting end of a reliable UDP connection. Once its UDP transport is connected it sends
// the sync 00 FF every second until the server echoes it, then a connect request; an accepting
// response opens the connection and is reported to the connector's sink. Data that overtakes the
// response is kept and delivered right after that report.
//
// Lives on the network thread; every call and callback happens there.
class CRtRudpConnClient : public CRtRudpConn {
public:
    explicit CRtRudpConnClient(unsigned aType);
    ~CRtRudpConnClient() override;

    void SetConnConnector(CConnConnectorT<CRtRudpConnClient>* aConnector) {
        m_pConnConnector = aConnector;
    }
    // The attempt's time limit; the connection base's timer, once.
    void ScheduleConnectTimer(const CRtTimeValue& aTimeout);
    // Ends an attempt still in its handshake without telling the connector's sink.
    void CancelHandShake();

    RtResult Disconnect(int aReason) override;
    void Close_i() override;
    RtResult SendSync();
    // The IPv4 address the connect request names, in network byte order.
    uint32_t GetLocalIP() const;

    void HandleConnRespPdu(CRtMessageBlock& aPayload) override;
    void CacheReceivedData(CRtMessageBlock& aPayload) override;
    // Hands every cached message to aSink, when given, in arrival order, and empties the cache.
    void ClearReceivedData(IRtTransportSink* aSink);

    void OnConnectIndication(int aReason, IRtTransport* aTrpt,
                             IRtAcceptorConnectorId* aRequestId) override;
    void OnReceive(CRtMessageBlock& aData, IRtTransport* aTrpt,
                   CRtTransportParameter* aPara = nullptr) override;
    void OnDisconnect(int aReason, IRtTransport* aTrptId) override;
    void OnTimer(CRtTimerWrapper* aTimer) override;

private:
    void SendConnectRequest();

    CConnConnectorT<CRtRudpConnClient>* m_pConnConnector;
    std::list<CRtMessageBlock*> m_listCachedData;
    CRtTimerWrapper m_SyncTimer;
    long long m_lastRtt;
};

#endif
