#ifndef RUDP_WIRE_TEST_UTIL_H
#define RUDP_WIRE_TEST_UTIL_H

#include <cstdio>
#include <string>

#include "util/h/RtMessageBlock.h"
#include "util/network/BitStream.h"
#include "util/network/RtCnRudp.h"
#include "util/network/RtRudpControlPdu.h"
#include "util/network/RtRudpPacket.h"
#include "util/network/RtRudpPacketCoder.h"

// Helpers shared by the tests of the bit stream and the reliable UDP wire format.
namespace rudpwire {

// "E3 00 00": upper-case bytes separated by spaces.
inline std::string Hex(const unsigned char* aData, int aLength) {
    std::string text;
    char part[4];
    for (int i = 0; i < aLength; ++i) {
        snprintf(part, sizeof(part), i == 0 ? "%02X" : " %02X", aData[i]);
        text += part;
    }
    return text;
}

inline std::string Hex(const std::string& aBytes) {
    return Hex(reinterpret_cast<const unsigned char*>(aBytes.data()),
               static_cast<int>(aBytes.size()));
}

inline std::string Hex(const BitStream& aStream) {
    return Hex(aStream.GetData(), aStream.GetNumberOfBytesUsed());
}

// Appends bits written as text, e.g. "1 110001 1"; spaces only separate fields.
inline void WriteBitText(BitStream& aStream, const char* aBits) {
    for (; *aBits; ++aBits) {
        if (*aBits == '1') aStream.Write1();
        if (*aBits == '0') aStream.Write0();
    }
}

// A heap chain holding aBytes, freeable with DestroyChained as a packet's payload must be.
inline CRtMessageBlock* Payload(const std::string& aBytes) {
    const unsigned size = static_cast<unsigned>(aBytes.size());
    CRtMessageBlock block(size, aBytes.data(), CRtMessageBlock::COPY_DATA, size);
    return block.DuplicateChained();
}

inline std::string PayloadBytes(const CRtMessageBlock* aData) {
    return aData ? std::string(aData->FlattenChained()) : std::string();
}

// The 11 bytes of a connect request: version, magic, and the client's own view of its address.
inline std::string ConnectRequestPayload(unsigned char aVersion = RtRudpControlPdu::kVersion,
                                         unsigned aMagic = RtRudpControlPdu::kMagic) {
    BitStream request;
    request.Write(aVersion);
    request.Write(aMagic);
    request.Write(static_cast<unsigned int>(0x0100007F));
    request.Write(static_cast<unsigned short>(0));
    return std::string(reinterpret_cast<const char*>(request.GetData()),
                       request.GetNumberOfBytesUsed());
}

// The datagram a client sends once its sync was echoed: no acknowledgements, the connect request
// as reliable message 0.
inline std::string ConnectRequestDatagram(const std::string& aPayload = ConnectRequestPayload()) {
    RtRudpPacket packet;
    packet.m_pduType = CRtRudpConn::RUDP_PDU_CONN_REQ;
    packet.m_reliability = RT_RUDP_RELIABLE;
    packet.m_pData = Payload(aPayload);
    BitStream stream;
    stream.Write0();
    CRtRudpPacketCoder("test").WriteToBitStreamFromInternalPacket(&stream, &packet);
    packet.Release();
    return std::string(reinterpret_cast<const char*>(stream.GetData()),
                       stream.GetNumberOfBytesUsed());
}

}  // namespace rudpwire

#endif
