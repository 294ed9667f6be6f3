#ifndef RT_UDP_ENDPOINT_MANAGER_H
#define RT_UDP_ENDPOINT_MANAGER_H

#include <unordered_map>

#include "util/framework/RtInetAddr.h"
#include "util/h/RtConnectionInterface.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtPairIpPort.h"

class CRtTransportUdp;
class CRtUdpEndpoint;

// The process-wide table of UDP endpoints by local address, through which the UDP acceptor
// listens and the UDP connector gets transports. Holds the one lasting reference to each
// endpoint.
//
// Made on first use from any thread; every other call belongs to the network thread.
class CRtUdpEndpointManager {
public:
    // Null after the exit clean-up.
    static CRtUdpEndpointManager* Instance();

    RtResult StartListen(IRtAcceptor* aAcceptor, IRtAcceptorConnectorSink* aSink,
                         const CRtInetAddr& aAddrListen, int aListenForRudp);
    RtResult StopListen(const CRtInetAddr& aAddrListen);
    // A transport to aPeer, from the endpoint of aLocal when there is one; without aLocal
    // (or with port 0) on a new socket whose port the system picks.
    RtResult Connect(const CRtInetAddr& aPeer, const CRtInetAddr* aLocal,
                     CRtTransportUdp*& aTransport);
    void RemoveEndpoint(CRtUdpEndpoint* aEndpoint);

protected:
    CRtUdpEndpointManager();
    virtual ~CRtUdpEndpointManager();

private:
    friend class CRtSingletonT<CRtUdpEndpointManager>;
    typedef std::unordered_map<CRtPairIpPort, CRtAutoPtr<CRtUdpEndpoint>, CRtPairIpPort::Hasher>
        EndpointTable;

    CRtUdpEndpoint* Find(const CRtInetAddr& aLocal);
    void ReleaseEndpoints_n();

    EndpointTable m_Endpoints;
};

#endif
