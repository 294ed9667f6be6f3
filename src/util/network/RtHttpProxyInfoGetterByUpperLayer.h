#ifndef RT_HTTP_PROXY_INFO_GETTER_BY_UPPER_LAYER_H
#define RT_HTTP_PROXY_INFO_GETTER_BY_UPPER_LAYER_H

#include "util/h/RtMutex.h"
#include "util/h/RtString.h"
#include "util/network/RtHttpProxyInfo.h"
#include "util/network/RtHttpProxyInfoGetter.h"

class IRtObserver;
template <class Type>
class CRtSingletonT;

// The proxies that the program embedding the library sets: two texts "host[:port]", the
// HTTP proxy first and the HTTPS proxy second, handed out in that order. A reset forgets both,
// so that after every proxy failed the connections go direct until the program sets them
// again. A process-wide object that counts no references.
//
// Any thread may call it; the texts and the cursor are guarded by a mutex of its own, which is
// never held while the proxy manager is called.
class CRtHttpProxyInfoGetterByUpperLayer : public IRtHttpProxyInfoGetter {
public:
    // Null only while the process exits.
    static CRtHttpProxyInfoGetterByUpperLayer* Instance();

    void SetServerHttp(const CRtString& aProxy);
    void SetServerHttps(const CRtString& aProxy);
    // Kept for the program; nothing in the library notifies it.
    void RegisterNotifaction(IRtObserver* aObserver);

    // Whether "host:port" names one of the proxies set now, with its port as a record would
    // get it.
    bool IsUpperLayerProxy(const CRtString& aPeer);

    uint32_t AddReference() override { return 1; }
    uint32_t ReleaseReference() override { return 1; }
    int StartUp(const CRtString& aParameter) override;
    int Reset(const CRtString& aHost, unsigned short aPort) override;
    int GetNextProxyInfo(const CRtString& aHost, unsigned short aPort,
                         CRtHttpProxyInfo*& aRecord) override;

private:
    friend class CRtSingletonT<CRtHttpProxyInfoGetterByUpperLayer>;
    CRtHttpProxyInfoGetterByUpperLayer();
    ~CRtHttpProxyInfoGetterByUpperLayer() override;

    enum { kEntries = 2 };

    CRtMutexThread m_Mutex;
    CRtString m_strProxy[kEntries] RT_GUARDED_BY(m_Mutex);
    const CRtHttpProxyInfo::PROXY_TYPE m_Type[kEntries];
    int m_nCursor RT_GUARDED_BY(m_Mutex);
    IRtObserver* m_pObserver RT_GUARDED_BY(m_Mutex);
};

#endif
