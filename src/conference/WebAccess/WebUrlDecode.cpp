/*
 * Decodes in one pass over the input, so a "%" that comes out of an escape is not decoded again.
 */
#include "conference/WebAccess/WebUrlDecode.h"

#include "conference/WebAccess/WebReplyRules.h"

int Char2Int(char aDigit) {
    if (aDigit >= '0' && aDigit <= '9') return aDigit - '0';
    if (aDigit >= 'a' && aDigit <= 'f') return aDigit - 'a' + 10;
    if (aDigit >= 'A' && aDigit <= 'F') return aDigit - 'A' + 10;
    return -1;
}

int Str2Bin(const char* aDigits) {
    return static_cast<signed char>((Char2Int(aDigits[0]) * 16) | Char2Int(aDigits[1]));
}

CRtString URLDecode(const CRtString& aText) {
    CRtString out;
    for (size_t i = 0; i < aText.size(); ++i) {
        char c = aText[i];
        if (c == '%' && aText.size() - i >= 3) {
            // "%41" gives 4 * 16 | 1 = 65, the letter A; the loop's own increment then passes the
            // last digit.
            out += static_cast<char>(Str2Bin(aText.c_str() + i + 1));
            i += 2;
        } else if (c == '+') {
            out += ' ';
        } else {
            out += c;
        }
    }
    // Runs on the decoded text, so a "0x0D" that was itself escaped is replaced too.
    StrReplace(out, "0x0D", "\n");
    return out;
}
