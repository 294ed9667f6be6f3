#ifndef RT_ACCEPTOR_UDP_H
#define RT_ACCEPTOR_UDP_H

#include "util/framework/RtInetAddr.h"
#include "util/h/RtUtilClasses.h"
#include "util/network/RtAcceptorBase.h"

class CRtUdpEndpointManager;

// Listens on a local UDP address through the endpoint manager: the first datagram from a new
// remote address makes a UDP transport for it, reported to the sink. StopListen disconnects
// those transports. Releasing a listening acceptor stops it.
//
// Lives on the network thread; every call and callback happens there.
class CRtAcceptorUdp : public CRtAcceptorBase, public CRtStopFlag {
public:
    CRtAcceptorUdp();
    ~CRtAcceptorUdp() override;

    // Before StartListen: only the reliable UDP connection request makes new transports.
    void ListenForRudp() { m_bListenForRudp = 1; }

    // RT_OK; RT_ERROR_ALREADY_INITIALIZED while listening; RT_ERROR_INVALID_ARG without a sink; the
    // endpoint's failure (RT_ERROR_ALREADY_INITIALIZED when it listens for another acceptor
    // already, a socket failure when it cannot open).
    RtResult StartListen(IRtAcceptorConnectorSink* aSink, const CRtInetAddr& aAddrListen) override;
    RtResult StopListen(int aReason) override;

private:
    CRtUdpEndpointManager* m_pEndpointManager;
    CRtInetAddr m_addrListen;
    int m_bListenForRudp;
};

#endif
