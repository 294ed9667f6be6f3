/*
 * Carries one remote address through STATUS_INIT, STATUS_SYNC_ECHOED, CS_HANDSHAKE_OK and
 * STATUS_CLOSED. OnReceive chooses by status and length: the first datagram goes to
 * OnFirstDatagram, later ones of three bytes or more to OnReceive_i, shorter ones to the control
 * checks. HandleConnReqPdu either opens the connection or refuses it, and closing goes through
 * OnDisconnect, which leaves both waiting lists before it drops the connection's own reference.
 * The lists are shared by all connections and keyed by acceptor; a connection moves from the
 * half-open to the silent one when it is accepted. ReadConnectRequest and WriteRefusal are static
 * and need no connection.
 */
#include "util/network/RtRudpConnServer.h"

#include "util/h/RtDebug.h"
#include "util/network/BitStream.h"
#include "util/network/RtPeerLimits.h"
#include "util/network/RtRudpControlPdu.h"
#include "util/network/RtRudpFlowControl.h"
#include "util/network/RtRudpPacket.h"
#include "util/network/RtRudpPacketCoder.h"

// Counts constructed objects, not open connections: a closed one still referenced somewhere is
// included until its destructor runs.
int CRtRudpConnServer::s_rudpConnNum = 0;

namespace {
// Both periods run on the connection's one m_Timer: the first limits the handshake and is
// scheduled with count 1, the second takes over with count 0 once the request is accepted.
const CRtTimeValue kHandshakeTimeout(30L, 0);
const CRtTimeValue kConnectionTick(15L, 0);
// Room for a refusal's one acknowledgement: a serialised range list writes nothing in less.
const int kRefusalMaxBits = 64;

// Applies the check that also works without a connection, so a first datagram is judged by the
// same rule in both places. The message number is of no use here.
bool IsAcceptable(const char* aData, unsigned aLength) {
    int number = -1;
    return CRtRudpConnServer::ReadConnectRequest(aData, aLength, number) ==
           CRtRudpConnServer::kConnectRequest;
}

// By acceptor, oldest first: the connections waiting for their connect request, and the open
// ones that have not been heard from since. Network thread only; never destroyed, as the
// network thread may still close connections while the exit handlers run.
CRtOldestFirstT<CRtRudpConnServer>& HalfOpen() {
    static auto* s_halfOpen = new CRtOldestFirstT<CRtRudpConnServer>;
    return *s_halfOpen;
}
CRtOldestFirstT<CRtRudpConnServer>& Silent() {
    static auto* s_silent = new CRtOldestFirstT<CRtRudpConnServer>;
    return *s_silent;
}
}  // namespace

// The time limit starts with the object, before any datagram, so a peer that never sends its
// connect request cannot hold the connection open indefinitely.
CRtRudpConnServer::CRtRudpConnServer(unsigned) {
    ++s_rudpConnNum;
    m_Timer.Schedule(this, kHandshakeTimeout, 1);
}

// The lists hand out plain pointers to their members, so a dying connection has to be out of both.
// Leaving with a ticket that is in no list must stay harmless: OnDisconnect has usually done this
// already.
CRtRudpConnServer::~CRtRudpConnServer() {
    HalfOpen().Leave(m_halfOpen);
    Silent().Leave(m_silent);
    --s_rudpConnNum;
    RT_INFO_TRACE_THIS("[RUDP] ~CRtRudpConnServer, num=" << s_rudpConnNum);
}

int CRtRudpConnServer::GetHalfOpenNum(const void* aAcceptor) {
    return static_cast<int>(HalfOpen().Count(aAcceptor));
}

int CRtRudpConnServer::GetSilentNum(const void* aAcceptor) {
    return static_cast<int>(Silent().Count(aAcceptor));
}

