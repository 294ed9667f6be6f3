#ifndef VOE_CODEC_INST_H
#define VOE_CODEC_INST_H

#include <cstddef>

namespace voe {

// One entry of the engine's codec list, and the send codec a channel is given.
struct CodecInst {
    int pltype;       // RTP payload type
    char plname[32];  // NUL-terminated name, as the list spells it
    int plfreq;       // RTP clock rate, Hz
    int pacsize;      // samples per packet at the clock rate
    std::size_t channels;
    int rate;  // bit rate, bits per second
};

}  // namespace voe

#endif
