#ifndef STEPPED_PACER_H
#define STEPPED_PACER_H

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "conference/VoiceEngine/BlockPacer.h"

// Gives a device's threads their blocks only when the test says so, so that two engines run
// in lock step however loaded the machine is. Step lets a lane take one block and waits, with
// a deadline, until its thread has finished with it (is waiting for the next one again).
class SteppedPacer : public voe::BlockPacer {
public:
    void Start(Lane lane) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lanes[lane].running = true;
        m_changed.notify_all();
    }

    bool Wait(Lane lane) override {
        std::unique_lock<std::mutex> lock(m_mutex);
        LaneState& state = m_lanes[lane];
        state.waiting = true;
        m_changed.notify_all();
        m_changed.wait(lock, [&state] { return !state.running || state.granted > state.taken; });
        state.waiting = false;
        if (!state.running) return false;
        ++state.taken;
        return true;
    }

    void Stop(Lane lane) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lanes[lane].running = false;
        m_changed.notify_all();
    }

    bool Step(Lane lane, std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(m_mutex);
        LaneState& state = m_lanes[lane];
        ++state.granted;
        m_changed.notify_all();
        return m_changed.wait_for(
            lock, deadline, [&state] { return state.taken == state.granted && state.waiting; });
    }

private:
    struct LaneState {
        bool running = false;
        bool waiting = false;
        unsigned long granted = 0;
        unsigned long taken = 0;
    };

    std::mutex m_mutex;
    std::condition_variable m_changed;
    LaneState m_lanes[2];
};

// Lets a device own its pacer while the test keeps stepping it.
class SharedPacer : public voe::BlockPacer {
public:
    explicit SharedPacer(std::shared_ptr<SteppedPacer> pacer) : m_pacer(std::move(pacer)) {}
    void Start(Lane lane) override { m_pacer->Start(lane); }
    bool Wait(Lane lane) override { return m_pacer->Wait(lane); }
    void Stop(Lane lane) override { m_pacer->Stop(lane); }

private:
    std::shared_ptr<SteppedPacer> m_pacer;
};

#endif
