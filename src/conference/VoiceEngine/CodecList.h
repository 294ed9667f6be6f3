#ifndef VOE_CODEC_LIST_H
#define VOE_CODEC_LIST_H

#include "conference/VoiceEngine/CodecInst.h"

namespace voe {

// The engine's own codec list, in its fixed order.
class CodecList {
public:
    static int Count();
    // False for an index outside the list.
    static bool Get(int index, CodecInst& codec);
    // The comfort-noise payload type that goes with a clock rate: 13, 98, 99 or 100; -1 if none.
    static int ComfortNoiseTypeFor(int clockRateHz);
    static bool IsComfortNoise(int payloadType);
};

}  // namespace voe

#endif
