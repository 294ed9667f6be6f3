#ifndef I_SITE_CLIENT_H
#define I_SITE_CLIENT_H

#include "h/httpcli/ISiteClientSink.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtString.h"
#include "util/network/RtHttpProxyInfo.h"

enum SiteOption {
    SITE_OPTION_RESERVED = 0,
    SITE_OPTION_USE_PROXY = 1,  // value: int*, not 0 sends later requests through SetProxy's proxy
};

// One conference site, named by its base URL. Requests name an object relative to that URL.
class ISiteClient : public IRtReferenceControl {
public:
    virtual int OpenWith(ISiteClientSink* aSink) = 0;
    virtual int RequestAsync(unsigned long& hRequest, const CRtString& aObjectName,
                             CRtString aHttpVerb, CRtString header, void* opt,
                             unsigned int aOptLength) = 0;
    virtual void Cancel(unsigned long hRequest) = 0;
    virtual int RequestSync(CRtString& response, const CRtString& aObjectName, CRtString aHttpVerb,
                            CRtString header, void* opt, unsigned int aOptLength) = 0;
    virtual int SetProxy(CRtString aName, CRtString aPassword, CRtString aUrl, unsigned short aPort,
                         CRtHttpProxyInfo::PROXY_TYPE type) = 0;
    virtual int TestProxy() = 0;
    virtual int SetOption(SiteOption option, void* value) = 0;
};

#endif
