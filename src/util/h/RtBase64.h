#ifndef RT_BASE64_H
#define RT_BASE64_H

#include "util/h/RtString.h"

// Base64 of RFC 4648 with the standard alphabet, without line breaks.

// Replaces *out with the Base64 text of count bytes, "=" filled to a multiple of four.
void RtBase64Encode(const char* bytes, unsigned int count, CRtString* out);

// Replaces *out with the bytes decoded from text: leading spaces and tabs are skipped, and the
// text ends at the first character outside the alphabet ("=", a line break, a blank, the NUL).
// Malformed text is not reported: a single leftover character decodes to nothing.
void RtBase64Decode(const char* text, CRtString* out);

#endif
