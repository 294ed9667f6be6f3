#ifndef RT_CN_RUDP_H
#define RT_CN_RUDP_H

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "util/framework/RtInetAddr.h"
#include "util/network/BitStream.h"
#include "util/network/RangeList.h"
#include "util/network/RtConnBase.h"
#include "util/network/RtRudpDatagramBatch.h"
#include "util/network/RtRudpPacketCoder.h"
#include "util/network/RtRudpPdu.h"
#include "util/network/RtRudpReceiveWindow.h"
#include "util/network/RtRudpRoundTrip.h"
#include "util/network/RtRudpSplitReassembly.h"
#include "util/network/SingleProducerConsumer.h"

class CRtRudpFlowControl;
class CRtRudpPacketPool;
class CRtThread;
class IRtObserver;
struct RtRudpPacket;

// Microseconds of the wall clock; every time of the reliable UDP layer is in this unit.
long long GetRtRudpTimeUS();

// The reliable UDP connection: a transport over one UDP transport that gives its user messages
// of any length, unreliable or reliable, sequenced or ordered, on 32 ordering channels and 4
// priorities. It numbers, acknowledges and resends, cuts long messages into fragments and joins
// them again, keeps the connection alive and notices a dead peer. The handshake and the lower
// transport's callbacks belong to the client and server classes derived from it; the flow
// control gives every open connection a send cycle every 30 ms.
//
// Everything from the peer is untrusted: state kept for it (fragments, held out-of-order
// messages, the receive window) is bounded, and a peer that would pass a bound is disconnected.
//
// Lives on the network thread; every call and callback happens there, except SendData, which one
// other thread may call: it then only hands the message over through a lock-free queue.
class CRtRudpConn : public CRtConnBase {
public:
    // Status values between STATUS_INIT (0) and STATUS_CLOSED (1) of the base and open.
    enum {
        STATUS_SYNC_SENT = 2,     // client: waits for the sync echo
        STATUS_SYNC_ECHOED = 3,   // server: waits for the connect request
        STATUS_CONNREQ_SENT = 4,  // client: waits for the connect response
        CS_HANDSHAKE_OK = 5,
    };
    enum PduType {
        RUDP_PDU_CONN_REQ = 1,
        RUDP_PDU_CONN_RESP = 2,
        RUDP_PDU_SHUTDOWN = 3,
        RUDP_PDU_KEEPALIVE = 4,
        RUDP_PDU_DATA = 7,
        RUDP_PDU_RESEND_ALWAYS = 8,  // resent without limit; nothing makes one
    };
    enum { kChannels = 32, kPriorities = 4 };

    static const int kDefaultMaxDatagramSize = 1200;
    static const unsigned kDefaultMaxSendBuffer = 8192;
    static const long long kIdleTimeoutUs = 180000000LL;
    // A message that would need more fragments than this, or more bytes, is refused: fragment
    // numbers are 16-bit and the receiver joins no more than kMaxHeldBytes at once.
    static const unsigned kMaxFragments = 32767;
    static const unsigned kMaxMessageBytes = 8 * 1024 * 1024;
    // What the peer may make this side hold: fragments being joined, and ordered messages
    // waiting for an earlier one, each up to this many bytes.
    static const unsigned kMaxHeldBytes = 16 * 1024 * 1024;
    // What the UDP socket below should be able to hold, as the kernel counts it (each datagram
    // at its buffer's true size, about twice a 1,200-byte datagram): a peer's burst of a few
    // thousand datagrams, while the network thread is busy elsewhere. Where the kernel gives
    // less, the rest of a burst is dropped and sent again, costing the path and the CPU twice.
    static const int kReceiveBufferBytes = 8 * 1024 * 1024;

    CRtRudpConn();
    ~CRtRudpConn() override;

    // A reliable ordered message on channel 0, resent without limit.
    RtResult SendData(CRtMessageBlock& aData, int aSendNow = 1, int aHandOver = 0,
                      DataPriority aPriority = DP_MEDIUM, int aNeedAck = 1) override;
    // RT_OK queued (with aHandOver the chain is consumed), RT_ERROR_NOT_AVAILABLE not open,
    // RT_ERROR_PARTIAL_DATA the send buffer is full (OnSend follows), RT_ERROR_INVALID_ARG a
    // message too long to send.
    RtResult SendData(CRtMessageBlock& aData, RtRudpReliability aReliability, int aResendLimit,
                      int aSendNow, int aHandOver, DataPriority aPriority,
                      unsigned char aChannel) override;
    RtResult SetOption(unsigned int aCommand, void* aArg) override;
    RtResult GetOption(unsigned int aCommand, void* aArg) override;
    // Sends what is queued and a shutdown, then closes; no callback follows.
    RtResult Disconnect(int aReason) override;

