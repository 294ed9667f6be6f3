#ifndef RT_CHANNEL_HTTP_CLIENT_H
#define RT_CHANNEL_HTTP_CLIENT_H

#include <memory>

#include "util/h/RtObserver.h"
#include "util/h/RtReferenceControl.h"
#include "util/network/RtChannelHttpBase.h"
#include "util/network/RtChannelHttpClientAuth.h"
#include "util/network/RtChannelInterface.h"
#include "util/network/RtHttpParserT.h"
#include "util/network/RtHttpProxyInfo.h"
#include "util/network/RtHttpUrl.h"

class CRtInetAddr;

// The HTTP/1.1 client: connects by TCP to a web server, directly or through an HTTP proxy,
// writes requests and gives its user each complete response body in one piece, on a
// connection it keeps alive for further requests. Answers 401 and 407 go to the channel's
// authorization (IRtChannelHttpClientAuth) and never reach the user.
//
// Lives on the thread that opens it: the connect result and the transport (a transport thread
// proxy off the network thread) reach it there, and its deletion timer runs there. Every call
// must come on that thread; no lock.
class CRtChannelHttpClient : public IRtChannelHttpClient,
                             public CRtChannelHttpBase,
                             public CRtReferenceControlTimerDeleteT<CRtMutexNullSingleThread>,
                             public IRtAcceptorConnectorSink,
                             public IRtObserver {
public:
    // Bit 1: an "https" URL asks for the browser-proxy kind of secure connection; bit 0 adds
    // the package-sender layer. Neither has a connector in this library.
    enum {
        FLAG_BROWSER_PROXY = 2,
        FLAG_PACKAGE_SENDER = 1,
    };
    static constexpr unsigned kConnectTimeoutSeconds = 60;

    // The authorization every later channel gets; null leaves channels without one, and a
    // challenge then ends the exchange with RT_ERROR_FAILURE. The factory is called from the
    // channel's constructor: it may read the proxy record but call nothing else yet.
    static void SetAuthFactory(IRtChannelHttpClientAuth::Factory aFactory);

    CRtChannelHttpClient(CRtHttpUrl* aURL, CRtHttpProxyInfo* aProxy);
    CRtChannelHttpClient(CRtHttpUrl* aURL, unsigned aFlag);
    ~CRtChannelHttpClient() override;

    uint32_t AddReference() override;
    uint32_t ReleaseReference() override;

    // IRtTransport. A channel is opened with AsyncOpen: OpenWithSink answers RT_ERROR_UNEXPECTED.
    RtResult OpenWithSink(IRtTransportSink* aSink) override;
    IRtTransportSink* GetSink() override;
    using IRtTransport::SendData;
    // Writes a request: its head (with a fresh Content-Length unless
    // RT_OPT_CHANNEL_HTTP_NO_CONTENT_LENGTH is set) and aData as its body; with
    // RT_OPT_CHANNEL_HTTP_HEAD_ONCE the later calls send raw body bytes.
    RtResult SendData(CRtMessageBlock& aData, int aSendNow, int aDestroy, DataPriority aPriority,
                      int aNeedAck) override;
    RtResult SetOption(unsigned int aCommand, void* aArg) override;
    RtResult GetOption(unsigned int aCommand, void* aArg) override;
    RtResult Disconnect(int aReason) override;

    // IRtChannel.
    RtResult AsyncOpen(IRtChannelSink* aSink) override;
    RtResult GetUrl(CRtHttpUrl*& aUrl) override;

    // IRtChannelHttpClient. A header value holding CR or LF, and a path holding a space or a
    // control character, are refused with RT_ERROR_INVALID_ARG: they would add lines to the head.
    RtResult SetOrAddRequestHeader(const CRtString& aName, const CRtString& aValue) override;
    RtResult SetRequestMethod(const CRtString& aMethod) override;
    RtResult SetPath(const CRtString& aPath) override;
    RtResult GetRequestMethod(CRtString& aMethod) override;
    RtResult GetResponseStatus(int& aStatus) override;
    RtResult GetResponseHeader(const CRtString& aName, CRtString& aValue) override;

    // IRtAcceptorConnectorSink.
    void OnConnectIndication(int aReason, IRtTransport* aTrpt,
                             IRtAcceptorConnectorId* aRequestId) override;
    // IRtTransportSink, from the transport below.
    void OnDisconnect(int aReason, IRtTransport* aTrpt) override;
    // IRtObserver: the authorization's notifications.
    int OnObserve(const char* aTopic, void* aData) override;

    // 1 when a transport is attached and reports itself alive.
    int IsTransportAlive();
    // Hands the TCP transport over with one reference for the caller, without disconnecting
    // it: the new owner replaces the sink. RT_ERROR_NOT_INITIALIZED when there is none.
    RtResult TransferTransport(IRtTransport*& aTransport);

    // For the authorization.
    CRtHttpRequestHead& GetRequestHead() { return m_RequestHead; }
    const CRtHttpResponseHead& GetResponseHead() const { return m_ResponseHead; }
    CRtHttpProxyInfo* GetProxyInfo() const { return m_pProxyInfo.Get(); }
    // The authorization keeps a server's own credentials in a record of its own.
    void SetProxyInfo(CRtHttpProxyInfo* aProxy) { m_pProxyInfo = aProxy; }
    // Sends the request again: on the live connection at once, otherwise through a new
    // connection opened from the channel's event queue. RT_OK, or the failure to send or post.
    RtResult DoAuthorizationOpen_i();
    // Drops the connector and the connection without telling the user.
    void ReleaseConnection_i();
    // Closes the channel and tells the user, with aReason.
    void FailAuthorization_i(int aReason);

protected:
    // The connection attempt of AsyncOpen, to aAddr.
    RtResult Connect_i(const CRtInetAddr& aAddr);
    // Recomputes the request target for the method, for when the proxy record changed.
    RtResult SetRequestMethod_i(const CRtHttpAtom& aMethod);
    // Attaches a connected transport: RT_OK, or the code of opening it.
    RtResult AttachTransport_i(IRtTransport* aTrpt);
    // Readies the parser for the next response.
    void ClearParser_i();
    // Readies the parser and the head, and sends the kept body as the request's body again.
    RtResult Resend_i();
    void OnProxyInfoChanged_i();

    RtResult ParserHttpProtocol_t(CRtMessageBlock& aData) override;
    RtResult Close_t(int aReason) override;

    CRtAutoPtr<CRtHttpProxyInfo> m_pProxyInfo;
    CRtAutoPtr<CRtHttpUrl> m_pUrl;
    CRtAutoPtr<IRtConnector> m_pConnector;
    CRtHttpParserT<CRtHttpResponseHead, CRtChannelHttpClient> m_Parser;
    IRtChannelSink* m_pChannelSink;
    unsigned m_dwFlag;
    // The body of the last request, for answering a challenge to it.
    CRtString m_strKeptBody;
    // RT_OPT_CHANNEL_HTTP_PARSER_NO_BODY as the user set it.
    int m_bNoBodyOption;

private:
    void Init_i();
    // A successful answer to CONNECT has no body whatever its head says, while a refusal does:
    // the status line is parsed alone, so that the body rule can follow it.
    RtResult AnalyseConnectAnswer(CRtMessageBlock& aData);
    // The status of a complete response decides: authorization, or delivery to the user.
    RtResult HandleResponse_i();
    RtResult DeliverContent_i();

    std::unique_ptr<IRtChannelHttpClientAuth> m_pAuth;
};

#endif
