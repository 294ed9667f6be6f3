#include "util/network/RtCnRudp.h"

#include <algorithm>
#include <cstring>

#include "util/framework/RtThread.h"
#include "util/h/RtDebug.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtObserver.h"
#include "util/h/RtOwnerThread.h"
#include "util/h/RtTimeValue.h"
#include "util/network/RtCnRudpPacketPool.h"
#include "util/network/RtRudpFlowControl.h"
#include "util/network/RtRudpPacket.h"
#include "util/network/RtRudpReceiveTurnEvent.h"
#include "util/network/RtRudpSendBufferedEvent.h"

namespace {
const int kSendStreamBytes = 1472;
const int kMinDatagramSize = 128;
// The UDP endpoint reads at most 16384 bytes of a datagram.
const int kMaxDatagramSize = 16384 + CRtRudpPacketCoder::kIpUdpHeaderBytes;
const long long kAckWatchdogUs = 4500000;
const long long kMaxResendTimeUs = 10000000;
const double kBandwidthBits = 104857600.0;
const unsigned kHeldWarning = 33;
const unsigned kDropWarning = 25;
const unsigned kDropHeavy = 75;
const int kMaxResendBonus = 2;
const unsigned kPduBufferWarning = 100;
const uint32_t kBufferWarning = 3072;
// New message numbers stay within this distance of the oldest unacknowledged one, well inside
// the half of the number space that the peer's receive window counts as new.
const unsigned short kMaxNumberSpan = 16384;
// Numbers up to half the 16-bit space ahead of the receive window's base are new.
const unsigned kHalfNumberSpace = 32768;
// Packets taken for lost because later ones were acknowledged go again no faster than
// acknowledged ones leave the path, up to this many at once: where the path itself drops them
// for lack of room, resending at once would only crowd it more.
const unsigned kMaxOvertakenCredit = 256;
// Acknowledgements are repeated while they and the new ones take no more ranges than this.
const unsigned kMaxRepeatedAckRanges = 128;
// Repeats go in a datagram of their own, with no new acknowledgement, only when they answer at
// least this many packets: a trickle of datagrams, one or two per reactor turn, would otherwise
// be answered three times each, while the loss of one such answer costs a resend or two.
const unsigned kMinAcksRepeatedAlone = 16;
// A repeat goes only while it lies less than this far behind the newest number received: a peer
// may drop a datagram that acknowledges a number more than the number span behind its next one,
// and the rest of the span is left for what is still on its way. Under reordering the packets
// that came last lie furthest behind, so a longer reach would answer them more often, but
// against such a peer with many packets in flight it would cost whole datagrams of answers.
const unsigned kMaxRepeatBehind = kMaxNumberSpan / 4;
// An acknowledgement section keeps this much of its room for the count and one more range.
const int kAckSectionReserveBits = 17 + 1 + 32;
// Datagrams built before they go to the UDP transport together: a run of this many datagrams of
// one size is what the kernel takes as one buffer.
const unsigned kDatagramsPerBatch = 64;
// Datagrams that do not fit a connection logged each; the rest are counted.
const unsigned kLoggedDrops = 16;
// A received fragment of an unreliable message is kept this long for the rest of it.
const long long kUnreliableFragmentAgeUs = 10000000;

// The bits one range takes in an acknowledgement section.
int AckRangeBits(const RangeNode<unsigned short>& aRange) {
    return aRange.m_lowest == aRange.m_highest ? 17 : 33;
}

bool IsReliableKind(int aReliability) { return CRtRudpPacketCoder::IsReliable(aReliability); }

// "Older": differs, and lies in the half of the number space behind the reference.
bool IsOlderOrderedPacket(unsigned short aIndex, unsigned short aReference) {
    return aIndex != aReference && static_cast<unsigned short>(aReference - aIndex) <= 32767;
}

unsigned PayloadLength(const RtRudpPacket* aPacket) {
    return aPacket->m_pData ? aPacket->m_pData->GetChainedLength() : 0;
}
}  // namespace

long long GetRtRudpTimeUS() { return CRtTimeValue::GetTimeOfDay().GetTotalInUsec(); }

CRtRudpConn::CRtRudpConn()
    : m_pFlowControl(CRtRudpFlowControl::Instance()),
      m_pPool(m_pFlowControl ? m_pFlowControl->AttachPoolUser(this) : nullptr),
      m_pThreadNetwork(nullptr),
      m_OwnerThread(pthread_self()),
      m_nMaxDatagramSize(kDefaultMaxDatagramSize),
      m_pObserver(nullptr),
      m_Coder(this),
      m_wSharedStatus(STATUS_INIT),
      m_bSelfReferenceDropped(false),
      m_nSendEvents(0),
      m_bDeleteDeferred(false),
      m_dwMaxSendBuffer(kDefaultMaxSendBuffer),
      m_dwBytesQueued(0),
      m_dwBytesReleased(0),
      m_bSendBlocked(0),
      m_nResendBonus(0),
      m_bKeepAlive(0),
      m_bUserSend(0),
      m_bAckToggle(false),
      m_bReceiveTurnPosted(false),
      m_wNextMessageNumber(0),
      m_wNextSplitId(0),
      m_SendStream(kSendStreamBytes),
      m_nSendHold(0),
      m_bSendHeld(false),
      m_llAckTimerStart(0),
      m_llResendTime(0),
      m_ResendWakeSink(this),
      m_llResendWakeAt(0),
      m_nOvertakenBefore(0),
      m_nSendOrder(0),
      m_llLastBackOff(0),
      m_llLastAckProgress(0),
      m_bResentOnTimer(false),
      m_nOvertakenCredit(0),
      m_llLastUpdateTime(GetRtRudpTimeUS()),
      m_dBandwidth(kBandwidthBits),
      m_dAvailableBandwidth(0),
      m_wSendDropCount(0),
      m_wSendDropTicks(0),
      m_dwHeldBytes(0),
      m_Reassembly(kMaxHeldBytes, kUnreliableFragmentAgeUs, kIdleTimeoutUs),
      m_llLastReceiveTime(m_llLastUpdateTime),
      m_llIdleTimeout(kIdleTimeoutUs),
      m_wRecvDropCount(0),
      m_wRecvDropTicks(0),
      m_dwDroppedDatagrams(0),
      m_dwDroppedReported(0) {
    if (!m_pPool) m_pFlowControl = nullptr;
    CRtThreadManager* manager = CRtThreadManager::Instance();
    if (manager) m_pThreadNetwork = manager->GetThread(CRtThreadManager::TT_NETWORK);
    memset(m_SequencedWrite, 0, sizeof(m_SequencedWrite));
    memset(m_OrderedWrite, 0, sizeof(m_OrderedWrite));
    memset(m_SequencedRead, 0, sizeof(m_SequencedRead));
    memset(m_OrderedRead, 0, sizeof(m_OrderedRead));
    SetPing(100);
    // Given back by whichever closing path comes first.
    AddReference();
}

CRtRudpConn::~CRtRudpConn() { Release(); }

void CRtRudpConn::SetConnStatus(unsigned short aStatus) {
    SetStatus(aStatus);
    m_wSharedStatus.store(aStatus);
}

void CRtRudpConn::DropSelfReference() {
    if (m_bSelfReferenceDropped) return;
    m_bSelfReferenceDropped = true;
    ReleaseReference();
}

