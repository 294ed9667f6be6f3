#ifndef RT_HTTP_DIGEST_AUTH_H
#define RT_HTTP_DIGEST_AUTH_H

#include <cstdint>

#include "util/network/RtHttpAuthSteps.h"

// The Digest scheme of RFC 2617 with the algorithms MD5 and MD5-sess and the quality of
// protection "auth" (a challenge offering "auth-int" alone is answered in the older form
// without qop). One step per object; its nonce count lives and dies with the object.
class CRtHttpDigestAuth : public CRtHttpAuthSteps {
public:
    static const char* const s_pszDigestAuth;

    // Flags of ParseChallenge.
    enum {
        ALGORITHM_NAMED = 1,
        ALGORITHM_MD5 = 2,
        ALGORITHM_MD5_SESS = 4,
    };
    enum {
        QOP_AUTH = 1,
        QOP_AUTH_INT = 2,
    };
    enum { HASHHEXLEN = 32 };
    typedef char HASHHEX[HASHHEXLEN + 1];

    CRtHttpDigestAuth() : CRtHttpAuthSteps(1), m_dwNonceCount(0) {}

    int AreCredentialsReusable() override { return 0; }
    int AllowFirstTryWithoutUserName() override { return 0; }
    const char* GetAuthenticateScheme() override { return s_pszDigestAuth; }

    // Reads the parameters behind the scheme word; the texts are appended to, so a parameter
    // given twice is joined. Quoted values may hold backslash-escaped characters. 1 when the
    // challenge was read to its end, 0 when it is malformed.
    static int ParseChallenge(const char* aChallenge, CRtString& aRealm, CRtString& aNonce,
                              CRtString& aOpaque, uint16_t& aAlgorithm, uint16_t& aQop);
    // HA1 as hex; for "md5-sess" (any case) the hex of the user's HA1 is hashed on with the
    // nonces, as RFC 2617 section 3.2.2.2 defines A1.
    static void DigestCalcHA1(const char* aAlgorithm, const char* aUserName, const char* aRealm,
                              const char* aPassword, const char* aNonce, const char* aCNonce,
                              HASHHEX aSessionKey);
    // The request digest as hex; an empty aQop gives the form without nc and cnonce.
    static void DigestCalcResponse(const HASHHEX aHA1, const char* aNonce, const char* aNonceCount,
                                   const char* aCNonce, const char* aQop, const char* aMethod,
                                   const char* aDigestUri, HASHHEX aResponse);
    static void CvtHex(const unsigned char aBin[16], HASHHEX aHex);

protected:
    CRtString do_GenerateCredentials(const CRtHttpRequestHead& aRequest, const char* aChallenge,
                                     const char* aUserName, const char* aPassword) override;

private:
    unsigned m_dwNonceCount;
};

#endif
