#ifndef VOE_VOENETWORK_H
#define VOE_VOENETWORK_H

#include <cstddef>

#include "conference/VoiceEngine/Transport.h"

namespace voe {

class VoiceEngine;

// A channel's outgoing packets go to an external transport; received packets come in here,
// from any thread.
class VoENetwork {
public:
    static VoENetwork* GetInterface(VoiceEngine* engine);
    int Release();

    int RegisterExternalTransport(int channel, Transport& transport);
    int DeRegisterExternalTransport(int channel);
    // -1 for an unknown channel or a packet the channel drops.
    int ReceivedRTPPacket(int channel, const void* data, size_t length);

private:
    explicit VoENetwork(VoiceEngine& engine) : m_engine(engine) {}
    VoiceEngine& m_engine;
};

}  // namespace voe

#endif
