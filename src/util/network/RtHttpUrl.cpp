/*
 * Splits a URL into scheme, host, port and path, and joins them again into one text when asked.
 * Init goes from left to right and passes the host part and the path to the same setters that
 * callers can use. The joined text is a cache in which empty means stale, so a method that changes
 * the host, port or path has to clear it.
 */
#include "util/network/RtHttpUrl.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "util/network/RtHttpText.h"

const char* const CRtHttpUrl::s_pszSchemeHttp = "http";
const char* const CRtHttpUrl::s_pszSchemeHttps = "https";
const char* const CRtHttpUrl::s_pszSchemeFile = "file";

CRtHttpUrl::CRtHttpUrl() : m_wPort(0) {}

CRtHttpUrl::~CRtHttpUrl() {}

int CRtHttpUrl::Init(const CRtString& aUrl) {
    CRtString::size_type start = aUrl.find_first_not_of(' ');
    if (start == CRtString::npos) return 0;
    CRtString rest(aUrl.substr(start));
    if (RtHttpHasBlankOrControl(rest)) return 0;

    static const struct {
        const char* prefix;
        const char* scheme;
    } kSchemes[] = {
        {"http://", s_pszSchemeHttp},
        {"https://", s_pszSchemeHttps},
        {"file://", s_pszSchemeFile},
    };
    const char* scheme = nullptr;
    for (const auto& candidate : kSchemes) {
        size_t length = strlen(candidate.prefix);
        if (strncasecmp(rest.c_str(), candidate.prefix, length) == 0) {
            scheme = candidate.scheme;
            rest.erase(0, length);
            break;
        }
    }
    if (!scheme) return 0;
    m_strScheme = scheme;

    CRtString::size_type slash = rest.find('/');
    if (m_strScheme == s_pszSchemeFile) {
        m_strPath = slash == CRtString::npos ? rest : CRtString(rest.substr(slash));
        m_strAsciiSpec.clear();
        return 1;
    }
    if (!SetNameAndPort(CRtString(rest.substr(0, slash)))) return 0;
    SetPath(slash == CRtString::npos ? CRtString() : CRtString(rest.substr(slash)));
    return 1;
}

int CRtHttpUrl::SetNameAndPort(const CRtString& aNameAndPort) {
    if (aNameAndPort.empty()) return 0;
    CRtString::size_type colon = aNameAndPort.find(':');
    // Without a colon the position is npos and the whole text is the host.
    CRtString host(aNameAndPort.substr(0, colon));
    if (host.empty()) return 0;
    m_strHostName = host;
    // Only the low 16 bits of the number count, as for any port read from text.
    SetPort(colon == CRtString::npos
                ? 0
                : static_cast<uint16_t>(RtHttpAtoi(aNameAndPort.c_str() + colon + 1)));
    m_strAsciiSpec.clear();
    return 1;
}

void CRtHttpUrl::SetPath(const CRtString& aPath) {
    m_strPath = aPath.empty() ? CRtString("/") : aPath;
    m_strAsciiSpec.clear();
}

void CRtHttpUrl::SetPort(uint16_t aPort) {
    m_wPort = aPort == 0 ? GetDefaultPort() : aPort;
    m_strAsciiSpec.clear();
}

uint16_t CRtHttpUrl::GetDefaultPort() const {
    if (m_strScheme == s_pszSchemeHttp) return 80;
    if (m_strScheme == s_pszSchemeHttps) return 443;
    return 0;
}

CRtString CRtHttpUrl::GetNameAndPort(int aForcePort) const {
    CRtString text(m_strHostName);
    if (!aForcePort && m_wPort == GetDefaultPort()) return text;
    char port[8];
    // The longest result, ":65535", takes seven of the eight bytes with its terminator.
    snprintf(port, sizeof(port), ":%hu", m_wPort);
    text.append(port);
    return text;
}

CRtString CRtHttpUrl::GetAsciiSpec() {
    if (m_strAsciiSpec.empty()) {
        m_strAsciiSpec.reserve(64);
        m_strAsciiSpec.append(m_strScheme);
        m_strAsciiSpec.append("://");
        m_strAsciiSpec.append(GetNameAndPort(0));
        // Supplies the slash that divides host and path when the stored path does not start with
        // one.
        if (m_strPath.empty() || m_strPath[0] != '/') m_strAsciiSpec.append("/");
        if (!m_strPath.empty()) m_strAsciiSpec.append(m_strPath);
    }
    return m_strAsciiSpec;
}