void CRtRudpConn::OnReferenceDestory() {
    // A send event still on its way would find the connection gone.
    if (m_nSendEvents.load() > 0) {
        m_bDeleteDeferred = true;
        return;
    }
    CRtConnBase::OnReferenceDestory();
}

void CRtRudpConn::OnSendBufferedEventEnded() {
    if (m_nSendEvents.fetch_sub(1) == 1 && m_bDeleteDeferred && IsNetworkThread()) {
        m_bDeleteDeferred = false;
        CRtConnBase::OnReferenceDestory();
    }
}

bool CRtRudpConn::IsNetworkThread() const {
    return m_pThreadNetwork &&
           CRtThreadManager::IsEqualCurrentThread(m_pThreadNetwork->GetThreadId());
}

RtResult CRtRudpConn::SendData(CRtMessageBlock& aData, int, int aHandOver, DataPriority aPriority,
                               int) {
    return SendBuffered(RUDP_PDU_DATA, aData, RT_RUDP_RELIABLE_ORDERED, aPriority, 0, -1,
                        aHandOver);
}

RtResult CRtRudpConn::SendData(CRtMessageBlock& aData, RtRudpReliability aReliability,
                               int aResendLimit, int, int aHandOver, DataPriority aPriority,
                               unsigned char aChannel) {
    return SendBuffered(RUDP_PDU_DATA, aData, aReliability, aPriority, aChannel, aResendLimit,
                        aHandOver);
}

RtResult CRtRudpConn::SendBuffered(unsigned char aType, CRtMessageBlock& aData, int aReliability,
                                   int aPriority, unsigned aChannel, int aMaxResends,
                                   int aTakeOver) {
    if (m_wSharedStatus.load() != CS_HANDSHAKE_OK) return RT_ERROR_NOT_AVAILABLE;
    if (aType == RUDP_PDU_DATA) {
        const unsigned length = aData.GetChainedLength();
        if (length == 0) {
            RT_ERROR_TRACE_THIS("[RUDP] CRtRudpConn::SendBuffered, dataLen should not be 0!");
            return RT_OK;
        }
        if (length > kMaxMessageBytes) {
            RT_ERROR_TRACE_THIS("[RUDP] CRtRudpConn::SendBuffered, message too long! dataLen="
                                << length << " max=" << kMaxMessageBytes);
            return RT_ERROR_INVALID_ARG;
        }
        // One message may take the buffer past its maximum; the next one waits.
        if (GetSendBufferInUse() >= m_dwMaxSendBuffer.load() || m_bSendBlocked.load()) {
            m_bSendBlocked.store(1);
            return RT_ERROR_PARTIAL_DATA;
        }
        m_dwBytesQueued.fetch_add(length);
    }
    if (aReliability < RT_RUDP_UNRELIABLE || aReliability > RT_RUDP_RELIABLE_ORDERED)
        aReliability = RT_RUDP_RELIABLE_ORDERED;
    if (aPriority < DP_HIGH || aPriority > DP_LOW) aPriority = DP_MEDIUM;
    if (aChannel >= kChannels) aChannel = 0;

    RtRudpPdu* pdu = m_PduBuffer.WriteLock();
    pdu->m_pduType = aType;
    // Always a copy of our own: a chain handed over may be a block on the caller's stack.
    pdu->m_pData = aData.DuplicateChained();
    if (aTakeOver) aData.DestroyChained();
    pdu->m_reliability = static_cast<unsigned>(aReliability);
    pdu->m_priority = static_cast<unsigned>(aPriority);
    pdu->m_orderingChannel = static_cast<unsigned char>(aChannel);
    pdu->m_resendLimit = aMaxResends == -1 ? -1 : aMaxResends + m_nResendBonus.load();
    m_PduBuffer.WriteUnlock();

    if (IsNetworkThread()) {
        // Sent once the callback in progress ends, together with whatever else it sends.
        if (m_nSendHold > 0)
            m_bSendHeld = true;
        else
            SendBuffered_i();
        return RT_OK;
    }
    // Below 2 no event is on its way; above 100 the network thread is lagging.
    const unsigned size = m_PduBuffer.Size();
    if (size < 2 || size > kPduBufferWarning) {
        if (size > kPduBufferWarning)
            RT_ERROR_TRACE_THIS("[RUDP] CRtRudpConn::SendBuffered, pduBufferSize=" << size);
        IRtEventQueue* queue = m_pThreadNetwork ? m_pThreadNetwork->GetEventQueue() : nullptr;
        if (queue)
            queue->PostEvent(new CRtRudpSendBufferedEvent(this), IRtEventQueue::EPRIORITY_NORMAL);
    }
    return RT_OK;
}

RtResult CRtRudpConn::SendBuffered_i() {
    if (IsReleased()) return RT_ERROR_NOT_AVAILABLE;
    WrapUpPdusToPackets();
    // Stamped with the time they leave: the round trip and the resend wait count from it.
    return UpdateSending(GetRtRudpTimeUS(), 0);
}

void CRtRudpConn::WrapUpPdusToPackets() {
    while (RtRudpPdu* pdu = m_PduBuffer.ReadLock()) {
        CRtMessageBlock* data = pdu->m_pData;
        pdu->m_pData = nullptr;
        if (data) {
            m_bUserSend = 1;
            RtResult rv = SendPdu(pdu->m_pduType, *data, static_cast<int>(pdu->m_reliability),
                                  static_cast<int>(pdu->m_priority), pdu->m_orderingChannel,
                                  pdu->m_resendLimit, 0);
            if (RT_FAILED(rv)) data->DestroyChained();
        }
        pdu->Reset();
        m_PduBuffer.ReadUnlock();
    }
}

RtResult CRtRudpConn::SendPdu(unsigned char aType, CRtMessageBlock& aData, int aReliability,
                              int aPriority, unsigned char aChannel, int aMaxResends,
                              int aDuplicate) {
    if (GetStatus() == STATUS_CLOSED) return RT_ERROR_NETWORK_CONNECTION_CLOSED;
    if (IsReleased()) return RT_ERROR_NOT_AVAILABLE;
    RtRudpPacket* packet = m_pPool->New();
    packet->m_pData = aDuplicate ? aData.DuplicateChained() : &aData;
    if (packet->m_pData && packet->m_pData->GetChainedLength() == 0) {
        packet->m_pData->DestroyChained();
        packet->m_pData = nullptr;
    }
    packet->m_pduType = aType;
    packet->m_priority = aPriority;
    packet->m_reliability = aReliability;
    packet->m_resendLimit = aMaxResends;
    packet->m_splitPacketCount = 0;
    packet->m_lastSendTime = 0;
    if (aReliability == RT_RUDP_UNRELIABLE_SEQUENCED ||
        aReliability == RT_RUDP_RELIABLE_SEQUENCED) {
        packet->m_orderingChannel = aChannel;
        packet->m_orderingIndex = m_SequencedWrite[aChannel]++;
    } else if (aReliability == RT_RUDP_RELIABLE_ORDERED) {
        packet->m_orderingChannel = aChannel;
        packet->m_orderingIndex = m_OrderedWrite[aChannel]++;
    }
    if (static_cast<int>(PayloadLength(packet)) >
        CRtRudpPacketCoder::GetPayloadRoom(packet, m_nMaxDatagramSize))
        SplitPacket(packet);
    else
        m_SendQueues[aPriority].push_back(packet);
    return RT_OK;
}

