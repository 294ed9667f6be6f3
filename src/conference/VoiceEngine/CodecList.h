#ifndef VOE_CODEC_LIST_H
#define VOE_CODEC_LIST_H

#include "conference/VoiceEngine/CodecInst.h"

namespace voe {

// The engine's own codec list, in its fixed order. iSAC (103) and iLBC (102) have no library
// here, so they are absent and a send codec asking for them is not found.
class CodecList {
public:
    static int Count();
    // False for an index outside the list.
    static bool Get(int index, CodecInst& codec);
    // The comfort-noise payload type that goes with a clock rate: 13, 98, 99 or 100; -1 if none.
    static int ComfortNoiseTypeFor(int clockRateHz);
    static bool IsComfortNoise(int payloadType);
    // The payload types of the codecs that have no library here.
    static bool IsUnsupported(int payloadType);
};

}  // namespace voe

#endif
