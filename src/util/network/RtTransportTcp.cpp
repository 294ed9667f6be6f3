#include "util/network/RtTransportTcp.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "util/framework/RtErrnoGuard.h"
#include "util/h/RtDebug.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtReactor.h"
#include "util/network/RtSystemErrorInfo.h"

namespace {
// Shared by every TCP transport: all of them run on the network thread, one at a time.
char s_RecvBuffer[CRtTransportTcp::kRecvBufferSize];
iovec s_Iov[CRtTransportTcp::kMaxIovPerWrite];
char s_Flat[CRtTransportTcp::kMaxFlattenedWrite];

bool IsRegistered(RtResult aRv) { return aRv == RT_OK || aRv == RT_ERROR_FOUND; }

// The aField-th number of /proc/sys/net/ipv4/<aName>, -1 when it cannot be read.
long ReadSysctl(const char* aName, int aField) {
    char path[128];
    snprintf(path, sizeof(path), "/proc/sys/net/ipv4/%s", aName);
    FILE* file = fopen(path, "r");
    if (!file) return -1;
    long value = -1;
    for (int i = 0; i <= aField; ++i)
        if (fscanf(file, "%ld", &value) != 1) value = -1;
    fclose(file);
    return value;
}

// Whether the kernel lets a TCP buffer of that kind ("tcp_rmem", "tcp_wmem") grow to aBytes on
// its own: the largest of its three sizes.
bool KernelBufferGrowsTo(const char* aName, int aBytes) { return ReadSysctl(aName, 2) >= aBytes; }

// By listener, oldest first: accepted connections whose peer has not sent a byte yet. Never
// destroyed: the network thread may still close connections while the exit handlers run.
CRtOldestFirstT<CRtTransportTcp>& Silent() {
    static auto* s_silent = new CRtOldestFirstT<CRtTransportTcp>;
    return *s_silent;
}
}  // namespace

CRtTransportTcp::CRtTransportTcp(IRtReactor* aReactor)
    : CRtTransportBase(aReactor), m_FirstByte(this), m_bWouldBlock(0) {}

int CRtTransportTcp::HandlesKeptFree(int aCapacity) {
    const int kept = aCapacity / 8;
    return kept < 16 ? 16 : kept;
}

size_t CRtTransportTcp::GetSilentCount(const void* aListener) { return Silent().Count(aListener); }

bool CRtTransportTcp::CloseOldestSilent(const void* aListener) {
    CRtTransportTcp* oldest = Silent().Oldest(aListener);
    if (!oldest) return false;
    RT_WARNING_TRACE(
        "CRtTransportTcp::CloseOldestSilent, closing the oldest silent connection! "
        "silent="
        << Silent().Count(aListener) << " oldest=" << (const void*)oldest
        << " fd=" << oldest->m_SocketStream.GetHandle());
    oldest->CloseSilent();
    return true;
}

void CRtTransportTcp::WatchUntilFirstByte(const void* aListener) {
    Silent().Join(aListener, this, m_silent);
    m_FirstByte.Progress();
}

void CRtTransportTcp::OnNoProgress() {
    RT_WARNING_TRACE_THIS(
        "CRtTransportTcp::OnTimer, peer sent nothing, close. fd=" << m_SocketStream.GetHandle());
    CloseSilent();
}

void CRtTransportTcp::CloseSilent() {
    CRtAutoPtr<CRtTransportTcp> self(this);
    Close_t(RT_ERROR_NETWORK_CONNECTION_LOST);
    IRtTransportSink* sink = m_pSink;
    m_pSink = nullptr;
    if (sink) sink->OnDisconnect(RT_ERROR_NETWORK_CONNECTION_LOST, this);
}

CRtTransportTcp::~CRtTransportTcp() { Close_t(0); }

int CRtTransportTcp::GetHandle() const { return m_SocketStream.GetHandle(); }