// Makes room before joining, so the acceptor's count does not exceed the bound afterwards. With a
// bound of 3 and 3 waiting, the oldest is closed, the count falls to 2 and this connection makes
// it 3 again.
void CRtRudpConnServer::EnterHalfOpen() {
    const void* acceptor = m_pConnAcceptor.Get();
    while (HalfOpen().Count(acceptor) >= RtGetPeerLimits().rudpMaxHalfOpen) {
        // This reference keeps the oldest alive through its own OnDisconnect, which drops the self
        // reference, so its ticket can still be used below.
        CRtAutoPtr<CRtRudpConnServer> oldest(HalfOpen().Oldest(acceptor));
        RT_WARNING_TRACE_THIS(
            "[RUDP] CRtRudpConnServer::OnReceive, too many half-open connections, closing the "
            "oldest! num="
            << HalfOpen().Count(acceptor) << " oldest=" << static_cast<void*>(oldest.Get()));
        // As after its own handshake time-out.
        oldest->OnDisconnect(RT_ERROR_NETWORK_CONNECT_TIMEOUT, oldest->GetLowerTransport());
        // OnDisconnect returns early for a connection that is closed already and then leaves no
        // list. Leaving here makes the count fall on each pass, without which the loop would not
        // end.
        HalfOpen().Leave(oldest->m_halfOpen);
    }
    HalfOpen().Join(acceptor, this, m_halfOpen);
}

// Works as EnterHalfOpen does, but the connections closed here were open, so their sinks are told
// and may run code in the middle of the loop. The count and the oldest are therefore read afresh
// on each pass.
void CRtRudpConnServer::EnterSilent() {
    const void* acceptor = m_pConnAcceptor.Get();
    while (Silent().Count(acceptor) >= RtGetPeerLimits().rudpMaxSilent) {
        CRtAutoPtr<CRtRudpConnServer> oldest(Silent().Oldest(acceptor));
        RT_WARNING_TRACE_THIS(
            "[RUDP] CRtRudpConnServer::HandleConnReqPdu, too many silent connections, closing "
            "the oldest! num="
            << Silent().Count(acceptor) << " oldest=" << static_cast<void*>(oldest.Get()));
        // As if its peer had been silent for the idle time-out; one its user closed already
        // only leaves.
        oldest->OnDisconnect(RT_ERROR_NETWORK_CONNECTION_LOST, oldest->GetLowerTransport());
        Silent().Leave(oldest->m_silent);
    }
    Silent().Join(acceptor, this, m_silent);
}

// Reads in two passes: a cheap look at the acknowledgement flag and type byte, then a full decode.
// A set flag or another type gives kNoConnectRequest; the right type with a 10-byte payload, or
// with 11 bytes but version 2, gives kRefusedConnectRequest; 11 bytes with version 1 and the magic
// give kConnectRequest.
CRtRudpConnServer::ConnectRequestKind CRtRudpConnServer::ReadConnectRequest(const char* aData,
                                                                            unsigned aLength,
                                                                            int& aNumber) {
    // A first connect request carries no acknowledgements: nothing reliable came before it.
    // Datagrams that are not even that are dropped without a word, as before.
    aNumber = -1;
    BitStream quick(reinterpret_cast<unsigned char*>(const_cast<char*>(aData)), aLength, false);
    bool hasAcks = true;
    unsigned char type = 0;
    if (!quick.Read(hasAcks) || hasAcks || !quick.Read(type) || type != RUDP_PDU_CONN_REQ)
        return kNoConnectRequest;
    // A second stream starts again at the first bit, because the quick look has consumed the type
    // that the coder must read itself. Only the acknowledgement flag is skipped.
    BitStream in(reinterpret_cast<unsigned char*>(const_cast<char*>(aData)), aLength, false);
    in.Read(hasAcks);
    static const char kOwner[] = "connect request check";
    RtRudpPacket packet;
    if (CRtRudpPacketCoder(kOwner).CreateInternalPacketFromBitStream(&in, 0, &packet) != RT_OK) {
        packet.Release();
        return kNoConnectRequest;
    }
    // Set before the payload is checked, so that a refused request can be acknowledged too.
    if (CRtRudpPacketCoder::IsReliable(packet.m_reliability)) aNumber = packet.m_messageNumber;
    unsigned char bytes[RtRudpControlPdu::kConnectRequestLength];
    // The length is compared first, so Peek fills the array completely or the request counts as
    // refused. The bytes are copied out before the packet is released.
    const bool whole = packet.m_pData && packet.m_pData->GetChainedLength() == sizeof(bytes) &&
                       packet.m_pData->Peek(bytes, sizeof(bytes)) == RT_OK;
    packet.Release();
    if (!whole) return kRefusedConnectRequest;
    BitStream request(bytes, sizeof(bytes), false);
    unsigned char version = 0;
    unsigned int magic = 0;
    request.Read(version);
    request.Read(magic);
    return version == RtRudpControlPdu::kVersion && magic == RtRudpControlPdu::kMagic
               ? kConnectRequest
               : kRefusedConnectRequest;
}