void CRtRudpConn::SplitPacket(RtRudpPacket* aPacket) {
    aPacket->m_splitPacketCount = 1;
    const unsigned fragmentSize =
        static_cast<unsigned>(CRtRudpPacketCoder::GetPayloadRoom(aPacket, m_nMaxDatagramSize));
    const unsigned length = PayloadLength(aPacket);
    const unsigned count = fragmentSize ? (length - 1) / fragmentSize + 1 : 0;
    if (count == 0 || count > kMaxFragments) {
        RT_ERROR_TRACE_THIS("[RUDP] CRtRudpConn::SplitPacket, cannot split! dataLen="
                            << length << " fragmentSize=" << fragmentSize);
        ReleasePayload(aPacket);
        m_pPool->Delete(aPacket);
        return;
    }
    aPacket->m_splitPacketId = m_wNextSplitId++;
    aPacket->m_splitPacketCount = static_cast<unsigned short>(count);
    aPacket->m_splitPacketIndex = 0;
    std::deque<RtRudpPacket*>& queue = m_SendQueues[aPacket->m_priority];
    CRtMessageBlock* rest = aPacket->m_pData->Disjoint(fragmentSize);
    queue.push_back(aPacket);
    for (unsigned index = 1; index < count && rest; ++index) {
        RtRudpPacket* fragment = m_pPool->New();
        fragment->m_pduType = aPacket->m_pduType;
        fragment->m_priority = aPacket->m_priority;
        fragment->m_reliability = aPacket->m_reliability;
        fragment->m_orderingChannel = aPacket->m_orderingChannel;
        fragment->m_orderingIndex = aPacket->m_orderingIndex;
        fragment->m_splitPacketId = aPacket->m_splitPacketId;
        fragment->m_splitPacketCount = aPacket->m_splitPacketCount;
        fragment->m_splitPacketIndex = static_cast<unsigned short>(index);
        fragment->m_resendLimit = aPacket->m_resendLimit;
        CRtMessageBlock* next = index + 1 < count ? rest->Disjoint(fragmentSize) : nullptr;
        fragment->m_pData = rest;
        rest = next;
        queue.push_back(fragment);
    }
}

void CRtRudpConn::SetPing(long long aMilliseconds) {
    m_RoundTrip.Seed(aMilliseconds * 1000);
    m_llResendTime = m_RoundTrip.GetResendTimeUs();
}

RtResult CRtRudpConn::RunSendCycle(long long aNow) {
    if (IsReleased()) return RT_ERROR_NOT_AVAILABLE;
    ++m_nSendHold;
    const RtResult rv = RunSendCycleHeld(aNow);
    EndSendHold();
    return rv;
}

RtResult CRtRudpConn::RunSendCycleHeld(long long aNow) {
    if (aNow < m_llLastUpdateTime) m_llLastUpdateTime = aNow;
    if (!m_ResendMap.empty() && m_llAckTimerStart != 0 && m_llAckTimerStart < aNow &&
        aNow - m_llAckTimerStart > kAckWatchdogUs) {
        const long long elapsed = aNow - m_llAckTimerStart;
        m_llResendTime = std::min(elapsed, kMaxResendTimeUs);
        if (elapsed > m_llIdleTimeout) {
            RT_WARNING_TRACE_THIS(
                "[RUDP] CRtRudpConn::RunSendCycle, connection lost! Long time no ack!");
            OnDisconnect(RT_ERROR_NETWORK_CONNECTION_LOST, GetLowerTransport());
            return RT_ERROR_NETWORK_CONNECTION_LOST;
        }
    }
    RtResult rv = UpdateSending(aNow, 1);
    if (RT_FAILED(rv)) return rv;
    CheckOnSend();
    return RT_OK;
}

RtResult CRtRudpConn::RunReceiveTurnCycle() {
    m_bReceiveTurnPosted = false;
    if (IsDone() || GetStatus() != CS_HANDSHAKE_OK) return RT_OK;
    const long long now = GetRtRudpTimeUS();
    RtResult rv = RunSendCycle(now);
    if (RT_FAILED(rv)) return rv;
    // The toggle held a pure acknowledgement back from this build; the next build, one reactor
    // turn later rather than one tick, sends it.
    if (HasAcksToWrite()) PostReceiveTurnCycle();
    WakeForOvertakenResends(now);
    return rv;
}

void CRtRudpConn::WakeForOvertakenResends(long long aNow) {
    if (IsDone() || m_ResendMap.empty() || m_nOvertakenCredit == 0 ||
        m_nOvertakenBefore < m_nSendOrder)
        return;
    const RtRudpPacket* first = nullptr;
    for (const RtRudpPacket* packet : m_ResendQueue) {
        if (packet->m_lastSendTime != 0) {
            first = packet;
            break;
        }
    }
    if (!first) return;
    // One that is due already and did not go waits for a socket that takes it, not for a timer.
    const long long due = first->m_lastSendTime + m_RoundTrip.GetOvertakenWaitUs();
    if (due <= aNow || (m_ResendWake.IsScheduled() && m_llResendWakeAt <= due)) return;
    m_llResendWakeAt = due;
    const long long wait = due - aNow;
    m_ResendWake.Schedule(
        &m_ResendWakeSink,
        CRtTimeValue(static_cast<long>(wait / 1000000), static_cast<int>(wait % 1000000)), 1);
}

void CRtRudpConn::OnResendWake() {
    if (IsDone() || GetStatus() != CS_HANDSHAKE_OK) return;
    // The cycle may end the connection and let the last hold on it go.
    CRtAutoPtr<CRtRudpConn> hold(this);
    const long long now = GetRtRudpTimeUS();
    if (RT_SUCCEEDED(RunSendCycle(now))) WakeForOvertakenResends(now);
}

// One cycle per wake-up however many datagrams it brought: the event runs after the reactor has
// dispatched them all, and a second datagram finds it already on its way.
void CRtRudpConn::PostReceiveTurnCycle() {
    if (m_bReceiveTurnPosted || IsDone() || GetStatus() != CS_HANDSHAKE_OK) return;
    IRtEventQueue* queue = m_pThreadNetwork ? m_pThreadNetwork->GetEventQueue() : nullptr;
    if (!queue) return;
    m_bReceiveTurnPosted = true;
    if (RT_FAILED(
            queue->PostEvent(new CRtRudpReceiveTurnEvent(this), IRtEventQueue::EPRIORITY_NORMAL)))
        m_bReceiveTurnPosted = false;
}

void CRtRudpConn::CheckOnSend() {
    if (m_bSendBlocked.load() && GetSendBufferInUse() < m_dwMaxSendBuffer.load() && m_pSink) {
        m_bSendBlocked.store(0);
        m_pSink->OnSend(this, nullptr);
    }
}

RtResult CRtRudpConn::SendData_i(unsigned aLength, unsigned char* aBytes) {
    if (!m_lowerTransport.Get()) return RT_ERROR_NULL_POINTER;
    CRtMessageBlock block(aLength, reinterpret_cast<const char*>(aBytes), 0, aLength);
    return m_lowerTransport->SendData(block, 1, 0, DP_MEDIUM, 1);
}

RtResult CRtRudpConn::UpdateSending(long long aNow, int aWithResends) {
    if (IsReleased()) return RT_ERROR_NOT_AVAILABLE;
    const RtResult rv = SendDatagrams(aNow, aWithResends);
    // Once for all the packets due at this time, so that each of them goes again.
    if (m_bResentOnTimer) {
        m_bResentOnTimer = false;
        BackOffResendTime(aNow);
    }
    return rv;
}

