#include "util/network/RtChannelHttpClientWithBrowerProxy.h"

#include <atomic>
#include <cstring>

#include "util/h/RtDebug.h"
#include "util/network/RtHttpProxySource.h"

namespace {
std::atomic<IRtHttpProxySource*> s_ProxySource{nullptr};

// The proxy source's answers.
const int kProxyLater = 2;
}  // namespace

const char CRtChannelHttpClientWithBrowerProxy::kProxySourceTopic[] = "HttpProxyManager";

void CRtChannelHttpClientWithBrowerProxy::SetProxySource(IRtHttpProxySource* aSource) {
    s_ProxySource.store(aSource);
}

CRtChannelHttpClientWithBrowerProxy::CRtChannelHttpClientWithBrowerProxy(CRtHttpUrl* aURL,
                                                                         unsigned aFlag)
    : CRtChannelHttpClient(aURL, aFlag),
      m_pProxySource(s_ProxySource.load()),
      m_pSavedSink(nullptr),
      m_nOpenCount(0),
      m_bConnected(0) {}

CRtChannelHttpClientWithBrowerProxy::~CRtChannelHttpClientWithBrowerProxy() { Close_t(0); }

RtResult CRtChannelHttpClientWithBrowerProxy::AsyncOpen(IRtChannelSink* aSink) {
    RT_ASSERTE_RETURN(aSink, RT_ERROR_INVALID_ARG);
    RT_ASSERTE_RETURN(m_pUrl, RT_ERROR_INVALID_ARG);
    m_pSavedSink = aSink;
    if (m_nOpenCount++ == 0) return CRtChannelHttpClient::AsyncOpen(aSink);

    CRtString host = m_pUrl->GetHostName();
    uint16_t port = m_pUrl->GetPort();
    int answer =
        m_pProxySource ? m_pProxySource->GetProxyInfo(host, port, m_pProxyInfo.ParaOut()) : -1;
    if (answer == 0) {
        // Through a proxy the request names the whole URL.
        SetRequestMethod_i(m_RequestHead.GetMethod());
        OnProxyInfoChanged_i();
        return CRtChannelHttpClient::AsyncOpen(aSink);
    }
    if (answer == kProxyLater) {
        m_pProxySource->AddObserver(this);
        return RT_OK;
    }
    RT_WARNING_TRACE_THIS(
        "CRtChannelHttpClientWithBrowerProxy::AsyncOpen, GetProxyInfo() none. addr="
        << host << " port=" << port);
    return RT_ERROR_FAILURE;
}

void CRtChannelHttpClientWithBrowerProxy::OnConnectIndication(int aReason, IRtTransport* aTrpt,
                                                              IRtAcceptorConnectorId* /*aId*/) {
    RT_INFO_TRACE_THIS("CRtChannelHttpClientWithBrowerProxy::OnConnectIndication, rv="
                       << aReason << " trpt=" << static_cast<void*>(aTrpt)
                       << " count=" << m_nOpenCount);
    if (aReason == RT_OK) {
        Report_i(AttachTransport_i(aTrpt));
        return;
    }

    m_pConnector = nullptr;
    if (m_nOpenCount > 1) {
        // A proxy that refused its credentials keeps its place; any other failure moves on.
        if (aReason == RT_ERROR_NETWORK_PROXY_REFUSED) {
            Report_i(aReason);
            return;
        }
        if (!m_pProxySource || m_pProxySource->ClearCacheProxy(
                                   m_pUrl->GetHostName(), m_pUrl->GetPort()) != RT_ERROR_FOUND) {
            Report_i(RT_ERROR_NOT_FOUND);
            return;
        }
    }
    RtResult rv = AsyncOpen(m_pSavedSink);
    if (rv != RT_OK) Report_i(rv);
}

void CRtChannelHttpClientWithBrowerProxy::Report_i(int aReason) {
    if (!m_bConnected) {
        // Set first: a user who closes the channel inside OnConnect clears it again.
        m_bConnected = 1;
        if (m_pChannelSink) m_pChannelSink->OnConnect(aReason, this);
    } else if (aReason != RT_OK) {
        IRtChannelSink* sink = m_pChannelSink;
        Disconnect(aReason);
        if (sink) sink->OnDisconnect(aReason, this);
    } else {
        Resend_i();
    }
}

int CRtChannelHttpClientWithBrowerProxy::OnObserve(const char* aTopic, void* aData) {
    if (!aTopic || strcmp(aTopic, kProxySourceTopic) != 0)
        return CRtChannelHttpClient::OnObserve(aTopic, aData);
    RtResult rv = AsyncOpen(m_pSavedSink);
    if (rv != RT_OK) Report_i(rv);
    return 0;
}

RtResult CRtChannelHttpClientWithBrowerProxy::Close_t(int aReason) {
    m_bConnected = 0;
    if (m_pProxySource) m_pProxySource->RemoveObserver(this);
    return CRtChannelHttpClient::Close_t(aReason);
}
