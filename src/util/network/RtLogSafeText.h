#ifndef RT_LOG_SAFE_TEXT_H
#define RT_LOG_SAFE_TEXT_H

#include <cstddef>

#include "util/h/RtString.h"

// Text from a peer, made fit for one log line: control characters become '?' so that no peer
// can start a line of its own, and the text is cut after aMax characters, marked by "...".
inline CRtString RtLogSafeText(const CRtString& aText, size_t aMax = 256) {
    CRtString safe;
    size_t length = aText.size() < aMax ? aText.size() : aMax;
    safe.reserve(length + 3);
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(aText[i]);
        safe += (c < 0x20 || c == 0x7F) ? '?' : aText[i];
    }
    if (aText.size() > aMax) safe.append("...");
    return safe;
}

#endif
