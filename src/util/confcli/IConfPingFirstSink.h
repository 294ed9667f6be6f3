#ifndef I_CONF_PING_FIRST_SINK_H
#define I_CONF_PING_FIRST_SINK_H

#include "Common/GcClientPdu/IspPingServersInfo.h"
#include "util/h/RtString.h"

// Hears how a first-join ping ended: exactly one of the two calls.
class IConfPingFirstSink {
public:
    virtual void OnPingFailure() = 0;
    virtual void OnPingSuccess(const CRtString& aPubAddr,
                               const IspPingServersInfo& aIspServers) = 0;

    virtual ~IConfPingFirstSink() {}
};

#endif
