#ifndef VOE_VOEEXTERNALMEDIA_H
#define VOE_VOEEXTERNALMEDIA_H

#include "conference/VoiceEngine/VoEMediaProcess.h"
#include "conference/VoiceEngine/VoeTypes.h"

namespace voe {

class VoiceEngine;

// Taps on a channel's audio. Only the recording tap exists: it sees each processed 16 kHz
// capture block of the sending channel before it is encoded, whatever the codec.
class VoEExternalMedia {
public:
    static VoEExternalMedia* GetInterface(VoiceEngine* engine);
    int Release();

    int RegisterExternalMediaProcessing(int channel, ProcessingTypes type,
                                        VoEMediaProcess& process);
    int DeRegisterExternalMediaProcessing(int channel, ProcessingTypes type);

private:
    explicit VoEExternalMedia(VoiceEngine& engine) : m_engine(engine) {}
    VoiceEngine& m_engine;
};

}  // namespace voe

#endif
