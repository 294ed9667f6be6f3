#ifndef VOE_WAV_READER_H
#define VOE_WAV_READER_H

#include <cstdint>
#include <string>
#include <vector>

namespace voe {

// Reads a whole sound file as 16 kHz mono: a RIFF WAVE file of 16-bit PCM at any rate and
// channel count (channels averaged, rate converted), or, for any other file, raw 16-bit
// little-endian samples at 16 kHz mono. A malformed WAVE header fails the read.
class WavReader {
public:
    static bool Read(const std::string& path, std::vector<int16_t>& samples);
};

}  // namespace voe

#endif
