/*
 * Holds each lane's thread until its next 10 ms deadline, both lanes sharing one mutex and one
 * condition variable.
 */
#include "conference/VoiceEngine/RealTimePacer.h"

namespace voe {

namespace {
constexpr std::chrono::milliseconds kBlock(10);
constexpr std::chrono::milliseconds kMaxBehind(200);
}  // namespace

void RealTimePacer::Start(Lane lane) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lanes[lane].running = true;
    m_lanes[lane].due = std::chrono::steady_clock::now();
}

bool RealTimePacer::Wait(Lane lane) {
    std::unique_lock<std::mutex> lock(m_mutex);
    LaneState& state = m_lanes[lane];
    state.due += kBlock;
    // The predicate ignores spurious wake-ups and a Stop meant for the other lane; a lane already
    // stopped returns at once.
    m_wake.wait_until(lock, state.due, [&state] { return !state.running; });
    auto now = std::chrono::steady_clock::now();
    // A block due at 40 ms but reached at 250 ms is 210 ms late, so the next falls due at 260 ms.
    if (now - state.due > kMaxBehind) state.due = now;
    return state.running;
}

void RealTimePacer::Stop(Lane lane) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lanes[lane].running = false;
    m_wake.notify_all();
}

}  // namespace voe
