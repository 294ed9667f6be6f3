#ifndef VOE_PLAYOUT_THREAD_H
#define VOE_PLAYOUT_THREAD_H

#include <functional>
#include <thread>

namespace voe {

class AudioDevice;

// The engine's playout thread: when the device wants its next 10 ms block, asks for it (from
// the mixer) and writes it, until the device's playout stops. The fill function runs on this
// thread.
class PlayoutThread {
public:
    typedef std::function<void(int16_t* block)> BlockSource;

    ~PlayoutThread() { Join(); }
    void Start(AudioDevice& device, BlockSource source);
    // Waits for the thread's end; the device's playout must have been stopped.
    void Join();
    bool Running() const { return m_thread.joinable(); }

private:
    std::thread m_thread;
};

}  // namespace voe

#endif
