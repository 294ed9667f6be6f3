#include "util/network/RtEventHttpClientAsyncOpen.h"

#include "util/h/RtDebug.h"
#include "util/network/RtChannelHttpClient.h"

CRtEventHttpClientAsyncOpen::CRtEventHttpClientAsyncOpen(CRtChannelHttpClient* aChannel,
                                                         IRtChannelSink* aSink)
    : m_pChannel(aChannel), m_pSink(aSink) {}

RtResult CRtEventHttpClientAsyncOpen::OnEventFire() {
    RT_INFO_TRACE_THIS("CRtEventHttpClientAsyncOpen::OnEventFire, httpClient="
                       << static_cast<void*>(m_pChannel.Get()));
    // A user who closed the channel meanwhile must not see it open again.
    if (m_pChannel->GetSink() != m_pSink) return RT_ERROR_NOT_INITIALIZED;
    // The plain channel's opening, also for a channel that finds its proxies itself: a
    // reconnect goes where the last connection went.
    return m_pChannel->CRtChannelHttpClient::AsyncOpen(m_pSink);
}
