#ifndef RT_HTTP_CLIENT_AUTHORIZATION_H
#define RT_HTTP_CLIENT_AUTHORIZATION_H

#include "util/h/RtString.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtChannelHttpClientAuth.h"
#include "util/network/RtHttpAtom.h"
#include "util/network/RtHttpAuthenticator.h"

class CRtChannelHttpClient;
class CRtHttpProxyInfo;

// Answers the 401 and 407 challenges of one client channel: picks the scheme, takes the user
// name and password from the channel's proxy record or asks the proxy manager's prompt, puts
// the credentials header into the request head and has the channel send again, on the live
// connection or a new one. Each refused set of credentials costs one of three tries; then the
// channel is closed with RT_ERROR_FAILURE. A web server that challenges gets a record of its own,
// which then holds its credentials.
//
// Made by and for one channel, which owns it; lives on that channel's thread.
class CRtHttpClientAuthorization : public IRtChannelHttpClientAuth {
public:
    static const unsigned kTries = 3;
    static const char* const s_pszObserverTopic;

    // Installs this authorization for every client channel made afterwards.
    static IRtChannelHttpClientAuth* Create(CRtChannelHttpClient* aChannel);

    explicit CRtHttpClientAuthorization(CRtChannelHttpClient* aChannel);
    ~CRtHttpClientAuthorization() override;

    void OnOpenForNewSink() override;
    void OnProxyInfoChanged() override;
    RtResult OnChallenge() override;
    void OnServerFailure() override;
    int OnConnectionLost(int aReason, IRtTransport* aTrpt) override;
    void OnObserve(const char* aTopic, void* aData) override;
    void OnClose() override;

private:
    // RT_OK with the credentials header set, RT_ERROR_WOULD_BLOCK_IN_PROGRESS while the upper
    // layer's answer is awaited, RT_ERROR_FAILURE, RT_ERROR_NOT_FOUND for challenges of no known
    // scheme, RT_ERROR_NETWORK_PROXY_REFUSED when the prompt was cancelled.
    RtResult ProcessAuthorization();
    // RT_OK with the credentials header set, RT_ERROR_FAILURE when none could be made,
    // RT_ERROR_NOT_FOUND for an unknown scheme.
    RtResult AddAuthInfo(const CRtString& aChallenge);
    // The challenge to answer and its authenticator: the first line of the challenge header
    // whose scheme is known. RT_ERROR_NOT_FOUND when there is none.
    RtResult ChooseChallenge(CRtString& aChallenge);
    // The record for the server itself, made at its first challenge.
    CRtHttpProxyInfo* ProxyInfoForChallenge();
    void DropCredentials();
    const CRtHttpAtom& ChallengeHeader() const;
    const CRtHttpAtom& CredentialsHeader() const;

    CRtChannelHttpClient* m_pChannel;
    CRtAutoPtr<IRtHttpAuthenticator> m_pAuthenticator;
    unsigned m_dwTriesLeft;
    int m_bIsAuthing;
    CRtString m_strChallengeScheme;
    // The web server asks, not a proxy: the WWW- headers instead of the Proxy- ones.
    int m_bWWW;
};

#endif