RtResult CRtTransportTcp::Open_t() {
    // A buffer set by hand stops the kernel's tuning of it: only one that could not grow to
    // the size wanted is set.
    int size = kSocketBufferSize;
    static const bool s_bKernelReceives = KernelBufferGrowsTo("tcp_rmem", kSocketBufferSize) &&
                                          ReadSysctl("tcp_moderate_rcvbuf", 0) != 0;
    static const bool s_bKernelSends = KernelBufferGrowsTo("tcp_wmem", kSocketBufferSize);
    if (!s_bKernelReceives) SetOption(RT_OPT_TRANSPORT_RCVBUF, &size);
    if (!s_bKernelSends) SetOption(RT_OPT_TRANSPORT_SNDBUF, &size);

    int noDelay = 1;
    if (m_SocketStream.SetOption(IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay)) == -1) {
        RT_ERROR_TRACE("CRtTransportTcp::Open_t, SetOption(TCP_NODELAY) failed! err=" << errno);
    }

    // RT_ERROR_FOUND: the handle was registered by the transport it was taken over from.
    RtResult rv = m_pReactor->RegisterHandler(this, READ_MASK);
    if (IsRegistered(rv)) return RT_OK;
    RT_ERROR_TRACE_THIS("CRtTransportTcp::Open_t, RegisterHandler(READ_MASK|WRITE_MASK) failed!");
    return rv;
}

RtResult CRtTransportTcp::Close_t(int /*aReason*/) {
    Silent().Leave(m_silent);
    m_FirstByte.Stop();
    if (m_SocketStream.GetHandle() != RT_INVALID_HANDLE) {
        m_pReactor->RemoveHandler(this, ALL_EVENTS_MASK);
        m_SocketStream.Close(0);
    }
    return RT_OK;
}

int CRtTransportTcp::OnInput(int /*aFd*/) {
    // A read that filled the buffer most likely left more behind: it is read now rather than
    // after another turn of the reactor, twice in any case, then while the turn has taken less
    // than kInputTurnBudget, kMaxReadsPerInput times at most, so that the others get their turn.
    // A bound in time rather than in reads, as a read costs what the sink does with its bytes:
    // of large messages a turn takes more reads than of small ones in the same time.
    const auto turnStart = std::chrono::steady_clock::now();
    int received = 0;
    for (unsigned reads = 0; reads < kMaxReadsPerInput; ++reads) {
        if (reads >= 2 && std::chrono::steady_clock::now() - turnStart >= kInputTurnBudget) break;
        received = m_SocketStream.Recv(s_RecvBuffer, sizeof(s_RecvBuffer));
        if (received <= 0) {
            if (reads > 0 && received < 0 && errno == EAGAIN) return 0;
            break;
        }
        if (m_silent.Joined()) {
            Silent().Leave(m_silent);
            m_FirstByte.Stop();
        }
        CRtMessageBlock block(received, s_RecvBuffer, CRtMessageBlock::EXTERNAL_DATA, received);
        if (m_pSink) m_pSink->OnReceive(block, this, nullptr);
        // The user may have closed this transport or handed its socket on meanwhile.
        if (static_cast<unsigned>(received) < sizeof(s_RecvBuffer) || !m_pSink ||
            m_SocketStream.GetHandle() == RT_INVALID_HANDLE)
            return 0;
    }
    if (received > 0) return 0;
    if (received < 0 && errno == EAGAIN) return -2;
    if (received < 0) {
        CRtErrnoGuard keep;
        RT_WARNING_TRACE_THIS("CRtTransportTcp::Recv_i, recv() failed! fd="
                              << m_SocketStream.GetHandle()
                              << " err=" << RtGetSystemErrorInfo(errno));
    } else {
        RT_WARNING_TRACE_THIS(
            "CRtTransportTcp::Recv_i, recv() 0! fd=" << m_SocketStream.GetHandle());
    }
    // The reactor drops the handle and OnClose reports the loss.
    return -1;
}

int CRtTransportTcp::OnOutput(int /*aFd*/) {
    if (!m_bWouldBlock || m_SocketStream.GetHandle() == RT_INVALID_HANDLE) return 0;
    RT_INFO_TRACE_THIS("CRtTransportTcp::OnOutput, fd=" << m_SocketStream.GetHandle());
    m_bWouldBlock = 0;
    if (RT_FAILED(m_pReactor->RemoveHandler(this, WRITE_MASK)))
        RT_ERROR_TRACE_THIS("RemoveHandler IRtEventHandler::WRITE_MASK failed");
    if (m_pSink) m_pSink->OnSend(this, nullptr);
    return 0;
}

