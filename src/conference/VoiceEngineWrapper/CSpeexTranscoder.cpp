#include "conference/VoiceEngineWrapper/CSpeexTranscoder.h"

#include <cstdint>
#include <cstring>

#include "conference/VoiceEngineWrapper/CSpeexEncoder.h"

namespace {
constexpr int kHeader = 12;
constexpr unsigned char kSpeexPayloadType = 110;
}  // namespace

CSpeexTranscoder::CSpeexTranscoder(IBVKVoiceEngineSink* sink, unsigned int ssrc, bool& ok)
    : CSpeexTranscoder(sink, ssrc, new CSpeexEncoder(), ok) {}

CSpeexTranscoder::CSpeexTranscoder(IBVKVoiceEngineSink* sink, unsigned int ssrc,
                                   CSpeexEncoder* encoder, bool& ok)
    : m_sink(sink), m_ssrc(ssrc), m_encoder(encoder) {
    ok = false;
    _SpeexEncConfig config = {16000, 8, 6};
    if (!m_encoder->Create(&config)) return;
    m_pcm = new unsigned char[kBufferBytes];
    m_packet = new unsigned char[kBufferBytes];
    ok = true;
}

CSpeexTranscoder::~CSpeexTranscoder() {
    delete m_encoder;
    delete[] m_pcm;
    delete[] m_packet;
}

bool CSpeexTranscoder::Transcode(unsigned char* payload, int length, unsigned char*& out,
                                 int& outLength) {
    if (!m_encoder || !m_pcm || !payload || length <= 0) return false;
    // The engine hands 320 bytes at a time; whatever would not fit the buffer is dropped, and
    // so is an odd trailing byte, which is no sample.
    unsigned room = kBufferBytes - m_buffered;
    unsigned taken = static_cast<unsigned>(length) < room ? static_cast<unsigned>(length) : room;
    taken &= ~1u;
    for (unsigned i = 0; i < taken; i += 2) {
        // The engine's L16 is big-endian; the encoder takes host order.
        uint16_t sample = static_cast<uint16_t>((payload[i] << 8) | payload[i + 1]);
        std::memcpy(m_pcm + m_buffered + i, &sample, 2);
    }
    m_buffered += taken;
    if (m_buffered < kFrameBytes) return false;
    unsigned char* speex = nullptr;
    unsigned long speexBytes = 0;
    bool encoded = m_encoder->Encode(m_pcm, kFrameBytes, speex, speexBytes);
    // The frame leaves the buffer whether or not it could be encoded, so that a failing
    // encoder cannot make the buffer grow.
    m_buffered -= kFrameBytes;
    std::memmove(m_pcm, m_pcm + kFrameBytes, m_buffered);
    if (!encoded || speexBytes == 0 || speexBytes > kBufferBytes - kHeader) return false;
    m_packet[0] = 0x80;
    m_packet[1] = kSpeexPayloadType;
    m_packet[2] = static_cast<unsigned char>(m_sequence >> 8);
    m_packet[3] = static_cast<unsigned char>(m_sequence);
    m_packet[4] = static_cast<unsigned char>(m_timestamp >> 24);
    m_packet[5] = static_cast<unsigned char>(m_timestamp >> 16);
    m_packet[6] = static_cast<unsigned char>(m_timestamp >> 8);
    m_packet[7] = static_cast<unsigned char>(m_timestamp);
    std::memcpy(m_packet + 8, &m_ssrc, 4);
    std::memcpy(m_packet + kHeader, speex, speexBytes);
    ++m_sequence;
    m_timestamp += 20;
    out = m_packet;
    outLength = static_cast<int>(speexBytes) + kHeader;
    return true;
}
