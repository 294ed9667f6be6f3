#ifndef RT_HTTP_AUTH_TEST_UTIL_H
#define RT_HTTP_AUTH_TEST_UTIL_H

#include <map>
#include <string>

#include "support/Md5Hex.h"

// Checks of credentials as a server reads them, written from RFC 2617 with libcrypto's MD5, so
// that no test restates the code under test.
namespace authtest {

struct Param {
    std::string value;  // quoted values unescaped
    bool quoted;
};

// The parameters of a credentials value behind its scheme word, which goes to aScheme.
inline std::map<std::string, Param> ParamsOf(const std::string& aValue, std::string& aScheme) {
    std::map<std::string, Param> params;
    size_t p = aValue.find(' ');
    aScheme = aValue.substr(0, p);
    while (p != std::string::npos && p < aValue.size()) {
        while (p < aValue.size() && (aValue[p] == ' ' || aValue[p] == ',')) ++p;
        size_t eq = aValue.find('=', p);
        if (eq == std::string::npos) break;
        std::string name = aValue.substr(p, eq - p);
        p = eq + 1;
        Param param{"", false};
        if (p < aValue.size() && aValue[p] == '"') {
            param.quoted = true;
            for (++p; p < aValue.size() && aValue[p] != '"'; ++p) {
                if (aValue[p] == '\\') ++p;
                param.value += aValue[p];
            }
            ++p;
        } else {
            size_t end = aValue.find(',', p);
            param.value = aValue.substr(p, end == std::string::npos ? std::string::npos : end - p);
            p = end;
        }
        params[name] = param;
    }
    return params;
}

// The value of a header in a request's bytes, or "" without it.
inline std::string HeaderOf(const std::string& aRequest, const std::string& aName) {
    std::string key = "\r\n" + aName + ": ";
    size_t at = aRequest.find(key);
    if (at == std::string::npos) return std::string();
    at += key.size();
    return aRequest.substr(at, aRequest.find("\r\n", at) - at);
}

// Whether the request carries, in aHeader, Digest credentials that a server with this user,
// realm, password and nonce accepts: the signed target is the one on the request line.
inline bool DigestAccepted(const std::string& aRequest, const std::string& aHeader,
                           const std::string& aUser, const std::string& aRealm,
                           const std::string& aPassword, const std::string& aNonce) {
    std::string scheme;
    std::map<std::string, Param> p = ParamsOf(HeaderOf(aRequest, aHeader), scheme);
    size_t methodEnd = aRequest.find(' ');
    size_t targetEnd = aRequest.find(' ', methodEnd + 1);
    std::string method = aRequest.substr(0, methodEnd);
    std::string target = aRequest.substr(methodEnd + 1, targetEnd - methodEnd - 1);
    if (scheme != "Digest" || p["username"].value != aUser || p["realm"].value != aRealm ||
        p["nonce"].value != aNonce || p["uri"].value != target)
        return false;
    std::string ha1 = Md5Hex(aUser + ":" + aRealm + ":" + aPassword);
    std::string ha2 = Md5Hex(method + ":" + target);
    std::string expected = p.count("qop")
                               ? Md5Hex(ha1 + ":" + aNonce + ":" + p["nc"].value + ":" +
                                        p["cnonce"].value + ":" + p["qop"].value + ":" + ha2)
                               : Md5Hex(ha1 + ":" + aNonce + ":" + ha2);
    return p["response"].value == expected;
}

}  // namespace authtest

#endif