// Builds a datagram in the usual layout: one flag bit, the acknowledged range if the flag is set,
// then the packet. For number 0 the flag is 1 and the range holds just 0; for -1 the flag is 0 and
// the packet follows at once.
void CRtRudpConnServer::WriteRefusal(int aNumber, BitStream& aOut) {
    if (aNumber >= 0) {
        RangeList<unsigned short> acks;
        acks.Insert(static_cast<unsigned short>(aNumber));
        aOut.Write1();
        acks.Serialize(&aOut, kRefusalMaxBits, true);
    } else {
        aOut.Write0();
    }
    const unsigned char refused[2] = {RtRudpControlPdu::kVersion, RtRudpControlPdu::kResultRefused};
    CRtMessageBlock payload(sizeof(refused), reinterpret_cast<const char*>(refused), 0,
                            sizeof(refused));
    RtRudpPacket packet;
    packet.m_pduType = RUDP_PDU_CONN_RESP;
    // Unreliable, since no connection exists that could keep the response and send it again.
    packet.m_reliability = RT_RUDP_UNRELIABLE;
    packet.m_pData = &payload;
    static const char kOwner[] = "connect request refusal";
    CRtRudpPacketCoder(kOwner).WriteToBitStreamFromInternalPacket(&aOut, &packet);
    packet.m_pData = nullptr;  // the payload lives on the stack
}

// Attaches to the transport and takes both addresses from it, not from anything the peer claims.
// The status is not touched here, so the first datagram still finds STATUS_INIT.
void CRtRudpConnServer::OnConnectIndication(int, IRtTransport* aTrpt, IRtAcceptorConnectorId*) {
    RT_ASSERTE_RETURN_VOID(aTrpt);
    m_lowerTransport = aTrpt;
    aTrpt->OpenWithSink(this);
    GrowReceiveBuffer();
    GetOption(RT_OPT_TRANSPORT_LOCAL_ADDR, &m_addrLocal);
    GetOption(RT_OPT_TRANSPORT_PEER_ADDR, &m_addrPeer);
}

void CRtRudpConnServer::OnReceive(CRtMessageBlock& aData, IRtTransport* aTrpt,
                                  CRtTransportParameter* aPara) {
    const unsigned short status = GetStatus();
    if (status == STATUS_INIT) {
        OnFirstDatagram(aData, aTrpt);
        return;
    }
    // Control datagrams are exactly two bytes, so the length alone separates them from packets.
    // Anything shorter than three bytes that matches no case below is ignored without an answer.
    if (aData.GetChainedLength() >= 3) {
        // Only a datagram of this size counts as hearing from the peer; a two-byte one leaves the
        // connection among the silent ones, where it can still be closed to make room.
        if (status == CS_HANDSHAKE_OK) Silent().Leave(m_silent);
        OnReceive_i(aData, aTrpt, aPara);
        return;
    }
    if (RtRudpControlPdu::Is(aData, RtRudpControlPdu::kReset)) {
        RT_WARNING_TRACE_THIS(
            "[RUDP] CRtRudpConnServer::OnReceive, get RESET pdu! state=" << status);
        if (status != STATUS_CLOSED) OnDisconnect(RT_ERROR_NETWORK_CONNECTION_RESET, aTrpt);
        return;
    }
    if (status == CS_HANDSHAKE_OK && RtRudpControlPdu::Is(aData, RtRudpControlPdu::kSync)) {
        // Only a peer that lost this connection starts over from its address; the sync it
        // repeats finds the address free.
        RT_WARNING_TRACE_THIS(
            "[RUDP] CRtRudpConnServer::OnReceive, sync on an open connection, replacing it!");
        OnDisconnect(RT_ERROR_NETWORK_CONNECTION_LOST, aTrpt);
        return;
    }
    // The client repeats its sync until it hears the echo, which may have been lost.
    if (status == STATUS_SYNC_ECHOED && RtRudpControlPdu::Is(aData, RtRudpControlPdu::kSync)) {
        unsigned char sync[RtRudpControlPdu::kControlLength];
        memcpy(sync, RtRudpControlPdu::kSync, sizeof(sync));
        SendData_i(sizeof(sync), sync);
    }
}

