/*
 * Abstract front of the HTTP client: either InitSite form hands a site out through its reference
 * parameter, while the int result is separate, and sites are closed singly by CloseSite or
 * together by CloseAllSites.
 */
#ifndef I_HTTP_CLIENT_H
#define I_HTTP_CLIENT_H

#include "h/httpcli/ISiteClient.h"
#include "util/h/RtString.h"

// The process-wide entry to conference sites over HTTP.
class IHttpClient {
public:
    static IHttpClient* Instance();
    static void Destroy();

    virtual int InitSite(const CRtString& url, ISiteClient*& site) = 0;
    virtual int InitSite(const CRtString& url, const CRtString& userName, const CRtString& password,
                         ISiteClient*& site) = 0;
    virtual int CloseSite(ISiteClient* site) = 0;
    virtual void CloseAllSites() = 0;
    virtual CRtString URLEncode(CRtString text) = 0;
    virtual CRtString GetErrorMessage(int code) = 0;
    virtual ~IHttpClient() {}
};

#endif
