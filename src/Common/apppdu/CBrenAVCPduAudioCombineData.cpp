/*
 * Packs audio packets into one string, which travels behind its packet count. AddPacket appends a
 * two-byte length, low byte first, and then the packet's bytes; GetPacket moves a read position
 * over the same layout and stops by the bytes left, not by the count. Decode expects the type byte
 * to be consumed already.
 */
#include "Common/apppdu/CBrenAVCPduAudioCombineData.h"

#include "Common/apppdu/CAppPduCodec.h"

namespace {
const unsigned char kType = 13;
const size_t kPacketLengthField = 2;
const size_t kMaxPacketLength = 0xFFFF;
}  // namespace

CBrenAVCPduAudioCombineData::CBrenAVCPduAudioCombineData()
    : CBrenAVCPduBase(kType), m_byPackNum(0), m_nReadPos(0) {}

CBrenAVCPduAudioCombineData::CBrenAVCPduAudioCombineData(const CRtString& packedPackets,
                                                         unsigned char packetCount)
    : CBrenAVCPduBase(kType),
      m_byPackNum(packetCount),
      m_strPackets(packedPackets),
      m_nReadPos(0) {}

int CBrenAVCPduAudioCombineData::Encode(CRtMessageBlock& block) {
    bool written = CBrenAVCPduBase::Encode(block) == RT_OK;
    CRtByteStreamIntel os(block);
    os << m_byPackNum << m_strPackets;
    return written ? CAppPduCodec::Result(os) : RT_ERROR_FAILURE;
}

int CBrenAVCPduAudioCombineData::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    is >> m_byPackNum >> m_strPackets;
    // A new string must be walked from its start; a position left from an earlier one could lie
    // beyond its end.
    m_nReadPos = 0;
    return CAppPduCodec::Result(is);
}

int CBrenAVCPduAudioCombineData::AddPacket(CRtString& packet) {
    // A longer packet would be cut by its length field and garble every packet after it.
    if (packet.size() > kMaxPacketLength) return RT_ERROR_INVALID_ARG;
    unsigned length = static_cast<unsigned>(packet.size());
    // A packet of 300 bytes (0x012C) gets the length bytes 2C 01, which GetPacket joins again as
    // 0x2C | (0x01 << 8) = 300.
    m_strPackets += static_cast<char>(length & 0xFF);
    m_strPackets += static_cast<char>(length >> 8);
    m_strPackets += packet;
    ++m_byPackNum;
    return RT_OK;
}

int CBrenAVCPduAudioCombineData::GetPacket(CRtString& packet, unsigned short& length) {
    size_t left = m_strPackets.size() - m_nReadPos;
    if (left < kPacketLengthField) return RT_ERROR_FAILURE;
    const unsigned char* head =
        reinterpret_cast<const unsigned char*>(m_strPackets.data()) + m_nReadPos;
    unsigned short packetLength = static_cast<unsigned short>(head[0] | (head[1] << 8));
    // The check above keeps this subtraction from wrapping. With 10 bytes left, a length of 8
    // passes and 9 is refused.
    if (left - kPacketLengthField < packetLength) return RT_ERROR_FAILURE;
    packet = CRtString(reinterpret_cast<const char*>(head) + kPacketLengthField, packetLength);
    length = packetLength;
    m_nReadPos += kPacketLengthField + packetLength;
    return RT_OK;
}
