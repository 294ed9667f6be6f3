#include "conference/WebAccess/WebAccessKey.h"

#include "util/h/RtConfig.h"
#include "util/h/RtDebug.h"

namespace {

// Every site of this system decrypts with this text unless both sides are configured otherwise.
const char kDefaultWebAccessKey[] = "8f2b6c0e4a9d1f3b7c5e2a8d0b4f6e1c";

}  // namespace

bool IsWebAccessKeyText(const CRtString& aText) {
    if (aText.size() != 32) return false;
    for (char c : aText)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

CRtString WebAccessKey() {
    char text[64];
    if (get_string_param("WEBACCESS", "AES_KEY", text, sizeof(text))) {
        if (IsWebAccessKeyText(text)) return CRtString(text);
        RT_WARNING_TRACE(
            "WebAccessKey, AES_KEY is not 32 lower-case hexadecimal digits, using the default.");
    }
    return CRtString(kDefaultWebAccessKey);
}
