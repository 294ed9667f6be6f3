#include "util/network/RtHttpProxyManagerSource.h"

#include "util/h/RtDefines.h"
#include "util/network/RtChannelHttpClientWithBrowerProxy.h"
#include "util/network/RtHttpProxyInfoGetter.h"
#include "util/network/RtHttpProxyManager.h"

namespace {
CRtHttpProxyManagerSource s_Source;
const bool s_bInstalled = (CRtChannelHttpClientWithBrowerProxy::SetProxySource(&s_Source), true);
}  // namespace

int CRtHttpProxyManagerSource::GetProxyInfo(const CRtString& aHost, unsigned short aPort,
                                            CRtHttpProxyInfo*& aRecord) {
    CRtHttpProxyManager* manager = CRtHttpProxyManager::Instance();
    return manager ? manager->GetProxyInfo(aHost, aPort, aRecord)
                   : IRtHttpProxyInfoGetter::RESULT_NO_MORE;
}

int CRtHttpProxyManagerSource::ClearCacheProxy(const CRtString& aHost, unsigned short aPort) {
    CRtHttpProxyManager* manager = CRtHttpProxyManager::Instance();
    return manager ? manager->ClearCacheProxy(aHost, aPort) : RT_OK;
}

int CRtHttpProxyManagerSource::AddObserver(IRtObserver* aObserver) {
    CRtHttpProxyManager* manager = CRtHttpProxyManager::Instance();
    return manager ? manager->AddObserver(aObserver) : RT_ERROR_NOT_INITIALIZED;
}

int CRtHttpProxyManagerSource::RemoveObserver(IRtObserver* aObserver) {
    CRtHttpProxyManager* manager = CRtHttpProxyManager::Instance();
    return manager ? manager->RemoveObserver(aObserver) : RT_ERROR_NOT_INITIALIZED;
}
