#ifndef RT_HTTP_BASIC_AUTH_H
#define RT_HTTP_BASIC_AUTH_H

#include "util/network/RtHttpAuthSteps.h"

// The Basic scheme: the user name and password, Base64 encoded, in one step. Its credentials
// may be sent again before a new challenge.
class CRtHttpBasicAuth : public CRtHttpAuthSteps {
public:
    static const char* const s_pszBasicAuth;

    CRtHttpBasicAuth() : CRtHttpAuthSteps(1) {}

    int AreCredentialsReusable() override { return 1; }
    int AllowFirstTryWithoutUserName() override { return 0; }
    const char* GetAuthenticateScheme() override { return s_pszBasicAuth; }

protected:
    CRtString do_GenerateCredentials(const CRtHttpRequestHead& aRequest, const char* aChallenge,
                                     const char* aUserName, const char* aPassword) override;
};

#endif
