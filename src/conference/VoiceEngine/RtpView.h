#ifndef VOE_RTP_VIEW_H
#define VOE_RTP_VIEW_H

#include <cstddef>
#include <cstdint>

namespace voe {

// The fields of one received RTP packet, the payload pointing into the caller's bytes.
struct RtpView {
    int payloadType = 0;
    bool marker = false;
    uint16_t sequence = 0;
    uint32_t timestamp = 0;
    uint32_t ssrc = 0;
    const uint8_t* payload = nullptr;
    size_t payloadLength = 0;
};

}  // namespace voe

#endif
