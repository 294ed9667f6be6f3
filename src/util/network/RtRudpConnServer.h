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

    // What a datagram from a peer without a connection is, when it is not a sync. Only the
    // connect request a client sends once its sync was echoed makes a connection, so that a
    // sync costs nothing; one of another version, magic or length is refused without a
    // connection too, with the datagram of WriteRefusal.
    enum ConnectRequestKind { kNoConnectRequest, kConnectRequest, kRefusedConnectRequest };
    // aNumber becomes the request's message number, or -1 when it was sent unreliably.
    static ConnectRequestKind ReadConnectRequest(const char* aData, unsigned aLength, int& aNumber);
    // The refusal of a connect request numbered aNumber (-1: unreliable), as a connection in the
    // handshake sends it: the request acknowledged and the unreliable response {1, 53}.
    static void WriteRefusal(int aNumber, BitStream& aOut);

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
