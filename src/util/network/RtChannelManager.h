#ifndef RT_CHANNEL_MANAGER_H
#define RT_CHANNEL_MANAGER_H

#include "util/network/RtChannelInterface.h"
#include "util/h/RtString.h"

class CRtHttpProxyInfo;
class CRtHttpUrl;
class IRtChannelServerAcceptor;

// The one entry point through which the library obtains parsed URLs, HTTP client channels
// and the HTTP server acceptor. Every object handed out carries one reference for the caller; on failure the
// out-parameter is left as it was.
//
// Stateless and lock-free: any thread may call it. The objects it makes belong to one thread
// at a time.
class CRtChannelManager {
public:
    static CRtChannelManager* Instance();

    // RT_OK; RT_ERROR_OUT_OF_MEMORY without memory; RT_ERROR_FAILURE for text that is no URL.
    RtResult CreateUrl(CRtHttpUrl*& aUrl, const CRtString& aText);
    // With flag bit 1 an "http" URL gets the channel that finds its own proxies; every other
    // case a plain client channel. RT_OK; RT_ERROR_INVALID_ARG for a null URL;
    // RT_ERROR_OUT_OF_MEMORY without memory.
    RtResult CreateChannelHttpClient(IRtChannelHttpClient*& aClient, CRtHttpUrl* aURL,
                                     unsigned aFlag);
    // A plain client channel through the given proxy (null: directly). RT_OK; RT_ERROR_INVALID_ARG
    // for a null URL; RT_ERROR_OUT_OF_MEMORY without memory.
    RtResult CreateChannelHttpClientWithProxy(IRtChannelHttpClient*& aClient, CRtHttpUrl* aURL,
                                              CRtHttpProxyInfo* aProxy);
    // An acceptor that makes an HTTP server channel of every connection. RT_OK;
    // RT_ERROR_OUT_OF_MEMORY.
    RtResult CreateHttpAcceptor(IRtChannelServerAcceptor*& aAcceptor, unsigned aFlag);
};

#endif
