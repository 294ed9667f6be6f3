#ifndef RAW_AUDIO_FILES_H
#define RAW_AUDIO_FILES_H

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Raw audio files for tests that take a command-line tool (ffmpeg, sox) as a source or an
// oracle. Files live in the test process's own home directory (test_main's TestHome).

inline std::string ScratchPath(const std::string& name) {
    const char* home = getenv("BRVK_RT_HOME");
    return std::string(home ? home : "/tmp") + "/" + name;
}

// Runs a fixed command line through the shell; true when it exits with 0.
inline bool RunTool(const std::string& command) { return system(command.c_str()) == 0; }

inline bool HasTool(const std::string& name) {
    return RunTool("command -v " + name + " > /dev/null 2>&1");
}

inline void WriteBytes(const std::string& path, const void* data, size_t length) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(static_cast<const char*>(data), static_cast<std::streamsize>(length));
}

// Signed 16-bit little-endian samples, as sox and ffmpeg write "s16le" / "-e signed -b 16".
inline std::vector<short> ReadS16le(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    std::vector<short> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<short>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return samples;
}

#endif
