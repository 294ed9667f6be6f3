#ifndef RT_CONN_RLB_TCP_CLIENT_H
#define RT_CONN_RLB_TCP_CLIENT_H

#include <cstdint>
#include <deque>

#include "util/framework/RtInetAddr.h"
#include "util/network/RtConnConnectorT.h"
#include "util/network/RtConnRlbTcp.h"

// The calling side of the reliable TCP connection. Its framing connector makes one per connect
// and lets the TCP connector report to it; it then runs the handshake and reports the outcome to
// the framing connector's sink, first success or first failure, once. Established, it probes
// the round trip on every keep-alive tick. With the reconnect attribute a lost link is replaced:
// a new TCP connect 3 s after each failure, for up to 30 s after the loss, and the handshake
// that resumes the connection under its channel and ticket; the user sees only a pause.
//
// Until the first handshake ends it has a time limit: the caller's connect time-out, or
// HANDSHAKE_TIMEOUT when the caller gave none, so that a peer which accepts TCP and stays silent
// gives RT_ERROR_NETWORK_CONNECT_TIMEOUT instead of a stall.
//
// Lives on the network thread; every call and callback happens there.
class CRtConnRlbTcpClient : public CRtConnRlbTcp {
public:
    enum {
        HANDSHAKE_TIMEOUT = 30,          // seconds
        RECONNECT_DELAY = 3,             // seconds between a failure and the next attempt
        RECONNECT_WINDOW = 30,           // seconds from the loss of the link
        RECONNECT_CONNECT_TIMEOUT = 10,  // seconds for each TCP connect of a reconnection
    };

    // Smoothed round-trip samples in milliseconds: the newest quarter counts three times.
    class RttBag {
    public:
        enum { CAPACITY = 15 };
        // A sample more than twice the newest is taken as twice the newest plus 2.
        void put(uint32_t aSample);
        // 0 until the bag is full.
        uint32_t get() const;
        const std::deque<uint32_t>& Samples() const { return m_Samples; }

    private:
        std::deque<uint32_t> m_Samples;
    };

    // Keeps the TCP kind and the reliable TCP attributes of the word and drops every other bit.
    explicit CRtConnRlbTcpClient(uint32_t aType);
    ~CRtConnRlbTcpClient() override;

    // What the framing connector calls.
    void NeedKeepAlive(int /*aKeepAlive*/) {}
    void SetConnConnector(CConnConnectorT<CRtConnRlbTcpClient>* aConnector);
    void ScheduleConnectTimer(const CRtTimeValue& aTimeout);
    void CancelHandShake();

    // RT_OPT_TRANSPORT_RTT answers the round trip; every other option is the TCP transport's,
    // RT_ERROR_NOT_AVAILABLE without one.
    RtResult GetOption(unsigned int aCommand, void* aArg) override;
    RtResult Disconnect(int aReason) override;

    void OnConnectIndication(int aReason, IRtTransport* aTrpt,
                             IRtAcceptorConnectorId* aRequestId) override;
    void OnDisconnect(int aReason, IRtTransport* aTrpt) override;
    void OnTimer(CRtTimerWrapper* aId) override;

    uint32_t GetRtt() const { return m_dwRtt; }

protected:
    void OnRecvConnResp(const CRtConnRlbTcpPduConnResp& aResp) override;
    void OnRecvDisconn() override;
    void OnRecvRtt(uint32_t aTimestamp) override;
    void OnException(int aReason) override;
    void OnIdleTimeout() override;

private:
    typedef CConnConnectorT<CRtConnRlbTcpClient> Connector;

    RtResult SendConnReq();
    // Takes a connected TCP link and asks for the handshake on it.
    RtResult TakeLink(IRtTransport* aTrpt);
    void StartReconnectWait();
    void Reconnect();
    // The connection ends for good: the connect's sink hears of it while the first handshake
    // runs, the user afterwards; then the connector goes.
    void Finish(int aReason, unsigned short aStatusBefore);
    void ReleaseConnector();

    CRtAutoPtr<Connector> m_pConnector;
    // The framing connector's TCP connector, learned from its first report, and the peer the
    // first link reached: what every reconnection uses.
    CRtAutoPtr<IRtConnector> m_pTcpConnector;
    CRtInetAddr m_addrPeer;
    CRtTimerWrapper m_ReconnectTimer;
    uint32_t m_dwRtt;
    RttBag m_RttBag;
};

#endif
