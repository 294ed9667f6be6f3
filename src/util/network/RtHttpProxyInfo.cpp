#include "util/network/RtHttpProxyInfo.h"

#include "util/h/RtDebug.h"
#include "util/network/RtHttpText.h"
#include "util/network/RtTrimString.h"

CRtHttpProxyInfo::CRtHttpProxyInfo() : m_wPort(0), m_Type(PROXY_TYPE_HTTP) {}

CRtHttpProxyInfo::~CRtHttpProxyInfo() {}

namespace {
typedef CRtMutexGuardT<CRtMutexThread> CCredentialsGuard;
}  // namespace

void CRtHttpProxyInfo::SetUserName(const CRtString& aUserName) {
    CCredentialsGuard guard(m_CredentialsMutex);
    m_strUserName = aUserName;
}

CRtString CRtHttpProxyInfo::GetUserName() const {
    CCredentialsGuard guard(m_CredentialsMutex);
    return m_strUserName;
}

void CRtHttpProxyInfo::SetPasswd(const CRtString& aPasswd) {
    CCredentialsGuard guard(m_CredentialsMutex);
    m_strPasswd = aPasswd;
}

CRtString CRtHttpProxyInfo::GetPasswd() const {
    CCredentialsGuard guard(m_CredentialsMutex);
    return m_strPasswd;
}

void CRtHttpProxyInfo::SetAuthScheme(const CRtString& aScheme) {
    CCredentialsGuard guard(m_CredentialsMutex);
    m_strAuthScheme = aScheme;
}

CRtString CRtHttpProxyInfo::GetAuthScheme() const {
    CCredentialsGuard guard(m_CredentialsMutex);
    return m_strAuthScheme;
}

RtResult CRtHttpProxyInfo::Init(const CRtString& aProxy, PROXY_TYPE aType) {
    CRtString::size_type colon = aProxy.find(':');
    if (colon == CRtString::npos) return Init(aProxy, 0, aType);
    // Only the low 16 bits of the number count, as for any port read from text.
    return Init(CRtString(aProxy.substr(0, colon)),
                static_cast<uint16_t>(RtHttpAtoi(aProxy.c_str() + colon + 1)), aType);
}

RtResult CRtHttpProxyInfo::Init(const CRtString& aHost, uint16_t aPort, PROXY_TYPE aType) {
    CRtString host(aHost);
    TrimString(host, CRtIsSpace());
    if (host.empty()) m_strHostName.clear();
    if (host.empty() || RtHttpHasBlankOrControl(host)) {
        RT_WARNING_TRACE_THIS(
            "CRtHttpProxyInfo::Init, invalid host. length=" << static_cast<unsigned>(host.size()));
        return RT_ERROR_INVALID_ARG;
    }
    m_strHostName = host;
    m_Type = aType;
    m_wPort = aPort != 0 ? aPort : (aType <= PROXY_TYPE_HTTPS ? 80 : 1080);
    SetAuthScheme(CRtString());
    return RT_OK;
}

int CRtHttpProxyInfo::Equal(const CRtHttpProxyInfo* aOther) const {
    RT_ASSERTE_RETURN(aOther, 0);
    if (aOther == this) return 1;
    return m_strHostName == aOther->m_strHostName && m_wPort == aOther->m_wPort;
}
