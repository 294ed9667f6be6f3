#ifndef VOE_AUDIO_DEVICE_FACTORY_H
#define VOE_AUDIO_DEVICE_FACTORY_H

#include <functional>
#include <memory>

#include "conference/VoiceEngine/AudioDevice.h"

namespace voe {

class EngineTrace;

// Chooses the engine's device from the [VOICE_ENGINE] section of conf/brvk.ini: DEVICE is
// "pulse" (the default), "file" (MIC_FILE as the microphone, SPEAKER_FILE as the speaker) or
// "null". When the sound server cannot be reached, the null device stands in and the process
// logs it once.
class AudioDeviceFactory {
public:
    typedef std::function<std::unique_ptr<AudioDevice>()> Maker;

    static std::unique_ptr<AudioDevice> Create(EngineTrace& trace);
    // Replaces the choice for engines initialised from now on (an empty maker restores it), so
    // that a program can give each engine a device of its own making.
    static void SetMaker(Maker maker);
};

}  // namespace voe

#endif
