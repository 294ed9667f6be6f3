#ifndef VOE_VOEBASE_H
#define VOE_VOEBASE_H

#include "conference/VoiceEngine/VoeTypes.h"

namespace voe {

class VoiceEngine;

// Starts and ends the engine, its channels, their sending and their playout. A sub-interface
// object is a view of its engine: it must be released before the engine is deleted.
class VoEBase {
public:
    static VoEBase* GetInterface(VoiceEngine* engine);
    int Release();

    // The engine uses its own device, processing and coders.
    int Init();
    int Terminate();
    int CreateChannel();
    int DeleteChannel(int channel);
    int StartSend(int channel);
    int StopSend(int channel);
    int StartPlayout(int channel);
    int StopPlayout(int channel);

private:
    explicit VoEBase(VoiceEngine& engine) : m_engine(engine) {}
    VoiceEngine& m_engine;
};

}  // namespace voe

#endif
