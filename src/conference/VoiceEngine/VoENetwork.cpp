/*
 * Connects a channel to its outgoing transport and feeds it received packets, through the engine.
 */
#include "conference/VoiceEngine/VoENetwork.h"

#include "conference/VoiceEngine/VoiceEngine.h"

namespace voe {

VoENetwork* VoENetwork::GetInterface(VoiceEngine* engine) {
    return engine ? new VoENetwork(*engine) : nullptr;
}

int VoENetwork::Release() {
    delete this;
    return 0;
}

int VoENetwork::RegisterExternalTransport(int channel, Transport& transport) {
    // The engine is given a pointer to the caller's object, which must therefore live until it is
    // deregistered.
    return m_engine.SetTransport(channel, &transport);
}

int VoENetwork::DeRegisterExternalTransport(int channel) {
    // Null takes the channel's transport away.
    return m_engine.SetTransport(channel, nullptr);
}

int VoENetwork::ReceivedRTPPacket(int channel, const void* data, size_t length) {
    return m_engine.ReceivedRtp(channel, data, length);
}

}  // namespace voe
