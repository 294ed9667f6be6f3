#ifndef SITE_CLIENT_H
#define SITE_CLIENT_H

#include <atomic>
#include <vector>

#include "ISiteClient.h"
#include "RequestItem.h"
#include "RtMutex.h"
#include "RtReferenceControl.h"
#include "RtTimerWrapper.h"

// What every site client has in common: settings, the pending asynchronous requests with their
// time-out, cancellation and the report to the sink. The request list is shared by the caller's
// thread (adds, cancels), the worker thread (completions) and the time-out timer's thread, so it
// and the timer are only touched under m_Mutex; the sink is always called outside it.
class CSiteClient : public CRtReferenceControlT<CRtMutexThread>,
                    public CRtTimerWrapperSink,
                    public ISiteClient {
public:
    static const long kTimerIntervalSec = 20;

    CSiteClient();
    ~CSiteClient() override;

    int OpenWith(ISiteClientSink* aSink) override;
    void Cancel(unsigned long hRequest) override;
    int SetProxy(CRtString aName, CRtString aPassword, CRtString aUrl, unsigned short aPort,
                 CRtHttpProxyInfo::PROXY_TYPE type) override;
    int TestProxy() override;
    int SetOption(SiteOption option, void* value) override;
    uint32_t AddReference() override;
    uint32_t ReleaseReference() override;

    virtual void Cancel_i(unsigned long hRequest, int aNotify);
    void OnTimer(CRtTimerWrapper* aId) override;
    virtual int OnRequestComplete(int aResult, CRequestItem* aItem) = 0;
    virtual int OnReceive(CRequestItem* aItem, void* aData, unsigned int aLength);
    virtual int Request_i(CRequestItem* aItem) = 0;

    void SetLogin(const CRtString& aUserName, const CRtString& aPassword);
    CRequestItem* GetRequest(unsigned long aKey);
    void Response(CRequestItem* aItem, int aResult);
    static void dataTostring(const void* aData, unsigned int aLength, CRtString& aText);

    const CRtString& GetProxyUrl() const { return m_strProxyHost; }
    unsigned short GetProxyPort() const { return m_wProxyPort; }
    CRtHttpProxyInfo::PROXY_TYPE GetProxyType() const { return m_ProxyType; }
    const CRtString& GetProxyUser() const { return m_strProxyUser; }
    const CRtString& GetProxyPassword() const { return m_strProxyPassword; }
    int IsUseProxy() const { return m_bUseProxy; }

protected:
    // Enters an asynchronous request in the list (one reference) and starts the time-out timer
    // from the calling thread when it is not running.
    void AddRequest(CRequestItem* aItem);

private:
    std::atomic<ISiteClientSink*> m_pSink;
    CRtString m_strProxyUser;
    CRtString m_strProxyPassword;
    CRtString m_strProxyHost;
    unsigned short m_wProxyPort;
    CRtHttpProxyInfo::PROXY_TYPE m_ProxyType;
    int m_bUseProxy;
    CRtString m_strLoginUser;
    CRtString m_strLoginPassword;
    std::vector<CRequestItem*> m_Requests;
    CRtTimerWrapper m_Timer;
    CRtMutexThread m_Mutex;
};

#endif
