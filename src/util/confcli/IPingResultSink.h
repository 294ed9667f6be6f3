#ifndef I_PING_RESULT_SINK_H
#define I_PING_RESULT_SINK_H

#include "util/h/RtString.h"

// Hears a speed probe's measurement of its server.
class IPingResultSink {
public:
    virtual ~IPingResultSink() {}
    virtual void OnResult(const CRtString& aServerAddress, long aMilliseconds) = 0;
};

#endif
