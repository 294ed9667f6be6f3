/*
 * Carries a client channel from the response that asks for credentials to the request sent again
 * with them. A static initializer registers the factory with the channel class, so no call is
 * needed to install it. OnChallenge runs ProcessAuthorization, which picks an authenticator, finds
 * or asks for a user name and lets AddAuthInfo set the header; a prompt's answer may also come
 * later, through OnObserve. The authenticator, the tries left and m_bIsAuthing live on between
 * these calls: they tell a refusal from a first challenge and keep a connection lost during a
 * prompt from the upper layer.
 */
#include "util/network/RtHttpClientAuthorization.h"

#include <strings.h>

#include <cstring>
#include <new>

#include "util/h/RtDebug.h"
#include "util/network/RtChannelHttpClient.h"
#include "util/network/RtHttpAtomList.h"
#include "util/network/RtHttpAuthInfoGetter.h"
#include "util/network/RtHttpProxyInfo.h"
#include "util/network/RtHttpProxyManager.h"
#include "util/network/RtHttpUrl.h"
#include "util/network/RtLogSafeText.h"

const char* const CRtHttpClientAuthorization::s_pszObserverTopic = "AuthInfoGetter";

namespace {
// Every client channel of the library answers challenges; the channel only knows the seam.
const bool s_bInstalled =
    (CRtChannelHttpClient::SetAuthFactory(&CRtHttpClientAuthorization::Create), true);

// The prompt is started and interrupted with the same observer pointer, so both calls take it from
// here.
IRtObserver* ObserverOf(CRtChannelHttpClient* aChannel) {
    return static_cast<IRtObserver*>(aChannel);
}

// A match anywhere in the value counts, whatever its case, so "Keep-Alive, Close" announces a
// close.
bool AnnouncesClose(const CRtHttpResponseHead& aHead) {
    for (const CRtHttpAtom& header :
         {CRtHttpAtomList::Connection, CRtHttpAtomList::Proxy_Connection}) {
        CRtString value;
        if (aHead.GetHeader(header, value) && strcasestr(value.c_str(), "close")) return true;
    }
    return false;
}
}  // namespace

IRtChannelHttpClientAuth* CRtHttpClientAuthorization::Create(CRtChannelHttpClient* aChannel) {
    return new (std::nothrow) CRtHttpClientAuthorization(aChannel);
}

CRtHttpClientAuthorization::CRtHttpClientAuthorization(CRtChannelHttpClient* aChannel)
    : m_pChannel(aChannel), m_dwTriesLeft(kTries), m_bIsAuthing(0), m_bWWW(0) {}

CRtHttpClientAuthorization::~CRtHttpClientAuthorization() {}

const CRtHttpAtom& CRtHttpClientAuthorization::ChallengeHeader() const {
    return m_bWWW ? CRtHttpAtomList::WWW_Authenticate : CRtHttpAtomList::Proxy_Authenticate;
}

const CRtHttpAtom& CRtHttpClientAuthorization::CredentialsHeader() const {
    return m_bWWW ? CRtHttpAtomList::Authorization : CRtHttpAtomList::Proxy_Authorization;
}

// Puts credentials into the head before any challenge when the record remembers a scheme.
// ChooseChallenge stores one only if its credentials are reusable. With no known scheme and no
// earlier authenticator, AddAuthInfo returns early and the head stays as it was.
void CRtHttpClientAuthorization::OnOpenForNewSink() {
    CRtHttpProxyInfo* record = m_pChannel->GetProxyInfo();
    if (record) AddAuthInfo(record->GetAuthScheme());
}

void CRtHttpClientAuthorization::OnProxyInfoChanged() {
    // Another proxy: what was made for the old one must not reach it, nor count against it.
    m_pAuthenticator = nullptr;
    // CredentialsHeader() depends on m_bWWW, so the header is emptied before the flag is reset.
    // The other order would touch Proxy-Authorization and leave a server's Authorization in place.
    m_pChannel->GetRequestHead().SetHeader(CredentialsHeader(), CRtString());
    m_bWWW = 0;
}

