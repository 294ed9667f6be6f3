#ifndef I_PING_SERVER_SPEED_SINK_H
#define I_PING_SERVER_SPEED_SINK_H

#include <vector>

#include "util/confcli/PingServerSpeed.h"

// Hears the outcome of a speed ping once: the last pass's measurements, fastest first (the
// list may be empty or miss servers that never answered).
class IPingServerSpeedSink {
public:
    virtual void OnSpeedResult(const std::vector<PingServerSpeed>& aSpeeds) = 0;
    virtual ~IPingServerSpeedSink() {}
};

#endif