RtResult CRtRudpConn::SendDatagrams(long long aNow, int aWithResends) {
    m_llLastUpdateTime = aNow;
    m_dAvailableBandwidth = m_dBandwidth;
    const double floor = std::min(8.0 * m_nMaxDatagramSize, m_dBandwidth);
    // Datagrams the socket did not take last time go first.
    RtResult rv = SendUnsent();
    if (RT_FAILED(rv)) return rv;
    while (m_dAvailableBandwidth > floor) {
        GenerateDatagram(m_SendStream, aNow, aWithResends);
        if (m_SendStream.GetNumberOfBitsUsed() == 0) break;
        m_dAvailableBandwidth -= m_SendStream.GetNumberOfBitsUsed() + 224;
        m_Unsent.Append(m_SendStream.GetData(),
                        static_cast<unsigned>(m_SendStream.GetNumberOfBytesUsed()));
        m_SendStream.Reset();
        if (m_Unsent.GetCount() >= kDatagramsPerBatch) {
            rv = SendUnsent();
            if (RT_FAILED(rv)) return rv;
        }
    }
    return SendUnsent();
}

RtResult CRtRudpConn::SendUnsent() {
    if (m_Unsent.GetCount() == 0) return RT_OK;
    if (!m_lowerTransport.Get()) return RT_ERROR_NULL_POINTER;
    const RtResult rv = m_Unsent.SendOn(m_lowerTransport.Get());
    if (RT_FAILED(rv))
        RT_WARNING_TRACE_THIS("[RUDP] CRtRudpConn::UpdateSending, send failed! rv="
                              << rv << " unsent=" << m_Unsent.GetCount());
    return rv;
}

void CRtRudpConn::EndSendHold() {
    if (--m_nSendHold > 0 || !m_bSendHeld) return;
    m_bSendHeld = false;
    if (IsDone() || GetStatus() != CS_HANDSHAKE_OK) return;
    SendBuffered_i();
}

bool CRtRudpConn::Fits(const BitStream& aStream, const RtRudpPacket* aPacket) const {
    const int budget = (m_nMaxDatagramSize - CRtRudpPacketCoder::kIpUdpHeaderBytes) * 8;
    return aStream.GetNumberOfBitsUsed() + CRtRudpPacketCoder::GetBitStreamHeaderLength(aPacket) +
               8 * static_cast<int>(PayloadLength(aPacket)) <=
           budget;
}

void CRtRudpConn::WritePacket(BitStream& aStream, const RtRudpPacket* aPacket, bool& aFirstItem) {
    if (aFirstItem) {
        aStream.Write0();
        aFirstItem = false;
    }
    m_Coder.WriteToBitStreamFromInternalPacket(&aStream, aPacket);
}

void CRtRudpConn::ReleasePayload(RtRudpPacket* aPacket) {
    if (!aPacket->m_pData) return;
    if (aPacket->m_pduType == RUDP_PDU_DATA)
        m_dwBytesReleased.fetch_add(aPacket->m_pData->GetChainedLength());
    aPacket->m_pData->DestroyChained();
    aPacket->m_pData = nullptr;
}

bool CRtRudpConn::IsNumberSpaceFull() const {
    if (m_ResendMap.empty()) return false;
    // Every outstanding number lies behind the next one; the oldest is the first after it.
    PacketMap::const_iterator oldest = m_ResendMap.lower_bound(m_wNextMessageNumber);
    if (oldest == m_ResendMap.end()) oldest = m_ResendMap.begin();
    return static_cast<unsigned short>(m_wNextMessageNumber - oldest->first) >= kMaxNumberSpan;
}

int CRtRudpConn::GenerateDatagram(BitStream& aStream, long long aNow, int aWithResends) {
    const int budget = (m_nMaxDatagramSize - CRtRudpPacketCoder::kIpUdpHeaderBytes) * 8;
    bool firstItem = true;
    int count = 0;

    if (HasAcksToWrite()) {
        // Alone, acknowledgements go out on every second build; with data in flight, on all.
        if (GetSendBufferInUse() != 0 || !m_bAckToggle) {
            m_bAckToggle = true;
            if (WriteAcks(aStream, budget)) firstItem = false;
        } else {
            m_bAckToggle = false;
        }
    }

    if (aWithResends) {
        while (!m_ResendQueue.empty()) {
            RtRudpPacket* packet = m_ResendQueue.front();
            if (packet->m_lastSendTime == 0) {  // acknowledged meanwhile
                m_ResendQueue.pop_front();
                m_pPool->Delete(packet);
                continue;
            }
            // Both waits grow with the last send time, so when the first packet of the queue is
            // not due, none after it is.
            const bool overtaken = m_nOvertakenCredit > 0 && IsOvertaken(packet, aNow);
            if (!overtaken && !IsSilentTooLong(packet, aNow)) break;
            bool resend =
                packet->m_pduType == RUDP_PDU_RESEND_ALWAYS || packet->m_resendLimit == -1;
            if (!resend && packet->m_resendLimit > 0) {
                --packet->m_resendLimit;
                resend = true;
            }
            if (!resend) {
                ++m_wSendDropCount;
                ReleasePayload(packet);
                m_ResendMap.erase(packet->m_messageNumber);
                // Nothing outstanding any more: the silence of the peer no longer counts, nor
                // does the back-off it caused.
                if (m_ResendMap.empty()) {
                    m_llAckTimerStart = 0;
                    m_llResendTime = m_RoundTrip.GetResendTimeUs();
                }
                m_ResendQueue.pop_front();
                m_pPool->Delete(packet);
                continue;
            }
            if (!Fits(aStream, packet)) return count;
            if (overtaken)
                --m_nOvertakenCredit;
            else
                m_bResentOnTimer = true;
            m_ResendQueue.pop_front();
            WritePacket(aStream, packet, firstItem);
            packet->m_lastSendTime = aNow;
            packet->m_sendOrder = ++m_nSendOrder;
            m_ResendQueue.push_back(packet);
            ++count;
        }
    }

    for (int priority = 0; priority < kPriorities; ++priority) {
        std::deque<RtRudpPacket*>& queue = m_SendQueues[priority];
        while (!queue.empty()) {
            RtRudpPacket* packet = queue.front();
            const bool reliable = IsReliableKind(packet->m_reliability);
            if (!Fits(aStream, packet) || (reliable && IsNumberSpaceFull())) break;
            queue.pop_front();
            if (reliable) {
                packet->m_messageNumber = m_wNextMessageNumber++;
                packet->m_creationTime = aNow;
                packet->m_lastSendTime = aNow;
                packet->m_sendOrder = ++m_nSendOrder;
                m_ResendMap.emplace(packet->m_messageNumber, packet);
                m_ResendQueue.push_back(packet);
                if (m_llAckTimerStart == 0) m_llAckTimerStart = aNow;
                WritePacket(aStream, packet, firstItem);
            } else {
                WritePacket(aStream, packet, firstItem);
                ReleasePayload(packet);
                m_pPool->Delete(packet);
            }
            ++count;
        }
    }
    return count;
}

