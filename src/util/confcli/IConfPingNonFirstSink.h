#ifndef I_CONF_PING_NON_FIRST_SINK_H
#define I_CONF_PING_NON_FIRST_SINK_H

#include "util/h/RtString.h"

// Hears how a re-join ping ended: exactly one of the two calls.
class IConfPingNonFirstSink {
public:
    virtual void OnPingFailure() = 0;
    virtual void OnPingSuccess(const CRtString& aPubAddr) = 0;

    virtual ~IConfPingNonFirstSink() {}
};

#endif
