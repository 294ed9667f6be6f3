/*
 * Turns bytes into hexadecimal text and back, two digits to a byte, the high half first.
 */
#ifndef HEX_TEXT_H
#define HEX_TEXT_H

#include <string>

// Lower-case hexadecimal of bytes, and bytes of a hexadecimal text, for digest vectors.
inline std::string ToHex(const unsigned char* bytes, size_t length) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0f];
    }
    return text;
}

inline std::string ToHex(const std::string& bytes) {
    return ToHex(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

inline std::string FromHex(const std::string& text) {
    std::string bytes;
    // An odd last digit is dropped: "abc" gives the single byte 0xab. A pair without a hexadecimal
    // digit makes stoi throw.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

#endif