bool CRtRudpConn::WriteAcks(BitStream& aStream, int aMaxBits) {
    const RangeList<unsigned short> fresh = m_AckList;
    // Repeats are added while the whole list surely fits the datagram, so that none of them is
    // left owed: each adds at most one range, and merging only saves bits.
    const int room = aMaxBits - 1 - kAckSectionReserveBits;
    int bits = 0;
    for (const RangeNode<unsigned short>& range : m_AckList) bits += AckRangeBits(range);
    unsigned ranges = m_AckList.Size();
    // The newest section first: its numbers were answered the fewest times. What does not fit
    // is not repeated, and the rest still is: a repeat of all or nothing leaves a list split by
    // reordering with each late packet answered once.
    for (const RangeList<unsigned short>& repeat : m_AckRepeat) {
        for (const RangeNode<unsigned short>& range : repeat) {
            if (ranges >= kMaxRepeatedAckRanges || bits + AckRangeBits(range) > room) break;
            const unsigned behind = static_cast<unsigned short>(
                m_Window.GetBase() + m_Window.GetSize() - range.m_lowest);
            if (behind >= kMaxRepeatBehind && behind < kHalfNumberSpace) continue;
            for (unsigned number = range.m_lowest; number <= range.m_highest; ++number)
                m_AckList.Insert(static_cast<unsigned short>(number));
            bits += AckRangeBits(range);
            ++ranges;
        }
    }
    // Repeats too far behind may leave nothing to write: no section then, where one without
    // ranges would make a datagram of a byte that the peer drops.
    const bool any = m_AckList.Size() > 0;
    if (any) {
        aStream.Write1();
        m_AckList.Serialize(&aStream, aMaxBits - 1, true);
    }
    for (size_t i = kAckRepeats - 1; i > 0; --i) m_AckRepeat[i] = m_AckRepeat[i - 1];
    // What did not fit stays owed and goes first next time; only a whole list is repeated.
    m_AckRepeat[0] = m_AckList.Size() == 0 ? fresh : RangeList<unsigned short>();
    return any;
}

bool CRtRudpConn::HasAcksToWrite() const {
    if (m_AckList.Size() > 0) return true;
    unsigned repeated = 0;
    for (const RangeList<unsigned short>& repeat : m_AckRepeat)
        for (const RangeNode<unsigned short>& range : repeat)
            repeated += static_cast<unsigned>(range.m_highest - range.m_lowest) + 1;
    return repeated >= kMinAcksRepeatedAlone;
}

bool CRtRudpConn::IsOvertaken(const RtRudpPacket* aPacket, long long aNow) const {
    return aPacket->m_sendOrder < m_nOvertakenBefore &&
           aPacket->m_lastSendTime + m_RoundTrip.GetOvertakenWaitUs() <= aNow;
}

bool CRtRudpConn::IsSilentTooLong(const RtRudpPacket* aPacket, long long aNow) const {
    return aPacket->m_lastSendTime + m_llResendTime < aNow &&
           m_llLastAckProgress + m_llResendTime < aNow;
}

void CRtRudpConn::BackOffResendTime(long long aNow) {
    if (aNow - m_llLastBackOff < m_llResendTime) return;
    m_llLastBackOff = aNow;
    m_llResendTime =
        std::max(m_llResendTime, std::min(2 * m_llResendTime, CRtRudpRoundTrip::kMaxResendUs));
}

void CRtRudpConn::OnReceive_i(CRtMessageBlock& aData, IRtTransport*, CRtTransportParameter*) {
    if (IsReleased()) return;
    ++m_nSendHold;
    ReceiveDatagram(aData);
    EndSendHold();
}

void CRtRudpConn::ReceiveDatagram(CRtMessageBlock& aData) {
    const unsigned chainLength = aData.GetChainedLength();
    const unsigned topLength = aData.GetTopLevelLength();
    if (chainLength != topLength) {
        RT_ERROR_TRACE_THIS("[RUDP] CRtRudpConn::OnReceive_i, unexpected! chainlen="
                            << chainLength << " topLen=" << topLength);
        return;
    }
    const long long now = m_llLastUpdateTime;
    BitStream in(reinterpret_cast<unsigned char*>(aData.GetTopLevelReadPtr()), topLength, false);
    bool hasAcks = false;
    RangeList<unsigned short> acks;
    // Packets handled may close the connection; the pool outlives it.
    CRtRudpPacketPool* pool = m_pPool;
    if (!ReadDatagram(in, now, hasAcks, acks)) {
        DropReadPackets(pool);
        // Anyone can send from the peer's address: what does not fit the connection is not
        // the peer's, and costs the connection nothing but the count.
        if (++m_dwDroppedDatagrams <= kLoggedDrops) {
            RT_WARNING_TRACE_THIS(
                "[RUDP] CRtRudpConn::OnReceive_i, datagram that does not fit "
                "the connection dropped! length="
                << topLength << " state=" << GetStatus());
        }
        // A flood of them is counted at the tick instead of logged one by one.
        if (m_dwDroppedDatagrams == kLoggedDrops) m_Coder.SetQuiet(true);
        return;
    }
    m_llLastReceiveTime = now;
    if (hasAcks) {
        // The round trip is measured to the microsecond: the last update may be a tick old.
        HandleAcks(acks, GetRtRudpTimeUS());
        if (GetStatus() == STATUS_CLOSED && m_ResendMap.empty()) {
            DropReadPackets(pool);
            Release();
            DropSelfReference();
            return;
        }
        CheckOnSend();
        if (IsDone()) {
            DropReadPackets(pool);
            return;
        }
    }
    for (size_t i = 0; i < m_ReadPackets.size(); ++i) {
        RtRudpPacket* packet = m_ReadPackets[i];
        m_ReadPackets[i] = nullptr;
        ReceivePacket(packet, now);
        if (IsDone()) break;
    }
    DropReadPackets(pool);
    if (IsDone()) return;
    PostReceiveTurnCycle();
}

bool CRtRudpConn::ReadDatagram(BitStream& aIn, long long aNow, bool& aHasAcks,
                               RangeList<unsigned short>& aAcks) {
    if (!aIn.Read(aHasAcks)) return false;
    if (aHasAcks) {
        if (!aAcks.Deserialize(&aIn)) return false;
        for (const RangeNode<unsigned short>& range : aAcks)
            if (!WasSent(range.m_lowest) || !WasSent(range.m_highest)) return false;
    }
    for (;;) {
        RtRudpPacket* packet = m_pPool->New();
        const RtResult rv = m_Coder.CreateInternalPacketFromBitStream(&aIn, aNow, packet);
        if (rv == RT_ERROR_NOT_FOUND) {
            m_pPool->Delete(packet);
            // What is left is the zero padding to the datagram's last byte.
            unsigned char padding = 0;
            const int left = aIn.GetNumberOfUnreadBits();
            return left <= 0 || (aIn.ReadBits(&padding, left, true) && padding == 0);
        }
        m_ReadPackets.push_back(packet);
        if (rv != RT_OK || !FitsConnection(packet)) return false;
    }
}

void CRtRudpConn::DropReadPackets(CRtRudpPacketPool* aPool) {
    for (RtRudpPacket* packet : m_ReadPackets)
        if (packet) aPool->Delete(packet);
    m_ReadPackets.clear();
}

bool CRtRudpConn::WasSent(unsigned short aNumber) const {
    // Everything outstanding lies less than the number span behind the next number, but an
    // acknowledgement may come from further back: the peer answers again each late copy of a
    // packet resent, and while the span is full the oldest such answers fall outside it. Such an
    // answer frees nothing, yet refusing it would lose the fresh ones in its datagram and stall
    // the window. Only a number in the half ahead was never sent.
    return static_cast<unsigned short>(m_wNextMessageNumber - 1 - aNumber) < kHalfNumberSpace;
}

