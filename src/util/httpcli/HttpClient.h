#ifndef HTTP_CLIENT_H
#define HTTP_CLIENT_H

#include <vector>

#include "h/httpcli/IHttpClient.h"
#include "util/h/RtMutex.h"
#include "util/framework/RtThread.h"
#include "util/h/RtThreadInterface.h"

class CSiteClient;
class CRequestItem;

// The process-wide site-client singleton and owner of the worker thread on which every site
// request runs. Callable from any thread: the set-up and the site list are guarded by m_Mutex.
class CHttpClient : public IHttpClient {
public:
    CHttpClient();
    ~CHttpClient() override;

    // The instance when it exists, without making one.
    static CHttpClient* GetInstance();

    int InitSite(const CRtString& url, ISiteClient*& site) override;
    int InitSite(const CRtString& url, const CRtString& userName, const CRtString& password,
                 ISiteClient*& site) override;
    int CloseSite(ISiteClient* site) override;
    void CloseAllSites() override;
    CRtString URLEncode(CRtString text) override;
    CRtString GetErrorMessage(int code) override;

    int InitAsync();
    int PostEvent2Worker(IRtEvent* aEvent);
    int PostEvent2Caller(IRtEvent* aEvent);
    CRequestItem* GetRequest(unsigned long aKey);
    bool IsWorkerThread() const;
    void Destory();

    // Worker thread only: the site clients whose time-out timer runs in the worker's timer
    // queue, so that none is left in it when the worker goes. Registering fails from then on.
    bool RegisterTimedSite(CSiteClient* aSite);
    void UnregisterTimedSite(CSiteClient* aSite);

private:
    int InitAsync_l();
    static int PostTo(IRtEventQueue* aQueue, IRtEvent* aEvent);
    void StopSiteTimers();

    std::vector<CSiteClient*> m_Sites;
    int m_bInit;
    IRtEventQueue* m_curEventQueue;
    CRtThread* m_pRWThread;
    IRtEventQueue* m_rwtEventQueue;
    std::vector<CSiteClient*> m_TimedSites;  // worker thread only
    bool m_bSiteTimersStopped;               // worker thread only
    mutable CRtMutexThreadRecursive m_Mutex;

    CHttpClient(const CHttpClient&) = delete;
    CHttpClient& operator=(const CHttpClient&) = delete;
};

#endif