RtResult CRtTransportTcp::WriteChain(const CRtMessageBlock& aData, unsigned& aWritten) {
    aWritten = 0;
    const CRtMessageBlock* pNext = &aData;
    while (pNext) {
        unsigned covered = 0;
        const CRtMessageBlock* pRest = nullptr;
        unsigned pieces = pNext->FillIov(s_Iov, kMaxIovPerWrite, covered, pRest);
        if (pieces == 0) break;
        int written = WritePieces(pieces, covered);
        if (written < 0) {
            if (errno == EAGAIN) {
                m_bWouldBlock = 1;
                break;
            }
            RT_WARNING_TRACE_THIS(
                "CRtTransportTcp::SendData, sendv() failed! err=" << RtGetSystemErrorInfo(errno));
            return RT_ERROR_NETWORK_SOCKET_ERROR;
        }
        aWritten += static_cast<unsigned>(written);
        if (static_cast<unsigned>(written) < covered) {
            m_bWouldBlock = 1;
            break;
        }
        pNext = pRest;
    }
    return RT_OK;
}

int CRtTransportTcp::WritePieces(unsigned aPieces, unsigned aCovered) {
    // Socket calls rather than writev: a write without the file layer's checks. A few KiB go out
    // from one buffer with send(), whose single-buffer path costs the kernel clearly less per
    // call than a gathered write; in several pieces (a small frame's header and message) they
    // are copied together first, which costs less than the difference. Larger writes are
    // gathered: for them sendmsg measured faster than send, even for one piece.
    const int fd = m_SocketStream.GetHandle();
    if (aCovered <= kMaxFlattenedWrite) {
        if (aPieces == 1)
            return static_cast<int>(::send(fd, s_Iov[0].iov_base, aCovered, MSG_NOSIGNAL));
        char* at = s_Flat;
        for (unsigned i = 0; i < aPieces; ++i) {
            memcpy(at, s_Iov[i].iov_base, s_Iov[i].iov_len);
            at += s_Iov[i].iov_len;
        }
        return static_cast<int>(::send(fd, s_Flat, aCovered, MSG_NOSIGNAL));
    }
    msghdr message = {};
    message.msg_iov = s_Iov;
    message.msg_iovlen = aPieces;
    return static_cast<int>(::sendmsg(fd, &message, MSG_NOSIGNAL));
}

RtResult CRtTransportTcp::SendData(CRtMessageBlock& aData, int /*aSendNow*/, int aHandOver,
                                   DataPriority /*aPriority*/, int /*aNeedAck*/) {
    if (m_SocketStream.GetHandle() == RT_INVALID_HANDLE) return RT_ERROR_NOT_AVAILABLE;
    if (m_bWouldBlock) return RT_ERROR_PARTIAL_DATA;

    unsigned written = 0;
    RtResult rv = WriteChain(aData, written);
    if (RT_FAILED(rv)) return rv;

    if (m_bWouldBlock) {
        // The chain keeps exactly the unwritten bytes for the caller to send after OnSend.
        aData.AdvanceChainedReadPtr(written);
        if (!IsRegistered(m_pReactor->RegisterHandler(this, READ_MASK | WRITE_MASK)))
            RT_ERROR_TRACE_THIS("RegisterHandler IRtEventHandler::WRITE_MASK failed");
        return RT_ERROR_PARTIAL_DATA;
    }
    if (aHandOver) aData.DestroyChained();
    return RT_OK;
}

RtResult CRtTransportTcp::GetPeerAddr(CRtInetAddr& aAddr) const {
    if (m_addrPeerOverride.GetPort() != 0) {
        aAddr = m_addrPeerOverride;
        return RT_OK;
    }
    if (m_SocketStream.GetRemoteAddr(aAddr) == -1) {
        RT_WARNING_TRACE_THIS(
            "CRtTransportTcp::GetOption, (RT_OPT_TRANSPORT_PEER_ADDR) failed! err=" << errno);
        return RT_ERROR_NETWORK_SOCKET_ERROR;
    }
    return RT_OK;
}

RtResult CRtTransportTcp::GetAlive(int& aAlive) const {
    aAlive = 0;
    if (m_SocketStream.GetHandle() == RT_INVALID_HANDLE) return RT_ERROR_NOT_INITIALIZED;
    char peek;
    int rv = m_SocketStream.Recv(&peek, 1, MSG_PEEK);
    aAlive = (rv > 0 || (rv < 0 && errno == EAGAIN)) ? 1 : 0;
    return RT_OK;
}