    void OnSend(IRtTransport* aTrpt, CRtTransportParameter* aPara = nullptr) override;
    void OnTimer(CRtTimerWrapper* aId) override;

    virtual void Close_i();
    virtual void HandleConnReqPdu(CRtMessageBlock& aPayload);
    virtual void HandleConnRespPdu(CRtMessageBlock& aPayload);
    virtual void CacheReceivedData(CRtMessageBlock& aPayload);

    void NeedKeepAlive(int aOn) { m_bKeepAlive = aOn; }

    // One reliable datagram from the lower transport.
    void OnReceive_i(CRtMessageBlock& aData, IRtTransport* aTrpt, CRtTransportParameter* aPara);
    // Queues one PDU as packets; RT_ERROR_NETWORK_CONNECTION_CLOSED once closed.
    RtResult SendPdu(unsigned char aType, CRtMessageBlock& aData, int aReliability, int aPriority,
                     unsigned char aChannel, int aMaxResends, int aDuplicate);
    // Builds and sends datagrams until nothing is left; the lower transport's error, keeping the
    // unsent datagram for the next call.
    RtResult UpdateSending(long long aNow, int aWithResends);
    // The flow control's periodic call: resends, the acknowledgement watchdog, OnSend.
    RtResult RunSendCycle(long long aNow);
    // The same cycle, run once the datagrams of one reactor wake-up are handled; see
    // CRtRudpReceiveTurnEvent.
    RtResult RunReceiveTurnCycle();
    // Raw bytes as one datagram.
    RtResult SendData_i(unsigned aLength, unsigned char* aBytes);
    // Turns the messages handed over into packets and sends what is new.
    RtResult SendBuffered_i();
    // Takes aMilliseconds as the round trip until one is measured, and the resend time that
    // follows from it.
    void SetPing(long long aMilliseconds);
    // Frees everything the connection holds; a no-op once released.
    void Release();
    // Raises the lower UDP socket's receive buffer to kReceiveBufferBytes where it is smaller.
    void GrowReceiveBuffer();

    const CRtInetAddr& GetLocalAddr() const { return m_addrLocal; }
    const CRtInetAddr& GetPeerAddr() const { return m_addrPeer; }
    // The smoothed round trip in whole milliseconds; the resend time in microseconds.
    long long GetRtt() const { return (m_RoundTrip.GetSmoothedUs() + 500) / 1000; }
    long long GetResendTime() const { return m_llResendTime; }
    const CRtRudpRoundTrip& GetRoundTrip() const { return m_RoundTrip; }
    uint32_t GetSendBufferInUse() const {
        return m_dwBytesQueued.load() - m_dwBytesReleased.load();
    }
    bool IsReleased() const { return m_pPool == nullptr; }
    // Message numbers given up since the last tick.
    unsigned short GetReceiveDropCount() const { return m_wRecvDropCount; }
    // Datagrams from the peer's address dropped because they did not fit the connection.
    unsigned GetDroppedDatagramCount() const { return m_dwDroppedDatagrams; }

    // Counting the send events on their way; see CRtRudpSendBufferedEvent.
    void OnSendBufferedEventMade() { m_nSendEvents.fetch_add(1); }
    void OnSendBufferedEventEnded();

protected:
    // Keeps the status readable by the sending thread.
    void SetConnStatus(unsigned short aStatus);
    // Gives back the reference the connection holds on itself; only the first call does.
    void DropSelfReference();
    void OnReferenceDestory() override;
    bool IsNetworkThread() const;

    CRtRudpFlowControl* m_pFlowControl;
    CRtInetAddr m_addrLocal;
    CRtInetAddr m_addrPeer;

private:
    typedef std::map<unsigned short, RtRudpPacket*> PacketMap;

