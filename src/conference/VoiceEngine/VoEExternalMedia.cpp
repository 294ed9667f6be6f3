/*
 * Registers or clears a channel's recording tap through one engine call, refusing other processing
 * types.
 */
#include "conference/VoiceEngine/VoEExternalMedia.h"

#include "conference/VoiceEngine/VoiceEngine.h"

namespace voe {

VoEExternalMedia* VoEExternalMedia::GetInterface(VoiceEngine* engine) {
    return engine ? new VoEExternalMedia(*engine) : nullptr;
}

int VoEExternalMedia::Release() {
    delete this;
    return 0;
}

int VoEExternalMedia::RegisterExternalMediaProcessing(int channel, ProcessingTypes type,
                                                      VoEMediaProcess& process) {
    if (type != kRecordingPerChannel) return -1;
    // The engine is given the address, not a copy, so the tap must outlive its registration.
    return m_engine.SetTap(channel, &process);
}

int VoEExternalMedia::DeRegisterExternalMediaProcessing(int channel, ProcessingTypes type) {
    if (type != kRecordingPerChannel) return -1;
    // Null is what marks a channel as having no tap.
    return m_engine.SetTap(channel, nullptr);
}

}  // namespace voe
