#ifndef RT_RUDP_CONN_SERVER_H
#define RT_RUDP_CONN_SERVER_H

#include "util/network/RtCnRudp.h"
#include "util/network/RtConnAcceptorT.h"
#include "util/network/RtOldestFirstT.h"

// The accepting end of a reliable UDP connection, one per remote address. It checks the connect
// request, answers it and, once it has accepted, reports the open connection to the acceptor's
// sink. A listening endpoint echoes syncs itself without keeping anything, and makes a
// connection only for a connect request, so that a flood of spoofed syncs costs no memory. A
// connection whose first datagram is a sync echoes it and waits for the connect request; each
// acceptor keeps a bounded number of those (RtPeerLimits), a sync beyond it closing the one that
// has waited longest. Anything else as a first datagram is answered with a reset. Open connections
// that have not been heard from since their handshake are bounded the same way, so that completed
// handshakes cannot pile up for the idle time-out. A sync on an open connection means the peer
// started over from the same address: the connection closes, and the sync the peer repeats reaches
// a new one.
//
// Lives on the network thread; every call and callback happens there.
class CRtRudpConnServer : public CRtRudpConn {
public:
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

    // Whether a datagram from a peer without a connection is the connect request a client sends
    // once its sync was echoed: only that makes a connection, so that a sync costs nothing.
    static bool IsConnectRequest(const char* aData, unsigned aLength);

    static int GetConnNum() { return s_rudpConnNum; }
    // Connections of aAcceptor waiting for their connect request.
    static int GetHalfOpenNum(const void* aAcceptor);
    // Open connections of aAcceptor not heard from since their handshake.
    static int GetSilentNum(const void* aAcceptor);

private:
    void OnFirstDatagram(CRtMessageBlock& aData, IRtTransport* aTrpt);
    void Refuse();
    // Joins the acceptor's half-open (or silent) connections, closing the oldest when they are
    // at their bound.
    void EnterHalfOpen();
    void EnterSilent();

    CRtAutoPtr<CConnAcceptorT<CRtRudpConnServer> > m_pConnAcceptor;
    CRtOldestFirstT<CRtRudpConnServer>::Ticket m_halfOpen;
    CRtOldestFirstT<CRtRudpConnServer>::Ticket m_silent;

    static int s_rudpConnNum;
};

#endif
