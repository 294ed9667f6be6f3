#ifndef IRT_IM_CONNECTOR_SINK_H
#define IRT_IM_CONNECTOR_SINK_H

#include "util/h/RtString.h"

class CRtIMConnector;

// What a connect tells the provider that started it. Called on the provider's thread.
class IRtIMConnectorSink {
public:
    virtual bool IsLocalAddressSetted() const = 0;
    // The host's own address, as the first direct TCP connection saw it.
    virtual void SetLocalAddress(const CRtString& aAddr) = 0;
    // A finished connect leaves the provider's list; its reference goes with it.
    virtual void RemoveConnector(CRtIMConnector* aConnector) = 0;

protected:
    virtual ~IRtIMConnectorSink() = default;
};

#endif
