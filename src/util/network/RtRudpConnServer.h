#ifndef RT_RUDP_CONN_SERVER_H
#define RT_RUDP_CONN_SERVER_H

#include "util/network/RtCnRudp.h"
#include "util/network/RtConnAcceptorT.h"

// The accepting end of a reliable UDP connection, one per remote address. It echoes the sync,
// checks the connect request, answers it and, once it has accepted, reports the open connection
// to the acceptor's sink. Anything else as a first datagram is answered with a reset. A spoofed
// sync costs a transport and a connection for the handshake time-out, so each acceptor keeps at
// most kMaxHalfOpen connections waiting for their connect request and ignores further syncs.
//
// Lives on the network thread; every call and callback happens there.
class CRtRudpConnServer : public CRtRudpConn {
public:
    enum { kMaxHalfOpen = 128 };

    explicit CRtRudpConnServer(unsigned aType);
    ~CRtRudpConnServer() override;

    void SetConnAcceptor(CConnAcceptorT<CRtRudpConnServer>* aAcceptor) {
        m_pConnAcceptor = aAcceptor;
    }

    void HandleConnReqPdu(CRtMessageBlock& aPayload) override;

    void OnConnectIndication(int aReason, IRtTransport* aTrpt,
                             IRtAcceptorConnectorId* aRequestId) override;
    void OnReceive(CRtMessageBlock& aData, IRtTransport* aTrpt,
                   CRtTransportParameter* aPara = nullptr) override;
    void OnDisconnect(int aReason, IRtTransport* aTrptId) override;

    static int GetConnNum() { return s_rudpConnNum; }
    // Connections of aAcceptor waiting for their connect request.
    static int GetHalfOpenNum(const void* aAcceptor);

private:
    void OnFirstDatagram(CRtMessageBlock& aData, IRtTransport* aTrpt);
    void Refuse();
    // Leaves the count of half-open connections when the handshake ends either way.
    void LeaveHalfOpen();

    CRtAutoPtr<CConnAcceptorT<CRtRudpConnServer> > m_pConnAcceptor;
    bool m_bHalfOpen;

    static int s_rudpConnNum;
};

#endif
