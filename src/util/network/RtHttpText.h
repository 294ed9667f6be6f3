#ifndef RT_HTTP_TEXT_H
#define RT_HTTP_TEXT_H

#include <climits>
#include <cstdlib>

#include "util/h/RtString.h"

// Small checks and conversions on the texts of the HTTP stack.

// The number at the start of the text the way atoi reads it (leading white space, a sign,
// digits), held at the ends of the int range instead of overflowing.
inline int RtHttpAtoi(const char* aText) {
    long value = strtol(aText, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// CR, LF or NUL: a text holding one cannot be written into a single head line.
inline bool RtHttpHasLineBreak(const CRtString& aText) {
    for (char c : aText) {
        if (c == '\r' || c == '\n' || c == '\0') return true;
    }
    return false;
}

// A space or a control character: a text holding one cannot be one token of a request line.
inline bool RtHttpHasBlankOrControl(const CRtString& aText) {
    for (char c : aText) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return true;
    }
    return false;
}

#endif
