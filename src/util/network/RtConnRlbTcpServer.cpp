/*
 * Turns each accepted TCP link into a reliable connection, or moves an interrupted one onto it.
 * OnConnectIndication opens the link and starts the wait; OnRecvConnReq then picks AcceptNew,
 * Refuse or Retrieve. m_status steers the later events, above all what an expiry of m_Timer means.
 * Two process-wide collections, the half-open and the waiting servers, let an acceptor's stop or
 * an overfull wait end servers from outside. Clearing the self reference comes last in a teardown,
 * since it may destroy the object.
 */
#include "util/network/RtConnRlbTcpServer.h"

#include <sys/random.h>

#include <cerrno>
#include <set>
#include <vector>

#include "util/h/RtDebug.h"
#include "util/network/RtPeerLimits.h"

namespace {
// The servers holding themselves while they wait for their ConnReq; network thread only. Never
// destroyed, so that a server ending during the process's exit still finds it.
std::set<CRtConnRlbTcpServer*>& HalfOpenServers() {
    static std::set<CRtConnRlbTcpServer*>* s_servers = new std::set<CRtConnRlbTcpServer*>;
    return *s_servers;
}

// The listed servers waiting for their client's return, oldest first, by acceptor; network
// thread only. Never destroyed, for the same reason.
CRtOldestFirstT<CRtConnRlbTcpServer>& WaitingServers() {
    static auto* s_waiting = new CRtOldestFirstT<CRtConnRlbTcpServer>;
    return *s_waiting;
}
}  // namespace

CRtConnRlbTcpServer::CRtConnRlbTcpServer(uint32_t aType) : CRtConnRlbTcp(aType) {}

// The m_waiting ticket dies with the object, so the place it stands for is given up first.
CRtConnRlbTcpServer::~CRtConnRlbTcpServer() { LeaveWaiting(); }

bool CRtConnRlbTcpServer::GenerateTicket(uint32_t& aTicket) {
    ssize_t n;
    // A signal can interrupt the call before any bytes arrive, so EINTR tries again. Only all 4
    // bytes count as success; a shorter fill gives false, as part of the ticket would not be
    // random.
    do {
        n = getrandom(&aTicket, sizeof(aTicket), 0);
    } while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(sizeof(aTicket));
}

RtResult CRtConnRlbTcpServer::Disconnect(int aReason) {
    if (m_status == CS_CLOSED) return RT_OK;
    RT_INFO_TRACE_THIS("CRtConnRlbTcpServer::Disconnect, reason=" << aReason
                                                                  << " status=" << m_status);
    // With the sink cleared first, nothing below can call back the user who asked for the end.
    // SendDisconn needs the link, so it goes before Close_i.
    m_pSink = nullptr;
    SendDisconn();
    RemoveFromList();
    Close_i(aReason);
    EndHandshakeHold();
    return RT_OK;
}

void CRtConnRlbTcpServer::OnConnectIndication(int aReason, IRtTransport* aTrpt,
                                              IRtAcceptorConnectorId* /*aRequestId*/) {
    RT_INFO_TRACE_THIS("CRtConnRlbTcpServer::OnConnectIndication, trpt=" << (const void*)aTrpt);
    if (m_status != CS_NEW || aReason != RT_OK || !aTrpt) return;
    // Nobody else holds a server before its handshake; the wait below bounds the hold.
    m_pSelf = this;
    HalfOpenServers().insert(this);
    m_Timer.Schedule(this, CRtTimeValue(WAIT_TIMEOUT), 1);
    // Link and status are set before OpenWithSink, because link events may come from then on:
    // OnDisconnect compares the transport with m_lowerTransport, and OnRecvConnReq insists on
    // CS_FIRST_HANDSHAKE.
    m_lowerTransport = aTrpt;
    m_status = CS_FIRST_HANDSHAKE;
    RtResult rv = aTrpt->OpenWithSink(this);
    if (RT_FAILED(rv)) {
        RT_WARNING_TRACE_THIS("CRtConnRlbTcpServer::OnConnectIndication, open failed! rv=" << rv);
        Close_i(0);
        EndHandshakeHold();
    }
}

