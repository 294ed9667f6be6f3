#ifndef VOE_REAL_TIME_PACER_H
#define VOE_REAL_TIME_PACER_H

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "conference/VoiceEngine/BlockPacer.h"

namespace voe {

// Paces each lane on the monotonic clock: block n is due n x 10 ms after the lane's start, so
// a late wake-up does not shift the blocks after it. A lane more than 200 ms behind starts
// its count again rather than rushing through what it missed.
class RealTimePacer : public BlockPacer {
public:
    void Start(Lane lane) override;
    bool Wait(Lane lane) override;
    void Stop(Lane lane) override;

private:
    struct LaneState {
        bool running = false;
        std::chrono::steady_clock::time_point due;
    };

    std::mutex m_mutex;
    std::condition_variable m_wake;
    LaneState m_lanes[2];
};

}  // namespace voe

#endif
