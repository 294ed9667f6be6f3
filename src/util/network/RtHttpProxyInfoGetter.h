#ifndef RT_HTTP_PROXY_INFO_GETTER_H
#define RT_HTTP_PROXY_INFO_GETTER_H

#include "util/h/RtReferenceControl.h"
#include "util/h/RtString.h"

class CRtHttpProxyInfo;

// A source of proxy records for the proxy manager, which asks its sources in turn.
class IRtHttpProxyInfoGetter : public IRtReferenceControl {
public:
    enum {
        RESULT_RECORD = 0,  // a record, or null for a direct connection
        RESULT_NO_MORE = 1,
        RESULT_LATER = 2,  // the manager's observers hear of the answer
    };

    // 0 when the source is ready.
    virtual int StartUp(const CRtString& aParameter) = 0;
    // Non-zero when the source can be asked again from its start.
    virtual int Reset(const CRtString& aHost, unsigned short aPort) = 0;
    // RESULT_RECORD with one reference for the caller, RESULT_NO_MORE, or another code that the
    // manager passes on.
    virtual int GetNextProxyInfo(const CRtString& aHost, unsigned short aPort,
                                 CRtHttpProxyInfo*& aRecord) = 0;

    ~IRtHttpProxyInfoGetter() override {}
};

#endif