void CRtConnRlbTcpServer::OnRecvConnReq(const CRtConnRlbTcpPduConnReq& aReq) {
    // A second handshake on a running connection would list it twice and report it again.
    if (m_status != CS_FIRST_HANDSHAKE) {
        OnUnexpectedHandshake(aReq.GetType());
        return;
    }
    m_Timer.Cancel();
    // The kind bits already in m_dwType stay; the client supplies only the attributes, which go
    // into bits 16 and up. An attribute word of 0x0003 adds 0x00030000.
    m_dwType = (m_dwType & RT_CONNECTION_TYPE_MASK_KIND) |
               (static_cast<uint32_t>(aReq.GetConnAttr()) << 16);
    m_wChannel = aReq.GetChannelId();
    m_wPeerAck = aReq.GetAck();
    m_dwTicket = aReq.GetTicket();

    uint32_t offered = m_pAcceptor.Get() ? m_pAcceptor->GetConnType() : 0;
    // Every bit asked for must be one the acceptor offers. With 0x00030001 offered, a request for
    // 0x00050001 leaves 0x00040000 and is refused, while a request for fewer bits passes. Without
    // an acceptor nothing is offered, so any nonzero word is refused.
    if (m_dwType & ~offered) {
        RT_WARNING_TRACE_THIS("CRtConnRlbTcpServer::OnRecvConnReq, invalid connType=" << m_dwType);
        Refuse(RT_ERROR_NETWORK_INVALID_CONNECT_PDU);
        return;
    }
    if (m_wChannel == 0) {
        AcceptNew();
        return;
    }

    // The pointer keeps the old server alive through Retrieve. It cannot be this server, which
    // gets listed only in AcceptNew.
    CRtAutoPtr<CRtConnRlbTcpServer> old = m_pAcceptor->GetServerList().GetServer(m_wChannel);
    if (!old.Get()) {
        RT_WARNING_TRACE_THIS(
            "CRtConnRlbTcpServer::OnRecvConnReq, reconnect server not found! channel="
            << m_wChannel);
        Refuse(RT_ERROR_NETWORK_CONNECTION_RESET);
        return;
    }
    // The ticket is the resumption's credential: it stays out of the log.
    if (old->m_dwTicket != m_dwTicket) {
        RT_WARNING_TRACE_THIS("CRtConnRlbTcpServer::OnRecvConnReq, ticket not match! channel="
                              << m_wChannel << " oldserver=" << (const void*)old.Get());
        Refuse(RT_ERROR_NETWORK_TICKET_MISMATCH);
        return;
    }
    // The old object goes on under its own type word, which also decides the data PDU types, so
    // the two words must be equal and not merely compatible.
    if (old->m_dwType != m_dwType) {
        RT_WARNING_TRACE_THIS("CRtConnRlbTcpServer::OnRecvConnReq, connType not match! connType="
                              << m_dwType << " oldconnType=" << old->m_dwType << " channel="
                              << m_wChannel << " oldserver=" << (const void*)old.Get());
        Refuse(RT_ERROR_NETWORK_INVALID_CONNECT_PDU);
        return;
    }
    RT_INFO_TRACE_THIS("CRtConnRlbTcpServer::OnRecvConnReq, reconnect case. server="
                       << (const void*)old.Get() << " channel=" << m_wChannel
                       << " ack=" << m_wPeerAck);
    Retrieve(this, old.Get());
}

void CRtConnRlbTcpServer::AcceptNew() {
    uint32_t ticket = 0;
    if (!GenerateTicket(ticket)) {
        RT_ERROR_TRACE_THIS("CRtConnRlbTcpServer::OnRecvConnReq, no random ticket! err=" << errno);
        Refuse(RT_ERROR_NETWORK_NO_FREE_CHANNEL);
        return;
    }
    m_dwTicket = ticket;
    // Only a connection that may be resumed takes a channel; others keep 0, which RemoveFromList
    // reads as not listed. The channel must be known before SendConnResp, which tells it to the
    // client.
    if (m_dwType & RT_CONNECTION_TYPE_RECONNECT) {
        m_wChannel = m_pAcceptor->GetServerList().AddServer(this);
        if (m_wChannel == 0) {
            RT_WARNING_TRACE_THIS("CRtConnRlbTcpServer::OnRecvConnReq, too many connections!");
            Refuse(RT_ERROR_NETWORK_NO_FREE_CHANNEL);
            return;
        }
    }
    RT_INFO_TRACE_THIS("CRtConnRlbTcpServer::OnRecvConnReq, channel=" << m_wChannel << " connType="
                                                                      << ConnTypeName(m_dwType));
    // The reply is sent and the status set before the sink hears of the connection, so that
    // whatever the sink sends from its callback follows the reply.
    SendConnResp(RT_OK);
    m_status = CS_HANDSHAKE_OK;
    StartKeepAlive();

    IRtAcceptorConnectorSink* sink = m_pAcceptor->GetAcceptorSink();
    if (sink) {
        sink->OnConnectIndication(RT_OK, this, m_pAcceptor.Get());
    } else {
        // The acceptor stopped listening meanwhile: nobody would ever use or end it.
        RT_WARNING_TRACE_THIS("CRtConnRlbTcpServer::OnRecvConnReq, acceptor has no sink.");
        Disconnect(RT_ERROR_NETWORK_CONNECTION_CLOSED);
    }
    EndHandshakeHold();
}

