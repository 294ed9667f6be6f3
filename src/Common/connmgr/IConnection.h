#ifndef I_CONNECTION_H
#define I_CONNECTION_H

#include "util/h/RtConnectionInterface.h"
#include "util/h/RtReferenceControl.h"

class CRtMessageBlock;
class IConnection;

// What a provider connection reports to its user, on the provider's thread. Borrowed: the user
// clears it with Disconnect before it goes away.
class IConnectionSink {
public:
    virtual void OnReceiveData(CRtMessageBlock& aData, IConnection* aConn) = 0;
    virtual void OnDisconnect(int aReason, IConnection* aConn) = 0;
    virtual void OnSend(IConnection* aConn) = 0;

    virtual ~IConnectionSink() {}
};

// A connection handed out by the connection provider. RT_OPT_TRANSPORT_LOCAL_ADDR and
// RT_OPT_TRANSPORT_PEER_ADDR fill a TransportAddress; every other option goes to the transport
// below.
class IConnection : public IRtReferenceControl {
public:
    ~IConnection() override {}

    virtual RtResult Initialize(IConnectionSink* aSink) = 0;
    // RT_ERROR_INVALID_STATE once disconnected. aSendNow is the stream transports' send-now flag;
    // aChannel and aResendLimit are for reliable UDP only (-1: no limit).
    virtual RtResult SendData(CRtMessageBlock& aData, int aSendNow = 1,
                              RtRudpReliability aReliability = RT_RUDP_RELIABLE_ORDERED,
                              unsigned char aChannel = 0, int aResendLimit = -1) = 0;
    // Clears the sink first; no OnDisconnect follows.
    virtual RtResult Disconnect(int aReason) = 0;
    virtual RtResult GetOption(unsigned int aCommand, void* aArg) = 0;
    virtual RtResult SetOption(unsigned int aCommand, void* aArg) = 0;
};

#endif