// Does not return RT_OK: a request sent on, an answer still awaited and a channel closed meanwhile
// all come back as RT_ERROR_PARTIAL_DATA. Other codes are failures.
RtResult CRtHttpClientAuthorization::OnChallenge() {
    // A prompt may run inside: the channel must outlive it, and may be closed meanwhile.
    CRtAutoPtr<CRtChannelHttpClient> keep(m_pChannel);
    // While this is set, OnConnectionLost keeps a lost connection to itself, since a prompt can
    // last longer than the peer is willing to wait.
    m_bIsAuthing = 1;
    RtResult rv = ProcessAuthorization();
    m_bIsAuthing = 0;
    if (!m_pChannel->GetSink()) {
        RT_WARNING_TRACE(
            "CRtChannelHttpClient::ParserHttpProtocol_t, channel is closed when "
            "dialog. this="
            << static_cast<void*>(m_pChannel));
        return RT_ERROR_PARTIAL_DATA;
    }
    if (rv == RT_ERROR_WOULD_BLOCK_IN_PROGRESS) {
        // The prompt is still open, so the flag goes up again and stays until OnObserve brings the
        // answer.
        m_bIsAuthing = 1;
        return RT_ERROR_PARTIAL_DATA;
    }
    if (rv != RT_OK) {
        // Wiped so that a later challenge asks for a new name and password instead of repeating
        // those that failed.
        if (CRtHttpProxyInfo* record = m_pChannel->GetProxyInfo()) {
            record->SetUserName(CRtString());
            record->SetPasswd(CRtString());
        }
        return rv;
    }
    // A peer that announced its close would lose the request sent on: go to a new connection.
    if (AnnouncesClose(m_pChannel->GetResponseHead())) m_pChannel->ReleaseConnection_i();
    rv = m_pChannel->DoAuthorizationOpen_i();
    return rv == RT_OK ? RT_ERROR_PARTIAL_DATA : rv;
}

// A record already on the channel is returned as it is, both for a proxy and for a web server that
// has challenged before.
CRtHttpProxyInfo* CRtHttpClientAuthorization::ProxyInfoForChallenge() {
    if (CRtHttpProxyInfo* record = m_pChannel->GetProxyInfo()) return record;
    CRtAutoPtr<CRtHttpUrl> url;
    if (m_pChannel->GetUrl(url.ParaOut()) != RT_OK) return nullptr;
    RT_ERROR_TRACE(
        "CRtChannelHttpClient::ProcessAuthorization, there is no proxy, should be www "
        "authorization, url="
        << url->GetNameAndPort(1) << " this=" << static_cast<void*>(m_pChannel));
    CRtAutoPtr<CRtHttpProxyInfo> record(new (std::nothrow) CRtHttpProxyInfo);
    if (!record.Get() || record->Init(url->GetHostName(), url->GetPort(),
                                      CRtHttpProxyInfo::PROXY_TYPE_HTTP) != RT_OK)
        return nullptr;
    m_pChannel->SetProxyInfo(record.Get());
    // Set after SetProxyInfo, because OnProxyInfoChanged puts the flag back to 0 and would undo it
    // if the channel reports the new record.
    m_bWWW = 1;
    // Read back from the channel, since the local reference ends with this method.
    return m_pChannel->GetProxyInfo();
}

// Both must go together: a header left behind would be sent again, and a used-up authenticator
// left behind would keep ProcessAuthorization from choosing a new one.
void CRtHttpClientAuthorization::DropCredentials() {
    m_pAuthenticator = nullptr;
    m_pChannel->GetRequestHead().SetHeader(CredentialsHeader(), CRtString());
}

