#ifndef RT_HTTP_PROXY_INFO_H
#define RT_HTTP_PROXY_INFO_H

#include <cstdint>

#include "util/h/RtDefines.h"
#include "util/h/RtMutex.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtString.h"

// One proxy: where it is, what kind it is, and the credentials and scheme of the last
// authentication with it (with the password held, never logged).
// Records are shared across threads: the place and kind are set before a record is handed on,
// while an authentication may write the credentials and scheme on one thread as another reads
// them, so those are locked and read as copies.
class CRtHttpProxyInfo : public CRtReferenceControlT<CRtMutexThread> {
public:
    enum PROXY_TYPE {
        PROXY_TYPE_HTTP = 1,
        PROXY_TYPE_HTTPS = 2,
        PROXY_TYPE_SOCKS4 = 3,
        PROXY_TYPE_SOCKS5 = 4,
    };

    CRtHttpProxyInfo();

    // "host[:port]"; the port defaults to 80 for the HTTP types and to 1080 for SOCKS.
    RtResult Init(const CRtString& aProxy, PROXY_TYPE aType);
    // RT_ERROR_INVALID_ARG for a host that is empty after trimming its spaces (the host is then
    // empty) or that holds a space or a control character (it would go into a request line; the
    // record keeps its host); type, port and scheme stay as they were. Names and password stay.
    RtResult Init(const CRtString& aHost, uint16_t aPort, PROXY_TYPE aType);
    // The same host, in the same letter case, and the same port.
    int Equal(const CRtHttpProxyInfo* aOther) const;

    CRtString GetHostName() const { return m_strHostName; }
    uint16_t GetPort() const { return m_wPort; }
    PROXY_TYPE GetProxyType() const { return m_Type; }
    void SetUserName(const CRtString& aUserName);
    CRtString GetUserName() const;
    void SetPasswd(const CRtString& aPasswd);
    CRtString GetPasswd() const;
    void SetAuthScheme(const CRtString& aScheme);
    CRtString GetAuthScheme() const;

protected:
    ~CRtHttpProxyInfo() override;

private:
    mutable CRtMutexThread m_CredentialsMutex;
    CRtString m_strUserName RT_GUARDED_BY(m_CredentialsMutex);
    CRtString m_strPasswd RT_GUARDED_BY(m_CredentialsMutex);
    CRtString m_strAuthScheme RT_GUARDED_BY(m_CredentialsMutex);
    CRtString m_strHostName;
    uint16_t m_wPort;
    PROXY_TYPE m_Type;
};

#endif
