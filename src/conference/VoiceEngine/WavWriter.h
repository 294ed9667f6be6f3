#ifndef VOE_WAV_WRITER_H
#define VOE_WAV_WRITER_H

#include <cstdint>
#include <cstdio>
#include <string>

namespace voe {

// Writes 16 kHz mono 16-bit samples as a RIFF WAVE file. The header's sizes are brought up to
// date by Flush and on destruction, so the file is whole after either. One thread at a time.
class WavWriter {
public:
    explicit WavWriter(const std::string& path);
    ~WavWriter();

    bool IsOpen() const { return m_file != nullptr; }
    void Write(const int16_t* samples, size_t count);
    void Flush();

private:
    void WriteHeader();

    FILE* m_file = nullptr;
    uint32_t m_dataBytes = 0;

    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
};

}  // namespace voe

#endif
