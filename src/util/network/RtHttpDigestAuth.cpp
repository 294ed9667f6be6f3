/*
 * Answers a Digest challenge with a hash that proves knowledge of the password without sending it.
 * do_GenerateCredentials reads the challenge with ParseChallenge, makes a client nonce, hashes
 * through DigestCalcHA1 and DigestCalcResponse, and writes the header value from the same strings.
 * Hash input and header must agree, since the server repeats the calculation from what it
 * receives. A failure on the way gives an empty string, which stands for no credentials.
 */
#include "util/network/RtHttpDigestAuth.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "util/h/RtDebug.h"
#include "util/network/RtHttpRequestHead.h"
#include "util/security/RtMD5.h"

const char* const CRtHttpDigestAuth::s_pszDigestAuth = "Digest";

namespace {
// Lower case matters: the hex text of one hash is input to the next, so capitals would change the
// final response.
const char hexChar[] = "0123456789abcdef";
const unsigned kClientNonceBytes = 8;

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Hashes the text up to its terminating zero, which is not part of the hash.
void Update(RtMD5Context& aContext, const char* aText) {
    RtMD5Update(&aContext, const_cast<char*>(aText), static_cast<int>(strlen(aText)));
}

void UpdateColon(RtMD5Context& aContext, const char* aText) {
    Update(aContext, aText);
    Update(aContext, ":");
}

// 16 hex digits from the cryptographic generator, so that no peer can foresee them.
bool MakeClientNonce(CRtString& aNonce) {
    unsigned char bytes[kClientNonceBytes];
    int rv = RAND_bytes(bytes, sizeof(bytes));
    // The generator keeps a state per thread, which a thread that outlives libcrypto's own
    // clean-up at exit (the network thread) would leave behind: it is let go at once.
    OPENSSL_thread_stop();
    if (rv != 1) return false;
    aNonce.clear();
    for (unsigned char b : bytes) {
        // The high half comes first: the byte 0xA7 becomes "a7".
        aNonce += hexChar[b >> 4];
        aNonce += hexChar[b & 0x0F];
    }
    return true;
}

// name="value", with the quote and the backslash escaped so that no value can end the
// string early.
void AppendQuoted(CRtString& aOut, const char* aName, const CRtString& aValue) {
    aOut.append(aName);
    aOut.append("=\"");
    for (char c : aValue) {
        if (c == '"' || c == '\\') aOut += '\\';
        aOut += c;
    }
    aOut += '"';
}

// For values that Digest credentials carry without quotes: algorithm, qop and nc.
void AppendPlain(CRtString& aOut, const char* aName, const char* aValue) {
    aOut.append(aName);
    aOut += '=';
    aOut.append(aValue);
}

// Adds a bit for each known token and ignores the others, so "auth, auth-int" sets both bits.
// Whole tokens are compared, which keeps "auth-int" from counting as "auth".
void ParseQop(const CRtString& aValue, uint16_t& aQop) {
    size_t pos = 0;
    while (pos < aValue.size()) {
        while (pos < aValue.size() && (IsWhite(aValue[pos]) || aValue[pos] == ',')) ++pos;
        size_t end = pos;
        while (end < aValue.size() && !IsWhite(aValue[end]) && aValue[end] != ',') ++end;
        CRtString token(aValue.substr(pos, end - pos));
        if (strcasecmp(token.c_str(), "auth") == 0)
            aQop |= CRtHttpDigestAuth::QOP_AUTH;
        else if (strcasecmp(token.c_str(), "auth-int") == 0)
            aQop |= CRtHttpDigestAuth::QOP_AUTH_INT;
        pos = end;
    }
}
}  // namespace

