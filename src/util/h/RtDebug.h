#ifndef RT_DEBUG_H
#define RT_DEBUG_H

#include "util/h/RtDefines.h"
#include "util/h/RtLog.h"

// Log sites build their text in a 2048-byte recorder on the stack and hand it to the
// one logger with a level; library code always logs with module 0. A line the logger would
// not write costs the check alone: it is neither formatted nor handed over.
#define RT_LOG_TRACE(level, str)                                        \
    do {                                                                \
        CRtLog* rtLog_ = CRtLog::Instance();                            \
        if (!rtLog_->WritesLevel(level)) break;                         \
        char rtLogBuf_[2048];                                           \
        CRtLog::CRtLogRecorder rtLogRec_(rtLogBuf_, sizeof(rtLogBuf_)); \
        rtLogRec_ << str;                                               \
        rtLog_->TraceString((level), 0, (char*)rtLogRec_);              \
    } while (0)

#define RT_ERROR_TRACE(str) RT_LOG_TRACE(CRtLog::RT_LOG_LEVEL_ERROR, str)
#define RT_WARNING_TRACE(str) RT_LOG_TRACE(CRtLog::RT_LOG_LEVEL_WARNING, str)
#define RT_INFO_TRACE(str) RT_LOG_TRACE(CRtLog::RT_LOG_LEVEL_INFO, str)
#define RT_STATE_TRACE(str) RT_LOG_TRACE(CRtLog::RT_LOG_LEVEL_STATE, str)
#define RT_FUNC_TRACE(str) RT_LOG_TRACE(CRtLog::RT_LOG_LEVEL_FUNC, str)

// The same, ending the line with the object's address as every method's log line does.
#define RT_ERROR_TRACE_THIS(str) RT_ERROR_TRACE(str << " this=" << (const void*)this)
#define RT_WARNING_TRACE_THIS(str) RT_WARNING_TRACE(str << " this=" << (const void*)this)
#define RT_INFO_TRACE_THIS(str) RT_INFO_TRACE(str << " this=" << (const void*)this)
#define RT_STATE_TRACE_THIS(str) RT_STATE_TRACE(str << " this=" << (const void*)this)
#define RT_FUNC_TRACE_THIS(str) RT_FUNC_TRACE(str << " this=" << (const void*)this)

// Assertions never stop the program: they log "path:line Assert failed: expr" at ERROR.
#define RT_ASSERTE(expr)                                                             \
    do {                                                                             \
        if (!(expr)) {                                                               \
            RT_ERROR_TRACE(__FILE__ << ":" << __LINE__ << " Assert failed: " #expr); \
        }                                                                            \
    } while (0)

#define RT_ASSERTE_RETURN(expr, rv)                                                  \
    do {                                                                             \
        if (!(expr)) {                                                               \
            RT_ERROR_TRACE(__FILE__ << ":" << __LINE__ << " Assert failed: " #expr); \
            return rv;                                                               \
        }                                                                            \
    } while (0)

#define RT_ASSERTE_RETURN_VOID(expr)                                                 \
    do {                                                                             \
        if (!(expr)) {                                                               \
            RT_ERROR_TRACE(__FILE__ << ":" << __LINE__ << " Assert failed: " #expr); \
            return;                                                                  \
        }                                                                            \
    } while (0)

#endif
