#ifndef RT_HTTP_PROXY_MANAGER_SOURCE_H
#define RT_HTTP_PROXY_MANAGER_SOURCE_H

#include "util/network/RtHttpProxySource.h"

// The proxy manager as the client channels that find their own proxies see it. It is installed
// for them when the library is loaded, before the manager exists, and reaches the manager only
// when asked. Without a manager (late at exit) there is no proxy.
//
// Any thread may call it; it holds no state.
class CRtHttpProxyManagerSource : public IRtHttpProxySource {
public:
    int GetProxyInfo(const CRtString& aHost, unsigned short aPort,
                     CRtHttpProxyInfo*& aRecord) override;
    int ClearCacheProxy(const CRtString& aHost, unsigned short aPort) override;
    int AddObserver(IRtObserver* aObserver) override;
    int RemoveObserver(IRtObserver* aObserver) override;
};

#endif
