#ifndef WEB_URL_DECODE_H
#define WEB_URL_DECODE_H

#include "util/h/RtString.h"

// Decodes "%XY" and "+" of a site text, then turns every "0x0D" into a line feed. A "%" with
// fewer than two characters after it is kept as it is.
CRtString URLDecode(const CRtString& aText);
// The byte of two hexadecimal digits; an invalid digit's -1 spreads into the bits.
int Str2Bin(const char* aDigits);
// 0 to 15, or -1.
int Char2Int(char aDigit);

#endif