RtResult CRtTransportTcp::GetOption(unsigned int aCommand, void* aArg) {
    RT_ASSERTE_RETURN(aArg, RT_ERROR_INVALID_ARG);
    switch (aCommand) {
        case RT_OPT_TRANSPORT_FIO_NREAD:
            return GetBytesWaiting(m_SocketStream, "CRtTransportTcp::GetOption",
                                   static_cast<uint32_t*>(aArg));
        case RT_OPT_TRANSPORT_HANDLE:
            *static_cast<int*>(aArg) = m_SocketStream.GetHandle();
            return RT_OK;
        case RT_OPT_TRANSPORT_LOCAL_ADDR:
            if (m_SocketStream.GetLocalAddr(*static_cast<CRtInetAddr*>(aArg)) == -1) {
                RT_WARNING_TRACE_THIS(
                    "CRtTransportTcp::GetOption, (RT_OPT_TRANSPORT_LOCAL_ADDR) failed! err="
                    << errno);
                return RT_ERROR_NETWORK_SOCKET_ERROR;
            }
            return RT_OK;
        case RT_OPT_TRANSPORT_PEER_ADDR:
            return GetPeerAddr(*static_cast<CRtInetAddr*>(aArg));
        case RT_OPT_TRANSPORT_ALIVE:
            return GetAlive(*static_cast<int*>(aArg));
        case RT_OPT_TRANSPORT_TYPE:
            *static_cast<uint32_t*>(aArg) = RT_CONNECTION_TYPE_TCP;
            return RT_OK;
        case RT_OPT_TRANSPORT_RCVBUF:
        case RT_OPT_TRANSPORT_SNDBUF: {
            int length = sizeof(int);
            int option = aCommand == RT_OPT_TRANSPORT_RCVBUF ? SO_RCVBUF : SO_SNDBUF;
            if (m_SocketStream.GetOption(SOL_SOCKET, option, aArg, &length) == -1)
                return RT_ERROR_NETWORK_SOCKET_ERROR;
            return RT_OK;
        }
        default:
            return CRtTransportBase::GetOption(aCommand, aArg);
    }
}

RtResult CRtTransportTcp::SetOption(unsigned int aCommand, void* aArg) {
    RT_ASSERTE_RETURN(aArg, RT_ERROR_INVALID_ARG);
    switch (aCommand) {
        case RT_OPT_TRANSPORT_HANDLE: {
            int hdNew = *static_cast<int*>(aArg);
            RT_ASSERTE_RETURN(hdNew == RT_INVALID_HANDLE, RT_ERROR_INVALID_ARG);
            // The socket changes hands without being closed. Unregistering now means the
            // reactor never names this transport for a handle it no longer owns, however long
            // the taker waits before registering it again.
            if (m_SocketStream.GetHandle() != RT_INVALID_HANDLE)
                m_pReactor->RemoveHandler(this, ALL_EVENTS_MASK);
            m_SocketStream.SetHandle(RT_INVALID_HANDLE);
            Silent().Leave(m_silent);
            m_FirstByte.Stop();
            return RT_OK;
        }
        case RT_OPT_TRANSPORT_PEER_ADDR:
            m_addrPeerOverride = *static_cast<CRtInetAddr*>(aArg);
            return RT_OK;
        case RT_OPT_TRANSPORT_KEEPALIVE: {
            uint32_t dwTime = *static_cast<uint32_t*>(aArg);
            int on = dwTime ? 1 : 0;
            if (m_SocketStream.SetOption(SOL_SOCKET, SO_KEEPALIVE, &on, sizeof(on)) == -1) {
                RT_ERROR_TRACE_THIS(
                    "CRtTransportTcp::SetOption, SetOption(SO_KEEPALIVE) failed! dwTime="
                    << dwTime << " err=" << errno);
                return RT_ERROR_NETWORK_SOCKET_ERROR;
            }
            return RT_OK;
        }
        case RT_OPT_TRANSPORT_RCVBUF:
        case RT_OPT_TRANSPORT_SNDBUF: {
            int option = aCommand == RT_OPT_TRANSPORT_RCVBUF ? SO_RCVBUF : SO_SNDBUF;
            if (m_SocketStream.SetOption(SOL_SOCKET, option, aArg, sizeof(int)) == -1)
                return RT_ERROR_NETWORK_SOCKET_ERROR;
            return RT_OK;
        }
        case RT_OPT_TRANSPORT_TOS:
            return SetTos2Socket(m_SocketStream, static_cast<const int*>(aArg));
        default:
            RT_WARNING_TRACE_THIS(
                "CRtTransportTcp::SetOption, unknow aCommand=" << aCommand << " aArg=" << aArg);
            return RT_ERROR_INVALID_ARG;
    }
}