// A first datagram ends in one of two ways: the connection waits in STATUS_SYNC_ECHOED or goes
// further, or it is closed with the reason in result. Since it was never open, that closing is not
// reported to a sink.
void CRtRudpConnServer::OnFirstDatagram(CRtMessageBlock& aData, IRtTransport* aTrpt) {
    RtResult result = RT_ERROR_NETWORK_UNEXPECTED_DATAGRAM;
    bool sendReset = true;
    if (RtRudpControlPdu::Is(aData, RtRudpControlPdu::kSync)) {
        unsigned char sync[RtRudpControlPdu::kControlLength];
        memcpy(sync, RtRudpControlPdu::kSync, sizeof(sync));
        result = SendData_i(sizeof(sync), sync);
        if (RT_SUCCEEDED(result)) {
            // Only a connection whose echo went out joins the list. A failed send falls through to
            // the reset and closes with the send's own error.
            SetConnStatus(STATUS_SYNC_ECHOED);
            EnterHalfOpen();
            return;
        }
        RT_WARNING_TRACE_THIS(
            "[RUDP] CRtRudpConnServer::OnReceive, send sync pdu failed! rv=" << result);
    } else if (RtRudpControlPdu::Is(aData, RtRudpControlPdu::kReset)) {
        RT_WARNING_TRACE_THIS(
            "[RUDP] CRtRudpConnServer::OnReceive, get RESET pdu! state=" << GetStatus());
        // A reset is not answered with a reset, so two ends cannot keep sending them to each
        // other.
        sendReset = false;
    } else if (aData.GetChainedLength() == aData.GetTopLevelLength() &&
               IsAcceptable(aData.GetTopLevelReadPtr(), aData.GetTopLevelLength())) {
        // The listening endpoint echoed the sync for us.
        SetConnStatus(STATUS_SYNC_ECHOED);
        // The status has to be set before the datagram is passed on, because HandleConnReqPdu
        // ignores requests in any other status. The check above reads one contiguous buffer, which
        // is why a message chained over several blocks does not get here.
        EnterHalfOpen();
        OnReceive_i(aData, aTrpt, nullptr);
        return;
    }
    if (sendReset) {
        unsigned char reset[RtRudpControlPdu::kControlLength];
        memcpy(reset, RtRudpControlPdu::kReset, sizeof(reset));
        SendData_i(sizeof(reset), reset);
    }
    OnDisconnect(result, aTrpt);
}

