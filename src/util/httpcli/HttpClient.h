#ifndef HTTP_CLIENT_H
#define HTTP_CLIENT_H

#include <vector>

#include "h/httpcli/IHttpClient.h"
#include "util/h/RtMutex.h"
#include "util/httpcli/HttpClientWorker.h"

class CSiteClient;
class CRequestItem;

// The process-wide site-client singleton: it makes the site clients and owns the worker on which
// every site request runs. Callable from any thread: the site list is guarded by m_Mutex.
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

    CHttpClientWorker& Worker() { return m_Worker; }
    CRequestItem* GetRequest(unsigned long aKey);
    void Destory();

private:
    CHttpClientWorker m_Worker;
    std::vector<CSiteClient*> m_Sites RT_GUARDED_BY(m_Mutex);
    mutable CRtMutexThreadRecursive m_Mutex;

    CHttpClient(const CHttpClient&) = delete;
    CHttpClient& operator=(const CHttpClient&) = delete;
};

#endif
