#ifndef VOE_ENGINE_TRACE_H
#define VOE_ENGINE_TRACE_H

#include "conference/VoiceEngine/TraceCallback.h"
#include "util/h/RtMutex.h"

namespace voe {

// The engine's trace: lines whose level passes the filter go to the registered callback. Any
// thread may write; a line is formatted into a stack buffer, so writing never allocates. The
// capture thread does not write per block.
class EngineTrace {
public:
    void SetFilter(unsigned filter);
    void SetCallback(TraceCallback* callback);
    void Write(TraceLevel level, const char* format, ...) __attribute__((format(printf, 3, 4)));

private:
    CRtMutexThread m_mutex;
    unsigned m_filter RT_GUARDED_BY(m_mutex) = kTraceWarning | kTraceError;
    TraceCallback* m_callback RT_GUARDED_BY(m_mutex) = nullptr;
};

}  // namespace voe

#endif
