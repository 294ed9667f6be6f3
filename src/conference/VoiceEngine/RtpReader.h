#ifndef VOE_RTP_READER_H
#define VOE_RTP_READER_H

#include <cstddef>
#include <cstdint>

#include "conference/VoiceEngine/RtpView.h"

namespace voe {

// Reads a received RTP packet, which is untrusted: version 2, the CSRC list, the extension and
// any padding must lie within the bytes, and some payload must remain. Reads no byte past
// `length`.
class RtpReader {
public:
    // The largest packet taken: a bound on what one peer packet can make a channel hold.
    static constexpr size_t kMaxPacketBytes = 8192 + 12;

    static bool Parse(const uint8_t* packet, size_t length, RtpView& view);
};

}  // namespace voe

#endif
