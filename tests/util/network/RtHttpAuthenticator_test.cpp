// The Basic and Digest authenticators: scheme selection, step counting, the RFC 2617 example
// computation, the challenge parser, and whole Digest answers checked against an independent
// MD5 (libcrypto's) so that the test never restates the code under test.
#include "util/network/RtHttpAuthenticator.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/LogCapture.h"
#include "support/RtHttpAuthTestUtil.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtHttpAtomList.h"
#include "util/network/RtHttpBasicAuth.h"
#include "util/network/RtHttpDigestAuth.h"
#include "util/network/RtHttpRequestHead.h"

namespace {

using authtest::Param;
using authtest::ParamsOf;

// Sets only the method and the target, so nothing else in the head can influence a test's result.
// Both go into a Digest answer, as the HA2 part of the hash.
CRtHttpRequestHead Request(const CRtHttpAtom& aMethod, const char* aUri) {
    CRtHttpRequestHead head;
    head.SetMethod(aMethod);
    head.SetRequestURI(aUri);
    return head;
}

// Makes a new authenticator for each call, because one object answers a single challenge and
// refuses a second. When no authenticator exists for the scheme it returns a text that no expected
// value equals, so the caller's comparison fails instead of a null pointer being followed.
CRtString Generate(const char* aScheme, const CRtHttpRequestHead& aRequest, const char* aChallenge,
                   const char* aUser, const char* aPassword) {
    CRtAutoPtr<IRtHttpAuthenticator> auth(
        IRtHttpAuthenticator::GetAuthenticatorFromScheme(aScheme));
    if (!auth.Get()) return CRtString("no authenticator");
    return auth->GenerateCredentials(aRequest, aChallenge, aUser, aPassword);
}

// The lookup ignores case but needs the whole word: a missing last letter or a trailing blank
// finds nothing. A null result is the normal answer for an unknown scheme, so callers have to
// check for it.
TEST(HttpAuthenticator, SchemeWordsSelectBasicOrDigestInAnyCase) {
    struct Case {
        const char* scheme;
        const char* chosen;  // null: none
    } cases[] = {
        {"Basic", "Basic"},   {"basic", "Basic"},     {"BASIC", "Basic"}, {"Digest", "Digest"},
        {"dIGEST", "Digest"}, {"Negotiate", nullptr}, {"NTLM", nullptr},  {"Basi", nullptr},
        {"Basic ", nullptr},  {"", nullptr},
    };
    for (const Case& c : cases) {
        CRtAutoPtr<IRtHttpAuthenticator> auth(
            IRtHttpAuthenticator::GetAuthenticatorFromScheme(c.scheme));
        if (!c.chosen) {
            EXPECT_EQ(nullptr, auth.Get()) << c.scheme;
            continue;
        }
        // Ends the test on null, because the lines below call through the pointer.
        ASSERT_NE(nullptr, auth.Get()) << c.scheme;
        // The object reports its own spelling of the scheme, not the caller's: "dIGEST" still
        // gives "Digest".
        EXPECT_STREQ(c.chosen, auth->GetAuthenticateScheme());
        EXPECT_EQ(0u, auth->GetAuthStep());
        EXPECT_FALSE(auth->HaveAuthenticateComplete());
        EXPECT_FALSE(auth->AllowFirstTryWithoutUserName());
        // Basic may be sent again before a challenge; Digest answers one nonce only.
        EXPECT_EQ(c.chosen[0] == 'B' ? 1 : 0, auth->AreCredentialsReusable()) << c.scheme;
    }
}

// Only the space ends the scheme word. A tab does not, so the tabbed row comes back whole, and a
// leading space gives an empty scheme. A challenge without a space is returned entire.
TEST(HttpAuthenticator, SchemeOfAChallengeIsTheTextBeforeTheFirstBlank) {
    struct Case {
        const char* challenge;
        const char* scheme;
    } cases[] = {
        {"Basic realm=\"r\"", "Basic"},         {"Basic", "Basic"}, {" Basic realm=r", ""},
        {"Digest\trealm=r", "Digest\trealm=r"}, {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.scheme, IRtHttpAuthenticator::GetSchemeFromChallenge(c.challenge))
            << c.challenge;
}

// The answer is the word Basic and the Base64 of user, colon and password. A null password counts
// as an empty one, so user "u" gives the encoding of "u:" both times. An empty or null user, or a
// challenge of another scheme, gives an empty string. The challenge's scheme word may be in any
// case, but the answer spells it "Basic".
TEST(HttpBasicAuth, EncodesUserColonPasswordAndRefusesWhatItCannotAnswer) {
    CRtHttpRequestHead get = Request(CRtHttpAtomList::Get, "/");
    struct Case {
        const char* challenge;
        const char* user;
        const char* password;
        const char* value;
    } cases[] = {
        // The example of RFC 2617 section 2.
        {"Basic realm=\"WallyWorld\"", "Aladdin", "open sesame",
         "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ=="},
        {"basic realm=x", "Aladdin", "open sesame", "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ=="},
        {"Basic", "u", "", "Basic dTo="},
        {"Basic", "u", nullptr, "Basic dTo="},
        {"Basic realm=x", "", "p", ""},
        {"Basic realm=x", nullptr, "p", ""},
        {"Digest realm=x", "u", "p", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, Generate("Basic", get, c.challenge, c.user, c.password)) << c.challenge;
}

// The step counter belongs to the object: it goes from 0 to 1 on the first GenerateCredentials()
// call, whatever that call returns, and the object is complete from then on.
TEST(HttpAuthenticator, OneStepPerObjectAndACallBeyondItIsRefused) {
    CRtHttpRequestHead get = Request(CRtHttpAtomList::Get, "/");
    for (const char* scheme : {"Basic", "Digest"}) {
        CRtAutoPtr<IRtHttpAuthenticator> auth(
            IRtHttpAuthenticator::GetAuthenticatorFromScheme(scheme));
        // The scheme word is put in front of the same parameters, so that one loop body can serve
        // both authenticators.
        CRtString challenge = CRtString(scheme) + " realm=\"r\", nonce=\"n\"";
        // A step is used up even when it yields nothing.
        EXPECT_EQ("", auth->GenerateCredentials(get, challenge.c_str(), "", "p"));
        EXPECT_TRUE(auth->HaveAuthenticateComplete());
        EXPECT_EQ(1u, auth->GetAuthStep());

        // Capturing starts after the first call, so an assertion line found below can only come
        // from the second one.
        LogCapture log;
        // This call names a user, unlike the first, so the empty result is due to the used-up step
        // and not to missing input.
        EXPECT_EQ("", auth->GenerateCredentials(get, challenge.c_str(), "u", "p"));
        EXPECT_TRUE(log.ErrorHas("Assert failed: !HaveAuthenticateComplete()")) << scheme;
        // A refused call does not advance the counter.
        EXPECT_EQ(1u, auth->GetAuthStep());
    }
}

TEST(HttpDigestAuth, ReproducesTheExampleOfRfc2617) {
    // RFC 2617 section 3.5.
    const char* nonce = "dcd98b7102dd2f0e8b11d0f600bfb0c093";
    // HA1 is the hash of user, realm and password as hex text. It is handed straight to
    // DigestCalcResponse(), so a wrong byte in either function changes the final response.
    CRtHttpDigestAuth::HASHHEX ha1;
    CRtHttpDigestAuth::DigestCalcHA1("MD5", "Mufasa", "testrealm@host.com", "Circle Of Life", nonce,
                                     "0a4f113b", ha1);
    CRtHttpDigestAuth::HASHHEX response;
    CRtHttpDigestAuth::DigestCalcResponse(ha1, nonce, "00000001", "0a4f113b", "auth", "GET",
                                          "/dir/index.html", response);
    EXPECT_STREQ("6629fae49393a05397450978507c4ef1", response);
}

// For the session variant HA1 is the MD5 of the text hex(MD5("u:r:p")) + ":n:c", so the inner
// digest enters as hex digits and not as raw bytes. The algorithm name is matched without regard
// to case.
TEST(HttpDigestAuth, SessionKeyHashesTheHexOfTheUserDigestWithBothNonces) {
    std::string base = Md5Hex("u:r:p");
    CRtHttpDigestAuth::HASHHEX ha1;
    CRtHttpDigestAuth::DigestCalcHA1("MD5-SESS", "u", "r", "p", "n", "c", ha1);
    EXPECT_EQ(Md5Hex(base + ":n:c"), ha1);
    // With plain MD5 the two nonces passed in have no effect. The same buffer is used again, so
    // the call must overwrite the session value completely.
    CRtHttpDigestAuth::DigestCalcHA1("MD5", "u", "r", "p", "n", "c", ha1);
    EXPECT_EQ(base, ha1);
}

// Names are matched in any case, blanks around the equals sign and empty list items are skipped,
// and unknown parameters are ignored. A repeated parameter is appended to the first, so realm=a,
// realm=b gives "ab". In quoted text a backslash makes the next character literal. An unclosed
// quote, a name without a value and an empty unquoted value are refused.
TEST(HttpDigestAuth, ParsesChallengesAndRefusesMalformedOnes) {
    using D = CRtHttpDigestAuth;
    struct Case {
        const char* challenge;
        // For rows with 0 only this result is checked; their other columns are not compared.
        int ok;
        const char* realm;
        const char* nonce;
        const char* opaque;
        // ALGORITHM_NAMED is set when the challenge carries an algorithm parameter, and it decides
        // whether the answer repeats one. Without the parameter the result is plain MD5. An
        // unsupported name such as SHA-256 leaves ALGORITHM_NAMED alone, and parsing still
        // succeeds; the refusal comes later, in GenerateCredentials().
        uint16_t algorithm;
        // A set of bits, one for each known value in the list. Unknown values are dropped, so
        // "bogus, AUTH" leaves QOP_AUTH, and 0 means that no known value was offered.
        uint16_t qop;
    } cases[] = {
        {"Digest realm=\"testrealm@host.com\", qop=\"auth,auth-int\", "
         "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", "
         "opaque=\"5ccc069c403ebaf9f0171e9517f40e41\"",
         1, "testrealm@host.com", "dcd98b7102dd2f0e8b11d0f600bfb0c093",
         "5ccc069c403ebaf9f0171e9517f40e41", D::ALGORITHM_MD5, D::QOP_AUTH | D::QOP_AUTH_INT},
        {"Digest", 1, "", "", "", D::ALGORITHM_MD5, 0},
        {"Digest ", 1, "", "", "", D::ALGORITHM_MD5, 0},
        {"Digest realm=r,nonce=n, , ", 1, "r", "n", "", D::ALGORITHM_MD5, 0},
        {"Digest REALM = \"a b\" ,NONCE=n", 1, "a b", "n", "", D::ALGORITHM_MD5, 0},
        {"Digest realm=a, realm=b", 1, "ab", "", "", D::ALGORITHM_MD5, 0},
        {"Digest algorithm=md5-SESS", 1, "", "", "", D::ALGORITHM_NAMED | D::ALGORITHM_MD5_SESS, 0},
        {"Digest algorithm=MD5", 1, "", "", "", D::ALGORITHM_NAMED | D::ALGORITHM_MD5, 0},
        {"Digest algorithm=SHA-256", 1, "", "", "", D::ALGORITHM_NAMED, 0},
        {"Digest qop=\"auth-int\"", 1, "", "", "", D::ALGORITHM_MD5, D::QOP_AUTH_INT},
        {"Digest qop=\"bogus, AUTH\"", 1, "", "", "", D::ALGORITHM_MD5, D::QOP_AUTH},
        {"Digest stale=true, domain=\"/x\"", 1, "", "", "", D::ALGORITHM_MD5, 0},
        {"Digest realm=\"a\\\"b\\\\\"", 1, "a\"b\\", "", "", D::ALGORITHM_MD5, 0},
        {"Digest realm=\"open", 0, "", "", "", D::ALGORITHM_MD5, 0},
        {"Digest realm=\"a\\\"", 0, "", "", "", D::ALGORITHM_MD5, 0},
        {"Digest realm=r, nonce", 0, "r", "", "", D::ALGORITHM_MD5, 0},
        {"Digest realm=", 0, "", "", "", D::ALGORITHM_MD5, 0},
    };
    for (const Case& c : cases) {
        CRtString realm, nonce, opaque;
        // Both start with a value that no row expects, so a parser that left an output unwritten
        // for an absent parameter would fail the comparison.
        uint16_t algorithm = 0xFFFF, qop = 0xFFFF;
        EXPECT_EQ(c.ok, D::ParseChallenge(c.challenge, realm, nonce, opaque, algorithm, qop))
            << c.challenge;
        if (!c.ok) continue;
        EXPECT_EQ(c.realm, realm) << c.challenge;
        EXPECT_EQ(c.nonce, nonce) << c.challenge;
        EXPECT_EQ(c.opaque, opaque) << c.challenge;
        EXPECT_EQ(c.algorithm, algorithm) << c.challenge;
        EXPECT_EQ(c.qop, qop) << c.challenge;
    }
}

// A whole Digest answer, checked parameter by parameter and by recomputing the response from
// the cnonce it carries.
TEST(HttpDigestAuth, AnswersEachChallengeWithTheParametersRfc2617Asks) {
    struct Case {
        const char* challenge;
        bool qop;               // qop, nc and cnonce present
        const char* algorithm;  // null: no algorithm parameter
        const char* opaque;     // null: no opaque parameter
    } cases[] = {
        {"Digest realm=\"r\", nonce=\"n\", qop=\"auth,auth-int\", opaque=\"o\"", true, nullptr,
         "o"},
        {"Digest realm=\"r\", nonce=\"n\", qop=\"auth-int\"", false, nullptr, nullptr},
        {"Digest realm=\"r\", nonce=\"n\", opaque=\"\"", false, nullptr, nullptr},
        {"Digest realm=\"r\", nonce=\"n\", algorithm=MD5, qop=auth", true, "MD5", nullptr},
        {"Digest realm=\"r\", nonce=\"n\", algorithm=MD5-sess, qop=auth", true, "MD5-sess",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.challenge);
        // The query is part of the target on purpose: both the uri parameter and the hash must
        // include it.
        CRtHttpRequestHead get = Request(CRtHttpAtomList::Get, "/dir/index.html?a=b");
        std::string value = Generate("Digest", get, c.challenge, "Mufasa", "Circle Of Life");
        std::string scheme;
        std::map<std::string, Param> p = ParamsOf(value, scheme);
        EXPECT_EQ("Digest", scheme);
        EXPECT_EQ("Mufasa", p["username"].value);
        EXPECT_EQ("r", p["realm"].value);
        EXPECT_EQ("n", p["nonce"].value);
        EXPECT_EQ("/dir/index.html?a=b", p["uri"].value);
        // These values are sent as quoted strings, whereas qop is checked further down to be a
        // bare word.
        EXPECT_TRUE(p["username"].quoted && p["realm"].quoted && p["nonce"].quoted &&
                    p["uri"].quoted && p["response"].quoted);
        // The presence of a parameter has to be tested with count() before it is read, because
        // operator[] on the map inserts a missing key and a later count() would then find it.
        EXPECT_EQ(c.algorithm != nullptr, p.count("algorithm") == 1);
        if (c.algorithm) {
            EXPECT_EQ(c.algorithm, p["algorithm"].value);
        }
        EXPECT_EQ(c.opaque != nullptr, p.count("opaque") == 1);
        if (c.opaque) {
            EXPECT_EQ(c.opaque, p["opaque"].value);
        }
        // The three parameters come together or not at all, so the sum is 3 or 0. A challenge
        // offering only auth-int is answered in the older form without qop.
        EXPECT_EQ(c.qop ? 3u : 0u, p.count("qop") + p.count("nc") + p.count("cnonce"));

        std::string ha1 = Md5Hex("Mufasa:r:Circle Of Life");
        std::string ha2 = Md5Hex("GET:/dir/index.html?a=b");
        std::string expected;
        if (c.qop) {
            EXPECT_EQ("auth", p["qop"].value);
            EXPECT_FALSE(p["qop"].quoted);
            EXPECT_EQ("00000001", p["nc"].value);
            std::string cnonce = p["cnonce"].value;
            // The client nonce is 16 lowercase hex digits. It is random to the test, which
            // therefore reads it from the answer and puts it into the expected hash.
            EXPECT_EQ(16u, cnonce.size());
            EXPECT_EQ(std::string::npos, cnonce.find_first_not_of("0123456789abcdef"));
            // The session HA1 depends on the client nonce, so it can be computed only after that
            // has been read. The null check must come first, since a std::string cannot be built
            // from a null pointer.
            if (c.algorithm && std::string(c.algorithm) == "MD5-sess")
                ha1 = Md5Hex(ha1 + ":n:" + cnonce);
            expected = Md5Hex(ha1 + ":n:00000001:" + cnonce + ":auth:" + ha2);
        } else {
            // Without qop the hash covers only HA1, the nonce and HA2; the counter and the client
            // nonce are left out, as they are not sent either.
            expected = Md5Hex(ha1 + ":n:" + ha2);
        }
        EXPECT_EQ(expected, p["response"].value);
    }
}

// A CONNECT target of host and port and a full URL must both appear unchanged in the uri parameter
// and in the hash. Shortening the URL to its path in just one of the two places would make the
// response wrong.
TEST(HttpDigestAuth, SignsTheRequestTargetAsTheRequestLineCarriesIt) {
    struct Case {
        const CRtHttpAtom& method;
        const char* uri;
    } cases[] = {
        {CRtHttpAtomList::Connect, "example.test:443"},
        {CRtHttpAtomList::Post, "http://example.test/a?b=c"},
    };
    for (const Case& c : cases) {
        CRtHttpRequestHead head = Request(c.method, c.uri);
        std::string value = Generate("Digest", head, "Digest realm=\"r\", nonce=\"n\"", "u", "p");
        std::string scheme;
        std::map<std::string, Param> p = ParamsOf(value, scheme);
        EXPECT_EQ(c.uri, p["uri"].value);
        // HA2 is the MD5 of method, colon and target. The colon inside "example.test:443" is
        // hashed as it stands.
        std::string ha2 = Md5Hex(std::string(c.method.get()) + ":" + c.uri);
        EXPECT_EQ(Md5Hex(Md5Hex("u:r:p") + ":n:" + ha2), p["response"].value);
    }
}

// The realm arrives escaped, is parsed to a"b, and is escaped again when written out. The hash
// uses the plain texts of user and realm, because the other side computes it from the values and
// not from their quoted form.
TEST(HttpDigestAuth, QuotesAndBackslashesInValuesAreEscapedAndSignedUnescaped) {
    CRtHttpRequestHead get = Request(CRtHttpAtomList::Get, "/");
    std::string value =
        Generate("Digest", get, "Digest realm=\"a\\\"b\", nonce=\"n\"", "us\"er\\", "p");
    // Looks at the raw answer rather than at the parsed parameters, so that the backslashes
    // themselves are checked.
    EXPECT_NE(std::string::npos, value.find("username=\"us\\\"er\\\\\""));
    EXPECT_NE(std::string::npos, value.find("realm=\"a\\\"b\""));
    std::string scheme;
    std::map<std::string, Param> p = ParamsOf(value, scheme);
    EXPECT_EQ(Md5Hex(Md5Hex("us\"er\\:a\"b:p") + ":n:" + Md5Hex("GET:/")), p["response"].value);
}

// Each refusal gives an empty string. The unsupported algorithm and the malformed challenge also
// write an error line, which tells a maintainer why no credentials were sent.
TEST(HttpDigestAuth, RefusesWhatItCannotAnswerAndLogsWhy) {
    CRtHttpRequestHead get = Request(CRtHttpAtomList::Get, "/");
    // The target is never set on this head. Digest has nothing to sign without one, so it must
    // refuse.
    CRtHttpRequestHead noUri;
    noUri.SetMethod(CRtHttpAtomList::Get);
    struct Case {
        const CRtHttpRequestHead& request;
        const char* challenge;
        const char* user;
        const char* errorLine;  // null: refused without an error line
    } cases[] = {
        {get, "Digest realm=r, algorithm=SHA-256", "u",
         "unsupported algorithm requested by Digest authentication"},
        {get, "Digest realm=\"r", "u", "ParseChallenge() failed!"},
        {get, "Basic realm=r", "u", nullptr},
        {get, "Digest realm=r", "", nullptr},
        {noUri, "Digest realm=r", "u", nullptr},
    };
    for (const Case& c : cases) {
        // A capture for each row keeps the error line of one row from satisfying the next.
        LogCapture log;
        EXPECT_EQ("", Generate("Digest", c.request, c.challenge, c.user, "p")) << c.challenge;
        if (c.errorLine) {
            EXPECT_TRUE(log.ErrorHas(c.errorLine)) << c.challenge;
        }
    }
}

TEST(HttpDigestAuth, ClientNoncesDifferFromObjectToObject) {
    CRtHttpRequestHead get = Request(CRtHttpAtomList::Get, "/");
    std::string scheme;
    // The challenge offers qop=auth because otherwise the answer carries no cnonce at all.
    // Generate() builds a new object each time, so the two values come from separate
    // authenticators.
    std::string first =
        ParamsOf(Generate("Digest", get, "Digest qop=auth", "u", "p"), scheme)["cnonce"].value;
    std::string second =
        ParamsOf(Generate("Digest", get, "Digest qop=auth", "u", "p"), scheme)["cnonce"].value;
    // The length check rules out a missing value before the two are compared.
    EXPECT_EQ(16u, first.size());
    EXPECT_NE(first, second);
}

TEST(HttpAuthenticator, PasswordsNeverReachTheLog) {
    CRtHttpRequestHead get = Request(CRtHttpAtomList::Get, "/");
    LogCapture log;
    Generate("Basic", get, "Basic realm=r", "someone", "pw-Zq81x");
    Generate("Digest", get, "Digest realm=r, qop=auth", "someone", "pw-Zq81x");
    // Shows that the capture really receives the authenticators' lines; without it, the search for
    // the password could succeed on an empty log.
    EXPECT_NE(std::string::npos, log.Info().find("Username=someone"));
    EXPECT_EQ(std::string::npos, (log.Info() + log.Error()).find("pw-Zq81x"));
}

}  // namespace
