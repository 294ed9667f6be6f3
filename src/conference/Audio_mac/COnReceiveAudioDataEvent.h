#ifndef CON_RECEIVE_AUDIO_DATA_EVENT_H
#define CON_RECEIVE_AUDIO_DATA_EVENT_H

#include <atomic>
#include <memory>
#include <vector>

#include "util/h/RtThreadInterface.h"

class CAudio;

// Carries a copy of one received audio packet to the library's main thread, where the audio
// component plays it; made on the thread that received it, run and destroyed on the main one.
class COnReceiveAudioDataEvent : public IRtEvent {
public:
    COnReceiveAudioDataEvent(CAudio* aAudio, std::shared_ptr<const std::atomic<bool>> aAlive,
                             const unsigned char* aData, unsigned int aLength);
    RtResult OnEventFire() override;

private:
    CAudio* m_pAudio;  // not owned
    // Cleared when the component goes on the main thread, with packets still queued there.
    std::shared_ptr<const std::atomic<bool>> m_pAlive;
    std::vector<unsigned char> m_bytes;
};

#endif
