#include "util/httpcli/SiteLogMask.h"

#include <cctype>

namespace {

bool IsSecretName(const CRtString& aName) {
    CRtString lower;
    for (char c : aName) lower += static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return lower.find("password") != CRtString::npos || lower.find("token") != CRtString::npos ||
           lower.find("secret") != CRtString::npos || lower.find("oldpass") != CRtString::npos ||
           lower.find("newpass") != CRtString::npos;
}

}  // namespace

CRtString MaskSiteSecrets(const CRtString& aText, int aIsQueryOnly) {
    size_t start = 0;
    if (!aIsQueryOnly) {
        size_t question = aText.find('?');
        if (question == CRtString::npos) return aText;
        start = question + 1;
    }
    CRtString out(aText.substr(0, start));
    while (start <= aText.size()) {
        size_t end = aText.find('&', start);
        if (end == CRtString::npos) end = aText.size();
        CRtString pair(aText.substr(start, end - start));
        size_t equals = pair.find('=');
        if (equals != CRtString::npos && IsSecretName(pair.substr(0, equals)))
            pair = pair.substr(0, equals + 1) + "***";
        out += pair;
        if (end < aText.size()) out += '&';
        start = end + 1;
    }
    return out;
}
