#ifndef RT_UDP_ENDPOINT_H
#define RT_UDP_ENDPOINT_H

#include <unordered_map>

#include "util/framework/RtInetAddr.h"
#include "util/framework/RtSocketDgram.h"
#include "util/h/RtConnectionInterface.h"
#include "util/h/RtEventHandler.h"
#include "util/h/RtMutex.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtPairIpPort.h"
#include "util/network/RtUdpBatchIo.h"

class CRtTransportUdp;
class CRtUdpEndpointManager;
class IRtReactor;

// One UDP socket per local address, shared by the UDP transports to every peer of that address.
// It reads up to 256 datagrams on each readiness report, many per system call, and hands each
// datagram to its peer's transport in the order the socket had them; while it listens, a datagram
// from a new peer makes a transport for the acceptor. Datagrams are untrusted: one from a peer
// without a transport creates nothing unless the endpoint listens, and with the reliable-UDP flag
// only a connect request does: the endpoint answers the two-byte opener itself.
//
// Lives on the network thread; every call and callback happens there. Its table keeps one
// reference to each of its transports; the manager's table keeps the one to the endpoint.
class CRtUdpEndpoint : public IRtEventHandler,
                       public CRtReferenceControlTimerDeleteT<CRtMutexNullSingleThread> {
public:
    explicit CRtUdpEndpoint(CRtUdpEndpointManager* aManager);
    ~CRtUdpEndpoint() override;

    uint32_t AddReference();
    uint32_t ReleaseReference();

    // Binds the socket to aLocal and registers for reading; a failure leaves it closed.
    RtResult Open(const CRtInetAddr& aLocal);
    RtResult StartListen(IRtAcceptor* aAcceptor, IRtAcceptorConnectorSink* aSink,
                         const CRtInetAddr& aLocal, int aListenForRudp);
    // Disconnects the transports made for the acceptor; those made by Connect stay.
    RtResult StopListen();
    // The transport to aPeer, kept in the table; the caller gets no reference of its own.
    RtResult Connect(const CRtInetAddr& aPeer, const CRtInetAddr* aLocal,
                     CRtTransportUdp*& aTransport);
    // A transport closed; an endpoint left without transports and acceptor goes.
    void RemoveTransport(const CRtInetAddr& aPeer);
    void Close();

    // Sends the datagrams to aPeer in as few system calls as the socket allows; how many went,
    // or -1 with errno when none did (EAGAIN: the socket is full).
    int SendDatagramsTo(const iovec* aDatagrams, unsigned aCount, const CRtInetAddr& aPeer);

    int GetHandle() const override { return m_Socket.GetHandle(); }
    const CRtSocketDgram& GetSocket() const { return m_Socket; }
    const CRtInetAddr& GetLocalAddr() const { return m_addrLocal; }

    int OnInput(int aFd) override;
    int OnClose(int aFd, MASK aMask) override;

    static constexpr unsigned kRecvBufferSize = 16384;
    static constexpr int kSocketBufferSize = 262144;

private:
    typedef std::unordered_map<CRtPairIpPort, CRtAutoPtr<CRtTransportUdp>, CRtPairIpPort::Hasher>
        TransportTable;

    void Dispatch(const CRtInetAddr& aFrom, const char* aData, unsigned aLength);
    void EchoSync(const CRtInetAddr& aTo);
    // A bad connect request learns at once that it was refused, without a connection made.
    void RefuseConnectRequest(const CRtInetAddr& aTo, int aNumber);
    RtResult CloseAfterFailedOpen(RtResult aResult);

    CRtUdpEndpointManager* m_pManager;
    IRtReactor* m_pReactor;
    IRtAcceptor* m_pAcceptor;
    IRtAcceptorConnectorSink* m_pAcceptorSink;
    int m_bListenForRudp;
    CRtSocketDgram m_Socket;
    CRtInetAddr m_addrLocal;
    TransportTable m_Transports;
    CRtUdpBatchIo m_Sender;
    unsigned m_nRefusals = 0;  // connect requests refused, of which the first few are logged
};

#endif
