#include "util/network/RtUdpEndpoint.h"

#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "util/framework/RtErrnoGuard.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtDebug.h"
#include "util/h/RtReactor.h"
#include "util/network/BitStream.h"
#include "util/network/RtRudpConnServer.h"
#include "util/network/RtRudpControlPdu.h"
#include "util/network/RtSystemErrorInfo.h"
#include "util/network/RtTransportUdp.h"
#include "util/network/RtUdpEndpointManager.h"

namespace {
// Shared by every endpoint: all of them run on the network thread, one at a time. Never freed,
// so that a network thread still reading while the process exits finds it.
CRtUdpBatchIo& SharedReader() {
    static CRtUdpBatchIo* reader = new CRtUdpBatchIo;
    return *reader;
}

// Datagrams read per readiness report: the timers and posted events of the network thread run
// between reports even while a flood keeps the socket full.
const int kMaxDatagramsPerReport = 256;

// Refused connect requests logged per endpoint; the rest are only counted.
const unsigned kLoggedRefusals = 16;

// The first datagram of a reliable UDP connection.
bool IsRudpOpener(const char* aData, unsigned aLength) {
    return aLength == RtRudpControlPdu::kControlLength &&
           memcmp(aData, RtRudpControlPdu::kSync, RtRudpControlPdu::kControlLength) == 0;
}
}  // namespace

CRtUdpEndpoint::CRtUdpEndpoint(CRtUdpEndpointManager* aManager)
    : m_pManager(aManager),
      m_pReactor(CRtThreadManager::Instance()->GetThreadReactor(CRtThreadManager::TT_NETWORK)),
      m_pAcceptor(nullptr),
      m_pAcceptorSink(nullptr),
      m_bListenForRudp(0) {
    RT_INFO_TRACE_THIS("CRtUdpEndpoint::CRtUdpEndpoint");
}

CRtUdpEndpoint::~CRtUdpEndpoint() {
    RT_INFO_TRACE_THIS("CRtUdpEndpoint::~CRtUdpEndpoint");
    Close();
}

uint32_t CRtUdpEndpoint::AddReference() {
    return CRtReferenceControlTimerDeleteT<CRtMutexNullSingleThread>::AddReference();
}

uint32_t CRtUdpEndpoint::ReleaseReference() {
    return CRtReferenceControlTimerDeleteT<CRtMutexNullSingleThread>::ReleaseReference();
}

RtResult CRtUdpEndpoint::CloseAfterFailedOpen(RtResult aResult) {
    CRtErrnoGuard keep;
    if (m_Socket.GetHandle() != RT_INVALID_HANDLE) {
        m_pReactor->RemoveHandler(this, ALL_EVENTS_MASK);
        m_Socket.Close(0);
    }
    return aResult;
}