    RtResult SendBuffered(unsigned char aType, CRtMessageBlock& aData, int aReliability,
                          int aPriority, unsigned aChannel, int aMaxResends, int aTakeOver);
    void WrapUpPdusToPackets();
    void SplitPacket(RtRudpPacket* aPacket);
    RtResult SendDatagrams(long long aNow, int aWithResends);
    RtResult SendUnsent();
    RtResult RunSendCycleHeld(long long aNow);
    void ReceiveDatagram(CRtMessageBlock& aData);
    // Ends a callback's hold on sends from the network thread: the messages it queued go now,
    // built and handed to the socket in batches instead of one system call per message.
    void EndSendHold();
    int GenerateDatagram(BitStream& aStream, long long aNow, int aWithResends);
    // Whether a packet sent after this one was acknowledged and this one is overdue by what
    // round trips vary: then it is taken for lost without waiting for its resend time.
    bool IsOvertaken(const RtRudpPacket* aPacket, long long aNow) const;
    // Whether the packet has waited its resend time and so has the path since its last
    // acknowledgement. While acknowledgements come, a loss shows as a packet overtaken, and a
    // packet not yet acknowledged is more likely queued behind the others than lost: resending
    // it on its own time would only lengthen the queue. The wait is for losses nothing can
    // show, such as the last datagrams of a burst.
    bool IsSilentTooLong(const RtRudpPacket* aPacket, long long aNow) const;
    // Once the latest transmission is answered, every packet still outstanding was overtaken
    // and no answer is on its way to run the next cycle: the first of them would wait for the
    // flow control's tick, up to 30 ms against a round trip of well under one, while the ones
    // behind it hold their room in the send buffer. A timer runs the cycle when it is due.
    void WakeForOvertakenResends(long long aNow);
    void OnResendWake();
    // A resend on the timer means the round trip grew past the estimate or the path went
    // silent: the resend time doubles, once per resend time, until an acknowledgement shows
    // progress again. A path that slows down all at once so costs a few rounds of resends
    // rather than one per floor of the resend time.
    void BackOffResendTime(long long aNow);
    // Writes the acknowledgements owed, and again, as many as fit, those of the last kAckRepeats
    // sections: a lost datagram of acknowledgements otherwise has the peer resend every packet
    // it covered, which on a path that loses one datagram in five is a fifth of all it sends
    // again, and under reordering the earliest of three answers frees a packet sooner than one.
    // The peer finds a repeated number no longer outstanding and passes over it. False when
    // there was nothing to write, and then no section is.
    bool WriteAcks(BitStream& aStream, int aMaxBits);
    // Acknowledgements owed, or enough still to repeat. Those repeats go out even when nothing
    // new came: the last datagram of acknowledgements of a burst that filled the peer's send
    // buffer is otherwise the only one, and its loss would leave the peer waiting for its
    // resend time.
    bool HasAcksToWrite() const;
    bool Fits(const BitStream& aStream, const RtRudpPacket* aPacket) const;
    void WritePacket(BitStream& aStream, const RtRudpPacket* aPacket, bool& aFirstItem);
    // The packet's payload goes back to the sender's budget and is destroyed.
    void ReleasePayload(RtRudpPacket* aPacket);
    // Whether a new reliable message number would run too far ahead of the oldest one the peer
    // has not acknowledged, where it would look old to the peer's receive window.
    bool IsNumberSpaceFull() const;
    void CheckOnSend();
    void PostReceiveTurnCycle();

    // Decodes the whole datagram into m_ReadPackets; false when any of it is malformed, its
    // length disagrees with its bytes, or it does not fit the connection: a number outside the
    // receive window, an acknowledgement of a number never sent, a kind not valid now.
    bool ReadDatagram(BitStream& aIn, long long aNow, bool& aHasAcks,
                      RangeList<unsigned short>& aAcks);
    void DropReadPackets(CRtRudpPacketPool* aPool);
    bool WasSent(unsigned short aNumber) const;
    bool FitsConnection(const RtRudpPacket* aPacket) const;
    void HandleAcks(const RangeList<unsigned short>& aAcks, long long aNow);
    void ReceivePacket(RtRudpPacket* aPacket, long long aNow);
    // False when the fragment is kept for later or dropped; aPacket then becomes the message.
    bool JoinFragment(RtRudpPacket*& aPacket, long long aNow);
    void ReceiveOrdered(RtRudpPacket* aPacket);
    void HandleReceivedPacket(RtRudpPacket* aPacket);
    void HandleShutdownPdu();
    void HandleDataPdu(CRtMessageBlock& aPayload);
    void DisconnectForBadPeer(const char* aWhat);
    bool IsDone() const { return IsReleased() || GetStatus() == STATUS_CLOSED; }

