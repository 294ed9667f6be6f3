#include "conference/VoiceEngine/WavReader.h"

#include <cstdio>
#include <cstring>

#include "conference/VoiceEngine/Resampler.h"
#include "conference/VoiceEngine/VoeTypes.h"

namespace voe {

namespace {

uint32_t Le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    return true;
}

void ToSamples(const uint8_t* data, size_t bytes, unsigned channels, std::vector<int16_t>& out) {
    size_t frames = bytes / (2 * channels);
    out.resize(frames);
    for (size_t f = 0; f < frames; ++f) {
        int32_t sum = 0;
        for (unsigned c = 0; c < channels; ++c)
            sum += static_cast<int16_t>(Le16(data + 2 * (f * channels + c)));
        out[f] = static_cast<int16_t>(sum / static_cast<int32_t>(channels));
    }
}

}  // namespace

bool WavReader::Read(const std::string& path, std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(path, bytes)) return false;
    samples.clear();
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        ToSamples(bytes.data(), bytes.size(), 1, samples);
        return true;
    }
    unsigned channels = 0, rate = 0, bits = 0, format = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        uint32_t size = Le32(bytes.data() + at + 4);
        const uint8_t* body = bytes.data() + at + 8;
        size_t available = bytes.size() - at - 8;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16 && available >= 16) {
            format = Le16(body);
            channels = Le16(body + 2);
            rate = Le32(body + 4);
            bits = Le16(body + 14);
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            // 1 is PCM; 0xFFFE is the extensible form, which sox writes for PCM too.
            if ((format != 1 && format != 0xFFFE) || bits != 16 || channels == 0 || channels > 8 ||
                rate < 8000 || rate > 192000)
                return false;
            size_t length = size < available ? size : available;
            std::vector<int16_t> native;
            ToSamples(body, length, channels, native);
            if (rate == static_cast<unsigned>(kEngineRateHz)) {
                samples.swap(native);
                return true;
            }
            Resampler resampler(static_cast<int>(rate), kEngineRateHz);
            samples.resize(native.size() * kEngineRateHz / rate + 64);
            size_t count =
                resampler.Process(native.data(), native.size(), samples.data(), samples.size());
            samples.resize(count);
            return true;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

}  // namespace voe
