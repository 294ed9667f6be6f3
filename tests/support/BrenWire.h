#ifndef BREN_WIRE_H
#define BREN_WIRE_H

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

#include "util/h/RtMessageBlock.h"

// Little helpers to write expected wire bytes the way the protocol describes them, and to feed
// bytes to decoders from a buffer of exactly their size, so that a read past the data is
// caught by the address sanitizer.
namespace wire {

inline std::string Bytes(std::initializer_list<int> bytes) {
    std::string out;
    for (int b : bytes) out += static_cast<char>(b);
    return out;
}

inline std::string Le16(unsigned value) {
    return Bytes({int(value & 0xFF), int(value >> 8 & 0xFF)});
}

inline std::string Le32(unsigned value) { return Le16(value & 0xFFFF) + Le16(value >> 16); }

inline std::string Le64(unsigned long long value) {
    return Le32(static_cast<unsigned>(value)) + Le32(static_cast<unsigned>(value >> 32));
}

// A string field: u16 length, then the bytes.
inline std::string Str(const std::string& text) {
    return Le16(static_cast<unsigned>(text.size())) + text;
}

// An identifier: the packed u32, then the 64-bit virtual IP.
inline std::string Sid(unsigned packed, unsigned long long virtualIP = 0) {
    return Le32(packed) + Le64(virtualIP);
}

inline std::string Zeros(size_t count) { return std::string(count, '\0'); }

// The plain 32-byte header.
inline std::string Header(unsigned type, const std::string& dst = Sid(0),
                          const std::string& src = Sid(0), unsigned dataFlag = 1,
                          unsigned priority = 1) {
    return Le16(type) + dst + src + Le32(dataFlag) + Le16(priority);
}

inline std::string Hex(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char c : bytes) {
        if (!text.empty()) text += ' ';
        text += kDigits[c >> 4];
        text += kDigits[c & 0x0F];
    }
    return text;
}

// Received bytes in a heap buffer of exactly their size, wrapped by a block without a copy.
class Received {
public:
    explicit Received(const std::string& bytes)
        : m_bytes(new char[bytes.size() ? bytes.size() : 1]),
          m_block(static_cast<unsigned>(bytes.size()), Fill(m_bytes.get(), bytes), 0,
                  static_cast<unsigned>(bytes.size())) {}

    CRtMessageBlock& Block() { return m_block; }
    unsigned Unread() const { return m_block.GetChainedLength(); }

private:
    static const char* Fill(char* buffer, const std::string& bytes) {
        memcpy(buffer, bytes.data(), bytes.size());
        return buffer;
    }

    std::unique_ptr<char[]> m_bytes;
    CRtMessageBlock m_block;
};

// Encodes into a block of GetLength() bytes, as a sender does, and returns every byte of the
// chain, payload chained behind included. The result code goes to `rv`.
template <class Encodable>
std::string Encode(const Encodable& value, int* rv = nullptr) {
    CRtMessageBlock block(value.GetLength() ? value.GetLength() : 1);
    int result = value.Encode(block);
    if (rv) *rv = result;
    std::string bytes = block.FlattenChained();
    EXPECT_LE(block.GetTopLevelLength(), value.GetLength()) << "GetLength below what Encode wrote";
    return bytes;
}

}  // namespace wire

#endif
