#ifndef VOE_TRANSPORT_H
#define VOE_TRANSPORT_H

#include <cstddef>
#include <cstdint>

#include "conference/VoiceEngine/VoeTypes.h"

namespace voe {

// Where a channel's outgoing packets go. Called on the engine's capture thread; the bytes are
// valid for the call only.
class Transport {
public:
    virtual bool SendRtp(const uint8_t* packet, size_t length, const PacketOptions& options) = 0;
    virtual bool SendRtcp(const uint8_t* packet, size_t length) = 0;

protected:
    virtual ~Transport() {}
};

}  // namespace voe

#endif
