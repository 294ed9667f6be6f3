#ifndef TEST_SITE_H
#define TEST_SITE_H

#include <functional>

#include "util/httpcli/SiteClient.h"

// A site client whose requests go nowhere: asynchronous ones wait in the request list until the
// test completes, cancels or times them out.
class TestSite : public CSiteClient {
public:
    // One reference of its own, so that one on the test's stack is never deleted by a release;
    // one on the heap goes with the release of that reference.
    TestSite() { AddReference(); }
    ~TestSite() override {
        if (onDestroyed) onDestroyed();
    }

    int RequestAsync(unsigned long& hRequest, const CRtString& aObjectName, CRtString aHttpVerb,
                     CRtString header, void* opt, unsigned int aOptLength) override {
        CRtAutoPtr<CRequestItem> item =
            new CRequestItem(aObjectName, *this, aHttpVerb, header, opt, aOptLength);
        item->SetAsync(1);
        hRequest = item->GetKey();
        AddRequest(item.Get());
        return 0;
    }
    int RequestSync(CRtString&, const CRtString&, CRtString, CRtString, void*,
                    unsigned int) override {
        lastSyncProxy = IsUseProxy();
        return 0;
    }
    int OnRequestComplete(int aResult, CRequestItem* aItem) override {
        if (!aItem->GetResult()) aItem->SetResult(aResult);
        Response(aItem, aItem->GetResult());
        Cancel_i(aItem->GetKey(), 1);
        return aResult;
    }
    int Request_i(CRequestItem*) override { return 0; }

    int lastSyncProxy = -1;
    std::function<void()> onDestroyed;
};

#endif
