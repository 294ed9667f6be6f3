#ifndef VOE_CAPTURE_THREAD_H
#define VOE_CAPTURE_THREAD_H

#include <functional>
#include <thread>

namespace voe {

class AudioDevice;

// The engine's capture thread: reads each 10 ms block from the device and hands it on, until
// the device's recording stops. The hand-on function runs on this thread.
class CaptureThread {
public:
    typedef std::function<void(int16_t* block)> BlockHandler;

    ~CaptureThread() { Join(); }
    void Start(AudioDevice& device, BlockHandler handler);
    // Waits for the thread's end; the device's recording must have been stopped.
    void Join();
    bool Running() const { return m_thread.joinable(); }

private:
    std::thread m_thread;
};

}  // namespace voe

#endif
