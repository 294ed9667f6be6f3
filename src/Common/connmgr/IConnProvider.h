#ifndef I_CONN_PROVIDER_H
#define I_CONN_PROVIDER_H

#include "Common/BrenSessionCommon/TransportAddress.h"
#include "util/h/RtDefines.h"

class CRtInetAddr;
class CRtTimeValue;
class IConnection;

// Who an incoming connection is for; the connecting side sends it as the last preface byte.
// 0 and 4 send no preface and cannot be registered.
enum Event_Type : unsigned int {
    EVENT_TYPE_NONE = 0,
    EVENT_TYPE_COMMAND = 1,
    EVENT_TYPE_DATA = 2,
    EVENT_TYPE_SHARE = 3,
    EVENT_TYPE_NO_PREFACE = 4,
};

// Receives finished connections, connected or accepted, on the provider's thread. A sink that
// keeps the connection takes its own reference and calls Initialize before it returns; aPeer is
// given by connects only. Failure: a non-zero code and no connection.
class IConnProviderSink {
public:
    virtual void OnConnectionReady(int aResult, IConnection* aConn, const CRtInetAddr* aPeer) = 0;

    virtual ~IConnProviderSink() {}
};

// The one place the library obtains connections from: listening points whose accepted
// connections are routed by their preface, and connects that race a list of candidates.
class IConnProvider {
public:
    static IConnProvider* Instance();

    virtual RtResult Initialize() = 0;
    virtual RtResult UnInitialize() = 0;
    // RT_ERROR_NOT_IMPLEMENTED for any value but 1, 2 and 3; a null sink unregisters.
    virtual RtResult Register(Event_Type aType, IConnProviderSink* aSink) = 0;
    // The reliable TCP command listener.
    virtual RtResult Listen(const TransportAddress& aAddr) = 0;
    // A data listener; the address's kind picks UDP, TCP or reliable UDP.
    virtual RtResult AddedListen(const TransportAddress& aAddr) = 0;
    virtual RtResult StopListen() = 0;
    // Non-zero: the command listener (kind 2); 0: the data listener (kind 1).
    virtual RtResult GetListenAddress(int aCommand, TransportAddress& aAddr) = 0;
    // RT_OK means the race has started; the outcome comes once through the sink unless cancelled.
    // aSync non-zero starts every candidate at once, 0 one per second.
    virtual RtResult Connect(IConnProviderSink* aSink, unsigned int aNumber,
                             const TransportAddress* aAddresses, Event_Type aEventType,
                             CRtTimeValue* aTimeout, int aSync) = 0;
    virtual RtResult ConnectData(IConnProviderSink* aSink, unsigned int aNumber,
                                 TransportAddress* aAddresses, Event_Type aEventType) = 0;
    // Without an address every connect of the sink; with one, connects to the same host on
    // another port are kept unless aMultiPort is set. The cancelled sinks hear nothing.
    virtual RtResult CancelConnect(IConnProviderSink* aSink, TransportAddress* aAddr,
                                   int aMultiPort) = 0;

    virtual ~IConnProvider() {}
};

#endif
