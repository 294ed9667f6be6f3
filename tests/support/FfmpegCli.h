#ifndef FFMPEG_CLI_H
#define FFMPEG_CLI_H

#include <cstdio>
#include <cstdlib>
#include <string>

// The ffmpeg and ffprobe command-line programs as fixture makers and as an independent decoder.
// Commands are built from the tests' own constants and scratch paths only.
namespace ffmpegcli {

struct Result {
    int status = -1;
    std::string output;  // standard output and standard error together
};

inline Result Run(const std::string& command) {
    Result result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0) result.output.append(buffer, got);
    result.status = pclose(pipe);
    return result;
}

// "-v error" makes any decoding complaint show up in the output.
inline Result DecodeToNull(const std::string& path) {
    return Run("ffmpeg -nostdin -hide_banner -v error -threads 1 -i '" + path + "' -f null -");
}

// "frames,width,height" of the first video stream, counted by decoding.
inline std::string ProbeFramesAndSize(const std::string& path) {
    Result r = Run("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                   "stream=nb_read_frames,width,height -of csv=p=0 '" + path + "'");
    while (!r.output.empty() && (r.output.back() == '\n' || r.output.back() == '\r'))
        r.output.pop_back();
    return r.output;
}

}  // namespace ffmpegcli

#endif
