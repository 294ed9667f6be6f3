#ifndef RT_CONN_RLB_TCP_SERVER_H
#define RT_CONN_RLB_TCP_SERVER_H

#include <cstdint>

#include "util/network/RtConnAcceptorT.h"
#include "util/network/RtConnRlbTcp.h"
#include "util/network/RtOldestFirstT.h"

// The accepting side of the reliable TCP connection. Its framing acceptor makes one for every
// accepted TCP link; the client's ConnReq then either opens a new connection, reported to the
// acceptor's sink, or resumes a listed one: that connection takes the new link over and goes on
// under the same object, without any callback, while this one goes away. A connection with the
// reconnect attribute is listed under a channel and waits up to WAIT_TIMEOUT seconds for its
// client to come back after a loss. The connections of one acceptor that wait so are bounded
// (RtPeerLimits): beyond it the one that has waited longest ends as if its wait had run out, so
// that peers that connect and drop again cannot make the server hold without end.
//
// A resumption must show the connection's ticket, drawn from a cryptographic random source when
// the connection is made, and ask for the same attributes; the client only echoes the ticket.
//
// Until its handshake ends, nobody but the server itself holds it: it keeps a reference to
// itself for at most WAIT_TIMEOUT seconds.
//
// Lives on the network thread; every call and callback happens there.
class CRtConnRlbTcpServer : public CRtConnRlbTcp {
public:
    enum { WAIT_TIMEOUT = 30 };  // seconds, for the ConnReq and for a client's return

    typedef CConnAcceptorT<CRtConnRlbTcpServer> Acceptor;

    explicit CRtConnRlbTcpServer(uint32_t aType);
    ~CRtConnRlbTcpServer() override;

    // What the framing acceptor and its sink part call.
    void NeedKeepAlive(int /*aKeepAlive*/) {}
    void SetConnAcceptor(Acceptor* aAcceptor) { m_pAcceptor = aAcceptor; }

    RtResult Disconnect(int aReason) override;

    void OnConnectIndication(int aReason, IRtTransport* aTrpt,
                             IRtAcceptorConnectorId* aRequestId) override;
    void OnDisconnect(int aReason, IRtTransport* aTrpt) override;
    void OnTimer(CRtTimerWrapper* aId) override;

    // A fresh random ticket; false when no random bytes could be had.
    static bool GenerateTicket(uint32_t& aTicket);
    // Ends the connections of aAcceptor still waiting for their ConnReq: with nobody listening
    // they would hold themselves until their wait runs out, or for ever once the process exits.
    static void EndHandshakesOf(Acceptor* aAcceptor);

protected:
    void OnRecvConnReq(const CRtConnRlbTcpPduConnReq& aReq) override;
    void OnRecvDisconn() override;
    void OnRecvRtt(uint32_t aTimestamp) override;
    void OnException(int aReason) override;
    void OnIdleTimeout() override;

private:
    RtResult SendConnResp(int aResult);
    void AcceptNew();
    void Refuse(int aReason);
    // The listed connection aOld goes on over aNew's link.
    static void Retrieve(CRtConnRlbTcpServer* aNew, CRtConnRlbTcpServer* aOld);
    // The wait for the ConnReq or for the client's return ran out, or the link was idle.
    void EndOfWait();
    void RemoveFromList();
    // Joins the acceptor's connections waiting for their client, ending the oldest beyond the
    // bound; leaves them when the wait ends either way.
    void EnterWaiting();
    void LeaveWaiting();
    // Lets go of the hold the server has on itself while its handshake is pending.
    void EndHandshakeHold();

    CRtAutoPtr<Acceptor> m_pAcceptor;
    CRtAutoPtr<CRtConnRlbTcpServer> m_pSelf;
    CRtOldestFirstT<CRtConnRlbTcpServer>::Ticket m_waiting;
};

inline void OnFramingAcceptorStopped(CRtConnRlbTcpServer*, CRtConnRlbTcpServer::Acceptor* aAcceptor) {
    CRtConnRlbTcpServer::EndHandshakesOf(aAcceptor);
}

#endif
