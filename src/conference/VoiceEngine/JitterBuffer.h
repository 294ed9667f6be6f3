#ifndef VOE_JITTER_BUFFER_H
#define VOE_JITTER_BUFFER_H

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "conference/VoiceEngine/RtpView.h"
#include "util/h/RtMutex.h"

namespace voe {

// An adaptive jitter buffer ordered by extended sequence number. Any thread inserts; the
// playout thread takes the packets in order. Playing starts once the target number of packets
// is buffered, and so does each talk spurt after comfort noise. When the next packet is missing
// and nothing after it has come, its turn is held (the caller conceals), so the delay grows by
// what the network or a busy machine held back; when later packets are there, the missing one
// is lost and its turn passes. When for 50 packets the buffer never held fewer spare packets
// than the target, one packet is skipped, so the delay shrinks again. A packet that arrives
// after its turn has passed, or after its turn was held, raises the target by one (to at most
// 10): the delay it needed is kept rather than skipped away, to be needed again at the next
// hold-up. 500 packets in turn without a late one lower the target again (to at least 1). A
// sequence number more than 1000 away from the newest starts the stream over; a packet beyond
// the buffer's reach while playing pushes out only the oldest packets. Timestamps are not
// used, so their wrap is harmless. The slots are allocated with the buffer; nothing allocates
// afterwards. What it did is counted for its channel's report (TakeStatistics).
class JitterBuffer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr size_t kSlots = 64;
    static constexpr size_t kMaxPayload = 4096;

    struct Packet {
        int payloadType = 0;
        bool marker = false;
        size_t length = 0;
        uint8_t data[kMaxPayload];
    };

    enum Result {
        kPacket,   // the next packet in turn is in `out`
        kLost,     // the next packet in turn is missing; its turn has passed
        kWaiting,  // nothing to play yet
    };

    // What the buffer did over a stretch of playout; each count is of packets or turns.
    struct Statistics {
        unsigned inTurn = 0;      // packets played in their turn
        unsigned late = 0;        // packets that came after their turn and were dropped
        unsigned lost = 0;        // packets whose turn passed without them
        unsigned held = 0;        // turns concealed while waiting for a packet not yet come
        unsigned outOfReach = 0;  // packets pushed out by a newer one beyond the buffer's reach
        unsigned skipped = 0;     // turns skipped to shrink a delay that was not needed
        unsigned rebuffered = 0;  // times the playout stopped to gather the target again
        int target = 1;           // packets, at the end of the stretch
        Clock::duration largestGap{};  // between two arrivals
        bool Whole() const {
            return late == 0 && lost == 0 && held == 0 && outOfReach == 0 && skipped == 0 &&
                   rebuffered == 0;
        }
    };

    JitterBuffer() = default;

    // False when the packet is dropped: too large, late, or a duplicate.
    bool Insert(const RtpView& view, Clock::time_point arrival = Clock::now());
    // With `holdOnGap`, an empty buffer waits for the missing packet instead of passing its
    // turn, as after a comfort-noise packet, which is followed by silence on the wire.
    Result Next(Packet& out, bool holdOnGap);
    int TargetPackets();
    // What happened since the last call (or since the buffer was made); the counts start over.
    Statistics TakeStatistics();

private:
    struct Slot {
        bool full = false;
        uint64_t sequence = 0;
        Packet packet;
    };

    uint64_t Extend(uint16_t sequence) const RT_REQUIRES(m_mutex);
    void Clear() RT_REQUIRES(m_mutex);
    bool Store(uint64_t sequence, const RtpView& view) RT_REQUIRES(m_mutex);
    // Makes room for a packet beyond the buffer's reach while playing: the packets too old to
    // be kept beside it are dropped and the playout goes on from the oldest one left.
    void DropOutOfReach(uint64_t sequence) RT_REQUIRES(m_mutex);
    void NoteArrival(Clock::time_point arrival) RT_REQUIRES(m_mutex);
    void RaiseTarget() RT_REQUIRES(m_mutex);

    static constexpr int kMaxTarget = 10;
    static constexpr int kPacketsBeforeShrink = 500;
    static constexpr int kMissesBeforeRebuffer = 5;
    static constexpr uint64_t kNewStreamDistance = 1000;

    CRtMutexThread m_mutex;
    Slot m_slots[kSlots] RT_GUARDED_BY(m_mutex);
    int m_count RT_GUARDED_BY(m_mutex) = 0;
    bool m_haveSequence RT_GUARDED_BY(m_mutex) = false;
    uint64_t m_highest RT_GUARDED_BY(m_mutex) = 0;
    bool m_playing RT_GUARDED_BY(m_mutex) = false;
    uint64_t m_next RT_GUARDED_BY(m_mutex) = 0;
    int m_target RT_GUARDED_BY(m_mutex) = 1;
    int m_missRun RT_GUARDED_BY(m_mutex) = 0;
    int m_heldTurns RT_GUARDED_BY(m_mutex) = 0;
    int m_sinceLate RT_GUARDED_BY(m_mutex) = 0;
    int m_windowTurns RT_GUARDED_BY(m_mutex) = 0;
    int m_minSpare RT_GUARDED_BY(m_mutex) = kSlots;
    Statistics m_statistics RT_GUARDED_BY(m_mutex);
    bool m_haveArrival RT_GUARDED_BY(m_mutex) = false;
    Clock::time_point m_lastArrival RT_GUARDED_BY(m_mutex);
};

}  // namespace voe

#endif