bool CRtRudpConn::FitsConnection(const RtRudpPacket* aPacket) const {
    const bool handshaking = GetStatus() == STATUS_SYNC_ECHOED ||
                             GetStatus() == STATUS_CONNREQ_SENT || GetStatus() == STATUS_SYNC_SENT;
    bool isNew = true;
    if (IsReliableKind(aPacket->m_reliability)) {
        // The peer never has more numbers outstanding than the span, and all below the
        // oldest of them arrived: a new number lies within the span ahead of the base.
        const unsigned distance =
            static_cast<unsigned short>(aPacket->m_messageNumber - m_Window.GetBase());
        isNew = distance < kHalfNumberSpace;
        if (isNew && distance >= kMaxNumberSpan) return false;
    }
    if (isNew && aPacket->m_reliability == RT_RUDP_RELIABLE_ORDERED) {
        const unsigned ahead = static_cast<unsigned short>(
            aPacket->m_orderingIndex - m_OrderedRead[aPacket->m_orderingChannel]);
        if (ahead >= kMaxNumberSpan && ahead < kHalfNumberSpace) return false;
    }
    switch (aPacket->m_pduType) {
        case RUDP_PDU_CONN_REQ:
        case RUDP_PDU_CONN_RESP:
        case RUDP_PDU_SHUTDOWN:
        case RUDP_PDU_KEEPALIVE:
        case RUDP_PDU_DATA:
            return true;
        default:
            // While handshaking the connection ends for it, as it always did.
            if (handshaking) return true;
            if (m_dwDroppedDatagrams < kLoggedDrops) {
                RT_WARNING_TRACE_THIS("[RUDP] CRtRudpConn::HandleReceivedPacket, unknown pdu! type="
                                      << static_cast<unsigned>(aPacket->m_pduType)
                                      << " state=" << GetStatus());
            }
            return false;
    }
}

void CRtRudpConn::HandleAcks(const RangeList<unsigned short>& aAcks, long long aNow) {
    bool progressed = false;
    // The numbers of one datagram are visited in their order, not in the order they arrived:
    // a resend's old number comes before the later numbers sent ahead of the resend, which
    // arrived first and are no later for being answered beside it. Only an answer in an earlier
    // datagram shows a packet overtaken.
    const unsigned long long answeredBefore = m_nOvertakenBefore;
    // Only the outstanding numbers inside each range are visited, however wide the range.
    for (const RangeNode<unsigned short>& range : aAcks) {
        PacketMap::iterator it = m_ResendMap.lower_bound(range.m_lowest);
        while (it != m_ResendMap.end() && it->first <= range.m_highest) {
            RtRudpPacket* packet = it->second;
            it = m_ResendMap.erase(it);
            // A packet sent more than once does not tell which of its copies arrived: it gives
            // no round trip, and shows those sent before its last copy overtaken only when the
            // answer came too late to be the earlier copies'. Without that, when a burst's
            // resends are all that is outstanding, a lost one among them waits for the path to
            // fall silent.
            const long long sentAt = packet->m_lastSendTime;
            if (sentAt == packet->m_creationTime && sentAt <= aNow) {
                const long long roundTrip = aNow - sentAt;
                m_RoundTrip.AddSample(roundTrip);
                // Answered after one sent later, yet its first copy arrived: it was late.
                if (packet->m_sendOrder < answeredBefore)
                    m_RoundTrip.AddLateSample(roundTrip, aNow);
                m_nOvertakenBefore = std::max(m_nOvertakenBefore, packet->m_sendOrder);
            } else if (sentAt <= aNow - m_RoundTrip.GetShortestUs()) {
                m_nOvertakenBefore = std::max(m_nOvertakenBefore, packet->m_sendOrder);
            }
            packet->m_lastSendTime = 0;  // the resend queue discards it
            ReleasePayload(packet);
            progressed = true;
            m_nOvertakenCredit = std::min(m_nOvertakenCredit + 1, kMaxOvertakenCredit);
        }
    }
    if (aAcks.Size() > 0) m_llAckTimerStart = m_ResendMap.empty() ? 0 : aNow;
    // Progress ends a back-off: the path moves, and the estimate says how fast.
    if (progressed) {
        m_llLastAckProgress = aNow;
        m_llResendTime = m_RoundTrip.GetResendTimeUs();
    }
}

void CRtRudpConn::ReceivePacket(RtRudpPacket* aPacket, long long aNow) {
    if (IsReliableKind(aPacket->m_reliability)) {
        // A duplicate is acknowledged again: the first acknowledgement may have been lost.
        m_AckList.Insert(aPacket->m_messageNumber);
        unsigned givenUp = 0;
        const bool isNew = m_Window.Accept(aPacket->m_messageNumber, aNow, givenUp);
        m_wRecvDropCount = static_cast<unsigned short>(m_wRecvDropCount + givenUp);
        if (!isNew) {
            m_pPool->Delete(aPacket);
            return;
        }
    }
    const int kind = aPacket->m_reliability;
    const unsigned char channel = aPacket->m_orderingChannel;
    if (kind == RT_RUDP_UNRELIABLE_SEQUENCED || kind == RT_RUDP_RELIABLE_SEQUENCED) {
        if (IsOlderOrderedPacket(aPacket->m_orderingIndex, m_SequencedRead[channel])) {
            m_pPool->Delete(aPacket);
            return;
        }
        if (!JoinFragment(aPacket, aNow)) return;
        m_SequencedRead[channel] = static_cast<unsigned short>(aPacket->m_orderingIndex + 1);
        HandleReceivedPacket(aPacket);
        return;
    }
    if (!JoinFragment(aPacket, aNow)) return;
    if (kind == RT_RUDP_RELIABLE_ORDERED)
        ReceiveOrdered(aPacket);
    else
        HandleReceivedPacket(aPacket);
}

bool CRtRudpConn::JoinFragment(RtRudpPacket*& aPacket, long long aNow) {
    if (aPacket->m_splitPacketCount == 0) return true;
    m_Reassembly.Expire(aNow, *m_pPool);
    RtRudpPacket* joined = nullptr;
    switch (m_Reassembly.Store(aPacket, aNow, *m_pPool, joined)) {
        case CRtRudpSplitReassembly::JOINED:
            aPacket = joined;
            return true;
        case CRtRudpSplitReassembly::OVER_LIMIT:
            DisconnectForBadPeer("fragments");
            return false;
        default:
            return false;
    }
}

void CRtRudpConn::ReceiveOrdered(RtRudpPacket* aPacket) {
    const unsigned char channel = aPacket->m_orderingChannel;
    const unsigned short index = aPacket->m_orderingIndex;
    if (index == m_OrderedRead[channel]) {
        HandleReceivedPacket(aPacket);
        ++m_OrderedRead[channel];
        PacketMap& held = m_Held[channel];
        while (!IsDone() && !held.empty()) {
            PacketMap::iterator next = held.find(m_OrderedRead[channel]);
            if (next == held.end()) break;
            RtRudpPacket* packet = next->second;
            held.erase(next);
            m_dwHeldBytes -= PayloadLength(packet);
            HandleReceivedPacket(packet);
            ++m_OrderedRead[channel];
        }
        return;
    }
    if (IsOlderOrderedPacket(index, m_OrderedRead[channel])) {
        // Delivering it would break the order it was sent in, so it is not kept.
        RT_ERROR_TRACE_THIS("[RUDP] CRtRudpConn::OnReceive_i, waitingOrderId "
                            << m_OrderedRead[channel] << " while getting " << index
                            << " waitingPacketId " << m_Window.GetBase() << " and getting "
                            << aPacket->m_messageNumber);
        m_pPool->Delete(aPacket);
        return;
    }
    const unsigned length = PayloadLength(aPacket);
    if (!m_Held[channel].emplace(index, aPacket).second) {
        m_pPool->Delete(aPacket);
        return;
    }
    m_dwHeldBytes += length;
    if (m_dwHeldBytes > kMaxHeldBytes) DisconnectForBadPeer("out-of-order messages");
}