// Accepts at most once: a repeated request finds CS_HANDSHAKE_OK and is only logged, so the sink
// gets no second report.
void CRtRudpConnServer::HandleConnReqPdu(CRtMessageBlock& aPayload) {
    const unsigned length = aPayload.GetChainedLength();
    if (GetStatus() != STATUS_SYNC_ECHOED) {
        RT_WARNING_TRACE_THIS("[RUDP] CRtRudpConnServer::HandleConnReqPdu, state="
                              << GetStatus() << " length=" << length);
        return;
    }
    if (length != RtRudpControlPdu::kConnectRequestLength) {
        Refuse();
        return;
    }
    // A copy of the request's few bytes: the payload may span several blocks.
    unsigned char bytes[RtRudpControlPdu::kConnectRequestLength];
    // The 11 bytes are a version byte, 4 bytes of magic, 4 of address and 2 of port, read below in
    // that order.
    aPayload.Peek(bytes, sizeof(bytes));
    BitStream request(bytes, sizeof(bytes), false);
    unsigned char version = 0;
    unsigned int magic = 0;
    request.Read(version);
    request.Read(magic);
    if (version != RtRudpControlPdu::kVersion || magic != RtRudpControlPdu::kMagic) {
        RT_WARNING_TRACE_THIS("[RUDP] CRtRudpConnServer::HandleConnReqPdu, handshake failed!");
        Refuse();
        return;
    }
    RT_INFO_TRACE_THIS("[RUDP] CRtRudpConnServer::HandleConnReqPdu, PeerIP="
                       << m_addrPeer.GetIpDisplayName() << " Port=" << m_addrPeer.GetPort()
                       << " LocalIP=" << m_addrLocal.GetIpDisplayName()
                       << " Port=" << m_addrLocal.GetPort() << " num=" << s_rudpConnNum);
    // The client's own view of its address is read but never trusted as its identity.
    unsigned int claimedIp = 0;
    unsigned short claimedPort = 0;
    request.Read(claimedIp);
    request.Read(claimedPort);

    const unsigned char accepted[2] = {RtRudpControlPdu::kVersion,
                                       RtRudpControlPdu::kResultAccepted};
    CRtMessageBlock response(sizeof(accepted), reinterpret_cast<const char*>(accepted), 0,
                             sizeof(accepted));
    SendPdu(RUDP_PDU_CONN_RESP, response, RT_RUDP_RELIABLE, DP_HIGH, 0, -1, 1);
    // Called directly because the connection is not registered with the flow control yet, whose
    // tick would otherwise give it its send cycle.
    UpdateSending(GetRtRudpTimeUS(), 1);
    // Registration takes a reference and closes an older connection between the same two
    // addresses.
    if (m_pFlowControl) m_pFlowControl->InsertConn(this);
    m_Timer.Schedule(this, kConnectionTick, 0);
    HalfOpen().Leave(m_halfOpen);
    EnterSilent();
    SetConnStatus(CS_HANDSHAKE_OK);
    IRtAcceptorConnectorSink* sink =
        m_pConnAcceptor.Get() ? m_pConnAcceptor->GetAcceptorSink() : nullptr;
    // Comes last because the sink may use or close the connection at once: by now it is
    // registered, timed, listed and marked open. With no acceptor or sink it opens unreported.
    if (sink) sink->OnConnectIndication(RT_OK, this, m_pConnAcceptor.Get());
}

void CRtRudpConnServer::Refuse() {
    const unsigned char refused[2] = {RtRudpControlPdu::kVersion, RtRudpControlPdu::kResultRefused};
    CRtMessageBlock response(sizeof(refused), reinterpret_cast<const char*>(refused), 0,
                             sizeof(refused));
    SendPdu(RUDP_PDU_CONN_RESP, response, RT_RUDP_UNRELIABLE, DP_HIGH, 0, -1, 1);
    // The response must go out before OnDisconnect, which closes the connection.
    UpdateSending(GetRtRudpTimeUS(), 1);
    OnDisconnect(RT_ERROR_NETWORK_INVALID_CONNECT_PDU, GetLowerTransport());
}

void CRtRudpConnServer::OnDisconnect(int aReason, IRtTransport* aTrptId) {
    RT_INFO_TRACE_THIS("[RUDP] CRtRudpConnServer::OnDisconnect, state="
                       << GetStatus() << " reason=" << aReason
                       << " aTrptId=" << (const void*)aTrptId);
    if (GetStatus() == STATUS_CLOSED) return;
    const unsigned short old = GetStatus();
    // Set before the sink and Close_i run, so a nested call returns at the check above and the
    // closing happens once.
    SetConnStatus(STATUS_CLOSED);
    HalfOpen().Leave(m_halfOpen);
    Silent().Leave(m_silent);
    // Only a connection that was open is reported. After a handshake time-out the old status is
    // STATUS_SYNC_ECHOED and the sink hears nothing.
    if (old == CS_HANDSHAKE_OK && m_pSink) m_pSink->OnDisconnect(aReason, this);
    Close_i();
    // Must stay last: this may destroy the object.
    DropSelfReference();
}
