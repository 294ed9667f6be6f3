/*
 * Passes the three capture switches to the engine's AudioProcessor and turns its answers into 0 or
 * -1. Each call asks the engine for the processor again and fails when there is none. The getters
 * pair the live on/off state with a constant mode, whatever mode a setter was given.
 */
#include "conference/VoiceEngine/VoEAudioProcessing.h"

#include "conference/VoiceEngine/AudioProcessor.h"
#include "conference/VoiceEngine/VoiceEngine.h"

namespace voe {

VoEAudioProcessing* VoEAudioProcessing::GetInterface(VoiceEngine* engine) {
    return engine ? new VoEAudioProcessing(*engine) : nullptr;
}

int VoEAudioProcessing::Release() {
    // The object came from new in GetInterface and ends here, so the pointer must not be used
    // again.
    delete this;
    return 0;
}

int VoEAudioProcessing::SetEcStatus(bool enable, EcModes) {
    AudioProcessor* processor = m_engine.Processor();
    // A missing processor and a refused change both give -1, so the caller can't tell them apart.
    return processor && processor->SetEcStatus(enable) ? 0 : -1;
}

int VoEAudioProcessing::GetEcStatus(bool& enabled, EcModes& mode) {
    AudioProcessor* processor = m_engine.Processor();
    // On -1 neither output is written, so the caller's values stay as they were.
    if (!processor) return -1;
    enabled = processor->EcStatus();
    mode = kEcConference;
    return 0;
}

int VoEAudioProcessing::SetNsStatus(bool enable, NsModes) {
    AudioProcessor* processor = m_engine.Processor();
    return processor && processor->SetNsStatus(enable) ? 0 : -1;
}

int VoEAudioProcessing::GetNsStatus(bool& enabled, NsModes& mode) {
    AudioProcessor* processor = m_engine.Processor();
    if (!processor) return -1;
    enabled = processor->NsStatus();
    mode = kNsConference;
    return 0;
}

int VoEAudioProcessing::SetAgcStatus(bool enable, AgcModes) {
    AudioProcessor* processor = m_engine.Processor();
    return processor && processor->SetAgcStatus(enable) ? 0 : -1;
}

int VoEAudioProcessing::GetAgcStatus(bool& enabled, AgcModes& mode) {
    AudioProcessor* processor = m_engine.Processor();
    if (!processor) return -1;
    enabled = processor->AgcStatus();
    mode = kAgcAdaptiveDigital;
    return 0;
}

}  // namespace voe
