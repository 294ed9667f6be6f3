/*
 * Carries the datagrams of one peer over a UDP endpoint whose socket it shares with other peers.
 * Outgoing data is gathered from a message chain, or taken as a ready batch, and sent through the
 * endpoint to the stored peer address; incoming bytes are wrapped in a message block and passed
 * straight to the sink. Closing detaches the transport from the endpoint, after which sends and
 * option calls fail with an error code. The gather array is common to all these transports, so
 * sends have to stay on the network thread.
 */
#include "util/network/RtTransportUdp.h"

#include <sys/socket.h>
#include <sys/uio.h>

#include <cerrno>

#include "util/h/RtDebug.h"
#include "util/h/RtMessageBlock.h"
#include "util/network/RtSystemErrorInfo.h"
#include "util/network/RtUdpEndpoint.h"

namespace {
// Shared by every UDP transport: all of them run on the network thread, one at a time.
iovec s_Iov[CRtTransportUdp::kMaxIovPerDatagram];
}  // namespace

CRtTransportUdp::CRtTransportUdp(IRtReactor* aReactor, CRtUdpEndpoint* aEndpoint,
                                 const CRtInetAddr& aPeer, int aAccepted)
    : CRtTransportBase(aReactor),
      m_pEndpoint(aEndpoint),
      m_addrPeer(aPeer),
      m_bAccepted(aAccepted) {}

// Harmless after an earlier close: Close_t then finds no endpoint and does nothing.
CRtTransportUdp::~CRtTransportUdp() { Close_t(0); }

RtResult CRtTransportUdp::Close_t(int /*aReason*/) {
    CRtUdpEndpoint* pEndpoint = m_pEndpoint;
    // Cleared before the endpoint is called, so that a call coming back into this transport
    // already finds it closed. The endpoint is told which transport goes by its peer address.
    m_pEndpoint = nullptr;
    if (pEndpoint) pEndpoint->RemoveTransport(m_addrPeer);
    return RT_OK;
}

bool CRtTransportUdp::HasSocket() const {
    return m_pEndpoint && m_pEndpoint->GetHandle() != RT_INVALID_HANDLE;
}

// The block lives on the stack and refers to the caller's bytes, so both are valid only during the
// sink's call. A sink that needs the data later has to duplicate it, as the thread proxy does when
// it posts to the user thread. Without a sink the datagram is dropped.
void CRtTransportUdp::OnReceiveCallback(const char* aData, unsigned aLength) {
    CRtMessageBlock block(aLength, aData, CRtMessageBlock::EXTERNAL_DATA, aLength);
    if (m_pSink) m_pSink->OnReceive(block, this, nullptr);
}

// Sends the whole chain as one datagram. The send-now, priority and acknowledgement arguments have
// no effect here.
RtResult CRtTransportUdp::SendData(CRtMessageBlock& aData, int /*aSendNow*/, int aHandOver,
                                   DataPriority /*aPriority*/, int /*aNeedAck*/) {
    if (!HasSocket()) {
        RT_WARNING_TRACE_THIS(
            "CRtTransportUdp::SendData, socket is invalid. endpoint=" << (const void*)m_pEndpoint);
        return RT_ERROR_NOT_INITIALIZED;
    }
    unsigned fillLen = 0;
    const CRtMessageBlock* pRest = nullptr;
    unsigned iovNum = aData.FillIov(s_Iov, kMaxIovPerDatagram, fillLen, pRest);
    // An empty chain is logged but reported as sent. A failure would make the thread proxy's
    // OnSend keep it at the head of its buffer, holding up what waits behind it.
    if (iovNum == 0) {
        RT_ERROR_TRACE(__FILE__ << ":" << __LINE__ << " Assert failed: iovNum > 0");
        return RT_OK;
    }
    // A datagram cannot be sent in parts: a chain beyond the gather array would go out cut.
    if (pRest) {
        RT_WARNING_TRACE_THIS("CRtTransportUdp::SendData, too many blocks for one datagram! max="
                              << kMaxIovPerDatagram);
        return RT_ERROR_INVALID_ARG;
    }
    if (m_pEndpoint->GetSocket().SendVTo(s_Iov, iovNum, m_addrPeer) == -1) {
        // A datagram leaves whole or not at all, so partial data means here that nothing was sent:
        // the chain is untouched and the caller offers all of it again later.
        if (errno == EAGAIN) return RT_ERROR_PARTIAL_DATA;
        RT_WARNING_TRACE_THIS("CRtTransportUdp::SendData, SendVTo() failed! fillLen="
                              << fillLen << " iovNum=" << iovNum << " addr="
                              << m_addrPeer.GetIpDisplayName() << " port=" << m_addrPeer.GetPort()
                              << " errno=" << RtGetSystemErrorInfo(errno));
        return RT_ERROR_NETWORK_SOCKET_ERROR;
    }
    // Reached only after a successful send; on the error returns above the chain stays with the
    // caller even when it was handed over.
    if (aHandOver) aData.DestroyChained();
    return RT_OK;
}

