#include "conference/WebAccess/WebFieldUtil.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <vector>

#include "util/h/RtBase64.h"
#include "util/h/RtDebug.h"
#include "util/security/MD5.h"
#include "util/security/RtCryptoEncrypt.h"

CRtString MD5Field(const CRtString& aText) {
    unsigned char digest[16];
    MD5(aText.data(), static_cast<int>(aText.size()), digest);
    static const char kHex[] = "0123456789ABCDEF";
    CRtString out;
    for (unsigned char byte : digest) {
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0F];
    }
    return out;
}

CRtString AES256Field(const CRtString& aText, unsigned char*& aBuffer, unsigned int& aLength,
                      const CRtString& aKey, bool aEncrypt) {
    CRtString input;
    if (aEncrypt)
        input = aText;
    else
        RtBase64Decode(aText.c_str(), &input);
    if (input.empty()) return CRtString();
    if (!aBuffer || aLength < input.size()) {
        delete[] aBuffer;
        aBuffer = new unsigned char[input.size()];
        aLength = static_cast<unsigned int>(input.size());
    }
    int outLength = 0;
    RtResult rv = RtCryptoEncrypt(reinterpret_cast<const unsigned char*>(input.data()),
                                  static_cast<int>(input.size()),
                                  reinterpret_cast<const unsigned char*>(aKey.data()),
                                  static_cast<int>(aKey.size()), aEncrypt, aBuffer, outLength, true);
    if (RT_FAILED(rv)) {
        RT_ERROR_TRACE("AES256Field, encryption failed. rv=" << rv);
        return CRtString();
    }
    aLength = static_cast<unsigned int>(outLength);
    if (!aEncrypt) return CRtString(reinterpret_cast<const char*>(aBuffer), aLength);
    CRtString text;
    RtBase64Encode(reinterpret_cast<const char*>(aBuffer), aLength, &text);
    return text;
}

bool DirExists(const CRtString& aPath) {
    struct stat st;
    return stat(aPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int MakeDir(const CRtString& aPath) {
    std::vector<CRtString> missing;  // innermost first
    size_t cut = aPath.rfind('/');
    bool found = false;
    CRtString prefix;
    while (cut != CRtString::npos) {
        prefix = aPath.substr(0, cut);
        if (prefix.empty() || DirExists(prefix)) {  // "" is the root of an absolute path
            found = true;
            break;
        }
        missing.push_back(prefix);
        cut = cut ? aPath.rfind('/', cut - 1) : CRtString::npos;
    }
    if (!found && !(!prefix.empty() && prefix.back() == ':')) {
        RT_ERROR_TRACE("MakeDir, Error Dir String:" << aPath);
        return RT_ERROR_INVALID_ARG;
    }
    int result = RT_OK;
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        result = RT_OK;
        if (mkdir(it->c_str(), 0777) != 0 && !DirExists(*it)) {
            RT_ERROR_TRACE("MakeDir, _mkdir Error." << *it);
            result = RT_ERROR_UNEXPECTED;
        }
    }
    return result;
}

CRtString GetTimeStamp() {
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    char text[32];
    int n = snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                     local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    if (n < 0 || n >= static_cast<int>(sizeof(text)))
        RT_WARNING_TRACE("GetTimeStamp, string will be truncated.");
    return CRtString(text);
}

int GetTimezone() {
    tzset();
    return static_cast<int>(timezone);
}

int ParseTime(const CRtString& aText, unsigned int& aTime) {
    struct tm fields = {};
    fields.tm_isdst = 0;
    int read = sscanf(aText.c_str(), "%d-%d-%dT%d:%d:%2d", &fields.tm_year, &fields.tm_mon,
                      &fields.tm_mday, &fields.tm_hour, &fields.tm_min, &fields.tm_sec);
    // A text without even a year, a missing element's among them, is no time: 0, which the
    // callers take for "not set", not the conversion of year 0.
    if (read < 1) {
        aTime = 0;
        return 0;
    }
    fields.tm_year -= 1900;
    fields.tm_mon -= 1;
    // Local standard time less its offset west of UTC is the fields read as UTC: timegm gives
    // that without consulting the zone for every conference of a list.
    aTime = static_cast<unsigned int>(static_cast<long long>(timegm(&fields)));
    return 0;
}