    void CheckDropCounts();

    CRtRudpPacketPool* m_pPool;
    CRtThread* m_pThreadNetwork;
    // The thread it was made on, which every call but SendData must come from.
    const pthread_t m_OwnerThread;
    int m_nMaxDatagramSize;
    IRtObserver* m_pObserver;
    CRtRudpPacketCoder m_Coder;
    std::atomic<unsigned short> m_wSharedStatus;
    bool m_bSelfReferenceDropped;
    std::atomic<int> m_nSendEvents;
    bool m_bDeleteDeferred;

    // Send side. The counters, the flag and the bonus are shared with the sending thread.
    SingleProducerConsumer<RtRudpPdu> m_PduBuffer;
    std::atomic<uint32_t> m_dwMaxSendBuffer;
    std::atomic<uint32_t> m_dwBytesQueued;    // written by the sending thread only
    std::atomic<uint32_t> m_dwBytesReleased;  // written by the network thread only
    std::atomic<int> m_bSendBlocked;
    std::atomic<int> m_nResendBonus;
    int m_bKeepAlive;
    int m_bUserSend;
    bool m_bAckToggle;
    bool m_bReceiveTurnPosted;  // a receive-turn cycle is on its way
    std::deque<RtRudpPacket*> m_SendQueues[kPriorities];
    PacketMap m_ResendMap;
    std::deque<RtRudpPacket*> m_ResendQueue;  // in order of last transmission
    unsigned short m_wNextMessageNumber;
    unsigned short m_wNextSplitId;
    unsigned short m_SequencedWrite[kChannels];
    unsigned short m_OrderedWrite[kChannels];
    BitStream m_SendStream;
    CRtRudpDatagramBatch m_Unsent;  // built, not yet taken by the socket
    // Inside a receive or a send cycle, where the user's OnSend and OnReceive run, messages
    // sent on the network thread wait for its end.
    int m_nSendHold;
    bool m_bSendHeld;
    long long m_llAckTimerStart;
    CRtRudpRoundTrip m_RoundTrip;
    long long m_llResendTime;  // microseconds
    class ResendWakeSink : public CRtTimerWrapperSink {
    public:
        explicit ResendWakeSink(CRtRudpConn* aConn) : m_pConn(aConn) {}
        void OnTimer(CRtTimerWrapper*) override { m_pConn->OnResendWake(); }

    private:
        CRtRudpConn* const m_pConn;  // owns this
    };
    ResendWakeSink m_ResendWakeSink;
    CRtTimerWrapper m_ResendWake;
    long long m_llResendWakeAt;
    // The send order of the latest transmission that the peer acknowledged: what was sent
    // before it and is still outstanding was overtaken.
    unsigned long long m_nOvertakenBefore;
    unsigned long long m_nSendOrder;  // of the last transmission
    long long m_llLastBackOff;
    long long m_llLastAckProgress;  // when an acknowledgement last freed a packet
    bool m_bResentOnTimer;          // by the datagrams being built
    // Overtaken packets that may go again: one per packet acknowledged.
    unsigned m_nOvertakenCredit;
    long long m_llLastUpdateTime;
    double m_dBandwidth;
    double m_dAvailableBandwidth;
    unsigned short m_wSendDropCount;
    unsigned short m_wSendDropTicks;

    // Receive side.
    RangeList<unsigned short> m_AckList;
    static const size_t kAckRepeats = 2;
    RangeList<unsigned short> m_AckRepeat[kAckRepeats];  // of the last sections, newest first
    CRtRudpReceiveWindow m_Window;
    unsigned short m_SequencedRead[kChannels];
    unsigned short m_OrderedRead[kChannels];
    PacketMap m_Held[kChannels];  // ordered messages waiting for an earlier one, by index
    unsigned m_dwHeldBytes;
    CRtRudpSplitReassembly m_Reassembly;
    long long m_llLastReceiveTime;
    long long m_llIdleTimeout;
    unsigned short m_wRecvDropCount;
    unsigned short m_wRecvDropTicks;
    std::vector<RtRudpPacket*> m_ReadPackets;  // of the datagram being read
    unsigned m_dwDroppedDatagrams;             // that did not fit the connection
    unsigned m_dwDroppedReported;

    CRtRudpConn(const CRtRudpConn&) = delete;
    CRtRudpConn& operator=(const CRtRudpConn&) = delete;
};

#endif