// Takes the first line whose scheme is known, in the order received, without preferring a stronger
// one. Given "Negotiate", a line feed and "Basic realm=x", the first line ends at 9 and yields no
// authenticator, so start becomes 10 and the Basic line is chosen. The channel must already have a
// record, which ProxyInfoForChallenge sees to.
RtResult CRtHttpClientAuthorization::ChooseChallenge(CRtString& aChallenge) {
    CRtString all;
    m_pChannel->GetResponseHead().GetHeader(ChallengeHeader(), all);
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find('\n', start);
        // The last line has no line feed behind it. Its end is the size of the text, so start then
        // passes the size and the loop ends, also for an empty header.
        if (end == CRtString::npos) end = all.size();
        CRtString challenge(all.substr(start, end - start));
        CRtString scheme = IRtHttpAuthenticator::GetSchemeFromChallenge(challenge);
        m_pAuthenticator = IRtHttpAuthenticator::GetAuthenticatorFromScheme(scheme);
        if (m_pAuthenticator.Get()) {
            // Only a reusable scheme is remembered, because OnOpenForNewSink answers from it
            // without a challenge at hand.
            if (m_pAuthenticator->AreCredentialsReusable())
                m_pChannel->GetProxyInfo()->SetAuthScheme(scheme);
            m_strChallengeScheme = scheme;
            aChallenge = challenge;
            return RT_OK;
        }
        start = end + 1;
    }
    RT_ERROR_TRACE("CRtChannelHttpClient::ProcessAuthorization, unknown strChallengeAll="
                   << RtLogSafeText(all) << " this=" << static_cast<void*>(m_pChannel));
    return RT_ERROR_NOT_FOUND;
}

RtResult CRtHttpClientAuthorization::ProcessAuthorization() {
    CRtHttpProxyInfo* record = ProxyInfoForChallenge();
    if (!record) return RT_ERROR_FAILURE;

    // A finished authenticator at a new challenge means a refusal. With kTries at 3, the first
    // three refusals take the count to 2, 1 and 0 and each allows another set; the fourth finds 0
    // and ends in RT_ERROR_FAILURE.
    if (m_pAuthenticator.Get() && m_pAuthenticator->HaveAuthenticateComplete()) {
        // The credentials it made were refused.
        record->SetUserName(CRtString());
        record->SetPasswd(CRtString());
        DropCredentials();
        if (m_dwTriesLeft == 0) {
            RT_WARNING_TRACE("CRtChannelHttpClient::ProcessAuthorization, exceed auth times. this="
                             << static_cast<void*>(m_pChannel));
            return RT_ERROR_FAILURE;
        }
        --m_dwTriesLeft;
    }

    RtResult rv = RT_OK;
    CRtString challenge;
    if (m_pAuthenticator.Get()) {
        // One chosen earlier that still has a step to take.
        m_pChannel->GetResponseHead().GetHeader(ChallengeHeader(), challenge);
    } else {
        rv = ChooseChallenge(challenge);
    }

    // A refusal has emptied the name above, so the user is asked again. A name already in the
    // record is used without a prompt.
    if (rv == RT_OK && record->GetUserName().empty()) {
        RT_WARNING_TRACE(
            "CRtChannelHttpClient::ProcessAuthorization, need input user name and "
            "password. this="
            << static_cast<void*>(m_pChannel));
        CRtHttpProxyManager* manager = CRtHttpProxyManager::Instance();
        int answer = manager
                         ? manager->GetAuthInfoFromDialog(challenge, record, ObserverOf(m_pChannel))
                         : CRtHttpProxyManager::AUTH_NOBODY_TO_ASK;
        if (answer == CRtHttpProxyManager::AUTH_CANCELLED) {
            // A cancel uses up the tries, so a later refusal fails at once instead of asking
            // again.
            m_dwTriesLeft = 0;
            rv = RT_ERROR_NETWORK_PROXY_REFUSED;
        } else if (answer == CRtHttpProxyManager::AUTH_LATER) {
            rv = RT_ERROR_WOULD_BLOCK_IN_PROGRESS;
        } else if (answer != CRtHttpProxyManager::AUTH_GIVEN) {
            rv = RT_ERROR_FAILURE;
        }
    }
    if (rv == RT_OK) rv = AddAuthInfo(challenge);
    // While an answer is awaited the authenticator stays. After a failure it goes, so that the
    // next challenge chooses afresh and is not taken for a refusal.
    if (rv != RT_OK && rv != RT_ERROR_WOULD_BLOCK_IN_PROGRESS) m_pAuthenticator = nullptr;
    RT_INFO_TRACE("CRtChannelHttpClient::ProcessAuthorization() rv = "
                  << rv << " this=" << static_cast<void*>(m_pChannel));
    return rv;
}

