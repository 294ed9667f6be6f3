#include "conference/VoiceEngine/WavWriter.h"

#include "conference/VoiceEngine/VoeTypes.h"

namespace voe {

namespace {

void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

WavWriter::WavWriter(const std::string& path) {
    m_file = std::fopen(path.c_str(), "wb");
    if (m_file) WriteHeader();
}

WavWriter::~WavWriter() {
    if (!m_file) return;
    Flush();
    std::fclose(m_file);
}

void WavWriter::WriteHeader() {
    uint8_t header[44] = {'R', 'I', 'F', 'F', 0,   0,   0,  0, 'W', 'A',
                          'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0,   0};
    Put32(header + 4, 36 + m_dataBytes);
    Put16(header + 20, 1);  // PCM
    Put16(header + 22, 1);  // mono
    Put32(header + 24, kEngineRateHz);
    Put32(header + 28, kEngineRateHz * 2);
    Put16(header + 32, 2);
    Put16(header + 34, 16);
    header[36] = 'd', header[37] = 'a', header[38] = 't', header[39] = 'a';
    Put32(header + 40, m_dataBytes);
    std::fseek(m_file, 0, SEEK_SET);
    std::fwrite(header, 1, sizeof(header), m_file);
    std::fseek(m_file, 0, SEEK_END);
}

void WavWriter::Write(const int16_t* samples, size_t count) {
    if (!m_file) return;
    uint8_t bytes[2 * 1024];
    while (count > 0) {
        size_t n = count < 1024 ? count : 1024;
        for (size_t i = 0; i < n; ++i) Put16(bytes + 2 * i, static_cast<uint16_t>(samples[i]));
        m_dataBytes += static_cast<uint32_t>(std::fwrite(bytes, 1, 2 * n, m_file));
        samples += n;
        count -= n;
    }
}

void WavWriter::Flush() {
    if (!m_file) return;
    WriteHeader();
    std::fflush(m_file);
}

}  // namespace voe
