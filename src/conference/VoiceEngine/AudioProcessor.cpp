#include "conference/VoiceEngine/AudioProcessor.h"

#include <webrtc/modules/audio_processing/include/audio_processing.h>

#include "conference/VoiceEngine/VoeTypes.h"

namespace voe {

namespace {
typedef CRtMutexGuardT<CRtMutexThread> Guard;
}

AudioProcessor::AudioProcessor() {
    webrtc::Config config;
    // The device delay is only estimated, so let the canceller find the echo's delay itself.
    config.Set<webrtc::DelayAgnostic>(new webrtc::DelayAgnostic(true));
    config.Set<webrtc::ExtendedFilter>(new webrtc::ExtendedFilter(true));
    Guard guard(m_mutex);
    m_apm = webrtc::AudioProcessing::Create(config);
    if (!m_apm) return;
    m_apm->Initialize(kEngineRateHz, kEngineRateHz, kEngineRateHz, webrtc::AudioProcessing::kMono,
                      webrtc::AudioProcessing::kMono, webrtc::AudioProcessing::kMono);
    m_apm->echo_cancellation()->set_suppression_level(webrtc::EchoCancellation::kHighSuppression);
    m_apm->noise_suppression()->set_level(webrtc::NoiseSuppression::kHigh);
    m_apm->gain_control()->set_mode(webrtc::GainControl::kAdaptiveDigital);
    m_apm->voice_detection()->set_likelihood(webrtc::VoiceDetection::kModerateLikelihood);
    m_apm->voice_detection()->set_frame_size_ms(10);
}

AudioProcessor::~AudioProcessor() {
    Guard guard(m_mutex);
    delete m_apm;
}

void AudioProcessor::UpdateAnyOn() {
    m_anyOn = m_apm->echo_cancellation()->is_enabled() ||
              m_apm->noise_suppression()->is_enabled() || m_apm->gain_control()->is_enabled() ||
              m_apm->voice_detection()->is_enabled();
}

#define VOE_SWITCH(Name, component)                                                        \
    bool AudioProcessor::Set##Name##Status(bool enable) {                                  \
        Guard guard(m_mutex);                                                              \
        if (!m_apm) return false;                                                          \
        bool ok = m_apm->component()->Enable(enable) == webrtc::AudioProcessing::kNoError; \
        UpdateAnyOn();                                                                     \
        return ok;                                                                         \
    }                                                                                      \
    bool AudioProcessor::Name##Status() {                                                  \
        Guard guard(m_mutex);                                                              \
        return m_apm && m_apm->component()->is_enabled();                                  \
    }

VOE_SWITCH(Ec, echo_cancellation)
VOE_SWITCH(Ns, noise_suppression)
VOE_SWITCH(Agc, gain_control)
VOE_SWITCH(Vad, voice_detection)
#undef VOE_SWITCH

void AudioProcessor::SetEchoDelayMs(int delay) {
    Guard guard(m_mutex);
    m_delayMs = delay;
}

void AudioProcessor::ProcessCapture(int16_t* block, bool& voice) {
    voice = true;
    float samples[kBlockSamples];
    for (int i = 0; i < kBlockSamples; ++i) samples[i] = block[i] / 32768.0f;
    float* channels[1] = {samples};
    Guard guard(m_mutex);
    if (!m_apm || !m_anyOn) return;
    m_apm->set_stream_delay_ms(m_delayMs);
    webrtc::StreamConfig config(kEngineRateHz, 1);
    if (m_apm->ProcessStream(channels, config, config, channels) !=
        webrtc::AudioProcessing::kNoError)
        return;
    if (m_apm->voice_detection()->is_enabled())
        voice = m_apm->voice_detection()->stream_has_voice();
    for (int i = 0; i < kBlockSamples; ++i) {
        float value = samples[i] * 32768.0f;
        if (value > 32767.0f) value = 32767.0f;
        if (value < -32768.0f) value = -32768.0f;
        block[i] = static_cast<int16_t>(value);
    }
}

void AudioProcessor::AnalyzeRender(const int16_t* block) {
    float samples[kBlockSamples];
    for (int i = 0; i < kBlockSamples; ++i) samples[i] = block[i] / 32768.0f;
    const float* channels[1] = {samples};
    Guard guard(m_mutex);
    if (!m_apm || !m_apm->echo_cancellation()->is_enabled()) return;
    m_apm->AnalyzeReverseStream(channels, kBlockSamples, kEngineRateHz,
                                webrtc::AudioProcessing::kMono);
}

}  // namespace voe