// Leaves the server list alone, as a refused server never got into it: AddServer was not reached
// or returned 0. The reply has to go out before Close_i.
void CRtConnRlbTcpServer::Refuse(int aReason) {
    SendConnResp(aReason);
    Close_i(0);
    EndHandshakeHold();
}

RtResult CRtConnRlbTcpServer::SendConnResp(int aResult) {
    // On a resumption the received count tells the client how far its PDUs got before the break,
    // and channel and ticket are those of the old connection.
    CRtConnRlbTcpPduConnResp resp(aResult, m_wChannel, m_wRecvPduCount, m_dwTicket);
    return SendHandshakePdu(resp);
}

// Both servers must outlive the switch: the caller's pointer holds aOld, and aNew's self reference
// holds aNew until the last line.
void CRtConnRlbTcpServer::Retrieve(CRtConnRlbTcpServer* aNew, CRtConnRlbTcpServer* aOld) {
    if (aOld->m_status == CS_HANDSHAKE_OK) {
        // Its own link has not reported the break yet.
        RT_WARNING_TRACE("CRtConnRlbTcpServer::Retrieve, old server status is OK! trpt="
                         << (const void*)aOld->m_lowerTransport.Get()
                         << " old=" << (const void*)aOld << " new=" << (const void*)aNew);
        // This reference lets the old transport be disconnected after DropLink. A late report from
        // it then fails the transport check in OnDisconnect and cannot harm the resumed
        // connection.
        CRtAutoPtr<IRtTransport> stale(aOld->m_lowerTransport);
        aOld->DropLink();
        if (stale.Get()) stale->Disconnect(0);
    }
    // From here on EnterWaiting can no longer pick aOld as the oldest and end it in the middle of
    // the resumption.
    aOld->LeaveWaiting();
    CRtAutoPtr<IRtTransport> link(aNew->m_lowerTransport);
    // Emptied and marked closed, aNew ignores a later Disconnect or OnException, which would
    // otherwise send a Disconn to the client aOld now serves.
    aNew->m_lowerTransport = nullptr;
    aNew->m_status = CS_CLOSED;

    aOld->m_lowerTransport = link;
    aOld->ForgetReceived();
    link->OpenWithSink(aOld);
    // The handshake reply must come ahead of anything the resumption sends, so the client's ack is
    // handed on only afterwards.
    aOld->SendConnResp(RT_OK);
    aOld->ResumeOnNewLink(aNew->m_wPeerAck);
    aNew->EndHandshakeHold();
}

void CRtConnRlbTcpServer::OnDisconnect(int aReason, IRtTransport* aTrpt) {
    if (aTrpt != m_lowerTransport.Get()) return;
    RT_INFO_TRACE_THIS("CRtConnRlbTcpServer::OnDisconnect, reason="
                       << aReason << " trpt=" << (const void*)aTrpt << " status=" << m_status);
    // Read before DropLink, so that the switch judges the state in which the link broke.
    unsigned short status = m_status;
    DropLink();
    switch (status) {
        case CS_FIRST_HANDSHAKE:
            // The wait for the ConnReq still runs out, and lets the hold go then.
            m_status = CS_CLOSED;
            break;
        case CS_HANDSHAKE_OK:
            if (m_dwType & RT_CONNECTION_TYPE_RECONNECT) {
                // The sink is not told of the loss; it hears of it only if the wait ends without a
                // resumption. Timer and status are set before EnterWaiting, because with a bound
                // of 0 that call ends this very server.
                CancelKeepAliveAndFlush();
                m_Timer.Schedule(this, CRtTimeValue(WAIT_TIMEOUT), 1);
                m_status = CS_WAITING;
                EnterWaiting();
                break;
            }
            // No list removal is needed here, since a connection without the reconnect attribute
            // has channel 0.
            Close_i(aReason);
            if (m_pSink) m_pSink->OnDisconnect(aReason, this);
            break;
        default:
            break;
    }
}

void CRtConnRlbTcpServer::OnTimer(CRtTimerWrapper* aId) {
    if (aId == &m_FlushTimer) {
        FlushTick(790);
        return;
    }
    // m_Timer is a keep-alive tick only while the connection is up. In any other state its expiry
    // means that the wait for the ConnReq or for the client's return is over.
    if (m_status == CS_HANDSHAKE_OK) {
        KeepAliveTick();
        return;
    }
    RT_WARNING_TRACE_THIS(
        "CRtConnRlbTcpServer::OnTimer, wait reconnecting timeout! status=" << m_status);
    EndOfWait();
}

