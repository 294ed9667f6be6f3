/*
 * Takes raw RTP packets and gives out RGB pictures or rebuilt frame streams. ReadPacket fills
 * m_packet, and VideoPlayChannel gathers such packets until one with a new timestamp closes the
 * frame. The closing packet is not stored by the call that closes the frame, so each path after a
 * close must pass it a second time or the next frame loses its first packet. Init has to come
 * first, as without a channel both receive methods answer 0.
 */
#include "conference/H264Decode/VPlayChannel.h"

#include <new>

#include "conference/H264Decode/ColorConvert.h"
#include "conference/H264Decode/VcSimpleRtpPacket.h"
#include "conference/rtppac/RTPHeader.h"
#include "util/h/RtDebug.h"

VPlayChannel::VPlayChannel() : m_pChannel(nullptr), m_pRgb(nullptr), m_width(176), m_height(144) {}

VPlayChannel::~VPlayChannel() {
    delete m_pChannel;
    delete[] m_pRgb;
}

int VPlayChannel::Init(int width, int height) {
    RT_INFO_TRACE("--- Init, w = " << width << ", h = " << height);
    m_width = width;
    m_height = height;
    delete[] m_pRgb;
    m_pRgb = new (std::nothrow) unsigned char[static_cast<size_t>(width) * height * 3];
    // A repeated Init replaces the RGB buffer but keeps the channel, with its decoder and the
    // packets gathered so far.
    if (!m_pChannel) m_pChannel = new (std::nothrow) VideoPlayChannel();
    return m_pRgb && m_pChannel && m_pChannel->Init() ? 1 : 0;
}

bool VPlayChannel::ReadPacket(const unsigned char* bytes, int length) {
    if (!bytes || length < RTPHeader::FIXED_HEADER_SIZE) return false;
    const VcSimpleRtpPacket packet(bytes, length);
    const VcSimpleRtpHeader& header = packet.header();
    // The buffer is null when the packet's copy could not be made; a header longer than the packet
    // means it was cut short.
    if (!header.get_buffer() || header.get_header_length() > length) return false;
    const int payload = header.get_payload_length();
    // A payload larger than a packet record holds is kept as an empty record.
    m_packet.Clear();
    if (payload <= static_cast<int>(VideoPacket::kMaxPayload))
        m_packet.SetPayloadPtr(header.get_payload(), payload);
    m_packet.SetMarker(header.get_marker() ? 1 : 0);
    // Rebuild looks for the previous sequence number plus one, which works only in host order.
    m_packet.SetSequenceNumber(endian_convert_us(header.get_sequence_number()));
    m_packet.SetTimestamp(endian_convert_ui(header.get_timestamp()));
    return true;
}

int VPlayChannel::ReceivePacket(const unsigned char* bytes, int length, tagH264VideoData& result) {
    if (!m_pChannel || !ReadPacket(bytes, length)) return 0;
    if (!m_pChannel->DecodeH264(m_packet)) return 0;
    const tagVcPixmap& picture = m_pChannel->GetYUV();
    // No frame has been decoded yet, but this packet still has to open the next one.
    if (picture.width == 0 || picture.height == 0 || !picture.data) {
        m_pChannel->DecodeH264(m_packet);
        return 0;
    }
    if (picture.width != m_width || picture.height != m_height || !m_pRgb) {
        delete[] m_pRgb;
        m_pRgb = new (
            std::nothrow) unsigned char[static_cast<size_t>(picture.width) * picture.height * 3];
        // A failed allocation zeroes the size too, and the null m_pRgb makes the next picture try
        // again.
        m_width = m_pRgb ? picture.width : 0;
        m_height = m_pRgb ? picture.height : 0;
        if (!m_pRgb) {
            m_pChannel->DecodeH264(m_packet);
            return 0;
        }
    }
    ccvt_420p_rgb888(m_width, m_height, picture.data, m_pRgb);
    // The store is empty after a close, so this second pass only stores the packet and decodes
    // nothing.
    m_pChannel->DecodeH264(m_packet);
    result.width = m_width;
    result.height = m_height;
    result.length = m_width * m_height * 3;
    result.data = m_pRgb;
    return 1;
}

int VPlayChannel::ReceivePacketAndGetOneFrameStream(const unsigned char* bytes, int length,
                                                    tagH264VideoData& result) {
    // Cleared first so that an answer of 0 never leaves an old length behind.
    result.length = 0;
    if (!m_pChannel || !ReadPacket(bytes, length)) return 0;
    unsigned char* data = nullptr;
    int frameLength = 0;
    if (!m_pChannel->PacketToOneFrameBitstream(m_packet, data, frameLength)) return 0;
    // The closing packet opens the next frame; the closed frame's bytes stay as they are.
    unsigned char* unusedData = nullptr;
    int unusedLength = 0;
    m_pChannel->PacketToOneFrameBitstream(m_packet, unusedData, unusedLength);
    result.data = data;
    // This can be 0 even though the answer is 1, when the closed frame held no packet fit for the
    // stream.
    result.length = frameLength;
    return 1;
}
