#ifndef RT_CHANNEL_HTTP_SERVER_H
#define RT_CHANNEL_HTTP_SERVER_H

#include "util/h/RtReferenceControl.h"
#include "util/network/RtChannelHttpBase.h"
#include "util/network/RtChannelHttpServerInterface.h"
#include "util/network/RtHttpParserT.h"
#include "util/network/RtNoProgressTimer.h"

// The server end of one accepted HTTP connection: reads requests one after the other out of
// the same byte stream (so pipelined requests reach the user whole and in order), hands each
// complete body to the user's sink, and writes HTTP/1.1 responses, each from a head of its own.
// A request that cannot be read is answered 400 (501 for a transfer coding it cannot undo) and
// the connection closed; a request that asks for the close (Connection: close, or HTTP/1.0
// without keep-alive) gets it after its response. A partly received request that gets no byte
// for the no-progress time-out closes the connection. Nothing is read before the first
// OpenWithSink.
//
// Lives on the thread on which its transport calls back (the network thread, or the listening
// thread behind a transport thread proxy); every call and callback happens there. No lock.
class CRtChannelHttpServer : public IRtChannelHttpServer,
                             public CRtChannelHttpBase,
                             public IRtNoProgressSink,
                             public CRtReferenceControlTimerDeleteT<CRtMutexNullSingleThread> {
public:
    explicit CRtChannelHttpServer(IRtTransport* aTransport);
    ~CRtChannelHttpServer() override;

    uint32_t AddReference() override;
    uint32_t ReleaseReference() override;

    RtResult OpenWithSink(IRtTransportSink* aSink) override;
    IRtTransportSink* GetSink() override;
    using IRtTransport::SendData;
    RtResult SendData(CRtMessageBlock& aData, int aSendNow, int aDestroy, DataPriority aPriority,
                      int aNeedAck) override;
    RtResult SetOption(unsigned int aCommand, void* aArg) override;
    RtResult GetOption(unsigned int aCommand, void* aArg) override;
    RtResult Disconnect(int aReason) override;

    RtResult SetOrAddResponseHeader(const CRtString& aName, const CRtString& aValue) override;
    RtResult SetResponseStatus(unsigned int aStatus, const CRtString& aText) override;
    RtResult GetRequestMethod(CRtString& aMethod) override;
    RtResult GetRequestHeader(const CRtString& aName, CRtString& aValue) override;
    RtResult GetRequestPath(CRtString& aPath) override;
    // A file name that is empty, "." or "..", or holds a control byte, is refused with
    // RT_ERROR_FAILURE: callers may use it to name a file.
    RtResult GetUploadFileInfo(CRtMessageBlock& aData, const CRtString& aFieldName,
                               CRtString& aFileName, CRtString& aContent) override;
    IRtTransport* GetTcpTransport() override;
    RtResult PrepareResponse(CRtMessageBlock& aData) override;
    // The prepared body is kept until it has been sent, so that an RT_ERROR_PARTIAL_DATA can be
    // retried after OnSend.
    RtResult Response() override;

    void OnNoProgress() override;

protected:
    RtResult ParserHttpProtocol_t(CRtMessageBlock& aData) override;
    RtResult Close_t(int aReason) override;

private:
    // Whether the request just read lets the connection stay open after its response.
    bool RequestKeepsAlive() const;
    void RefuseRequest(RtResult aReason);
    void ResetResponseHead();

    CRtHttpParserT<CRtHttpRequestHead, CRtChannelHttpServer> m_Parser;
    CRtMessageBlock* m_pPreparedBody;
    int m_bOpened;
    int m_bCloseAfterResponse;
    // An HTTP/1.0 peer keeps the connection only when the response says so.
    int m_bAnswerKeepAlive;
    CRtNoProgressTimer m_NoProgress;
};

#endif
