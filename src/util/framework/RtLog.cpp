// Placeholder until the file logger lands: the recorder and a stderr sink.
#include "RtLog.h"

#include <cstdio>
#include <cstring>

namespace {
const size_t kRecorderReserve = 64;
}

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

CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(const char* s) {
    if (s) Append(s, strlen(s));
    return *this;
}

#define RT_RECORDER_NUMBER(type, dec, hex)                                          \
    CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(type n) {            \
        char tmp[32];                                                               \
        int len = snprintf(tmp, sizeof(tmp), m_bHex ? hex : dec, n);                \
        m_bHex = false;                                                             \
        Append(tmp, len > 0 ? (size_t)len : 0);                                     \
        return *this;                                                               \
    }
RT_RECORDER_NUMBER(char, "%d", "%x")
RT_RECORDER_NUMBER(unsigned char, "%u", "%x")
RT_RECORDER_NUMBER(short, "%d", "%x")
RT_RECORDER_NUMBER(unsigned short, "%u", "%x")
RT_RECORDER_NUMBER(int, "%d", "%x")
RT_RECORDER_NUMBER(unsigned int, "%u", "%x")
RT_RECORDER_NUMBER(long, "%ld", "%lx")
RT_RECORDER_NUMBER(unsigned long, "%lu", "%lx")
RT_RECORDER_NUMBER(long long, "%lld", "%llx")
RT_RECORDER_NUMBER(unsigned long long, "%llu", "%llx")
#undef RT_RECORDER_NUMBER

CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(float f) { return *this << (double)f; }

CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(double d) {
    char tmp[64];
    int len = snprintf(tmp, sizeof(tmp), "%f", d);
    Append(tmp, len > 0 ? (size_t)len : 0);
    return *this;
}

CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(const void* p) {
    char tmp[32];
    int len = snprintf(tmp, sizeof(tmp), "0x%lx", (unsigned long)p);
    Append(tmp, len > 0 ? (size_t)len : 0);
    return *this;
}

CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(const CRtString&) { return *this; }

CRtLog::CRtLogRecorder& CRtLog::CRtLogRecorder::operator<<(_Ordix o) {
    m_bHex = (o == HEX);
    return *this;
}

CRtLog::CRtLog() {}
CRtLog::~CRtLog() {}

CRtLog* CRtLog::Instance() {
    static CRtLog s_log;
    return &s_log;
}

void CRtLog::TraceString(unsigned level, unsigned, const char* text) {
    if (level == RT_LOG_LEVEL_ERROR) fprintf(stderr, "ERROR: %s\n", text);
}