// Returns 0 for a name without a value or a quoted string without its end. Unknown names are
// skipped. Realm, nonce and opaque are appended to, so the caller must pass empty strings, and a
// name given twice has its values joined.
int CRtHttpDigestAuth::ParseChallenge(const char* aChallenge, CRtString& aRealm, CRtString& aNonce,
                                      CRtString& aOpaque, uint16_t& aAlgorithm, uint16_t& aQop) {
    // MD5 is the default when the challenge names no algorithm. ALGORITHM_NAMED stays unset then,
    // and the credentials do not mention one either.
    aAlgorithm = ALGORITHM_MD5;
    aQop = 0;
    const char* end = aChallenge + strlen(aChallenge);
    // Past the scheme word and the character behind it.
    size_t skip = strlen(s_pszDigestAuth) + 1;
    // A bare "Digest" has 6 characters and skip is 7, so parsing starts at the end and succeeds
    // with nothing read.
    const char* p = static_cast<size_t>(end - aChallenge) > skip ? aChallenge + skip : end;
    for (;;) {
        while (p < end && (IsWhite(*p) || *p == ',')) ++p;
        if (p == end) return 1;

        const char* name = p;
        while (p < end && !IsWhite(*p) && *p != '=') ++p;
        if (p == end) return 0;
        CRtString strName(name, p);
        while (p < end && (IsWhite(*p) || *p == '=')) ++p;
        if (p == end) return 0;

        CRtString value;
        if (*p == '"') {
            ++p;
            while (p < end && *p != '"') {
                // An escaped character is taken literally, so a quote behind a backslash does not
                // end the value. AppendQuoted puts the backslash back.
                if (*p == '\\' && p + 1 < end) ++p;
                value += *p++;
            }
            if (p == end) return 0;
            ++p;
        } else {
            const char* start = p;
            while (p < end && !IsWhite(*p) && *p != ',') ++p;
            value.assign(start, p);
        }

        const char* n = strName.c_str();
        if (strcasecmp(n, "realm") == 0) {
            aRealm.append(value);
        } else if (strcasecmp(n, "nonce") == 0) {
            aNonce.append(value);
        } else if (strcasecmp(n, "opaque") == 0) {
            aOpaque.append(value);
        } else if (strcasecmp(n, "algorithm") == 0) {
            // Replaces the default. An algorithm that is neither MD5 nor MD5-sess leaves this bit
            // alone, which do_GenerateCredentials refuses.
            aAlgorithm = ALGORITHM_NAMED;
            if (strcasecmp(value.c_str(), "MD5") == 0)
                aAlgorithm |= ALGORITHM_MD5;
            else if (strcasecmp(value.c_str(), "MD5-sess") == 0)
                aAlgorithm |= ALGORITHM_MD5_SESS;
        } else if (strcasecmp(n, "qop") == 0) {
            ParseQop(value, aQop);
        }
    }
}

// Writes two digits per byte, so 0x3F becomes "3f". The closing zero is needed because Update
// measures its text with strlen.
void CRtHttpDigestAuth::CvtHex(const unsigned char aBin[16], HASHHEX aHex) {
    for (int i = 0; i < 16; ++i) {
        aHex[i * 2] = hexChar[(aBin[i] >> 4) & 0x0F];
        aHex[i * 2 + 1] = hexChar[aBin[i] & 0x0F];
    }
    aHex[HASHHEXLEN] = '\0';
}

// The hash of user:realm:password as hex text. For MD5-sess that text is hashed once more with the
// two nonces behind it; aSessionKey is then both input and output, and is overwritten only after
// RtMD5Final.
void CRtHttpDigestAuth::DigestCalcHA1(const char* aAlgorithm, const char* aUserName,
                                      const char* aRealm, const char* aPassword, const char* aNonce,
                                      const char* aCNonce, HASHHEX aSessionKey) {
    RtMD5Context context;
    RtMD5Init(&context);
    UpdateColon(context, aUserName);
    UpdateColon(context, aRealm);
    Update(context, aPassword);
    RtMD5Final(&context);
    CvtHex(context.digest, aSessionKey);
    if (strcasecmp(aAlgorithm, "md5-sess") == 0) {
        RtMD5Init(&context);
        UpdateColon(context, aSessionKey);
        UpdateColon(context, aNonce);
        Update(context, aCNonce);
        RtMD5Final(&context);
        CvtHex(context.digest, aSessionKey);
    }
}

// First hashes method:uri, then HA1:nonce:HA2, or HA1:nonce:nc:cnonce:qop:HA2 when aQop is not
// empty. An empty aQop selects the short form, so it must be "" and not null.
void CRtHttpDigestAuth::DigestCalcResponse(const HASHHEX aHA1, const char* aNonce,
                                           const char* aNonceCount, const char* aCNonce,
                                           const char* aQop, const char* aMethod,
                                           const char* aDigestUri, HASHHEX aResponse) {
    RtMD5Context context;
    RtMD5Init(&context);
    UpdateColon(context, aMethod);
    Update(context, aDigestUri);
    RtMD5Final(&context);
    HASHHEX ha2;
    CvtHex(context.digest, ha2);

    RtMD5Init(&context);
    UpdateColon(context, aHA1);
    UpdateColon(context, aNonce);
    if (*aQop) {
        UpdateColon(context, aNonceCount);
        UpdateColon(context, aCNonce);
        UpdateColon(context, aQop);
    }
    Update(context, ha2);
    RtMD5Final(&context);
    CvtHex(context.digest, aResponse);
}