void CRtConnRlbTcpServer::OnIdleTimeout() {
    RT_WARNING_TRACE_THIS(
        "CRtConnRlbTcpServer::OnTimer, connection idle timeout! time=" << m_wIdleTime);
    EndOfWait();
}

void CRtConnRlbTcpServer::EndHandshakeHold() {
    // The erase comes first because clearing m_pSelf can destroy this object; no member may be
    // touched after that. A repeated call finds nothing to erase or release.
    HalfOpenServers().erase(this);
    m_pSelf = nullptr;
}

void CRtConnRlbTcpServer::EndHandshakesOf(Acceptor* aAcceptor) {
    // Collected first, because EndOfWait erases from the set and would invalidate the iterator of
    // a loop over it. The references keep the servers alive until their turn.
    std::vector<CRtAutoPtr<CRtConnRlbTcpServer> > ending;
    for (CRtConnRlbTcpServer* server : HalfOpenServers()) {
        if (server->m_pAcceptor.Get() == aAcceptor) ending.emplace_back(server);
    }
    for (CRtAutoPtr<CRtConnRlbTcpServer>& server : ending) {
        RT_INFO_TRACE("CRtConnRlbTcpServer::EndHandshakesOf, acceptor stopped. this="
                      << (const void*)server.Get());
        server->EndOfWait();
    }
}

void CRtConnRlbTcpServer::EndOfWait() {
    // Kept from before Close_i, to tell whether the handshake was still pending: such a server was
    // never reported to the acceptor's sink, so its end is not reported either.
    unsigned short status = m_status;
    RemoveFromList();
    Close_i(RT_ERROR_NETWORK_CONNECT_TIMEOUT);
    if (status != CS_FIRST_HANDSHAKE && m_pSink)
        m_pSink->OnDisconnect(RT_ERROR_NETWORK_CONNECT_TIMEOUT, this);
    EndHandshakeHold();
}

// The client has ended the connection itself, so no Disconn goes back, and off the list it cannot
// be resumed.
void CRtConnRlbTcpServer::OnRecvDisconn() {
    RT_INFO_TRACE_THIS("CRtConnRlbTcpServer::OnRecvDisconn, trpt="
                       << (const void*)m_lowerTransport.Get() << " status=" << m_status);
    RemoveFromList();
    Close_i(0);
    if (m_pSink) m_pSink->OnDisconnect(RT_ERROR_NETWORK_CONNECTION_CLOSED, this);
    EndHandshakeHold();
}

void CRtConnRlbTcpServer::OnException(int aReason) {
    if (m_status == CS_CLOSED) return;
    RT_INFO_TRACE_THIS("CRtConnRlbTcpServer::OnException, reason=" << aReason
                                                                   << " status=" << m_status);
    SendDisconn();
    RemoveFromList();
    Close_i(aReason);
    if (m_pSink) m_pSink->OnDisconnect(aReason, this);
    EndHandshakeHold();
}

// The client's timestamp goes back unchanged, so the client can measure the round trip by its own
// clock alone.
void CRtConnRlbTcpServer::OnRecvRtt(uint32_t aTimestamp) { SendRtt(aTimestamp); }

void CRtConnRlbTcpServer::EnterWaiting() {
    const void* acceptor = m_pAcceptor.Get();
    WaitingServers().Join(acceptor, this, m_waiting);
    // Counted for each acceptor by itself. With a bound of 2, a third waiting server makes the
    // count 3, the oldest is ended, and at 2 the loop stops.
    while (WaitingServers().Count(acceptor) > RtGetPeerLimits().rlbTcpMaxWaiting) {
        // The reference keeps the oldest alive past EndOfWait, which may drop the others. Each
        // round must lower the count or the loop would not end, hence the LeaveWaiting after it.
        CRtAutoPtr<CRtConnRlbTcpServer> oldest(WaitingServers().Oldest(acceptor));
        RT_WARNING_TRACE_THIS(
            "CRtConnRlbTcpServer::OnDisconnect, too many connections waiting for their client, "
            "ending the oldest! num="
            << WaitingServers().Count(acceptor) << " oldest=" << (const void*)oldest.Get());
        oldest->EndOfWait();
        oldest->LeaveWaiting();
    }
}

void CRtConnRlbTcpServer::LeaveWaiting() { WaitingServers().Leave(m_waiting); }

void CRtConnRlbTcpServer::RemoveFromList() {
    LeaveWaiting();
    // A refused or resuming server carries the channel it asked for, which is another's.
    if (m_wChannel == 0 || !m_pAcceptor.Get()) return;
    ServerListT<CRtConnRlbTcpServer>& list = m_pAcceptor->GetServerList();
    if (list.GetServer(m_wChannel).Get() == this) list.RemoveServer(m_wChannel);
}
