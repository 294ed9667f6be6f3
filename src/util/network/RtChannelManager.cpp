#include "util/network/RtChannelManager.h"

#include <new>

#include "util/h/RtDebug.h"
#include "util/network/RtChannelHttpClient.h"
#include "util/network/RtChannelHttpClientWithBrowerProxy.h"
#include "util/network/RtChannelHttpServerAcceptor.h"
#include "util/network/RtHttpUrl.h"

namespace {
// Made when the library is loaded and never destroyed explicitly; it has no state.
CRtChannelManager s_ChannelManager;

template <class Interface, class Object>
RtResult HandOut(Object* aObject, Interface*& aOut) {
    if (!aObject) return RT_ERROR_OUT_OF_MEMORY;
    aOut = aObject;
    aOut->AddReference();
    return RT_OK;
}
}  // namespace

CRtChannelManager* CRtChannelManager::Instance() { return &s_ChannelManager; }

RtResult CRtChannelManager::CreateUrl(CRtHttpUrl*& aUrl, const CRtString& aText) {
    // Held here until it is known good, so that a refused URL is deleted by its release.
    CRtAutoPtr<CRtHttpUrl> url(new (std::nothrow) CRtHttpUrl);
    if (!url) return RT_ERROR_OUT_OF_MEMORY;
    if (!url->Init(aText)) return RT_ERROR_FAILURE;
    aUrl = url.Get();
    aUrl->AddReference();
    return RT_OK;
}

RtResult CRtChannelManager::CreateChannelHttpClient(IRtChannelHttpClient*& aClient,
                                                    CRtHttpUrl* aURL, unsigned aFlag) {
    RT_ASSERTE_RETURN(aURL, RT_ERROR_INVALID_ARG);
    if ((aFlag & CRtChannelHttpClient::FLAG_BROWSER_PROXY) &&
        aURL->GetScheme() == CRtHttpUrl::s_pszSchemeHttp)
        return HandOut(new (std::nothrow) CRtChannelHttpClientWithBrowerProxy(aURL, aFlag),
                       aClient);
    return HandOut(new (std::nothrow) CRtChannelHttpClient(aURL, aFlag), aClient);
}

RtResult CRtChannelManager::CreateChannelHttpClientWithProxy(IRtChannelHttpClient*& aClient,
                                                             CRtHttpUrl* aURL,
                                                             CRtHttpProxyInfo* aProxy) {
    // A channel without URL would have nothing to connect to or to request.
    RT_ASSERTE_RETURN(aURL, RT_ERROR_INVALID_ARG);
    return HandOut(new (std::nothrow) CRtChannelHttpClient(aURL, aProxy), aClient);
}

RtResult CRtChannelManager::CreateHttpAcceptor(IRtChannelServerAcceptor*& aAcceptor,
                                               unsigned aFlag) {
    return HandOut(new (std::nothrow) CRtChannelHttpServerAcceptor(aFlag), aAcceptor);
}
