#ifndef IWEB_BASE_SINK_H
#define IWEB_BASE_SINK_H

#include <vector>

#include "conference/WebAccess/WARecords.h"

// The site-level web-service client's asynchronous results, called on the site client's worker
// thread. The first argument is the reply's result code; records are valid during the call.
class IWebBaseSink {
public:
    virtual void OnSiteInfoEx(int aResult, const WASiteInfo& aInfo, void* aUserData) = 0;
    virtual void OnChangePassword(int aResult) = 0;
    virtual void OnServiceList(int aResult, const std::vector<WAService>& aServices) = 0;
    virtual void OnServerList(int aResult, const std::vector<WAServer>& aServers) = 0;
    virtual void OnVersionUpdate(int aResult, const CRtString& aUpdateUrl) = 0;
    virtual void OnCKUpdateInfo(int aResult, const WACKUpdateInfo& aInfo) = 0;
    virtual void OnTerminalUpdateInfo(int aResult, const WATerminalUpdateInfo& aInfo) = 0;
    virtual void OnSiteInfo(int aResult, const WASiteInfo& aInfo) = 0;

protected:
    virtual ~IWebBaseSink() {}
};

#endif
