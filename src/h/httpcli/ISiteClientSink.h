#ifndef I_SITE_CLIENT_SINK_H
#define I_SITE_CLIENT_SINK_H

#include "util/h/RtString.h"

// The web-service client's callback for asynchronous site requests. Called on the site
// client's worker thread for completions and on the time-out timer's thread for
// RT_ERROR_UNEXPECTED; at most once per request. The content is valid only during the call.
class ISiteClientSink {
public:
    virtual void OnRequest(unsigned long hRequest, int aResult, const CRtString& aContent) = 0;
    virtual ~ISiteClientSink() {}
};

#endif
