#ifndef VOE_VOEVOLUMECONTROL_H
#define VOE_VOEVOLUMECONTROL_H

namespace voe {

class VoiceEngine;

// Microphone and speaker volume on a scale of 0 to 255 (255 leaves the level as it is); 256 and
// above are refused.
class VoEVolumeControl {
public:
    static VoEVolumeControl* GetInterface(VoiceEngine* engine);
    int Release();

    int SetSpeakerVolume(unsigned volume);
    int GetSpeakerVolume(unsigned& volume);
    int SetMicVolume(unsigned volume);
    int GetMicVolume(unsigned& volume);

private:
    explicit VoEVolumeControl(VoiceEngine& engine) : m_engine(engine) {}
    VoiceEngine& m_engine;
};

}  // namespace voe

#endif
