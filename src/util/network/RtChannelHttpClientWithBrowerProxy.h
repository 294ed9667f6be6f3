#ifndef RT_CHANNEL_HTTP_CLIENT_WITH_BROWER_PROXY_H
#define RT_CHANNEL_HTTP_CLIENT_WITH_BROWER_PROXY_H

#include "util/network/RtChannelHttpClient.h"

class IRtHttpProxySource;

// The client channel for plain "http" URLs that finds its proxy itself: it tries the web
// server directly first and then, one after the other, the proxies its proxy source offers,
// until one connects or none is left. Once its user has been told of a connection, it hides
// later reconnects (after an authentication challenge) and sends the request again itself.
//
// Lives on the thread that opens it, as the client channel does; the proxy source's answers
// and notifications must reach it there.
class CRtChannelHttpClientWithBrowerProxy : public CRtChannelHttpClient {
public:
    static const char kProxySourceTopic[];

    // The source every later channel of this kind uses; null: none, so only the direct
    // attempt is made.
    static void SetProxySource(IRtHttpProxySource* aSource);

    CRtChannelHttpClientWithBrowerProxy(CRtHttpUrl* aURL, unsigned aFlag);
    ~CRtChannelHttpClientWithBrowerProxy() override;

    RtResult AsyncOpen(IRtChannelSink* aSink) override;
    void OnConnectIndication(int aReason, IRtTransport* aTrpt,
                             IRtAcceptorConnectorId* aRequestId) override;
    int OnObserve(const char* aTopic, void* aData) override;

protected:
    RtResult Close_t(int aReason) override;

private:
    // The end of an attempt, for the user: the first one as OnConnect, a later failure as
    // OnDisconnect, a later success by sending the request again.
    void Report_i(int aReason);

    IRtHttpProxySource* m_pProxySource;
    IRtChannelSink* m_pSavedSink;
    int m_nOpenCount;
    int m_bConnected;
};

#endif
