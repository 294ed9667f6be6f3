#ifndef NO_SOUND_DEVICES_H
#define NO_SOUND_DEVICES_H

#include <memory>

#include "conference/VoiceEngine/AudioDeviceFactory.h"
#include "conference/VoiceEngine/NullAudioDevice.h"
#include "conference/VoiceEngine/RealTimePacer.h"

// A participant program stands in for a person at another desk: it neither plays to this
// machine's sound server nor records from it, whoever runs it there. Without this, each one
// that joins beside a person's confdesk plays the conference to that person's speakers too.
inline void UseNoSoundDevices() {
    voe::AudioDeviceFactory::SetMaker([] {
        return std::make_unique<voe::NullAudioDevice>(std::make_unique<voe::RealTimePacer>());
    });
}

#endif
