#ifndef VOE_VOEAUDIOPROCESSING_H
#define VOE_VOEAUDIOPROCESSING_H

#include "conference/VoiceEngine/VoeTypes.h"

namespace voe {

class VoiceEngine;

// The capture path's echo cancellation, noise suppression and gain control switches. Each
// keeps the one mode it has; the mode arguments are accepted and reported as such.
class VoEAudioProcessing {
public:
    static VoEAudioProcessing* GetInterface(VoiceEngine* engine);
    int Release();

    int SetEcStatus(bool enable, EcModes mode = kEcUnchanged);
    int GetEcStatus(bool& enabled, EcModes& mode);
    int SetNsStatus(bool enable, NsModes mode = kNsUnchanged);
    int GetNsStatus(bool& enabled, NsModes& mode);
    int SetAgcStatus(bool enable, AgcModes mode = kAgcUnchanged);
    int GetAgcStatus(bool& enabled, AgcModes& mode);

private:
    explicit VoEAudioProcessing(VoiceEngine& engine) : m_engine(engine) {}
    VoiceEngine& m_engine;
};

}  // namespace voe

#endif
