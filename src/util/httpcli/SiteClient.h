#ifndef SITE_CLIENT_H
#define SITE_CLIENT_H

#include <atomic>
#include <vector>

#include "h/httpcli/ISiteClient.h"
#include "util/h/RtMutex.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtTimerWrapper.h"
#include "util/httpcli/HttpClientWorker.h"
#include "util/httpcli/RequestItem.h"

// What every site client has in common: settings, the pending asynchronous requests with their
// time-out, cancellation and the report to the sink. The request list is shared by the caller's
// thread (adds, cancels) and the worker thread (completions, time-outs), so it is only touched
// under m_Mutex; the sink is always called outside it. A timer queue is single-threaded, so the
// time-out timer is scheduled, cancelled and destroyed on the worker thread only: other threads
// post their arming there, and the last release off the worker posts the deletion there.
class CSiteClient : public CRtReferenceControlT<CRtMutexThread>,
                    public CRtTimerWrapperSink,
                    public IHttpWorkerTimerSink,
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
    void OnReferenceDestory() override;
    virtual int OnRequestComplete(int aResult, CRequestItem* aItem) = 0;
    virtual int OnReceive(CRequestItem* aItem, void* aData, unsigned int aLength);
    virtual int Request_i(CRequestItem* aItem) = 0;

    void SetLogin(const CRtString& aUserName, const CRtString& aPassword);
    CRequestItem* GetRequest(unsigned long aKey);
    void Response(CRequestItem* aItem, int aResult);
    static void dataTostring(const void* aData, unsigned int aLength, CRtString& aText);

    // Worker thread only.
    void ArmTimer();
    void DisarmTimer();
    void OnWorkerStopping() override { DisarmTimer(); }

    // Copies: the caller's thread may set the proxy while the worker reads it.
    CRtString GetProxyUrl() const;
    unsigned short GetProxyPort() const;
    CRtHttpProxyInfo::PROXY_TYPE GetProxyType() const;
    CRtString GetProxyUser() const;
    CRtString GetProxyPassword() const;
    int IsUseProxy() const { return m_bUseProxy; }

protected:
    // Enters an asynchronous request in the list (one reference) and has the worker start the
    // time-out timer when it is not running.
    void AddRequest(CRequestItem* aItem);

private:
    void PostArmTimer();
    void CancelTimer_l() RT_REQUIRES(m_Mutex);

    std::atomic<ISiteClientSink*> m_pSink;
    CRtString m_strProxyUser RT_GUARDED_BY(m_Mutex);
    CRtString m_strProxyPassword RT_GUARDED_BY(m_Mutex);
    CRtString m_strProxyHost RT_GUARDED_BY(m_Mutex);
    unsigned short m_wProxyPort RT_GUARDED_BY(m_Mutex);
    CRtHttpProxyInfo::PROXY_TYPE m_ProxyType RT_GUARDED_BY(m_Mutex);
    std::atomic<int> m_bUseProxy;
    CRtString m_strLoginUser;
    CRtString m_strLoginPassword;
    std::vector<CRequestItem*> m_Requests RT_GUARDED_BY(m_Mutex);
    CRtTimerWrapper m_Timer;
    bool m_bTimerWanted RT_GUARDED_BY(m_Mutex);  // an arming is posted or the timer runs
    mutable CRtMutexThread m_Mutex;
};

#endif
