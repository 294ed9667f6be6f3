#ifndef RT_EVENT_HTTP_CLIENT_ASYNC_OPEN_H
#define RT_EVENT_HTTP_CLIENT_ASYNC_OPEN_H

#include "util/h/RtThreadInterface.h"
#include "util/h/RtUtilTemplates.h"

class CRtChannelHttpClient;
class IRtChannelSink;

// Opens a client channel again from its thread's event queue, after the call that decided to
// reconnect has returned, unless the user closed it meanwhile. Holds the channel until the
// event is gone.
class CRtEventHttpClientAsyncOpen : public IRtEvent {
public:
    CRtEventHttpClientAsyncOpen(CRtChannelHttpClient* aChannel, IRtChannelSink* aSink);

    RtResult OnEventFire() override;

private:
    CRtAutoPtr<CRtChannelHttpClient> m_pChannel;
    IRtChannelSink* m_pSink;
};

#endif
