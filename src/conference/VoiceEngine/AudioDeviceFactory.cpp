/*
 * Picks a device in a fixed order: an installed maker first, then the configured kind, then the
 * sound server, and last the null device. The file and null devices get a RealTimePacer for their
 * timing.
 */
#include "conference/VoiceEngine/AudioDeviceFactory.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "conference/VoiceEngine/EngineTrace.h"
#include "conference/VoiceEngine/FileAudioDevice.h"
#include "conference/VoiceEngine/NullAudioDevice.h"
#include "conference/VoiceEngine/PulseAudioDevice.h"
#include "conference/VoiceEngine/RealTimePacer.h"
#include "util/h/RtConfig.h"
#include "util/h/RtLog.h"

namespace voe {

namespace {

std::mutex g_makerMutex;
AudioDeviceFactory::Maker g_maker;
// Shared by all engines of the process and never reset.
std::atomic<bool> g_loggedFallback{false};

std::string Setting(const char* key) {
    // Zeroed first, so a buffer left untouched reads as an empty string.
    char value[512] = {};
    get_string_param("VOICE_ENGINE", key, value, sizeof(value));
    return value;
}

}  // namespace

void AudioDeviceFactory::SetMaker(Maker maker) {
    std::lock_guard<std::mutex> lock(g_makerMutex);
    g_maker = std::move(maker);
}

std::unique_ptr<AudioDevice> AudioDeviceFactory::Create(EngineTrace& trace) {
    {
        std::lock_guard<std::mutex> lock(g_makerMutex);
        // The maker runs with g_makerMutex held, so it must not call SetMaker or Create, which
        // would lock the same mutex again. Its result is returned as it is, with no fallback.
        if (g_maker) return g_maker();
    }
    std::string kind = Setting("DEVICE");
    if (kind == "null") return std::make_unique<NullAudioDevice>(std::make_unique<RealTimePacer>());
    if (kind == "file") {
        auto device = std::make_unique<FileAudioDevice>(
            Setting("MIC_FILE"), Setting("SPEAKER_FILE"), std::make_unique<RealTimePacer>());
        // Only a file that was named but not loaded is worth a warning; with no name the device is
        // simply returned.
        if (!Setting("MIC_FILE").empty() && !device->MicrophoneLoaded())
            trace.Write(kTraceWarning, "AudioDeviceFactory: cannot read the microphone file %s",
                        Setting("MIC_FILE").c_str());
        return device;
    }
    // Any other DEVICE value, not just "pulse", ends up here.
    if (auto pulse = PulseAudioDevice::Connect()) return pulse;
    // exchange returns the old value, so just one caller logs even when several engines start at
    // once.
    if (!g_loggedFallback.exchange(true)) {
        const char* line = "AudioDeviceFactory: no sound server answers, using the null device";
        CRtLog::Instance()->TraceString(1, 0, line);
        trace.Write(kTraceWarning, "%s", line);
    }
    return std::make_unique<NullAudioDevice>(std::make_unique<RealTimePacer>());
}

}  // namespace voe
