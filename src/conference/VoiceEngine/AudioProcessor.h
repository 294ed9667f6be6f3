#ifndef VOE_AUDIO_PROCESSOR_H
#define VOE_AUDIO_PROCESSOR_H

#include <cstdint>

#include "util/h/RtMutex.h"

namespace webrtc {
class AudioProcessing;
}

namespace voe {

// The capture path's processing of 10 ms blocks at 16 kHz mono: echo cancellation against the
// played signal, noise suppression, gain control and voice-activity detection, each switched
// on its own (all off at first). Echo cancellation runs only while its switch is on and the
// device has an echo path; the switch reads as it was set either way. The capture thread
// processes, the playout thread hands in the far-end blocks and any thread flips the switches;
// one lock serialises them.
class AudioProcessor {
public:
    AudioProcessor();
    ~AudioProcessor();

    bool IsValid() const { return m_apm != nullptr; }
    bool SetEcStatus(bool enable);
    bool EcStatus();
    bool SetNsStatus(bool enable);
    bool NsStatus();
    bool SetAgcStatus(bool enable);
    bool AgcStatus();
    bool SetVadStatus(bool enable);
    bool VadStatus();
    // The delay from a far-end block being handed in to its echo reaching the capture.
    void SetEchoDelayMs(int delay);
    // Whether the device's microphone can hear its speaker at all (true at first).
    void SetEchoPath(bool present);

    // Processes the block in place; `voice` is false only when detection is on and finds none.
    void ProcessCapture(int16_t* block, bool& voice);
    void AnalyzeRender(const int16_t* block);

private:
    CRtMutexThread m_mutex;
    webrtc::AudioProcessing* m_apm RT_PT_GUARDED_BY(m_mutex);
    int m_delayMs RT_GUARDED_BY(m_mutex) = 0;
    bool m_anyOn RT_GUARDED_BY(m_mutex) = false;
    bool m_ecWanted RT_GUARDED_BY(m_mutex) = false;
    bool m_echoPath RT_GUARDED_BY(m_mutex) = true;

    bool ApplyEc() RT_REQUIRES(m_mutex);
    void UpdateAnyOn() RT_REQUIRES(m_mutex);

    AudioProcessor(const AudioProcessor&) = delete;
    AudioProcessor& operator=(const AudioProcessor&) = delete;
};

}  // namespace voe

#endif
