#ifndef SOUND_FIXTURES_H
#define SOUND_FIXTURES_H

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "conference/VoiceEngine/WavReader.h"

// Sound files made by the real tools (sox, espeak-ng) in a scratch folder of the test's own,
// and sox's own reading of a file. Commands are built from the tests' constants and the scratch
// path only. sox runs in its repeatable mode (-R) wherever it writes a file: its dither is
// otherwise drawn afresh on every run, and a measure held close (a tone's frequency through a
// lossy coder, to within a hertz) then passed or failed with the dice.
namespace soundfixtures {

inline std::string Run(const std::string& command, int* status = nullptr) {
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0) output.append(buffer, got);
    int rc = pclose(pipe);
    if (status) *status = rc;
    return output;
}

// A fresh folder under the system's temporary one, removed by the destructor.
class ScratchDir {
public:
    ScratchDir() {
        char pattern[] = "/tmp/voicetest.XXXXXX";
        const char* made = mkdtemp(pattern);
        m_path = made ? made : "/tmp";
    }
    ~ScratchDir() {
        if (m_path != "/tmp") Run("rm -rf '" + m_path + "'");
    }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// A sine of `hz` for `seconds`, 16-bit, at `rate` Hz with `channels` channels, at -6 dBFS.
inline bool MakeTone(const std::string& path, int hz, double seconds, int rate = 16000,
                     int channels = 1) {
    int status = -1;
    Run("sox -R -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) + " -b 16 '" +
            path + "' synth " + std::to_string(seconds) + " sine " + std::to_string(hz) +
            " vol 0.5",
        &status);
    return status == 0;
}

// A tone of `hz` in `bursts` bursts of 0.3 s with 0.2 s between them, as speech comes, faded in
// and out over 30 ms so that they stay narrow in frequency; -6 dBFS, 16 kHz mono.
inline bool MakeBursts(const std::string& path, int hz, int bursts) {
    int status = -1;
    Run("sox -R -n -r 16000 -c 1 -b 16 '" + path + "' synth 0.3 sine " + std::to_string(hz) +
            " fade q 0.03 0.3 0.03 vol 0.5 pad 0 0.2 repeat " + std::to_string(bursts - 1),
        &status);
    return status == 0;
}

// Text spoken by espeak-ng (22050 Hz mono), in one of its voices or its default one. The text
// and voice are the tests' constants and hold no single quote.
inline bool MakeSpeech(const std::string& path, const std::string& text,
                       const std::string& voice = std::string()) {
    int status = -1;
    Run("espeak-ng " + (voice.empty() ? std::string() : "-v '" + voice + "' ") + "-w '" + path +
            "' '" + text + "'",
        &status);
    return status == 0;
}

// A spoken English sentence.
inline bool MakeSpeech(const std::string& path) {
    return MakeSpeech(
        path, "The quick brown fox jumps over the lazy dog, and the voice engine carries it.");
}

// sox's "Rough frequency" of a file, or -1.
inline double SoxRoughFrequency(const std::string& path) {
    std::string out = Run("sox '" + path + "' -n stat");
    size_t at = out.find("Rough   frequency:");
    if (at == std::string::npos) return -1;
    return std::atof(out.c_str() + at + 18);
}

inline std::vector<int16_t> Read(const std::string& path) {
    std::vector<int16_t> samples;
    voe::WavReader::Read(path, samples);
    return samples;
}

}  // namespace soundfixtures

#endif