void CRtRudpConn::DisconnectForBadPeer(const char* aWhat) {
    RT_WARNING_TRACE_THIS("[RUDP] CRtRudpConn::OnReceive_i, peer makes us hold too many "
                          << aWhat << "! fragmentBytes=" << m_Reassembly.GetBytes()
                          << " heldBytes=" << m_dwHeldBytes);
    OnDisconnect(RT_ERROR_NETWORK_INVALID_CONNECT_PDU, GetLowerTransport());
}

void CRtRudpConn::HandleReceivedPacket(RtRudpPacket* aPacket) {
    CRtRudpPacketPool* pool = m_pPool;
    CRtMessageBlock empty(0u);
    CRtMessageBlock& payload = aPacket->m_pData ? *aPacket->m_pData : empty;
    switch (aPacket->m_pduType) {
        case RUDP_PDU_CONN_REQ:
            HandleConnReqPdu(payload);
            break;
        case RUDP_PDU_CONN_RESP:
            HandleConnRespPdu(payload);
            break;
        case RUDP_PDU_SHUTDOWN:
            HandleShutdownPdu();
            break;
        case RUDP_PDU_KEEPALIVE:
            UpdateSending(m_llLastUpdateTime, 1);
            break;
        case RUDP_PDU_DATA:
            HandleDataPdu(payload);
            break;
        default:
            RT_WARNING_TRACE_THIS("[RUDP] CRtRudpConn::HandleReceivedPacket, unknown pdu! type="
                                  << static_cast<unsigned>(aPacket->m_pduType)
                                  << " state=" << GetStatus());
            if (GetStatus() == STATUS_SYNC_SENT || GetStatus() == STATUS_SYNC_ECHOED)
                OnDisconnect(RT_ERROR_NETWORK_INVALID_CONNECT_PDU, GetLowerTransport());
            break;
    }
    pool->Delete(aPacket);
}

void CRtRudpConn::HandleShutdownPdu() {
    RT_INFO_TRACE_THIS("[RUDP] CRtRudpConn::HandleShutdownPdu, state=" << GetStatus());
    // The shutdown's own acknowledgement goes out with the rest.
    UpdateSending(m_llLastUpdateTime, 1);
    OnDisconnect(RT_ERROR_NETWORK_PEER_SHUTDOWN, GetLowerTransport());
}

void CRtRudpConn::HandleDataPdu(CRtMessageBlock& aPayload) {
    if (aPayload.GetChainedLength() == 0) return;
    if (GetStatus() == CS_HANDSHAKE_OK) {
        if (m_pSink) m_pSink->OnReceive(aPayload, this, nullptr);
    } else if (GetStatus() == STATUS_CONNREQ_SENT) {
        CacheReceivedData(aPayload);
    }
}

void CRtRudpConn::HandleConnReqPdu(CRtMessageBlock&) {}
void CRtRudpConn::HandleConnRespPdu(CRtMessageBlock&) {}
void CRtRudpConn::CacheReceivedData(CRtMessageBlock&) {}

RtResult CRtRudpConn::SetOption(unsigned int aCommand, void* aArg) {
    RT_ASSERTE_OWNER_THREAD(m_OwnerThread);
    switch (aCommand) {
        case RT_OPT_TRANSPORT_MAX_DATAGRAM_SIZE: {
            RT_ASSERTE_RETURN(aArg, RT_ERROR_INVALID_ARG);
            const int size = *static_cast<int*>(aArg);
            // Smaller leaves no room for fragments, larger is cut by the receiving endpoint.
            if (size < kMinDatagramSize || size > kMaxDatagramSize) {
                RT_WARNING_TRACE_THIS(
                    "[RUDP] CRtRudpConn::SetOption, mtuSize out of range! mtuSize=" << size);
                return RT_ERROR_INVALID_ARG;
            }
            m_nMaxDatagramSize = size;
            RT_INFO_TRACE_THIS("[RUDP] CRtRudpConn::SetOption, mtuSize = " << m_nMaxDatagramSize);
            return RT_OK;
        }
        case RT_OPT_TRANSPORT_OBSERVER:
            m_pObserver = static_cast<IRtObserver*>(aArg);
            RT_INFO_TRACE_THIS("[RUDP] CRtRudpConn::SetOption, observer = " << aArg);
            return RT_OK;
        case RT_OPT_TRANSPORT_MAX_SEND_BUFFER:
            RT_ASSERTE_RETURN(aArg, RT_ERROR_INVALID_ARG);
            m_dwMaxSendBuffer.store(*static_cast<uint32_t*>(aArg));
            RT_INFO_TRACE_THIS(
                "[RUDP] CRtRudpConn::SetOption, maxSendBufferSize = " << m_dwMaxSendBuffer.load());
            return RT_OK;
        default:
            if (!m_lowerTransport.Get()) return RT_ERROR_NOT_AVAILABLE;
            return m_lowerTransport->SetOption(aCommand, aArg);
    }
}

RtResult CRtRudpConn::GetOption(unsigned int aCommand, void* aArg) {
    RT_ASSERTE_OWNER_THREAD(m_OwnerThread);
    switch (aCommand) {
        case RT_OPT_TRANSPORT_TYPE:
            RT_ASSERTE_RETURN(aArg, RT_ERROR_INVALID_ARG);
            *static_cast<uint32_t*>(aArg) = RT_CONNECTION_TYPE_RUDP;
            return RT_OK;
        case RT_OPT_TRANSPORT_MAX_DATAGRAM_SIZE:
            RT_ASSERTE_RETURN(aArg, RT_ERROR_INVALID_ARG);
            *static_cast<int*>(aArg) = m_nMaxDatagramSize;
            return RT_OK;
        case RT_OPT_TRANSPORT_MAX_SEND_BUFFER:
            RT_ASSERTE_RETURN(aArg, RT_ERROR_INVALID_ARG);
            *static_cast<uint32_t*>(aArg) = m_dwMaxSendBuffer.load();
            return RT_OK;
        default:
            if (!m_lowerTransport.Get()) return RT_ERROR_NOT_AVAILABLE;
            return m_lowerTransport->GetOption(aCommand, aArg);
    }
}

RtResult CRtRudpConn::Disconnect(int aReason) {
    RT_ASSERTE_OWNER_THREAD(m_OwnerThread);
    if (GetStatus() == STATUS_CLOSED) return RT_OK;
    RT_INFO_TRACE_THIS("[RUDP] CRtRudpConn::Disconnect, aReason=" << aReason
                                                                  << " state=" << GetStatus());
    m_pSink = nullptr;
    if (GetStatus() == CS_HANDSHAKE_OK && !IsReleased()) {
        WrapUpPdusToPackets();
        CRtMessageBlock empty(0u);
        SendPdu(RUDP_PDU_SHUTDOWN, empty, RT_RUDP_RELIABLE_ORDERED, DP_LOW, 0, -1, 1);
        UpdateSending(GetRtRudpTimeUS(), 1);
    }
    SetConnStatus(STATUS_CLOSED);
    Release();
    DropSelfReference();
    return RT_OK;
}

