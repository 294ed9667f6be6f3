#ifndef VC_SIMPLE_RTP_PACKET_H
#define VC_SIMPLE_RTP_PACKET_H

#include "conference/H264Decode/VcSimpleRtpHeader.h"

// A received RTP packet's own copy of its bytes, read through a VcSimpleRtpHeader. When the
// copy cannot be made the view is empty (null buffer, lengths 0). Not copyable; one thread at
// a time.
class VcSimpleRtpPacket {
public:
    VcSimpleRtpPacket(const unsigned char* bytes, int length);
    // A zeroed packet of that many bytes.
    explicit VcSimpleRtpPacket(int length);
    ~VcSimpleRtpPacket();

    const VcSimpleRtpHeader& header() const { return m_header; }

private:
    static unsigned char* Copy(const unsigned char* bytes, int length);

    unsigned char* m_bytes;  // owned
    VcSimpleRtpHeader m_header;

    VcSimpleRtpPacket(const VcSimpleRtpPacket&) = delete;
    VcSimpleRtpPacket& operator=(const VcSimpleRtpPacket&) = delete;
};

#endif
