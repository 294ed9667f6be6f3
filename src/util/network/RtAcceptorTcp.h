#ifndef RT_ACCEPTOR_TCP_H
#define RT_ACCEPTOR_TCP_H

#include "util/framework/RtSocketStream.h"
#include "util/h/RtEventHandler.h"
#include "util/network/RtAcceptorBase.h"

// Owns a listening TCP socket registered with the network thread's reactor and turns every
// accepted socket into a TCP transport for its sink. A transport the sink does not keep is
// released again when the indication returns. Releasing a listening acceptor stops it. Short
// of handles, its oldest connection whose peer has sent nothing yet makes room for a new one.
//
// Lives on the network thread; every call and callback happens there.
class CRtAcceptorTcp : public CRtAcceptorBase, public IRtEventHandler {
public:
    CRtAcceptorTcp() = default;
    ~CRtAcceptorTcp() override;

    // RT_OK; RT_ERROR_ALREADY_INITIALIZED while listening; RT_ERROR_INVALID_ARG without a sink;
    // RT_ERROR_NETWORK_SOCKET_ERROR when a socket call fails (the acceptor is then as before and
    // may be started again).
    RtResult StartListen(IRtAcceptorConnectorSink* aSink, const CRtInetAddr& aAddrListen) override;
    RtResult StopListen(int aReason) override;

    int GetHandle() const override { return m_Socket.GetHandle(); }
    // One connection per call; the reactor reports the socket again while more are pending.
    int OnInput(int aFd) override;
    int OnClose(int aFd, MASK aMask) override;

    enum { kBacklog = 1024 };

private:
    // A handle among the last of the reactor's range closes the listener's oldest silent
    // connection, and one beyond the range moves into the handle freed: the handle to use.
    int KeepRoomForNewConnections(int aFd);

    CRtSocketStream m_Socket;
};

#endif
