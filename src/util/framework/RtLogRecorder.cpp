#include <cstdio>
#include <cstring>
#include <type_traits>

#include "util/h/RtLog.h"
#include "util/h/RtString.h"

namespace {
// Room kept free at the end of every recorder: a 2048-byte one holds 1984 characters.
const size_t kRecorderReserve = 64;
}  // namespace

CRtLog::CRtLogRecorder::CRtLogRecorder(char* buffer, size_t size)
    : m_pBuffer(buffer), m_nSize(size), m_nWritten(0), m_bHex(false) {
    if (m_pBuffer && m_nSize) m_pBuffer[0] = '\0';
}

void CRtLog::CRtLogRecorder::Append(const char* text, size_t len) {
    if (!m_pBuffer || m_nSize <= kRecorderReserve) return;
    size_t room = m_nSize - kRecorderReserve - m_nWritten;
    if (len > room) len = room;
    memcpy(m_pBuffer + m_nWritten, text, len);
    m_nWritten += len;
    m_pBuffer[m_nWritten] = '\0';
}

template <typename T>
CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::AppendInteger(T n) {
    // Written by hand: the formatting functions cost more than the rest of a line.
    typedef typename std::make_unsigned<T>::type Unsigned;
    char text[32];
    char* end = text + sizeof(text);
    char* at = end;
    if (m_bHex) {
        Unsigned value = static_cast<Unsigned>(n);
        do {
            *--at = "0123456789abcdef"[value & 0xF];
            value >>= 4;
        } while (value);
    } else {
        const bool negative = n < 0;
        Unsigned value =
            negative ? Unsigned(0) - static_cast<Unsigned>(n) : static_cast<Unsigned>(n);
        do {
            *--at = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value);
        if (negative) *--at = '-';
    }
    m_bHex = false;
    Append(at, static_cast<size_t>(end - at));
    return *this;
}

CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(const char* s) {
    if (s) Append(s, strlen(s));
    return *this;
}

CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(const CRtString& s) {
    return *this << s.c_str();
}

CRtLogPeerText RtPeerText(const CRtString& aText) {
    return CRtLogPeerText{aText.data(), aText.size()};
}

CRtLogPeerText RtPeerText(const char* aText) {
    return CRtLogPeerText{aText, aText ? strlen(aText) : 0};
}

CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(const CRtLogPeerText& t) {
    if (!t.text) return *this;
    // Escaped in runs: the bytes between two that need an escape go in one copy.
    const char* run = t.text;
    const char* end = t.text + t.length;
    for (const char* at = t.text; at < end; ++at) {
        const unsigned char c = static_cast<unsigned char>(*at);
        if (c >= 0x20 && c != 0x7f && c != '\\') continue;
        Append(run, static_cast<size_t>(at - run));
        run = at + 1;
        char escape[4] = {'\\', 0, 0, 0};
        size_t length = 2;
        switch (c) {
            case '\n':
                escape[1] = 'n';
                break;
            case '\r':
                escape[1] = 'r';
                break;
            case '\t':
                escape[1] = 't';
                break;
            case '\\':
                escape[1] = '\\';
                break;
            default:
                escape[1] = 'x';
                escape[2] = "0123456789abcdef"[c >> 4];
                escape[3] = "0123456789abcdef"[c & 0xF];
                length = 4;
        }
        // An escape is written whole or not at all, so that a cut line never ends in half of one.
        if (m_nWritten + length + kRecorderReserve > m_nSize) return *this;
        Append(escape, length);
    }
    Append(run, static_cast<size_t>(end - run));
    return *this;
}

// Characters print as their numeric code, like every other small integer.
CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(char c) { return AppendInteger<int>(c); }
CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(unsigned char c) {
    return AppendInteger<int>(c);
}
CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(short n) {
    return AppendInteger<int>(n);
}
CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(unsigned short n) {
    return AppendInteger<int>(n);
}
CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(int n) { return AppendInteger(n); }
CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(unsigned int n) {
    return AppendInteger(n);
}
CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(long n) { return AppendInteger(n); }
CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(unsigned long n) {
    return AppendInteger(n);
}
CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(long long n) { return AppendInteger(n); }
CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(unsigned long long n) {
    return AppendInteger(n);
}

// Floating point ignores the hexadecimal flag and leaves it for the next integer.
CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(float f) {
    return *this << static_cast<double>(f);
}
CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(double d) {
    char text[512];  // the widest double in "%f" takes 317 characters
    int len = snprintf(text, sizeof(text), "%f", d);
    if (len > 0) Append(text, static_cast<size_t>(len));
    return *this;
}

CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(const void* p) {
    const bool hex = m_bHex;
    Append("0x", 2);
    m_bHex = true;
    AppendInteger(reinterpret_cast<unsigned long>(p));
    m_bHex = hex;
    return *this;
}

CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(_Ordix o) {
    m_bHex = (o == HEX);
    return *this;
}
