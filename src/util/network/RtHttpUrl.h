#ifndef RT_HTTP_URL_H
#define RT_HTTP_URL_H

#include <cstdint>

#include "util/h/RtMutex.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtString.h"

// The parsed address of an HTTP request: scheme ("http", "https" or "file"), host, port and
// path, with the text form rebuilt on demand. Made from text once and then only read.
// Unlocked count and cached text: used by one thread at a time, handed on rather than shared.
class CRtHttpUrl : public CRtReferenceControlT<CRtMutexNullSingleThread> {
public:
    static const char* const s_pszSchemeHttp;
    static const char* const s_pszSchemeHttps;
    static const char* const s_pszSchemeFile;

    CRtHttpUrl();

    // Takes "scheme://host[:port][/path]" after leading spaces. Text holding a space or a
    // control character past those is refused, so that no URL can split a request line.
    int Init(const CRtString& aUrl);
    int SetNameAndPort(const CRtString& aNameAndPort);
    void SetPath(const CRtString& aPath);
    void SetPort(uint16_t aPort);

    CRtString GetScheme() const { return m_strScheme; }
    CRtString GetHostName() const { return m_strHostName; }
    CRtString GetPath() const { return m_strPath; }
    uint16_t GetPort() const { return m_wPort; }
    uint16_t GetDefaultPort() const;
    // The host, with ":" and the port unless the port is the default and aForcePort is 0.
    CRtString GetNameAndPort(int aForcePort) const;
    CRtString GetAsciiSpec();

protected:
    ~CRtHttpUrl() override;

private:
    CRtString m_strAsciiSpec;
    CRtString m_strScheme;
    CRtString m_strPath;
    CRtString m_strHostName;
    uint16_t m_wPort;
};

#endif
