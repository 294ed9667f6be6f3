/*
 * Listens on a TCP socket and turns a readiness report from the reactor into at most one accepted
 * connection, handed to the sink as a transport. StartListen must come first: it opens, binds and
 * registers the socket, and StopListen undoes this, also after a failed start and on destruction.
 * When handles run short, OnInput and KeepRoomForNewConnections have this listener's oldest silent
 * connection closed, so that new ones find room.
 */
#include "util/network/RtAcceptorTcp.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "util/framework/RtErrnoGuard.h"
#include "util/framework/RtInetAddr.h"
#include "util/h/RtDebug.h"
#include "util/h/RtReactor.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtSystemErrorInfo.h"
#include "util/network/RtTransportTcp.h"

CRtAcceptorTcp::~CRtAcceptorTcp() { StopListen(RT_OK); }

RtResult CRtAcceptorTcp::StartListen(IRtAcceptorConnectorSink* aSink,
                                     const CRtInetAddr& aAddrListen) {
    // A second start is refused before m_pSink changes, so a running listener keeps its sink.
    RT_ASSERTE_RETURN(m_Socket.GetHandle() == RT_INVALID_HANDLE, RT_ERROR_ALREADY_INITIALIZED);
    RT_ASSERTE_RETURN(aSink, RT_ERROR_INVALID_ARG);
    RT_ASSERTE_RETURN(m_pReactor, RT_ERROR_NOT_INITIALIZED);
    m_pSink = aSink;

    RtResult rv = RT_ERROR_NETWORK_SOCKET_ERROR;
    if (m_Socket.Open(aAddrListen.GetType(), 1) == -1) {
        CRtErrnoGuard keep;
        RT_ERROR_TRACE_THIS("CRtAcceptorTcp::StartListen, Open() failed! addr="
                            << aAddrListen.GetIpDisplayName() << " port=" << aAddrListen.GetPort()
                            << " err=" << RtGetSystemErrorInfo(errno));
    } else if (::bind(m_Socket.GetHandle(), aAddrListen.GetPtr(),
                      static_cast<socklen_t>(aAddrListen.GetSize())) == -1) {
        CRtErrnoGuard keep;
        RT_ERROR_TRACE_THIS("CRtAcceptorTcp::StartListen, bind() failed! addr="
                            << aAddrListen.GetIpDisplayName() << " port=" << aAddrListen.GetPort()
                            << " err=" << RtGetSystemErrorInfo(errno));
    } else if (::listen(m_Socket.GetHandle(), kBacklog) == -1 ||
               // Non-blocking, so a connection reset before it is accepted cannot stall the
               // network thread in accept().
               m_Socket.Enable(RT_IPC_SAP::NON_BLOCK) == -1) {
        CRtErrnoGuard keep;
        RT_ERROR_TRACE_THIS(
            "CRtAcceptorTcp::StartListen, listen() failed! err=" << RtGetSystemErrorInfo(errno));
    } else {
        // The last step, because OnInput can follow once the handler is registered, and it needs a
        // listening, non-blocking socket.
        rv = m_pReactor->RegisterHandler(this, ACCEPT_MASK);
    }
    if (rv != RT_OK) {
        StopListen(rv);
        return rv;
    }
    RT_INFO_TRACE_THIS("CRtAcceptorTcp::StartListen, addr="
                       << aAddrListen.GetIpDisplayName() << " port=" << aAddrListen.GetPort()
                       << " aSink=" << (const void*)aSink << " fd=" << m_Socket.GetHandle());
    return RT_OK;
}

RtResult CRtAcceptorTcp::StopListen(int /*aReason*/) {
    if (m_Socket.GetHandle() != RT_INVALID_HANDLE) {
        // Unregistered while the handle is still open: once closed, its number can be given to
        // another socket.
        if (m_pReactor) m_pReactor->RemoveHandler(this, ALL_EVENTS_MASK);
        m_Socket.Close(0);
    }
    m_pSink = nullptr;
    return RT_OK;
}

