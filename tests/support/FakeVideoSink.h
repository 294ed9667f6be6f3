#ifndef FAKE_VIDEO_SINK_H
#define FAKE_VIDEO_SINK_H

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "h/SDKInterfaces/interfaces.h"

// Records the pictures and size changes a decoder thread reports, with the calling thread, in
// the order they came. A closed gate holds every OnVideoData until it is opened, to keep a
// decoder thread busy. Tests wait for a condition with a deadline.
class FakeVideoSink : public IVideoSink {
public:
    struct Call {
        enum Kind { kData, kSize } kind;
        unsigned long channel;
        int width = 0, height = 0;   // kSize
        std::vector<uint8_t> bytes;  // kData
        pthread_t thread;
    };

    void OnVideoData(const unsigned char* frame, int length, int channel) override {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_calls.push_back(Call{Call::kData, static_cast<uint32_t>(channel), 0, 0,
                               std::vector<uint8_t>(frame, frame + length), pthread_self()});
        ++m_blocked;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
        --m_blocked;
        m_changed.notify_all();
    }
    void OnChangeResolution(unsigned long channel, int width, int height) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(Call{Call::kSize, channel, width, height, {}, pthread_self()});
        m_changed.notify_all();
    }
    void OnOpenVideo(int) override {}
    void OnNewVideo(unsigned long, unsigned long) override {}
    void OnVideoClose(unsigned long) override {}
    void OnDeviceUpdate(unsigned long, unsigned long, int) override {}
    void OnResolutionChanged(unsigned long, int, int) override {}
    void OnChannelLiveUpdate(unsigned long, int) override {}
    void OnSendTo323Channel(unsigned long, int) override {}
    void OnSendMyVideoTo323(int) override {}
    void OnEnrollCompleted() override {}
    void OnChannelPauseUpdate(unsigned long, int) override {}

    void CloseGate() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = false;
    }
    void OpenGate() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    // True once a thread waits at the closed gate.
    bool WaitUntilBlocked(std::chrono::milliseconds patience = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, patience, [this] { return m_blocked > 0; });
    }

    // Once it holds, no thread is inside OnVideoData any more, and the sink may go.
    bool WaitUntilReleased(std::chrono::milliseconds patience = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, patience, [this] { return m_blocked == 0; });
    }

    std::vector<Call> Calls() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    size_t Count(Call::Kind kind) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t n = 0;
        for (const Call& c : m_calls) n += c.kind == kind;
        return n;
    }
    bool WaitForCount(Call::Kind kind, size_t count,
                      std::chrono::milliseconds patience = std::chrono::seconds(20)) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, patience, [&] {
            size_t n = 0;
            for (const Call& c : m_calls) n += c.kind == kind;
            return n >= count;
        });
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Call> m_calls;
    bool m_open = true;
    int m_blocked = 0;
};

#endif
