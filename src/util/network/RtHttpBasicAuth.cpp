/*
 * Builds the Basic credentials value: user name and password joined by a colon, Base64 encoded and
 * put behind the scheme word. The challenge is only checked for its scheme, so the bare word
 * "Basic" is enough to make credentials.
 */
#include "util/network/RtHttpBasicAuth.h"

#include <strings.h>

#include <cstring>

#include "util/h/RtBase64.h"
#include "util/h/RtDebug.h"

const char* const CRtHttpBasicAuth::s_pszBasicAuth = "Basic";

CRtString CRtHttpBasicAuth::do_GenerateCredentials(const CRtHttpRequestHead& /*aRequest*/,
                                                   const char* aChallenge, const char* aUserName,
                                                   const char* aPassword) {
    RT_ASSERTE_RETURN(aChallenge, CRtString());
    RT_INFO_TRACE_THIS("CRtHttpBasicAuth::do_GenerateCredentials, Username=" << aUserName);
    if (!aUserName || !*aUserName) return CRtString();
    if (strncasecmp(aChallenge, s_pszBasicAuth, strlen(s_pszBasicAuth)) != 0) return CRtString();

    CRtString pair(aUserName);
    pair.append(":");
    // With a null password the colon still stands: "joe" gives "joe:" before encoding.
    if (aPassword) pair.append(aPassword);
    CRtString encoded;
    RtBase64Encode(pair.data(), static_cast<unsigned>(pair.size()), &encoded);

    CRtString credentials(s_pszBasicAuth);
    credentials.append(" ");
    credentials.append(encoded);
    return credentials;
}