// The lookup matches a bare scheme word such as "Basic", not a full challenge. A caller that
// passes a full challenge must have m_pAuthenticator set first, as ChooseChallenge does. When no
// credentials can be made, the request head is left untouched.
RtResult CRtHttpClientAuthorization::AddAuthInfo(const CRtString& aChallenge) {
    if (!m_pAuthenticator.Get())
        m_pAuthenticator = IRtHttpAuthenticator::GetAuthenticatorFromScheme(aChallenge);
    if (!m_pAuthenticator.Get()) return RT_ERROR_NOT_FOUND;
    CRtHttpProxyInfo* record = m_pChannel->GetProxyInfo();
    if (!record) return RT_ERROR_FAILURE;
    CRtString user = record->GetUserName();
    CRtString passwd = record->GetPasswd();
    CRtString credentials = m_pAuthenticator->GenerateCredentials(
        m_pChannel->GetRequestHead(), aChallenge.c_str(), user.c_str(), passwd.c_str());
    if (credentials.empty() ||
        !m_pChannel->GetRequestHead().SetHeader(CredentialsHeader(), credentials))
        return RT_ERROR_FAILURE;
    return RT_OK;
}

// With the count at 0, the next refused set ends in failure without another prompt.
void CRtHttpClientAuthorization::OnServerFailure() { m_dwTriesLeft = 0; }

// Returns 1 when the loss was dealt with here, and 0 when no authentication is under way and the
// loss is an ordinary one.
int CRtHttpClientAuthorization::OnConnectionLost(int aReason, IRtTransport* aTrpt) {
    RT_WARNING_TRACE("CRtChannelHttpClient::OnDisconnect, rv="
                     << aReason << " trpt=" << static_cast<void*>(aTrpt) << " m_bIsAuthing="
                     << m_bIsAuthing << " this=" << static_cast<void*>(m_pChannel));
    if (!m_bIsAuthing) return 0;
    // The upper layer's answer opens a new connection; the user need not hear of this one.
    RT_WARNING_TRACE(
        "CRtChannelHttpClient::OnDisconnect, dialog auth, don't callback "
        "OnDisconnect(). this="
        << static_cast<void*>(m_pChannel));
    m_pChannel->ReleaseConnection_i();
    return 1;
}

void CRtHttpClientAuthorization::OnObserve(const char* aTopic, void* aData) {
    if (!aTopic || CRtString(aTopic) != s_pszObserverTopic || !aData) return;
    // Cleared before the request is opened again, so that the loss of the new connection is not
    // swallowed by OnConnectionLost.
    m_bIsAuthing = 0;
    // Copied so that the strings do not depend on the sender's buffer during the calls below.
    IRtHttpAuthInfoGetter::CObserverBuffer answer =
        *static_cast<IRtHttpAuthInfoGetter::CObserverBuffer*>(aData);
    RT_INFO_TRACE("CRtChannelHttpClient::OnObserve, m_Result="
                  << answer.m_Result << " UserName=" << answer.m_strUserName
                  << " this=" << static_cast<void*>(m_pChannel));
    // Stands for every result but RESULT_GIVEN, so a prompt without an answer ends in
    // FailAuthorization_i.
    RtResult rv = RT_ERROR_FAILURE;
    if (answer.m_Result == IRtHttpAuthInfoGetter::RESULT_GIVEN) {
        // Lets AddAuthInfo make a new authenticator, with all its steps left, from the scheme word
        // that ChooseChallenge kept.
        m_pAuthenticator = nullptr;
        if (CRtHttpProxyInfo* record = m_pChannel->GetProxyInfo()) {
            record->SetUserName(answer.m_strUserName);
            record->SetPasswd(answer.m_strPasswd);
            AddAuthInfo(m_strChallengeScheme);
        }
        rv = m_pChannel->DoAuthorizationOpen_i();
    }
    if (rv != RT_OK) m_pChannel->FailAuthorization_i(rv);
}

// A prompt still open could otherwise report to a channel that has closed.
void CRtHttpClientAuthorization::OnClose() {
    CRtHttpProxyManager* manager = CRtHttpProxyManager::Instance();
    IRtHttpAuthInfoGetter* getter = manager ? manager->GetHttpAuthInfoGetter() : nullptr;
    if (getter) getter->InterruptGetAuthInfoBlocked(ObserverOf(m_pChannel));
}