CRtString CRtHttpDigestAuth::do_GenerateCredentials(const CRtHttpRequestHead& aRequest,
                                                    const char* aChallenge, const char* aUserName,
                                                    const char* aPassword) {
    RT_ASSERTE_RETURN(aChallenge, CRtString());
    RT_INFO_TRACE_THIS("CRtHttpDigestAuth::do_GenerateCredentials, Username=" << aUserName);
    if (!aUserName || !*aUserName) return CRtString();
    if (strncasecmp(aChallenge, s_pszDigestAuth, strlen(s_pszDigestAuth)) != 0) return CRtString();

    // The digest signs the target exactly as the request line carries it: the path, the
    // absolute URL through a proxy, or host:port for CONNECT.
    const char* method = aRequest.GetMethod().get();
    CRtString uri = aRequest.GetRequestURI();
    if (!method || uri.empty()) return CRtString();

    CRtString realm, nonce, opaque;
    uint16_t algorithm = 0;
    uint16_t qop = 0;
    if (!ParseChallenge(aChallenge, realm, nonce, opaque, algorithm, qop)) {
        RT_ERROR_TRACE_THIS(
            "CRtHttpDigestAuth::::do_GenerateCredentials, ParseChallenge() failed!");
        return CRtString();
    }
    // Signing with "auth-int" would need a hash of the body, and only the request head is at hand
    // here. From "auth, auth-int" this leaves "auth".
    qop &= ~QOP_AUTH_INT;
    if (!(algorithm & (ALGORITHM_MD5 | ALGORITHM_MD5_SESS))) {
        RT_ERROR_TRACE_THIS(
            "CRtHttpDigestAuth::::do_GenerateCredentials, unsupported algorithm requested by "
            "Digest authentication");
        return CRtString();
    }

    // Eight hex digits and the closing zero. The count goes up before it is written, so a count
    // that reaches 10 gives "0000000a".
    char nonceCount[9];
    snprintf(nonceCount, sizeof(nonceCount), "%08x", ++m_dwNonceCount);
    CRtString cnonce;
    if (!MakeClientNonce(cnonce)) {
        RT_ERROR_TRACE_THIS("CRtHttpDigestAuth::do_GenerateCredentials, RAND_bytes() failed!");
        return CRtString();
    }

    HASHHEX ha1;
    DigestCalcHA1((algorithm & ALGORITHM_MD5) ? "MD5" : "MD5-sess", aUserName, realm.c_str(),
                  aPassword ? aPassword : "", nonce.c_str(), cnonce.c_str(), ha1);
    // Empty when "auth" was not offered. This one string decides both the form of the hash and
    // whether qop, nc and cnonce are written below, so the two cannot disagree.
    const char* qopText = (qop & QOP_AUTH) ? "auth" : "";
    HASHHEX response;
    DigestCalcResponse(ha1, nonce.c_str(), nonceCount, cnonce.c_str(), qopText, method, uri.c_str(),
                       response);

    CRtString credentials;
    credentials.reserve(256);
    credentials.append(s_pszDigestAuth);
    credentials += ' ';
    AppendQuoted(credentials, "username", aUserName);
    credentials.append(", ");
    AppendQuoted(credentials, "realm", realm);
    credentials.append(", ");
    AppendQuoted(credentials, "nonce", nonce);
    credentials.append(", ");
    AppendQuoted(credentials, "uri", uri);
    // Repeated only if the challenge named it; otherwise MD5 is understood on both sides.
    if (algorithm & ALGORITHM_NAMED) {
        credentials.append(", ");
        AppendPlain(credentials, "algorithm",
                    (algorithm & ALGORITHM_MD5_SESS) ? "MD5-sess" : "MD5");
    }
    credentials.append(", ");
    AppendQuoted(credentials, "response", response);
    // Handed back with the value the server gave, and left out when it gave none.
    if (!opaque.empty()) {
        credentials.append(", ");
        AppendQuoted(credentials, "opaque", opaque);
    }
    if (*qopText) {
        credentials.append(", ");
        AppendPlain(credentials, "qop", qopText);
        credentials.append(", ");
        AppendPlain(credentials, "nc", nonceCount);
        credentials.append(", ");
        AppendQuoted(credentials, "cnonce", cnonce);
    }
    return credentials;
}
