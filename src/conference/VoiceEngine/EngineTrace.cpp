#include "conference/VoiceEngine/EngineTrace.h"

#include <cstdarg>
#include <cstdio>

namespace voe {

void EngineTrace::SetFilter(unsigned filter) {
    CRtMutexGuardT<CRtMutexThread> lock(m_mutex);
    m_filter = filter;
}

void EngineTrace::SetCallback(TraceCallback* callback) {
    CRtMutexGuardT<CRtMutexThread> lock(m_mutex);
    m_callback = callback;
}

void EngineTrace::Write(TraceLevel level, const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    int length = vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    if (length < 0) return;
    if (length >= static_cast<int>(sizeof(line))) length = sizeof(line) - 1;
    // The callback runs under the lock so that it cannot be replaced while it prints.
    CRtMutexGuardT<CRtMutexThread> lock(m_mutex);
    if (m_callback && (m_filter & level)) m_callback->Print(level, line, length);
}

}  // namespace voe
