/*
 * Forwards speaker and microphone volume to the engine, which holds the values and decides each
 * call's result.
 */
#include "conference/VoiceEngine/VoEVolumeControl.h"

#include "conference/VoiceEngine/VoiceEngine.h"

namespace voe {

VoEVolumeControl* VoEVolumeControl::GetInterface(VoiceEngine* engine) {
    return engine ? new VoEVolumeControl(*engine) : nullptr;
}

int VoEVolumeControl::Release() {
    // Frees only this view, so volumes set through it remain with the engine.
    delete this;
    return 0;
}

int VoEVolumeControl::SetSpeakerVolume(unsigned volume) {
    return m_engine.SetSpeakerVolume(volume);
}

int VoEVolumeControl::GetSpeakerVolume(unsigned& volume) {
    return m_engine.GetSpeakerVolume(volume);
}

int VoEVolumeControl::SetMicVolume(unsigned volume) { return m_engine.SetMicVolume(volume); }

int VoEVolumeControl::GetMicVolume(unsigned& volume) { return m_engine.GetMicVolume(volume); }

}  // namespace voe
