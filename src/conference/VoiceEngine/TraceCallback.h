#ifndef VOE_TRACE_CALLBACK_H
#define VOE_TRACE_CALLBACK_H

#include "conference/VoiceEngine/VoeTypes.h"

namespace voe {

// Receives the engine's trace lines that pass its filter, from whichever engine thread reports.
class TraceCallback {
public:
    virtual void Print(TraceLevel level, const char* message, int length) = 0;

protected:
    virtual ~TraceCallback() {}
};

}  // namespace voe

#endif
