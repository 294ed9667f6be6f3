#ifndef RT_HTTP_AUTHENTICATOR_H
#define RT_HTTP_AUTHENTICATOR_H

#include "util/h/RtMutex.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtString.h"

class CRtHttpRequestHead;

// One authentication scheme: turns one challenge of a "WWW-Authenticate" or
// "Proxy-Authenticate" header into the value of the credentials header that the request
// carries next. The request head gives the method and the request target that Digest signs,
// so that the signed target is always the one on the request line.
// Made, used and released on the thread of the client channel that met the challenge.
class IRtHttpAuthenticator : public CRtReferenceControlT<CRtMutexNullSingleThread> {
public:
    // The credentials header value, empty when none can be made.
    virtual CRtString GenerateCredentials(const CRtHttpRequestHead& aRequest,
                                          const char* aChallenge, const char* aUserName,
                                          const char* aPassword) = 0;
    // Credentials of this scheme may be sent again without a new challenge.
    virtual int AreCredentialsReusable() = 0;
    virtual int HaveAuthenticateComplete() = 0;
    virtual int AllowFirstTryWithoutUserName() = 0;
    virtual const char* GetAuthenticateScheme() = 0;
    virtual unsigned GetAuthStep() = 0;

    // A new authenticator (count 0) for the scheme word, compared without regard to case; null
    // for a scheme that is not known.
    static IRtHttpAuthenticator* GetAuthenticatorFromScheme(const CRtString& aScheme);
    // The text before the first blank, or the whole text. Nothing is trimmed.
    static CRtString GetSchemeFromChallenge(const CRtString& aChallenge);

protected:
    ~IRtHttpAuthenticator() override {}
};

#endif