void CRtRudpConn::OnSend(IRtTransport*, CRtTransportParameter*) {
    RT_INFO_TRACE_THIS("[RUDP] CRtRudpConn::OnSend");
}

void CRtRudpConn::Close_i() {
    m_Timer.Cancel();
    if (m_lowerTransport.Get()) m_lowerTransport->Disconnect(RT_OK);
    m_pSink = nullptr;
}

void CRtRudpConn::OnTimer(CRtTimerWrapper*) {
    RT_ASSERTE_OWNER_THREAD(m_OwnerThread);
    if (GetStatus() == STATUS_CLOSED) {
        UpdateSending(GetRtRudpTimeUS(), 1);
        Release();
        DropSelfReference();
        return;
    }
    if (GetStatus() != CS_HANDSHAKE_OK) {
        RT_WARNING_TRACE_THIS(
            "[RUDP] CRtRudpConn::OnTimer, connection handshake timeout! state=" << GetStatus());
        OnDisconnect(RT_ERROR_NETWORK_CONNECT_TIMEOUT, GetLowerTransport());
        return;
    }
    if (m_llLastUpdateTime - m_llLastReceiveTime > m_llIdleTimeout &&
        m_llLastUpdateTime > m_llLastReceiveTime) {
        RT_WARNING_TRACE_THIS("[RUDP] CRtRudpConn::OnTimer, connection lost! Long time no packet!");
        OnDisconnect(RT_ERROR_NETWORK_CONNECTION_LOST, GetLowerTransport());
        return;
    }
    const uint32_t inUse = GetSendBufferInUse();
    if (inUse > kBufferWarning)
        RT_WARNING_TRACE_THIS("[RUDP] CRtRudpConn::OnTimer, BuffSize=" << inUse);
    for (int channel = 0; channel < kChannels; ++channel) {
        if (m_Held[channel].size() > kHeldWarning)
            RT_WARNING_TRACE_THIS(
                "[RUDP] CRtRudpConn::OnTimer, too many out-of-ordered packets! channel="
                << channel << " size=" << static_cast<unsigned>(m_Held[channel].size()));
    }
    if (m_bKeepAlive) {
        if (m_bUserSend) {
            m_bUserSend = 0;
        } else {
            CRtMessageBlock empty(0u);
            SendPdu(RUDP_PDU_KEEPALIVE, empty, RT_RUDP_RELIABLE, DP_LOW, 0, -1, 1);
        }
    }
    CheckDropCounts();
}

void CRtRudpConn::CheckDropCounts() {
    if (m_dwDroppedDatagrams != m_dwDroppedReported) {
        RT_WARNING_TRACE_THIS("[RUDP] CRtRudpConn::OnTimer, datagrams that did not fit dropped="
                              << m_dwDroppedDatagrams - m_dwDroppedReported
                              << " total=" << m_dwDroppedDatagrams);
        m_dwDroppedReported = m_dwDroppedDatagrams;
    }
    bool report = false;
    bool recvTicked = false;
    if (m_wRecvDropCount != 0) {
        if (m_wRecvDropCount >= kDropWarning)
            RT_WARNING_TRACE_THIS(
                "[RUDP] CRtRudpConn::OnTimer, m_recvDropPackets=" << m_wRecvDropCount);
        if (m_wRecvDropCount > kDropHeavy) {
            recvTicked = true;
            if (++m_wRecvDropTicks >= 2) {
                RT_WARNING_TRACE_THIS(
                    "[RUDP] CRtRudpConn::OnTimer, m_recvDropTick=" << m_wRecvDropTicks);
                report = true;
                m_wRecvDropTicks = 0;
            }
        }
        m_wRecvDropCount = 0;
    }
    if (!recvTicked) m_wRecvDropTicks = 0;

    bool sendTicked = false;
    if (m_wSendDropCount != 0) {
        if (m_wSendDropCount >= kDropWarning) {
            if (m_nResendBonus.load() < kMaxResendBonus) {
                RT_INFO_TRACE_THIS("[RUDP] Add resend time, inc=" << m_nResendBonus.load()
                                                                  << " m_sendDropPackets="
                                                                  << m_wSendDropCount);
                m_nResendBonus.fetch_add(1);
            } else {
                RT_WARNING_TRACE_THIS(
                    "[RUDP] CRtRudpConn::OnTimer, m_sendDropPackets=" << m_wSendDropCount);
                if (m_wSendDropCount > kDropHeavy) {
                    sendTicked = true;
                    if (++m_wSendDropTicks >= 2) {
                        RT_WARNING_TRACE_THIS(
                            "[RUDP] CRtRudpConn::OnTimer, m_sendDropTick=" << m_wSendDropTicks);
                        report = true;
                        m_wSendDropTicks = 0;
                    }
                }
            }
        }
        m_wSendDropCount = 0;
    } else if (m_nResendBonus.load() > 1) {
        RT_INFO_TRACE_THIS("[RUDP] Reduce resend time, inc=" << m_nResendBonus.load());
        m_nResendBonus.fetch_sub(1);
    }
    if (!sendTicked) m_wSendDropTicks = 0;

    if (report && m_pObserver) m_pObserver->OnObserve("RUDP", nullptr);
}

void CRtRudpConn::GrowReceiveBuffer() {
    if (!m_lowerTransport.Get()) return;
    int size = 0;
    if (RT_FAILED(m_lowerTransport->GetOption(RT_OPT_TRANSPORT_RCVBUF, &size)) ||
        size >= kReceiveBufferBytes)
        return;
    // Linux doubles what it is asked for to cover its bookkeeping, and caps it at the system's
    // largest; a smaller buffer than asked for is no failure.
    int ask = kReceiveBufferBytes / 2;
    m_lowerTransport->SetOption(RT_OPT_TRANSPORT_RCVBUF, &ask);
}

void CRtRudpConn::Release() {
    if (IsReleased()) return;
    Close_i();
    m_ResendWake.Cancel();
    CRtRudpPacketPool& pool = *m_pPool;
    while (RtRudpPdu* pdu = m_PduBuffer.ReadLock()) {
        pdu->Reset();
        m_PduBuffer.ReadUnlock();
    }
    m_PduBuffer.Clear();
    m_Reassembly.Clear(pool);
    for (PacketMap& held : m_Held) {
        for (auto& entry : held) pool.Delete(entry.second);
        held.clear();
    }
    m_dwHeldBytes = 0;
    // Every packet of the resend map is in the resend queue too.
    for (RtRudpPacket* packet : m_ResendQueue) pool.Delete(packet);
    m_ResendQueue.clear();
    m_ResendMap.clear();
    for (std::deque<RtRudpPacket*>& queue : m_SendQueues) {
        for (RtRudpPacket* packet : queue) pool.Delete(packet);
        queue.clear();
    }
    m_AckList.Clear();
    for (RangeList<unsigned short>& repeat : m_AckRepeat) repeat.Clear();
    m_Unsent.Clear();
    pool.ClearPool(CRtRudpPacketPool::kKeptOnRelease);
    m_pFlowControl->DetachPoolUser(this);
    m_pFlowControl = nullptr;
    m_pPool = nullptr;
}
