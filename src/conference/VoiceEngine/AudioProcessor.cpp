/*
 * Wraps one webrtc AudioProcessing object behind a lock. Setters switch its components and refresh
 * m_anyOn, which lets ProcessCapture skip blocks when nothing is on. Playout blocks go in through
 * AnalyzeRender as the reference for the echo canceller, and capture blocks are then cleaned in
 * place by ProcessCapture.
 */
#include "conference/VoiceEngine/AudioProcessor.h"

#include <webrtc/modules/audio_processing/include/audio_processing.h>

#include "conference/VoiceEngine/VoeTypes.h"

namespace voe {

namespace {

typedef CRtMutexGuardT<CRtMutexThread> Guard;

// Takes the component's accessor as a member pointer, so one helper serves all four switches. A
// missing processor counts as failure.
template <class Component>
bool Enable(webrtc::AudioProcessing* apm, Component* (webrtc::AudioProcessing::*component)() const,
            bool enable) {
    return apm && (apm->*component)()->Enable(enable) == webrtc::AudioProcessing::kNoError;
}

template <class Component>
bool Enabled(webrtc::AudioProcessing* apm,
             Component* (webrtc::AudioProcessing::*component)() const) {
    return apm && (apm->*component)()->is_enabled();
}

}  // namespace

AudioProcessor::AudioProcessor() {
    webrtc::Config config;
    // The device delay is only estimated, so let the canceller find the echo's delay itself.
    config.Set<webrtc::DelayAgnostic>(new webrtc::DelayAgnostic(true));
    config.Set<webrtc::ExtendedFilter>(new webrtc::ExtendedFilter(true));
    Guard guard(m_mutex);
    m_apm = webrtc::AudioProcessing::Create(config);
    // Without a processor, IsValid is false, the switch setters return false and capture blocks
    // pass through unchanged.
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

// Must follow each change of a component's switch: a stale false would make ProcessCapture skip a
// component that is on.
void AudioProcessor::UpdateAnyOn() {
    if (!m_apm) {
        m_anyOn = false;
        return;
    }
    m_anyOn = m_apm->echo_cancellation()->is_enabled() ||
              m_apm->noise_suppression()->is_enabled() || m_apm->gain_control()->is_enabled() ||
              m_apm->voice_detection()->is_enabled();
}

bool AudioProcessor::ApplyEc() {
    // The canceller needs both the switch and the echo path. With the switch on and no path it is
    // turned off here, yet EcStatus still answers true; when SetEchoPath(true) comes later, it
    // starts without the switch being set again.
    bool ok = Enable(m_apm, &webrtc::AudioProcessing::echo_cancellation, m_ecWanted && m_echoPath);
    UpdateAnyOn();
    return ok;
}

bool AudioProcessor::SetEcStatus(bool enable) {
    Guard guard(m_mutex);
    if (!m_apm) return false;
    // Stored before ApplyEc, which reads it, and kept even if the component refuses the change.
    m_ecWanted = enable;
    return ApplyEc();
}

bool AudioProcessor::EcStatus() {
    Guard guard(m_mutex);
    return m_apm && m_ecWanted;
}

void AudioProcessor::SetEchoPath(bool present) {
    Guard guard(m_mutex);
    m_echoPath = present;
    ApplyEc();
}

bool AudioProcessor::SetNsStatus(bool enable) {
    Guard guard(m_mutex);
    bool ok = Enable(m_apm, &webrtc::AudioProcessing::noise_suppression, enable);
    UpdateAnyOn();
    return ok;
}

bool AudioProcessor::NsStatus() {
    Guard guard(m_mutex);
    return Enabled(m_apm, &webrtc::AudioProcessing::noise_suppression);
}

bool AudioProcessor::SetAgcStatus(bool enable) {
    Guard guard(m_mutex);
    bool ok = Enable(m_apm, &webrtc::AudioProcessing::gain_control, enable);
    UpdateAnyOn();
    return ok;
}

bool AudioProcessor::AgcStatus() {
    Guard guard(m_mutex);
    return Enabled(m_apm, &webrtc::AudioProcessing::gain_control);
}

bool AudioProcessor::SetVadStatus(bool enable) {
    Guard guard(m_mutex);
    bool ok = Enable(m_apm, &webrtc::AudioProcessing::voice_detection, enable);
    UpdateAnyOn();
    return ok;
}

bool AudioProcessor::VadStatus() {
    Guard guard(m_mutex);
    return Enabled(m_apm, &webrtc::AudioProcessing::voice_detection);
}

void AudioProcessor::SetEchoDelayMs(int delay) {
    Guard guard(m_mutex);
    m_delayMs = delay;
}

void AudioProcessor::ProcessCapture(int16_t* block, bool& voice) {
    // Set before any early return, so a block that was not examined counts as speech.
    voice = true;
    float samples[kBlockSamples];
    // The float interface of webrtc works in -1 to 1; -32768 becomes -1.0 and 16384 becomes 0.5.
    // The conversion stays outside the lock to hold it for less time.
    for (int i = 0; i < kBlockSamples; ++i) samples[i] = block[i] / 32768.0f;
    float* channels[1] = {samples};
    Guard guard(m_mutex);
    if (!m_apm || !m_anyOn) return;
    // webrtc expects the delay anew before each ProcessStream call while echo cancellation is on.
    m_apm->set_stream_delay_ms(m_delayMs);
    webrtc::StreamConfig config(kEngineRateHz, 1);
    // On an error the block keeps its captured samples, because the output went to the float copy.
    if (m_apm->ProcessStream(channels, config, config, channels) !=
        webrtc::AudioProcessing::kNoError)
        return;
    if (m_apm->voice_detection()->is_enabled())
        voice = m_apm->voice_detection()->stream_has_voice();
    for (int i = 0; i < kBlockSamples; ++i) {
        float value = samples[i] * 32768.0f;
        // Scaling 1.0 back gives 32768, one more than int16_t holds, and processing may overshoot
        // further; converting such a value without the clamp would be undefined.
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
    // Only the canceller uses the far-end signal, so m_anyOn would be too broad a test here.
    if (!m_apm || !m_apm->echo_cancellation()->is_enabled()) return;
    m_apm->AnalyzeReverseStream(channels, kBlockSamples, kEngineRateHz,
                                webrtc::AudioProcessing::kMono);
}

}  // namespace voe