RtResult CRtUdpEndpoint::Open(const CRtInetAddr& aLocal) {
    m_addrLocal = aLocal;
    if (m_Socket.Open(aLocal) == -1) {
        RT_ERROR_TRACE_THIS("CRtUdpEndpoint::Open, socket Open failed! addr="
                            << aLocal.GetIpDisplayName() << " port=" << aLocal.GetPort()
                            << " err=" << RtGetSystemErrorInfo(errno));
        return CloseAfterFailedOpen(RT_ERROR_NETWORK_SOCKET_ERROR);
    }
    if (m_Socket.GetLocalAddr(m_addrLocal) == -1) {
        RT_ERROR_TRACE_THIS(
            "CRtUdpEndpoint::Open, GetLocalAddr failed! err=" << RtGetSystemErrorInfo(errno));
        return CloseAfterFailedOpen(RT_ERROR_NETWORK_SOCKET_ERROR);
    }
    m_Socket.Enable(RT_IPC_SAP::NON_BLOCK);
    int size = kSocketBufferSize;
    m_Socket.SetOption(SOL_SOCKET, SO_SNDBUF, &size, sizeof(size));
    m_Socket.SetOption(SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
    // A run of one peer's datagrams then comes in one read.
    CRtUdpBatchIo::EnableCoalescing(m_Socket.GetHandle());

    RtResult rv = m_pReactor->RegisterHandler(this, READ_MASK);
    if (RT_FAILED(rv)) {
        RT_WARNING_TRACE_THIS("CRtUdpEndpoint::Open, RegisterHandler failed! rv=" << rv);
        return CloseAfterFailedOpen(rv);
    }
    RT_INFO_TRACE_THIS("CRtUdpEndpoint::Open, ip=" << m_addrLocal.GetIpDisplayName()
                                                   << " port=" << m_addrLocal.GetPort()
                                                   << " fd=" << m_Socket.GetHandle());
    return RT_OK;
}

RtResult CRtUdpEndpoint::StartListen(IRtAcceptor* aAcceptor, IRtAcceptorConnectorSink* aSink,
                                     const CRtInetAddr& aLocal, int aListenForRudp) {
    // New peers are announced to the sink: a listener without one would call nothing.
    RT_ASSERTE_RETURN(aSink, RT_ERROR_INVALID_ARG);
    if (m_pAcceptor) {
        RT_WARNING_TRACE_THIS("CRtUdpEndpoint::StartListen, already listen!");
        return RT_ERROR_ALREADY_INITIALIZED;
    }
    if (m_Socket.GetHandle() == RT_INVALID_HANDLE) {
        RtResult rv = Open(aLocal);
        if (RT_FAILED(rv)) return rv;
    }
    m_pAcceptor = aAcceptor;
    m_pAcceptorSink = aSink;
    m_bListenForRudp = aListenForRudp;
    RT_INFO_TRACE_THIS("CRtUdpEndpoint::StartListen, ip="
                       << aLocal.GetIpDisplayName() << " port=" << aLocal.GetPort()
                       << " sink=" << (const void*)aSink << " fd=" << m_Socket.GetHandle());
    return RT_OK;
}

RtResult CRtUdpEndpoint::StopListen() {
    RT_INFO_TRACE_THIS("CRtUdpEndpoint::StopListen, m_pAcceptor=" << (const void*)m_pAcceptor);
    if (!m_pAcceptor) return RT_OK;

    // Each disconnect removes its transport from the table: walk a copy. The acceptor is still
    // set meanwhile, so the endpoint does not close under the loop.
    std::vector<CRtAutoPtr<CRtTransportUdp>> accepted;
    for (auto& entry : m_Transports)
        if (entry.second->IsAcceptor()) accepted.push_back(entry.second);
    for (auto& transport : accepted) transport->Disconnect(0);

    m_pAcceptor = nullptr;
    m_pAcceptorSink = nullptr;
    if (m_Transports.empty()) {
        RT_INFO_TRACE_THIS("CRtUdpEndpoint::StopListen, trpt empty.");
        m_pManager->RemoveEndpoint(this);
    }
    return RT_OK;
}

RtResult CRtUdpEndpoint::Connect(const CRtInetAddr& aPeer, const CRtInetAddr* aLocal,
                                 CRtTransportUdp*& aTransport) {
    if (m_Socket.GetHandle() == RT_INVALID_HANDLE) {
        RtResult rv = Open(aLocal ? *aLocal : CRtInetAddr::s_rtInetAddrNull);
        if (RT_FAILED(rv)) return rv;
    }
    CRtPairIpPort key(aPeer);
    if (m_Transports.find(key) != m_Transports.end()) {
        RT_WARNING_TRACE_THIS("CRtUdpEndpoint::Connect, transport found!");
        errno = RT_ERROR_FOUND;
        return RT_ERROR_FOUND;
    }
    CRtTransportUdp* pTransport = new CRtTransportUdp(m_pReactor, this, aPeer, 0);
    m_Transports.emplace(key, pTransport);
    aTransport = pTransport;
    RT_INFO_TRACE_THIS("CRtUdpEndpoint::Connect, connect() successful. localip="
                       << m_addrLocal.GetIpDisplayName() << " port=" << m_addrLocal.GetPort()
                       << " peerip=" << aPeer.GetIpDisplayName() << " port=" << aPeer.GetPort()
                       << " fd=" << m_Socket.GetHandle());
    return RT_OK;
}

void CRtUdpEndpoint::RemoveTransport(const CRtInetAddr& aPeer) {
    m_Transports.erase(CRtPairIpPort(aPeer));
    if (m_pAcceptor || !m_Transports.empty()) return;
    RT_INFO_TRACE_THIS("CRtUdpEndpoint::RemoveTransport, trpt & acceptor empty.");
    Close();
    m_pManager->RemoveEndpoint(this);
}

void CRtUdpEndpoint::Close() {
    m_pAcceptor = nullptr;
    m_pAcceptorSink = nullptr;
    if (m_Socket.GetHandle() != RT_INVALID_HANDLE) {
        m_pReactor->RemoveHandler(this, ALL_EVENTS_MASK);
        m_Socket.Close(0);
    }
    // Users may still hold transports: they must not keep pointing at this endpoint.
    TransportTable transports;
    transports.swap(m_Transports);
    for (auto& entry : transports) entry.second->DetachEndpoint();
}

void CRtUdpEndpoint::Dispatch(const CRtInetAddr& aFrom, const char* aData, unsigned aLength) {
    CRtPairIpPort key(aFrom);
    auto found = m_Transports.find(key);
    CRtAutoPtr<CRtTransportUdp> pTransport;
    if (found != m_Transports.end()) {
        pTransport = found->second;
    } else {
        if (!m_pAcceptorSink) return;
        if (m_bListenForRudp) {
            // The echo is all a sync gets until the connect request comes from its address.
            if (IsRudpOpener(aData, aLength)) {
                EchoSync(aFrom);
                return;
            }
            int number = -1;
            const CRtRudpConnServer::ConnectRequestKind kind =
                CRtRudpConnServer::ReadConnectRequest(aData, aLength, number);
            if (kind == CRtRudpConnServer::kRefusedConnectRequest)
                RefuseConnectRequest(aFrom, number);
            if (kind != CRtRudpConnServer::kConnectRequest) return;
        }
        pTransport = new CRtTransportUdp(m_pReactor, this, aFrom, 1);
        m_Transports.emplace(key, pTransport);
        // A sink that opens the transport during the call receives this datagram too.
        m_pAcceptorSink->OnConnectIndication(RT_OK, pTransport.Get(), m_pAcceptor);
    }
    pTransport->OnReceiveCallback(aData, aLength);
}

void CRtUdpEndpoint::EchoSync(const CRtInetAddr& aTo) {
    iovec echo = {const_cast<unsigned char*>(RtRudpControlPdu::kSync),
                  RtRudpControlPdu::kControlLength};
    // A lost echo is repeated when the client repeats its sync.
    m_Socket.SendVTo(&echo, 1, aTo);
}

void CRtUdpEndpoint::RefuseConnectRequest(const CRtInetAddr& aTo, int aNumber) {
    // Anyone may send them from any address: a flood is answered, but logged only at its start.
    if (++m_nRefusals <= kLoggedRefusals) {
        RT_WARNING_TRACE_THIS("CRtUdpEndpoint::RefuseConnectRequest, handshake failed! peerip="
                              << aTo.GetIpDisplayName() << " port=" << aTo.GetPort()
                              << " refused=" << m_nRefusals);
    }
    BitStream refusal;
    CRtRudpConnServer::WriteRefusal(aNumber, refusal);
    iovec datagram = {refusal.GetData(), static_cast<size_t>(refusal.GetNumberOfBytesUsed())};
    m_Socket.SendVTo(&datagram, 1, aTo);
}

int CRtUdpEndpoint::OnInput(int /*aFd*/) {
    CRtUdpBatchIo& reader = SharedReader();
    CRtInetAddr from;
    sockaddr_in fromAddr;
    // A callback may close the endpoint: then the loop ends with the socket.
    for (int read = 0;
         read < kMaxDatagramsPerReport && m_Socket.GetHandle() != RT_INVALID_HANDLE;) {
        const int received = reader.Receive(m_Socket.GetHandle(), kRecvBufferSize);
        if (received < 0) {
            // The error need not concern any one peer: it is logged, and transports are kept.
            if (errno != EAGAIN) {
                RT_WARNING_TRACE("CRtUdpEndpoint::OnInput, RecvFrom() failed! fd="
                                 << m_Socket.GetHandle() << " err=" << RtGetSystemErrorInfo(errno));
            }
            break;
        }
        for (int i = 0; i < received && m_Socket.GetHandle() != RT_INVALID_HANDLE; ++i) {
            unsigned length = 0;
            const char* data = reader.Datagram(static_cast<unsigned>(i), length, fromAddr);
            from.SetSockAddr(fromAddr);
            Dispatch(from, data, length);
        }
        read += std::max(received, 1);
        if (reader.GetReadCount() < CRtUdpBatchIo::kBatch) break;  // nothing more waits
    }
    return 0;
}

int CRtUdpEndpoint::SendDatagramsTo(const iovec* aDatagrams, unsigned aCount,
                                    const CRtInetAddr& aPeer) {
    return m_Sender.SendTo(m_Socket.GetHandle(), aDatagrams, aCount, aPeer.GetPtr(),
                           static_cast<socklen_t>(aPeer.GetSize()));
}

int CRtUdpEndpoint::OnClose(int aFd, MASK aMask) {
    RT_INFO_TRACE_THIS("CRtUdpEndpoint::OnClose, aFd=" << aFd << " aMask=" << aMask);
    // Each transport closes and removes itself: walk a copy.
    std::vector<CRtAutoPtr<CRtTransportUdp>> transports;
    for (auto& entry : m_Transports) transports.push_back(entry.second);
    for (auto& transport : transports) transport->OnClose(aFd, aMask);
    return 0;
}