// Takes over aFd and returns the handle to use in its place, which may differ. With a capacity of
// 1024 and 64 kept free, 959 comes back at once, 960 to 1023 come back after an attempt to close
// one silent connection, and 1024 or more is exchanged for a lower handle if one was freed.
int CRtAcceptorTcp::KeepRoomForNewConnections(int aFd) {
    const int capacity = m_pReactorNetwork->GetHandleCapacity();
    if (aFd < capacity - CRtTransportTcp::HandlesKeptFree(capacity)) return aFd;
    if (!CRtTransportTcp::CloseOldestSilent(this) || aFd < capacity) return aFd;
    // Beyond what the reactor can watch: the handle just freed takes the connection.
    const int lower = ::fcntl(aFd, F_DUPFD_CLOEXEC, 0);
    // Without a usable lower handle the original is kept, so the connection holds one open handle
    // on either path.
    if (lower == -1 || lower >= capacity) {
        if (lower != -1) ::close(lower);
        return aFd;
    }
    ::close(aFd);
    return lower;
}

int CRtAcceptorTcp::OnInput(int /*aFd*/) {
    // Held for the indication only: a sink that keeps the transport takes its own reference.
    CRtAutoPtr<CRtTransportTcp> transport(new CRtTransportTcp(m_pReactorNetwork));
    sockaddr_in peer = {};
    socklen_t len = sizeof(peer);
    int fd = ::accept(m_Socket.GetHandle(), reinterpret_cast<sockaddr*>(&peer), &len);
    if (fd == -1) {
        // Another readiness report comes while connections are pending.
        if (errno == EMFILE || errno == ENFILE) {
            // Out of handles: the listener's oldest silent connection makes room, and the
            // connection waiting in the backlog is taken at the next report.
            CRtErrnoGuard keep;
            RT_WARNING_TRACE_THIS("CRtAcceptorTcp::OnInput, accept() out of handles! silent="
                                  << CRtTransportTcp::GetSilentCount(this)
                                  << " err=" << RtGetSystemErrorInfo(errno));
            CRtTransportTcp::CloseOldestSilent(this);
            return 0;
        }
        // With a non-blocking listener these three are ordinary: the pending connection was gone
        // or aborted before accept() reached it, so nothing is logged.
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != ECONNABORTED) {
            CRtErrnoGuard keep;
            RT_ERROR_TRACE_THIS(
                "CRtAcceptorTcp::OnInput, accept() failed! err=" << RtGetSystemErrorInfo(errno));
        }
        return 0;
    }
    // Must come before SetHandle: the number from accept() may be closed and replaced here.
    fd = KeepRoomForNewConnections(fd);
    transport->GetPeer().SetHandle(fd);
    if (transport->GetPeer().Enable(RT_IPC_SAP::NON_BLOCK) == -1) {
        CRtErrnoGuard keep;
        RT_ERROR_TRACE_THIS("CRtAcceptorTcp::OnInput, Enable(NON_BLOCK) failed! err="
                            << RtGetSystemErrorInfo(errno));
        return 0;
    }
    transport->WatchUntilFirstByte(this);
    CRtInetAddr addr;
    addr.SetSockAddr(peer);
    RT_INFO_TRACE_THIS("CRtAcceptorTcp::OnInput, addr="
                       << addr.GetIpDisplayName() << " port=" << addr.GetPort() << " fd=" << fd
                       << " trpt=" << (const void*)transport.Get());
    // After StopListen the sink is null and the transport just loses its local reference. The
    // acceptor's members are not touched after this call.
    if (m_pSink) m_pSink->OnConnectIndication(RT_OK, transport.Get(), this);
    return 0;
}

// Changes nothing: the socket and the sink stay as they are.
int CRtAcceptorTcp::OnClose(int aFd, MASK aMask) {
    RT_ERROR_TRACE_THIS("CRtAcceptorTcp::OnClose, it's impossible! aFd=" << aFd
                                                                         << " aMask=" << aMask);
    return 0;
}
