// Feeds arbitrary bytes to the reliable UDP datagram parser the way a connection reads a
// datagram: the has-acks bit, the acknowledgement section, then packets until the parser stops.
// Whatever is accepted is written again and must read back the same, ranges and packets alike.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "util/h/RtLog.h"
#include "util/h/RtMessageBlock.h"
#include "util/network/BitStream.h"
#include "util/network/RangeList.h"
#include "util/network/RtRudpPacket.h"
#include "util/network/RtRudpPacketCoder.h"

namespace {
// Larger than any UDP payload; control datagrams are the 2-byte ones.
const size_t kMaxDatagram = 65536;
const int kNoBudget = 0x7FFFFFFF;

struct Datagram {
    bool hasAcks = false;
    RangeList<unsigned short> acks;
    std::vector<std::string> packets;
    RtResult last = RT_OK;
};

std::string Fields(const RtRudpPacket& aPacket) {
    const int numbers[] = {aPacket.m_pduType,          aPacket.m_reliability,
                           aPacket.m_orderingChannel,  aPacket.m_orderingIndex,
                           aPacket.m_messageNumber,    aPacket.m_splitPacketId,
                           aPacket.m_splitPacketIndex, aPacket.m_splitPacketCount};
    std::string text(reinterpret_cast<const char*>(numbers), sizeof(numbers));
    if (aPacket.m_pData) text += aPacket.m_pData->FlattenChained();
    return text;
}

void CheckPacket(const RtRudpPacket& aPacket) {
    if (aPacket.m_reliability > RT_RUDP_RELIABLE_ORDERED) abort();
    if (aPacket.m_splitPacketCount && aPacket.m_splitPacketIndex >= aPacket.m_splitPacketCount)
        abort();
    const unsigned length = aPacket.m_pData ? aPacket.m_pData->GetChainedLength() : 0;
    if (length > CRtRudpPacketCoder::kMaxPayloadLength) abort();
}

// Reads a datagram as a connection does; with aRewrite, writes what it accepts into it again.
// False when the acknowledgement section is refused, which drops the whole datagram.
bool Parse(BitStream& aIn, Datagram& aOut, BitStream* aRewrite) {
    CRtRudpPacketCoder coder(nullptr);
    aIn.Read(aOut.hasAcks);
    if (aOut.hasAcks && !aOut.acks.Deserialize(&aIn)) return false;
    for (const RangeNode<unsigned short>& range : aOut.acks) {
        if (range.m_highest < range.m_lowest) abort();
    }
    if (aRewrite) {
        aRewrite->Write(aOut.hasAcks);
        if (aOut.hasAcks) aOut.acks.Serialize(aRewrite, kNoBudget, false);
    }
    RtRudpPacket packet;
    while ((aOut.last = coder.CreateInternalPacketFromBitStream(&aIn, 0, &packet)) == RT_OK) {
        CheckPacket(packet);
        aOut.packets.push_back(Fields(packet));
        if (aRewrite && coder.WriteToBitStreamFromInternalPacket(aRewrite, &packet) == 0) abort();
    }
    packet.Release();
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Refused input logs a line and a dump each time; the fuzzer would fill the disk.
    CRtLog::Instance()->SetLogLevel(-1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3 || size > kMaxDatagram) return 0;
    BitStream in(const_cast<unsigned char*>(data), static_cast<unsigned>(size), false);
    Datagram first;
    BitStream rewritten;
    if (!Parse(in, first, &rewritten)) return 0;

    Datagram second;
    if (!Parse(rewritten, second, nullptr)) abort();
    if (second.hasAcks != first.hasAcks || second.acks.Size() != first.acks.Size()) abort();
    for (unsigned i = 0; i < first.acks.Size(); ++i) {
        if (first.acks[i].m_lowest != second.acks[i].m_lowest ||
            first.acks[i].m_highest != second.acks[i].m_highest)
            abort();
    }
    if (second.packets != first.packets || second.last != RT_ERROR_NOT_FOUND) abort();
    return 0;
}
