#ifndef RLB_TCP_TEST_UTIL_H
#define RLB_TCP_TEST_UTIL_H

#include <cstdlib>
#include <sstream>
#include <string>

#include "util/h/RtMessageBlock.h"

// Bytes written as the wire layouts read: "41 1E 00".
inline std::string Hex(const std::string& text) {
    std::istringstream in(text);
    std::string bytes;
    std::string pair;
    while (in >> pair) bytes += static_cast<char>(strtoul(pair.c_str(), nullptr, 16));
    return bytes;
}

inline std::string ToHex(const std::string& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char c : bytes) {
        if (!text.empty()) text += ' ';
        text += kDigits[c >> 4];
        text += kDigits[c & 0xF];
    }
    return text;
}

// A heap chain of its own that DestroyChained frees, as a connection hands to its send buffer.
inline CRtMessageBlock* NewChain(const std::string& bytes) {
    CRtMessageBlock wrap(static_cast<unsigned>(bytes.size()), bytes.data(), 0,
                         static_cast<unsigned>(bytes.size()));
    return wrap.DuplicateChained();
}

inline std::string Flat(const CRtMessageBlock* chain) {
    return chain ? std::string(chain->FlattenChained()) : std::string();
}

#endif
