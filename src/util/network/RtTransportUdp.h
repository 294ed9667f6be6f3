#ifndef RT_TRANSPORT_UDP_H
#define RT_TRANSPORT_UDP_H

#include <sys/uio.h>

#include "util/framework/RtInetAddr.h"
#include "util/network/RtTransportBase.h"

class CRtUdpEndpoint;

// The transport to one UDP peer over the socket of its endpoint, which it shares with the other
// peers of the same local address. Each send is one datagram; each datagram from the peer is one
// OnReceive. It never calls OnSend.
//
// Lives on the network thread; every call and callback happens there. All UDP transports share
// one gather array, which that rule makes safe.
class CRtTransportUdp : public CRtTransportBase {
public:
    // aAccepted: made by a listening endpoint for a new peer, rather than by Connect.
    CRtTransportUdp(IRtReactor* aReactor, CRtUdpEndpoint* aEndpoint, const CRtInetAddr& aPeer,
                    int aAccepted);
    ~CRtTransportUdp() override;

    using IRtTransport::SendData;
    RtResult SendData(CRtMessageBlock& aData, int aSendNow, int aHandOver, DataPriority aPriority,
                      int aNeedAck) override;
    // Each datagram is one iovec; they go in as few system calls as the socket allows. RT_OK
    // when all went; otherwise aSent of them did and, as SendData, RT_ERROR_PARTIAL_DATA when
    // the socket is full or RT_ERROR_NETWORK_SOCKET_ERROR: the rest is the caller's to send
    // again.
    RtResult SendDatagrams(const iovec* aDatagrams, unsigned aCount, unsigned& aSent);
    // The socket options change the endpoint's socket for every transport that shares it.
    RtResult SetOption(unsigned int aCommand, void* aArg) override;
    RtResult GetOption(unsigned int aCommand, void* aArg) override;

    // A datagram from the peer, valid for the call only.
    void OnReceiveCallback(const char* aData, unsigned aLength);
    int IsAcceptor() const { return m_bAccepted; }
    const CRtInetAddr& GetPeerAddr() const { return m_addrPeer; }
    // The endpoint is going away under the transport, which then acts as closed.
    void DetachEndpoint() { m_pEndpoint = nullptr; }

    static constexpr unsigned kMaxIovPerDatagram = 1024;

protected:
    // The endpoint is registered with the reactor already.
    RtResult Open_t() override { return RT_OK; }
    RtResult Close_t(int aReason) override;

private:
    bool HasSocket() const;

    CRtUdpEndpoint* m_pEndpoint;
    CRtInetAddr m_addrPeer;
    int m_bAccepted;
};

#endif
