#ifndef RT_CHANNEL_HTTP_BASE_H
#define RT_CHANNEL_HTTP_BASE_H

#include "util/h/RtConnectionInterface.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtHttpHeaderArray.h"
#include "util/network/RtHttpRequestHead.h"
#include "util/network/RtHttpResponseHead.h"

class CRtMessageBlock;

// What the client and server HTTP channels share: the two heads of the exchange, the TCP
// transport below, the user's sink, and a bounded queue of bytes the transport has not taken
// yet. It sends with flow control, hands received blocks to the derived channel's parser and
// what the parser leaves to the user, and turns a failed parse or a lost connection into one
// OnDisconnect for the user.
//
// Lives on the thread on which its transport calls back (the network thread, or the user's
// thread behind a transport thread proxy); every call and callback happens there. No lock.
class CRtChannelHttpBase : public IRtTransportSink {
public:
    static constexpr unsigned kDefaultPendingLimit = 0x100000;

    explicit CRtChannelHttpBase(IRtTransport* aTransportFace);
    ~CRtChannelHttpBase() override;

    void OnReceive(CRtMessageBlock& aData, IRtTransport* aTrpt,
                   CRtTransportParameter* aPara) override;
    void OnSend(IRtTransport* aTrpt, CRtTransportParameter* aPara) override;
    void OnDisconnect(int aReason, IRtTransport* aTrpt) override;

    // The parser's report that the message it read is complete.
    virtual void OnResponseFinished();

protected:
    // Parses one received block, advancing its read position over what it used: RT_OK,
    // RT_ERROR_PARTIAL_DATA for a message that is not complete, anything else closes the channel
    // with that reason.
    virtual RtResult ParserHttpProtocol_t(CRtMessageBlock& aData) = 0;
    // Disconnects and releases the transport and forgets the sink; nothing is called back.
    virtual RtResult Close_t(int aReason);

    // Sets Content-Length to the body's length, or removes it for an empty or absent body.
    RtResult SetContentLength_i(CRtHttpHeaderArray& aHeaders, CRtMessageBlock* aBody);
    // Sends, or queues a copy behind what waits; aData stays the caller's. RT_OK,
    // RT_ERROR_NOT_INITIALIZED without a transport, RT_ERROR_OUT_OF_MEMORY, or
    // RT_ERROR_PARTIAL_DATA when the queue is full: the user waits for OnSend.
    RtResult SendData_i(CRtMessageBlock& aData);
    RtResult SetOption_i(unsigned int aCommand, void* aArg);
    RtResult GetOption_i(unsigned int aCommand, void* aArg);

    CRtHttpRequestHead m_RequestHead;
    CRtHttpResponseHead m_ResponseHead;
    IRtTransport* const m_pTransportFace;
    IRtTransportSink* m_pSink;
    CRtAutoPtr<IRtTransport> m_pTransport;
    int m_bNeedHead;
    CRtMessageBlock* m_pPending;
    unsigned m_dwPendingLimit;
    int m_bNoContentLength;
    int m_bHeadOnce;
    int m_bResponseFinished;
    int m_bBlocked;

    // The user's sink is remembered before the close forgets it, and told once.
    void CloseAndNotify(int aReason);
    // Closes (and tells the user, reason RT_OK) once everything queued has reached the
    // transport, so that a last response is not cut off.
    void CloseWhenSent();

    int m_bCloseWhenSent;

private:
    CRtChannelHttpBase(const CRtChannelHttpBase&) = delete;
    CRtChannelHttpBase& operator=(const CRtChannelHttpBase&) = delete;
};

#endif
