/*
 * Runs the loop that moves blocks from the source to the device on a thread of its own.
 */
#include "conference/VoiceEngine/PlayoutThread.h"

#include "conference/VoiceEngine/AudioDevice.h"
#include "conference/VoiceEngine/VoeTypes.h"

namespace voe {

// The device is held by reference and must outlive the thread. Join before starting again:
// assigning over a joinable std::thread ends the process.
void PlayoutThread::Start(AudioDevice& device, BlockSource source) {
    m_thread = std::thread([&device, source] {
        int16_t block[kBlockSamples];
        while (device.AwaitPlayout()) {
            source(block);
            device.WriteBlock(block);
        }
    });
}

void PlayoutThread::Join() {
    if (m_thread.joinable()) m_thread.join();
}

}  // namespace voe
