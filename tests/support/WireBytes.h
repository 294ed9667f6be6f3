#ifndef WIRE_BYTES_H
#define WIRE_BYTES_H

#include <string>
#include <vector>

// Expected PDU bytes spelled field by field, little-endian, the way the wire layouts read.
class WireBytes {
public:
    WireBytes& u8(unsigned value) { return Put(value, 1); }
    WireBytes& u16(unsigned value) { return Put(value, 2); }
    WireBytes& u32(unsigned value) { return Put(value, 4); }
    WireBytes& i32(int value) { return Put(static_cast<unsigned>(value), 4); }
    WireBytes& u64(unsigned long long value) { return Put(value, 8); }
    WireBytes& raw(const std::string& bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // A u16 length and the bytes.
    WireBytes& str(const std::string& text) { return u16(text.size()).raw(text); }
    // An identifier as it travels: the packed value, then the 64-bit virtual address.
    WireBytes& sid(unsigned packed, unsigned long long virtualIp = 0) {
        return u32(packed).u64(virtualIp);
    }

    const std::vector<unsigned char>& Bytes() const { return m_bytes; }
    std::string Text() const { return std::string(m_bytes.begin(), m_bytes.end()); }
    size_t Size() const { return m_bytes.size(); }

private:
    WireBytes& Put(unsigned long long value, int width) {
        for (int i = 0; i < width; ++i)
            m_bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
        return *this;
    }

    std::vector<unsigned char> m_bytes;
};

#endif
