#include "conference/VoiceEngine/JitterBuffer.h"

#include <cstring>

namespace voe {

namespace {
typedef CRtMutexGuardT<CRtMutexThread> Guard;
// Packets played per window over which the spare packets are watched.
constexpr int kShrinkWindow = 50;
}  // namespace

uint64_t JitterBuffer::Extend(uint16_t sequence) const {
    if (!m_haveSequence) return (uint64_t(1) << 32) | sequence;
    uint64_t candidate = (m_highest & ~uint64_t(0xFFFF)) | sequence;
    if (candidate + 0x8000 < m_highest)
        candidate += 0x10000;
    else if (candidate > m_highest + 0x8000 && candidate >= 0x10000)
        candidate -= 0x10000;
    return candidate;
}

void JitterBuffer::Clear() {
    for (Slot& slot : m_slots) slot.full = false;
    m_count = 0;
    m_playing = false;
    m_missRun = 0;
    m_heldTurns = 0;
    m_windowTurns = 0;
    m_minSpare = kSlots;
}

bool JitterBuffer::Store(uint64_t sequence, const RtpView& view) {
    Slot& slot = m_slots[sequence % kSlots];
    if (slot.full) {
        if (slot.sequence >= sequence) return false;  // a duplicate, or older than the one there
        --m_count;
    }
    slot.full = true;
    slot.sequence = sequence;
    slot.packet.payloadType = view.payloadType;
    slot.packet.marker = view.marker;
    slot.packet.length = view.payloadLength;
    std::memcpy(slot.packet.data, view.payload, view.payloadLength);
    ++m_count;
    if (sequence > m_highest || !m_haveSequence) m_highest = sequence;
    m_haveSequence = true;
    return true;
}

void JitterBuffer::RaiseTarget() {
    m_sinceLate = 0;
    if (m_target < kMaxTarget) ++m_target;
}

void JitterBuffer::NoteArrival(Clock::time_point arrival) {
    if (m_haveArrival && arrival - m_lastArrival > m_statistics.largestGap)
        m_statistics.largestGap = arrival - m_lastArrival;
    m_lastArrival = arrival;
    m_haveArrival = true;
}

bool JitterBuffer::Insert(const RtpView& view, Clock::time_point arrival) {
    if (view.payloadLength == 0 || view.payloadLength > kMaxPayload) return false;
    Guard guard(m_mutex);
    NoteArrival(arrival);
    uint64_t sequence = Extend(view.sequence);
    uint64_t distance = sequence > m_highest ? sequence - m_highest : m_highest - sequence;
    if (m_haveSequence && distance > kNewStreamDistance) {
        Clear();
        m_haveSequence = false;
        sequence = Extend(view.sequence);
    } else if (m_playing && sequence < m_next) {
        ++m_statistics.late;
        RaiseTarget();
        return false;
    } else if (m_playing && sequence >= m_next + kSlots) {
        DropOutOfReach(sequence);
    }
    return Store(sequence, view);
}

void JitterBuffer::DropOutOfReach(uint64_t sequence) {
    // The packets that still fit beside the new one are in order and in time: only those too
    // old to fit go, so a stream whose delay has grown to the buffer's reach loses a packet or
    // two, not the second and more of speech that the buffer holds.
    const uint64_t first = sequence - (kSlots - 1);
    uint64_t next = sequence;
    for (Slot& slot : m_slots) {
        if (!slot.full) continue;
        if (slot.sequence < first) {
            slot.full = false;
            --m_count;
            ++m_statistics.outOfReach;
        } else if (slot.sequence < next) {
            next = slot.sequence;
        }
    }
    m_next = next;
    m_heldTurns = 0;
    m_missRun = 0;
}

JitterBuffer::Result JitterBuffer::Next(Packet& out, bool holdOnGap) {
    Guard guard(m_mutex);
    if (!m_playing) {
        if (m_count < m_target) return kWaiting;
        bool found = false;
        for (const Slot& slot : m_slots) {
            if (slot.full && (!found || slot.sequence < m_next)) {
                m_next = slot.sequence;
                found = true;
            }
        }
        m_playing = true;
        m_missRun = 0;
    } else if (holdOnGap && m_count < m_target) {
        // Comfort noise goes on until the talk spurt has the cushion the network needs.
        return kWaiting;
    }
    Slot* slot = &m_slots[m_next % kSlots];
    while (!slot->full || slot->sequence != m_next) {
        if (m_count == 0) {
            // Nothing after it has come either: the packet is late rather than lost. Its turn
            // is kept, so the playout falls behind by what is concealed meanwhile.
            if (holdOnGap) return kWaiting;
            if (++m_missRun > kMissesBeforeRebuffer) {
                m_playing = false;
                m_heldTurns = 0;
                ++m_statistics.rebuffered;
                return kWaiting;
            }
            ++m_heldTurns;
            ++m_statistics.held;
            return kLost;
        }
        // Later packets are here, so this one is lost. Turns already concealed while it was
        // held are not concealed again: each held turn pays for one lost packet.
        ++m_next;
        ++m_statistics.lost;
        if (m_heldTurns == 0) return kLost;
        --m_heldTurns;
        slot = &m_slots[m_next % kSlots];
    }
    if (m_heldTurns > 0) RaiseTarget();
    m_heldTurns = 0;
    Slot& found = *slot;
    out.payloadType = found.packet.payloadType;
    out.marker = found.packet.marker;
    out.length = found.packet.length;
    std::memcpy(out.data, found.packet.data, found.packet.length);
    found.full = false;
    --m_count;
    ++m_next;
    m_missRun = 0;
    ++m_statistics.inTurn;
    if (++m_sinceLate >= kPacketsBeforeShrink) {
        m_sinceLate = 0;
        if (m_target > 1) --m_target;
    }
    // A buffer that never ran short of the target's spare packets over a whole window holds
    // more delay than the network needs: one packet is skipped.
    if (m_count < m_minSpare) m_minSpare = m_count;
    if (++m_windowTurns >= kShrinkWindow) {
        if (m_minSpare >= m_target) {
            Slot& skipped = m_slots[m_next % kSlots];
            if (skipped.full && skipped.sequence == m_next) {
                skipped.full = false;
                --m_count;
            }
            ++m_next;
            ++m_statistics.skipped;
        }
        m_windowTurns = 0;
        m_minSpare = kSlots;
    }
    return kPacket;
}

int JitterBuffer::TargetPackets() {
    Guard guard(m_mutex);
    return m_target;
}

JitterBuffer::Statistics JitterBuffer::TakeStatistics() {
    Guard guard(m_mutex);
    Statistics taken = m_statistics;
    taken.target = m_target;
    m_statistics = Statistics();
    return taken;
}

}  // namespace voe
