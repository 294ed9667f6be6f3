#ifndef RT_CONN_RLB_TCP_H
#define RT_CONN_RLB_TCP_H

#include <cstdint>

#include "util/h/RtTimeValue.h"
#include "util/network/RtConnBase.h"
#include "util/network/RtConnRlbTcpPduConnReq.h"
#include "util/network/RtConnRlbTcpPduConnResp.h"
#include "util/network/RtConnRlbTcpPduParser.h"
#include "util/network/RtConnRlbTcpSendBuffer.h"
#include "util/network/RtConnRlbTcpSendBufferOwner.h"
#include "util/network/RtNoProgressTimer.h"

// A message transport over one TCP link at a time: each SendData leaves as one data PDU and
// reaches the peer's user as one OnReceive of exactly those bytes. On top of the PDU stream it
// keeps acknowledgement numbers, a soft byte limit, keep-alives with an idle time-out, and the
// state that lets the client and server sides put a new TCP link under the same connection
// without losing acknowledged data. The sides add their handshakes and what their timers do;
// this class is what they share.
//
// A PDU begun and then left without a byte for the no-progress time-out (RtPeerLimits) ends the
// connection as a broken stream does, with RT_ERROR_NETWORK_CONNECTION_LOST, rather than holding
// the link and its bytes until the idle time-out, five minutes on.
//
// The keep-alive timer is the base's m_Timer; the flush timer ends, at the network thread's
// next turn, the gathering of data sent without send-now behind a message that left at once
// (or, while the peer owes an ack, from the first message on), so that several messages leave
// in one transport call. An ack that is due never waits for that turn.
//
// Lives on the network thread; every call and callback happens there and nothing is locked.
class CRtConnRlbTcp : public CRtConnBase,
                      public IRtConnRlbTcpSendBufferOwner,
                      public IRtNoProgressSink {
public:
    enum {
        CS_NEW = STATUS_INIT,
        CS_CLOSED = STATUS_CLOSED,
        CS_FIRST_HANDSHAKE = 2,
        CS_RECONNECTING = 3,         // client: the TCP connect of a reconnection runs
        CS_RECONNECT_HANDSHAKE = 4,  // client
        CS_HANDSHAKE_OK = 5,
        CS_WAITING = 6,  // client: for the next reconnect attempt; server: for its client
    };
    enum {
        DEFAULT_KEEPALIVE_INTERVAL = 30,  // seconds
        IDLE_TIMEOUT = 300,               // seconds without receiving anything
        ACK_BYTES_THRESHOLD = 4096,       // acknowledged payload bytes that force an ack
    };

    explicit CRtConnRlbTcp(uint32_t aType);
    ~CRtConnRlbTcp() override;

    // RT_ERROR_NOT_AVAILABLE once closed; RT_ERROR_PARTIAL_DATA while the buffer is full or after
    // an earlier RT_ERROR_PARTIAL_DATA until the user's OnSend; RT_OK when the message was queued
    // or sent, also while no link is up.
    RtResult SendData(CRtMessageBlock& aData, int aSendNow = 1, int aHandOver = 0,
                      DataPriority aPriority = DP_MEDIUM, int aNeedAck = 1) override;
    using IRtTransport::SendData;
    RtResult SetOption(unsigned int aCommand, void* aArg) override;
    RtResult GetOption(unsigned int aCommand, void* aArg) override;

    void OnReceive(CRtMessageBlock& aData, IRtTransport* aTrpt,
                   CRtTransportParameter* aPara = nullptr) override;
    void OnSend(IRtTransport* aTrpt, CRtTransportParameter* aPara = nullptr) override;
    void OnNoProgress() override;

    uint32_t GetConnType() const override { return m_dwType; }
    uint16_t GetRecvPduCount() const override { return m_wRecvPduCount; }
    void ResetRecvBytes() override { m_dwRecvBytes = 0; }
    IRtTransport* GetSendTransport() override { return m_lowerTransport.Get(); }

    uint16_t GetChannel() const { return m_wChannel; }
    uint32_t GetTicket() const { return m_dwTicket; }

protected:
    // The handshake PDUs each side expects from the other; by default a PDU outside the
    // protocol, which ends the connection with RT_ERROR_NETWORK_INVALID_PDU_TYPE.
    virtual void OnRecvConnReq(const CRtConnRlbTcpPduConnReq& aReq);
    virtual void OnRecvConnResp(const CRtConnRlbTcpPduConnResp& aResp);
    virtual void OnRecvDisconn() = 0;
    virtual void OnRecvRtt(uint32_t aTimestamp) = 0;
    // The stream broke the protocol (RT_ERROR_NETWORK_INVALID_PDU_TYPE), its bytes could not be
    // kept, or a PDU begun got no byte for the no-progress time-out
    // (RT_ERROR_NETWORK_CONNECTION_LOST).
    virtual void OnException(int aReason) = 0;
    // Nothing arrived for IDLE_TIMEOUT seconds while established.
    virtual void OnIdleTimeout() = 0;

    // Refuses a handshake PDU that came in the wrong state or to the wrong side.
    void OnUnexpectedHandshake(unsigned aType);

    // The keep-alive tick both sides run while established; false when the link was idle too
    // long and OnIdleTimeout has run instead.
    bool KeepAliveTick();
    // The flush timer's tick; the line names the side in the assertion it logs out of state.
    void FlushTick(int aAssertLine);
    // The keep-alive timer at the interval, repeating, when the type word asks for keep-alives.
    void StartKeepAlive();
    void CancelKeepAliveAndFlush();

    void OnRecvAck(uint16_t aAck);
    void SendKeepAlive();
    void SendRtt(uint32_t aTimestamp);
    void SendDisconn();
    // Writes a handshake PDU straight to the transport; it is not retried.
    template <class PduType>
    RtResult SendHandshakePdu(const PduType& aPdu);

    // Status 1: timers stopped, the TCP link disconnected and released, received bytes dropped.
    // The user's sink and the send buffer stay.
    void Close_i(int aReason);
    // The TCP link reported its loss: it goes, with the bytes received and encoded for it.
    void DropLink();
    // The bytes received on the link so far are dropped, and so is the watch on a PDU begun.
    void ForgetReceived();
    // A new TCP link carries the connection on from the peer's ack: established again, the
    // unacknowledged data resent, then the queued data, then the user's OnSend when it is owed.
    void ResumeOnNewLink(uint16_t aPeerAck);
    // The user is owed an OnSend and there is room again.
    void ResumeUserSend();

    // "[Package-TCP]", "[Reliable-TCP]" or "Unknown", for the handshake log lines.
    static const char* ConnTypeName(uint32_t aType);

    uint32_t m_dwType;
    uint16_t m_wChannel;
    uint16_t m_wPeerAck;
    uint32_t m_dwTicket;
    CRtConnRlbTcpSendBuffer m_SendBuffer;
    CRtConnRlbTcpPduParser m_Parser;
    CRtNoProgressTimer m_NoProgress;
    CRtTimerWrapper m_FlushTimer;
    uint16_t m_wRecvPduCount;
    uint32_t m_dwRecvBytes;
    uint16_t m_wKeepAliveInterval;
    uint16_t m_wIdleTime;
    bool m_bReceived;
    bool m_bSent;
    bool m_bBlocked;

private:
    // One PDU taken off the stream; false when the connection is done with this delivery.
    bool HandleUnit(CRtConnRlbTcpPduParser::Unit& aUnit);
    void OnRecvData(CRtConnRlbTcpPduParser::Unit& aUnit);
};

template <class PduType>
RtResult CRtConnRlbTcp::SendHandshakePdu(const PduType& aPdu) {
    if (!m_lowerTransport.Get()) return RT_ERROR_NOT_AVAILABLE;
    CRtMessageBlock block(CRtConnRlbTcpPduBase::GetFixLength(aPdu.GetType()));
    RtResult rv = aPdu.Encode(block);
    if (RT_FAILED(rv)) return rv;
    return m_lowerTransport->SendData(block, 1, 0, DP_MEDIUM, 1);
}

#endif
