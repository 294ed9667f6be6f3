#ifndef VOE_RTP_PACKETIZER_H
#define VOE_RTP_PACKETIZER_H

#include <cstddef>
#include <cstdint>

namespace voe {

// Writes the 12-byte RTP header of a send channel's packets: version 2, no CSRC, no extension.
// The SSRC, the first sequence number and the first timestamp are random (RFC 3550).
class RtpPacketizer {
public:
    RtpPacketizer();
    void WriteHeader(uint8_t* packet, int payloadType, bool marker, uint32_t timestamp);
    uint32_t Ssrc() const { return m_ssrc; }
    uint32_t FirstTimestamp() const { return m_firstTimestamp; }

private:
    uint32_t m_ssrc;
    uint16_t m_sequence;
    uint32_t m_firstTimestamp;
};

}  // namespace voe

#endif
