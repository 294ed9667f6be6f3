#ifndef RT_TRANSPORT_THREAD_PROXY_H
#define RT_TRANSPORT_THREAD_PROXY_H

#include <atomic>
#include <list>
#include <memory>

#include "util/h/RtConnectionInterface.h"
#include "util/h/RtTimerWrapper.h"
#include "util/h/RtUtilTemplates.h"

class CRtThread;
class CRtUserThreadGate;

// Lets code on a user thread use a transport of the network thread. Sends are carried to the
// network thread in order and buffered there while the transport would block; the transport's
// callbacks are carried back to the user thread. After the user's Disconnect no callback
// reaches the user, and the proxy is always deleted on the network thread. The callbacks pass
// through a gate that the Disconnect and the last release close: once either has returned the
// network thread touches the user thread no more, so the user may end it at once.
//
// What one turn of the user thread sends is gathered and goes over to the network thread in
// one event when the turn ends, so that the network thread takes a burst in one go and writes
// it in few calls; a lone send waits for nothing but the end of its turn.
//
// Two threads: the IRtTransport calls belong to the user thread, the IRtTransportSink callbacks
// and the buffer to the network thread; the outbox is the user thread's, and a send from any
// other thread goes over by itself. The transport is touched only on the network thread
// (option calls from the user thread are run there synchronously); what both threads read is
// atomic.
class CRtTransportThreadProxy : public IRtTransport,
                                public IRtTransportSink,
                                public CRtTimerWrapperSink {
public:
    // Takes a reference to aTransport; made on the network thread, in the started state. The
    // creator then opens aTransport with this proxy as its sink, and deletes the proxy directly
    // when that fails.
    CRtTransportThreadProxy(IRtTransport* aTransport, CRtThread* aNetworkThread,
                            CRtThread* aUserThread, uint32_t aType);
    ~CRtTransportThreadProxy() override;

    uint32_t AddReference() override;
    uint32_t ReleaseReference() override;

    RtResult OpenWithSink(IRtTransportSink* aSink) override;
    IRtTransportSink* GetSink() override;
    RtResult SendData(CRtMessageBlock& aData, int aSendNow, int aHandOver, DataPriority aPriority,
                      int aNeedAck) override;
    RtResult SendData(CRtMessageBlock& aData, RtRudpReliability aReliability, int aResendLimit,
                      int aSendNow, int aHandOver, DataPriority aPriority,
                      unsigned char aChannel) override;
    RtResult SetOption(unsigned int aCommand, void* aArg) override;
    RtResult GetOption(unsigned int aCommand, void* aArg) override;
    RtResult Disconnect(int aReason) override;

    void OnReceive(CRtMessageBlock& aData, IRtTransport* aTrpt,
                   CRtTransportParameter* aPara) override;
    void OnSend(IRtTransport* aTrpt, CRtTransportParameter* aPara) override;
    void OnDisconnect(int aReason, IRtTransport* aTrpt) override;

    void OnTimer(CRtTimerWrapper* aId) override;

private:
    // Data the transport did not take yet, with the arguments of the send it came from.
    struct CBufferItem {
        CBufferItem(CRtMessageBlock* aData, int aSendNow, DataPriority aPriority, int aNeedAck);
        ~CBufferItem();
        CBufferItem(const CBufferItem&) = delete;
        CBufferItem& operator=(const CBufferItem&) = delete;

        CRtMessageBlock* m_pData;
        int m_bSendNow;
        DataPriority m_Priority;
        int m_bNeedAck;
    };

    bool IsReliableUdp() const;
    bool IsOnNetworkThread() const;
    bool IsOnUserThread() const;
    bool IsUserGone() const;

    // Adds a reference unless the count is already 0: a callback that comes after the user
    // let go must not bring a dying proxy back.
    bool TryAddReference();
    // The count reached 0: the deletion runs on the network thread, after the releasing call.
    void OnReferenceDestory();

    // Network thread.
    RtResult SendToTransport_n(CRtMessageBlock& aData, int aSendNow, int aHandOver,
                               DataPriority aPriority, int aNeedAck);
    void Buffer_n(CRtMessageBlock* aData, int aSendNow, DataPriority aPriority, int aNeedAck);
    void SendData_n(CRtMessageBlock* aData, int aSendNow, DataPriority aPriority, int aNeedAck);
    void SendBatch_n(std::list<CBufferItem>& aBatch);
    void Disconnect_n(int aReason);
    RtResult GetOption_n(unsigned int aCommand, void* aArg);
    RtResult SetOption_n(unsigned int aCommand, void* aArg);
    void ReleaseTransport_n();
    // Posts a bound member call to the user thread through the gate, unless the user has let go.
    template <class TFn, class... TArgs>
    void PostToUser_n(TFn aFn, TArgs&&... aArgs);

    // User thread.
    // Hands the gathered sends to the network thread, ahead of whatever the user does next.
    void FlushOutbox_u();
    void EndGathering_u();
    void OnReceive_u(CRtMessageBlock* aData);
    void OnSend_u();
    void OnDisconnect_u(int aReason);

    std::atomic<uint32_t> m_dwReference;
    // Owned on the network thread; the user thread only learns whether it is still there.
    CRtAutoPtr<IRtTransport> m_pTransport;
    std::atomic<IRtTransport*> m_pTransportSeen;
    IRtTransportSink* m_pSink;
    CRtThread* m_pUserThread;
    CRtThread* m_pNetworkThread;
    // Shared with a post under way, which the proxy's end may meet.
    std::shared_ptr<CRtUserThreadGate> m_pGate;
    unsigned m_nGateOpen;
    uint32_t m_dwType;
    CRtTimerWrapper m_DeleteTimer;
    // Set by the user's Disconnect or by the delivered OnDisconnect; read on both threads.
    std::atomic<bool> m_bStopped;
    std::atomic<bool> m_bNeedSend;
    std::list<CBufferItem> m_Buffer;
    std::atomic<unsigned> m_dwBuffered;  // m_Buffer's size, for the user thread
    // The user thread's: this turn's sends are being gathered, and what they are.
    bool m_bGathering;
    std::list<CBufferItem> m_Outbox;
    unsigned m_dwOutboxBytes;
    // Gathered bytes that go over before the turn ends.
    enum { kOutboxFlushBytes = 256 * 1024 };
};

#endif
