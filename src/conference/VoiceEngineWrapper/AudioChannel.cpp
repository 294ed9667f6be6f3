#include "conference/VoiceEngineWrapper/AudioChannel.h"

#include <cstdint>
#include <cstring>

#include "conference/VoiceEngineWrapper/CSpeexDecoder.h"
#include "conference/rtppac/RTPHeader.h"

namespace {
constexpr int kHeader = 12;
constexpr int kSpeexPayloadType = 110;
constexpr int kL16PayloadType = 108;
}  // namespace

AudioChannel::AudioChannel(int channel)
    : m_channel(channel), m_packet(new unsigned char[kPacketBytes]) {
    std::memset(m_packet, 0, kPacketBytes);
}

AudioChannel::~AudioChannel() {
    delete m_decoder;
    delete[] m_packet;
}

bool AudioChannel::ProcessOnReceivePacket(unsigned char* rtp, int length, unsigned char*& out,
                                          int& outLength) {
    if (!rtp || length < 2) return false;
    if ((rtp[1] & 0x7F) != kSpeexPayloadType) {
        out = rtp;
        outLength = length;
        return true;
    }
    // The packet is untrusted: its header (CSRC list and extension included) must fit.
    int header = RTPHeader::HeaderSizeOf(rtp, length);
    if (length < kHeader || header > length) return false;
    std::memcpy(m_packet, rtp, kHeader);
    // The CSRC list and extension stay behind, so the converted header declares neither.
    m_packet[0] = static_cast<unsigned char>(rtp[0] & 0xC0);
    m_packet[1] = static_cast<unsigned char>((rtp[1] & 0x80) | kL16PayloadType);
    m_packet[4] = static_cast<unsigned char>(m_nextTimestamp >> 24);
    m_packet[5] = static_cast<unsigned char>(m_nextTimestamp >> 16);
    m_packet[6] = static_cast<unsigned char>(m_nextTimestamp >> 8);
    m_packet[7] = static_cast<unsigned char>(m_nextTimestamp);
    m_nextTimestamp += 320;
    if (!m_decoder) {
        m_decoder = new CSpeexDecoder();
        _SpeexDecConfig config = {16000, 1};
        if (!m_decoder->Create(&config)) {
            delete m_decoder;
            m_decoder = nullptr;
            return false;
        }
    }
    unsigned char* samples = nullptr;
    unsigned long bytes = 0;
    if (length == header) return false;
    if (!m_decoder->Decode(rtp + header, static_cast<unsigned long>(length - header), samples,
                           bytes) ||
        bytes == 0 || bytes > static_cast<unsigned long>(kPacketBytes - kHeader))
        return false;
    for (unsigned long i = 0; i + 1 < bytes; i += 2) {
        uint16_t sample;
        std::memcpy(&sample, samples + i, 2);
        m_packet[kHeader + i] = static_cast<unsigned char>(sample >> 8);
        m_packet[kHeader + i + 1] = static_cast<unsigned char>(sample);
    }
    out = m_packet;
    outLength = static_cast<int>(bytes) + kHeader;
    return true;
}
