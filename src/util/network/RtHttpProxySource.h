#ifndef RT_HTTP_PROXY_SOURCE_H
#define RT_HTTP_PROXY_SOURCE_H

#include "util/h/RtString.h"

class CRtHttpProxyInfo;
class IRtObserver;

// Where a client channel that finds its own proxies gets them: the operations of the
// process's proxy manager that such a channel uses. Any thread may call it.
class IRtHttpProxySource {
public:
    // IRtHttpProxyInfoGetter::RESULT_RECORD with aRecord set, carrying one reference for the caller
    // (null: go directly); RESULT_LATER when the answer comes later, as the topic
    // "HttpProxyManager" to the observers; any other value: no proxy.
    virtual int GetProxyInfo(const CRtString& aHost, unsigned short aPort,
                             CRtHttpProxyInfo*& aRecord) = 0;
    // After a failed attempt through the current proxy: RT_ERROR_FOUND when another may be tried.
    virtual int ClearCacheProxy(const CRtString& aHost, unsigned short aPort) = 0;
    // An observer is told once, and is no longer registered then.
    virtual int AddObserver(IRtObserver* aObserver) = 0;
    virtual int RemoveObserver(IRtObserver* aObserver) = 0;

    virtual ~IRtHttpProxySource() {}
};

#endif
