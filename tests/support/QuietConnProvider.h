#ifndef QUIET_CONN_PROVIDER_H
#define QUIET_CONN_PROVIDER_H

#include "Common/connmgr/IConnProvider.h"

// A connection provider whose setting up and listening all succeed and do nothing: a test
// double derived from it says only what it does with the connects.
class QuietConnProvider : public IConnProvider {
public:
    RtResult Initialize() override { return RT_OK; }
    RtResult UnInitialize() override { return RT_OK; }
    RtResult Register(Event_Type, IConnProviderSink*) override { return RT_OK; }
    RtResult Listen(const TransportAddress&) override { return RT_OK; }
    RtResult AddedListen(const TransportAddress&) override { return RT_OK; }
    RtResult StopListen() override { return RT_OK; }
    RtResult GetListenAddress(int, TransportAddress&) override { return RT_OK; }
};

#endif
