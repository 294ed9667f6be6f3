#include <cstdio>
#include <cstring>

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
CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::AppendInteger(const char* decimal, const char* hex,
                                                              T n) {
    char text[32];
    int len = snprintf(text, sizeof(text), m_bHex ? hex : decimal, n);
    m_bHex = false;
    if (len > 0) Append(text, static_cast<size_t>(len));
    return *this;
}

CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(const char* s) {
    if (s) Append(s, strlen(s));
    return *this;
}

CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(const CRtString& s) {
    return *this << s.c_str();
}

// Characters print as their numeric code, like every other small integer.
CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(char c) {
    return AppendInteger<int>("%d", "%x", c);
}
CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(unsigned char c) {
    return AppendInteger<int>("%d", "%x", c);
}
CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(short n) {
    return AppendInteger<int>("%d", "%x", n);
}
CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(unsigned short n) {
    return AppendInteger<int>("%d", "%x", n);
}
CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(int n) {
    return AppendInteger("%d", "%x", n);
}
CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(unsigned int n) {
    return AppendInteger("%u", "%x", n);
}
CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(long n) {
    return AppendInteger("%ld", "%lx", n);
}
CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(unsigned long n) {
    return AppendInteger("%lu", "%lx", n);
}
CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(long long n) {
    return AppendInteger("%lld", "%llx", n);
}
CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(unsigned long long n) {
    return AppendInteger("%llu", "%llx", n);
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
    char text[32];
    int len = snprintf(text, sizeof(text), "0x%lx", reinterpret_cast<unsigned long>(p));
    if (len > 0) Append(text, static_cast<size_t>(len));
    return *this;
}

CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(_Ordix o) {
    m_bHex = (o == HEX);
    return *this;
}
