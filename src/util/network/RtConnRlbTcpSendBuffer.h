#ifndef RT_CONN_RLB_TCP_SEND_BUFFER_H
#define RT_CONN_RLB_TCP_SEND_BUFFER_H

#include <cstdint>
#include <deque>

#include "util/h/RtMemoryPoolT.h"
#include "util/h/RtMessageBlock.h"
#include "util/network/RtConnRlbTcpPduData.h"
#include "util/network/RtConnRlbTcpSendBufferOwner.h"

// The send side of one reliable TCP connection. Data handed in waits in the send queue until
// it is encoded; everything encoded goes through one pending block, so PDUs leave in the order
// they were encoded and a keep-alive never overtakes data. Acknowledged-type PDUs
// (TYPE_DATA_NEED_ACK) are numbered 1, 2, ... modulo 65536 as they are encoded and kept until
// the peer's ack covers them, so that a new link can resend them. The byte limit is soft: it
// only tells the connection when to refuse more data.
//
// Lives on the network thread with its connection; so does the data PDU pool that all send
// buffers share, which is why the pool takes no lock.
class CRtConnRlbTcpSendBuffer {
public:
    enum { DEFAULT_MAX_SIZE = 8192, PREALLOCATED_PDUS = 64 };

    // The process-wide pool of data PDUs: made when the library is loaded, never shrinks
    // while it runs.
    class RlbTcpPduDataPoolType : public CRtMemoryPoolT<CRtConnRlbTcpPduData> {
    public:
        RlbTcpPduDataPoolType() : CRtMemoryPoolT<CRtConnRlbTcpPduData>("RlbTcpPduDataPool") {
            Preallocate(PREALLOCATED_PDUS);
        }
    };
    static RlbTcpPduDataPoolType s_pduDataPool;

    explicit CRtConnRlbTcpSendBuffer(IRtConnRlbTcpSendBufferOwner* aOwner);
    virtual ~CRtConnRlbTcpSendBuffer();

    // 0 is taken as 1: room only while nothing is held.
    void SetMaxSize(uint32_t aMaxSize) { m_maxSize = aMaxSize ? aMaxSize : 1; }
    uint32_t GetMaxSize() const { return m_maxSize; }
    bool HaveSpace() const { return m_queuedSize < m_maxSize; }
    bool IsDataSetEmpty() const { return m_sendQueue.empty(); }
    // Encoded bytes wait for the transport.
    bool HaveEncodedData() const { return m_pPending != NULL; }

    // Queues one data PDU for the payload and takes the chain over; does not send. A null or
    // empty payload, a length that is not the chain's or one above
    // CRtConnRlbTcpPduData::MAX_PAYLOAD_LENGTH is refused with RT_ERROR_INVALID_ARG, and then
    // the chain stays the caller's.
    RtResult AddData(CRtMessageBlock* aPayload, uint32_t aLength, int aNeedAck);
    // Encodes the whole send queue behind the pending block, then SendEncodedData.
    RtResult SendBuffer();
    // Hands the pending block to the transport: RT_OK when all of it was taken or there was none,
    // else the transport's result (RT_ERROR_PARTIAL_DATA, RT_ERROR_NETWORK_SOCKET_ERROR), with the
    // rest kept for the next call.
    RtResult SendEncodedData();
    // A keep-alive carrying the current ack, or the client's round-trip probe, behind
    // everything encoded; sent at once only when nothing was waiting.
    RtResult SendKeepAlive();
    RtResult SendRtt(uint32_t aTimestamp);

    // Frees the PDUs the peer's ack covers; returns HaveSpace().
    bool OnRecvAck(uint16_t aAck);
    // A new link: frees what the peer's handshake ack covers, resends the rest with their
    // numbers, then sends the send queue.
    RtResult OnReconnect(uint16_t aAck);

    // The link is gone: the encoded bytes not taken are dropped; kept PDUs and the send queue
    // stay for OnReconnect.
    void ReleaseEncodedData();
    // Drops everything.
    void Release();

    uint32_t GetQueuedSize() const { return m_queuedSize; }
    uint16_t GetSentCount() const { return m_sentCount; }
    unsigned GetUnackedCount() const { return static_cast<unsigned>(m_unackedQueue.size()); }

private:
    // Links an encoded chain that the buffer owns behind the pending block.
    void AppendPending(CRtMessageBlock* aEncoded);
    template <class PduType>
    RtResult SendControl(PduType& aPdu);
    void ReturnToPool(CRtConnRlbTcpPduData* aPdu);

    IRtConnRlbTcpSendBufferOwner* m_pOwner;
    uint32_t m_maxSize;
    // Payload bytes of the send queue and of the kept PDUs.
    uint32_t m_queuedSize;
    uint16_t m_sentCount;
    std::deque<CRtConnRlbTcpPduData*> m_sendQueue;
    // Oldest first: numbers m_sentCount - size + 1 to m_sentCount.
    std::deque<CRtConnRlbTcpPduData*> m_unackedQueue;
    CRtMessageBlock* m_pPending;
    // The last block of the pending chain, so that appending does not walk it.
    CRtMessageBlock* m_pPendingTail;

    CRtConnRlbTcpSendBuffer(const CRtConnRlbTcpSendBuffer&) = delete;
    CRtConnRlbTcpSendBuffer& operator=(const CRtConnRlbTcpSendBuffer&) = delete;
};

#endif
