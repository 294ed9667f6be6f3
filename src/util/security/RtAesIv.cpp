/*
 * Supplies the AES vector by turning hexadecimal text into bytes. The first RtAesIv() call builds
 * one static object, which tries the configured text and falls back to the built-in one; later
 * calls return the same bytes.
 */
#include "util/security/RtAesIv.h"

#include <cstring>

#include "util/h/RtConfig.h"
#include "util/h/RtDebug.h"

namespace {

// The value every peer uses unless configured otherwise; changing it breaks interop.
const char kDefaultAesIvHex[] = "31415926535897932384626433832795";

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct AesIv {
    unsigned char bytes[RT_AES_IV_SIZE];

    AesIv() {
        char hex[64];
        if (get_string_param("SECURITY", "AES_IV", hex, sizeof(hex))) {
            if (RtParseAesIv(hex, bytes)) {
                RT_INFO_TRACE("RtAesIv, using the configured AES_IV.");
                return;
            }
            RT_WARNING_TRACE("RtAesIv, AES_IV is not 32 hexadecimal digits, using the default.");
        }
        RtParseAesIv(kDefaultAesIvHex, bytes);
    }
};

}  // namespace

bool RtParseAesIv(const char* hex, unsigned char iv[RT_AES_IV_SIZE]) {
    if (!hex || strlen(hex) != 2 * RT_AES_IV_SIZE) return false;
    // Digits are gathered in a local array, so a bad one late in the text cannot leave iv half
    // written.
    unsigned char parsed[RT_AES_IV_SIZE];
    for (int i = 0; i < RT_AES_IV_SIZE; ++i) {
        int high = HexDigitValue(hex[2 * i]);
        int low = HexDigitValue(hex[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        // For the pair "3f", high is 3 and low is 15, giving 3 << 4 | 15 = 63.
        parsed[i] = static_cast<unsigned char>(high << 4 | low);
    }
    memcpy(iv, parsed, sizeof(parsed));
    return true;
}

const unsigned char* RtAesIv() {
    static const AesIv s_iv;
    return s_iv.bytes;
}
