#ifndef SITE_RTTP_H
#define SITE_RTTP_H

#include "util/httpcli/RTTPItem.h"
#include "util/httpcli/SiteClient.h"

// The site client that sends each request over its own HTTP client channel, opened on the
// singleton's worker thread. RequestAsync and RequestSync run on the caller's thread and only
// make the item and post it; everything from Request_i on runs on the worker thread.
class CSiteRTTP : public CSiteClient {
public:
    static const int kSyncWaits = 100;  // one second each

    explicit CSiteRTTP(const CRtString& aUrl);
    ~CSiteRTTP() override;

    int OnRequestComplete(int aResult, CRequestItem* aItem) override;
    int OnReceive(CRequestItem* aItem, void* aData, unsigned int aLength) override;
    int Request_i(CRequestItem* aItem) override;

    int RequestAsync(unsigned long& hRequest, const CRtString& aObjectName, CRtString aHttpVerb,
                     CRtString header, void* opt, unsigned int aOptLength) override;
    int RequestSync(CRtString& response, const CRtString& aObjectName, CRtString aHttpVerb,
                    CRtString header, void* opt, unsigned int aOptLength) override;

    CRtString GetServerUrl(CRequestItem* aItem) const;

private:
    CRTTPItem* CreateRequest(const CRtString& aObjectName, const CRtString& aHttpVerb,
                             const CRtString& aHeader, void* aOpt, unsigned int aOptLength);
    // Logs the request by its path with secrets masked, and the body by its size.
    void LogRequest(const char* aWhat, const CRtString& aObjectName, const CRtString& aVerb,
                    unsigned int aOptLength);

    CRtString m_strSiteUrl;
};

#endif
