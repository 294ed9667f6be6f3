/*
 * Runs the read loop on its own thread until ReadBlock answers false.
 */
#include "conference/VoiceEngine/CaptureThread.h"

#include "conference/VoiceEngine/AudioDevice.h"
#include "conference/VoiceEngine/VoeTypes.h"

namespace voe {

void CaptureThread::Start(AudioDevice& device, BlockHandler handler) {
    // The handler is copied but the device is captured by reference, so it must outlive the
    // thread. Join before starting again: assigning over a joinable std::thread terminates the
    // process.
    m_thread = std::thread([&device, handler] {
        int16_t block[kBlockSamples];
        while (device.ReadBlock(block)) handler(block);
    });
}

void CaptureThread::Join() {
    if (m_thread.joinable()) m_thread.join();
}

}  // namespace voe
