#ifndef RT_CN_LEN_PKG_H
#define RT_CN_LEN_PKG_H

#include <cstdint>

#include "util/network/RtCnPkgSender.h"
#include "util/network/RtHeldBytes.h"
#include "util/network/RtNoProgressTimer.h"

// Turns a byte stream into messages: each message goes out as one frame, its length as an
// unsigned 32-bit little-endian value followed by the message, and the receiving side cuts the
// incoming bytes back into exactly those messages whatever the segmentation. A frame length of 0
// or above kMaxFrameLength is never sent and ends the connection when received, so a peer can
// neither spin the reader nor make it buffer without bound. The bytes of a partly received
// frame count against the process's budget (CRtHeldBytes), and a partly received frame that
// gets no byte for the no-progress time-out (RtPeerLimits) closes the connection, so that idle
// peers cannot hold memory or sockets for ever. No handshake or keep-alive.
//
// Lives on the network thread (see CRtConnBase).
class CLenPkgConn : public CPkgSender, public IRtHeldBytesHolder, public IRtNoProgressSink {
public:
    static const uint32_t kMaxFrameLength = 64u * 1024 * 1024;
    enum { kHeaderLength = 4 };

    explicit CLenPkgConn(unsigned aType);
    ~CLenPkgConn() override;

    void SetConnConnector(CConnConnectorT<CLenPkgConn>* aConnector) {
        m_pLenConnector = aConnector;
    }
    void SetConnAcceptor(CConnAcceptorT<CLenPkgConn>* aAcceptor) { m_pLenAcceptor = aAcceptor; }
    void Reset4Recv();

    // One message, one frame: RT_OK also when the frame only went into the waiting slot;
    // RT_ERROR_PARTIAL_DATA while an earlier frame waits; RT_ERROR_INVALID_ARG for a message longer
    // than a frame may be; the lower transport's failure with nothing kept.
    RtResult SendData(CRtMessageBlock& aData, int aSendNow = 1, int aHandOver = 0,
                      DataPriority aPriority = DP_MEDIUM, int aNeedAck = 1) override;
    using IRtTransport::SendData;

    void OnConnectIndication(int aReason, IRtTransport* aTrpt,
                             IRtAcceptorConnectorId* aRequestId) override;
    void OnReceive(CRtMessageBlock& aData, IRtTransport* aTrpt,
                   CRtTransportParameter* aPara = nullptr) override;
    void OnSend(IRtTransport* aTrpt, CRtTransportParameter* aPara = nullptr) override;
    void OnDisconnect(int aReason, IRtTransport* aTrpt) override;

    void ShedHeldBytes() override;
    void OnNoProgress() override;

private:
    // Tells the budget what the partly received frame holds now and watches it for progress.
    void HoldPartialFrame();
    RtResult FlushWaiting() override { return SendData_i(); }
    RtResult SendData_i();
    // Cuts what it can from the front of aBytes: a whole frame, or bytes added to the partly
    // received one. Returns how many it used; 0 once the connection has ended.
    unsigned CutFrom(const char* aBytes, unsigned aLength, CRtTransportParameter* aPara);
    // Sets the frame length from a complete header; false (and the connection closed) for a
    // length no sender of ours makes.
    bool TakeFrameLength(const char* aHeader);
    // Keeps a copy of aLength bytes at the end of the partly received frame; false (and the
    // connection closed) without memory.
    bool Hold(const char* aBytes, unsigned aLength);
    // Gives the user the frame that the held bytes and aLength more at aBytes complete; false
    // as Deliver.
    bool TakeHeldFrame(const char* aBytes, unsigned aLength, CRtTransportParameter* aPara);
    // Gives the payload to the user, or skips it when closed or without one; false when the
    // user's handling ended the connection.
    bool Deliver(CRtMessageBlock& aPayload, CRtTransportParameter* aPara);
    void DropReceived();

    // The bytes of the partly received frame, its header included, as copies of their own:
    // a whole frame in one read is handed up in place and never copied.
    CRtMessageBlock* m_pMbRemain;
    CRtMessageBlock* m_pMbRemainTail;
    uint32_t m_dwHeld;
    uint32_t m_dwNeedLen;
    uint32_t m_dwPkgLen;
    CConnConnectorT<CLenPkgConn>* m_pLenConnector;
    CRtAutoPtr<CConnAcceptorT<CLenPkgConn> > m_pLenAcceptor;
    CRtNoProgressTimer m_NoProgress;
};

#endif
