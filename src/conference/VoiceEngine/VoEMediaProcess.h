#ifndef VOE_MEDIA_PROCESS_H
#define VOE_MEDIA_PROCESS_H

#include <cstddef>
#include <cstdint>

#include "conference/VoiceEngine/VoeTypes.h"

namespace voe {

// A tap on one channel's audio. The recording tap sees every processed 10 ms capture block of
// the sending channel, at 16 kHz mono, on the capture thread, before it is encoded.
class VoEMediaProcess {
public:
    virtual void Process(int channel, ProcessingTypes type, int16_t* audio,
                         size_t samplesPerChannel, int sampleRateHz, bool stereo) = 0;

protected:
    virtual ~VoEMediaProcess() {}
};

}  // namespace voe

#endif