// Here each iovec is a datagram of its own, while in SendData all of them together form one. aSent
// is set on every return, and is 0 on failure or when the socket would block at once.
RtResult CRtTransportUdp::SendDatagrams(const iovec* aDatagrams, unsigned aCount, unsigned& aSent) {
    aSent = 0;
    if (!HasSocket()) {
        RT_WARNING_TRACE_THIS("CRtTransportUdp::SendDatagrams, socket is invalid. endpoint="
                              << (const void*)m_pEndpoint);
        return RT_ERROR_NOT_INITIALIZED;
    }
    if (aCount == 0) return RT_OK;
    const int sent = m_pEndpoint->SendDatagramsTo(aDatagrams, aCount, m_addrPeer);
    if (sent < 0) {
        if (errno == EAGAIN) return RT_ERROR_PARTIAL_DATA;
        RT_WARNING_TRACE_THIS("CRtTransportUdp::SendDatagrams, SendDatagramsTo() failed! count="
                              << aCount << " addr=" << m_addrPeer.GetIpDisplayName() << " port="
                              << m_addrPeer.GetPort() << " errno=" << RtGetSystemErrorInfo(errno));
        return RT_ERROR_NETWORK_SOCKET_ERROR;
    }
    aSent = static_cast<unsigned>(sent);
    // With 10 datagrams of which 7 were taken, aSent is 7 and the result is partial data; the
    // caller goes on from index 7.
    return aSent == aCount ? RT_OK : RT_ERROR_PARTIAL_DATA;
}

// aCommand decides the type aArg must point to, and nothing checks it. After a close every option
// is refused, even those that need no socket.
RtResult CRtTransportUdp::GetOption(unsigned int aCommand, void* aArg) {
    if (!m_pEndpoint) return RT_ERROR_NETWORK_CONNECTION_CLOSED;
    RT_ASSERTE_RETURN(aArg, RT_ERROR_INVALID_ARG);
    const CRtSocketDgram& socket = m_pEndpoint->GetSocket();
    switch (aCommand) {
        case RT_OPT_TRANSPORT_FIO_NREAD:
            // Counts what waits from every peer of the shared socket.
            return GetBytesWaiting(socket, "CRtTransportUdp::GetOption",
                                   static_cast<uint32_t*>(aArg));
        case RT_OPT_TRANSPORT_HANDLE:
            *static_cast<int*>(aArg) = socket.GetHandle();
            return RT_OK;
        case RT_OPT_TRANSPORT_LOCAL_ADDR:
            *static_cast<CRtInetAddr*>(aArg) = m_pEndpoint->GetLocalAddr();
            return RT_OK;
        case RT_OPT_TRANSPORT_PEER_ADDR:
            *static_cast<CRtInetAddr*>(aArg) = m_addrPeer;
            return RT_OK;
        case RT_OPT_TRANSPORT_ALIVE: {
            // The state is given twice: 1 with RT_OK, or 0 with an error code, so a caller may
            // look at either.
            int alive = socket.GetHandle() != RT_INVALID_HANDLE ? 1 : 0;
            *static_cast<int*>(aArg) = alive;
            return alive ? RT_OK : RT_ERROR_NOT_INITIALIZED;
        }
        case RT_OPT_TRANSPORT_TYPE:
            *static_cast<uint32_t*>(aArg) = RT_CONNECTION_TYPE_UDP;
            return RT_OK;
        case RT_OPT_TRANSPORT_RCVBUF:
        case RT_OPT_TRANSPORT_SNDBUF: {
            bool receive = aCommand == RT_OPT_TRANSPORT_RCVBUF;
            int length = sizeof(int);
            if (socket.GetOption(SOL_SOCKET, receive ? SO_RCVBUF : SO_SNDBUF, aArg, &length) ==
                -1) {
                RT_ERROR_TRACE_THIS((receive ? "CRtTransportUdp::GetOption, "
                                               "GetOption(SO_RCVBUF) failed! fd="
                                             : "CRtTransportUdp::GetOption, "
                                               "GetOption(SO_SNDBUF) failed! fd=")
                                    << socket.GetHandle() << " err=" << errno);
                return RT_ERROR_NETWORK_SOCKET_ERROR;
            }
            return RT_OK;
        }
        // Commands unknown here go on to the base class, whereas SetOption refuses them.
        default:
            return CRtTransportBase::GetOption(aCommand, aArg);
    }
}

// The options act on the endpoint's socket, so a change made through one transport applies to all
// peers that share it.
RtResult CRtTransportUdp::SetOption(unsigned int aCommand, void* aArg) {
    if (!m_pEndpoint) return RT_ERROR_NETWORK_CONNECTION_CLOSED;
    RT_ASSERTE_RETURN(aArg, RT_ERROR_INVALID_ARG);
    const CRtSocketDgram& socket = m_pEndpoint->GetSocket();
    switch (aCommand) {
        case RT_OPT_TRANSPORT_RCVBUF:
        case RT_OPT_TRANSPORT_SNDBUF: {
            bool receive = aCommand == RT_OPT_TRANSPORT_RCVBUF;
            if (socket.SetOption(SOL_SOCKET, receive ? SO_RCVBUF : SO_SNDBUF, aArg, sizeof(int)) ==
                -1) {
                RT_ERROR_TRACE_THIS((receive ? "CRtTransportUdp::SetOption, "
                                               "SetOption(SO_RCVBUF) failed! err="
                                             : "CRtTransportUdp::SetOption, "
                                               "SetOption(SO_SNDBUF) failed! err=")
                                    << errno);
                return RT_ERROR_NETWORK_SOCKET_ERROR;
            }
            return RT_OK;
        }
        case RT_OPT_TRANSPORT_TOS:
            return SetTos2Socket(socket, static_cast<const int*>(aArg));
        default:
            RT_WARNING_TRACE_THIS(
                "CRtTransportUdp::SetOption, unknow aCommand=" << aCommand << " aArg=" << aArg);
            return RT_ERROR_INVALID_ARG;
    }
}
