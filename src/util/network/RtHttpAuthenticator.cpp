/*
 * Turns the scheme word of a challenge into a new authenticator object, and cuts that word out of
 * a challenge line. The cut has to come first, because the lookup compares the whole text it is
 * given.
 */
#include "util/network/RtHttpAuthenticator.h"

#include <strings.h>

#include <new>

#include "util/h/RtDebug.h"
#include "util/network/RtHttpBasicAuth.h"
#include "util/network/RtHttpDigestAuth.h"

IRtHttpAuthenticator* IRtHttpAuthenticator::GetAuthenticatorFromScheme(const CRtString& aScheme) {
    if (strcasecmp(aScheme.c_str(), CRtHttpBasicAuth::s_pszBasicAuth) == 0) {
        RT_INFO_TRACE("IRtHttpAuthenticator::GetAuthenticatorFromScheme, Basic");
        return new (std::nothrow) CRtHttpBasicAuth();
    }
    if (strcasecmp(aScheme.c_str(), CRtHttpDigestAuth::s_pszDigestAuth) == 0) {
        RT_INFO_TRACE("IRtHttpAuthenticator::GetAuthenticatorFromScheme, Digest");
        return new (std::nothrow) CRtHttpDigestAuth();
    }
    return nullptr;
}

CRtString IRtHttpAuthenticator::GetSchemeFromChallenge(const CRtString& aChallenge) {
    CRtString::size_type blank = aChallenge.find(' ');
    // A bare word such as "Basic" has no blank and is its own scheme.
    if (blank == CRtString::npos) return aChallenge;
    return CRtString(aChallenge.substr(0, blank));
}
