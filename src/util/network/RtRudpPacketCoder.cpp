/*
 * Writes a packet record as a run of bits and reads it back field by field in the same order, so a
 * change to one direction needs the same change in the other. The writer checks the whole record
 * before its first bit, while the reader checks each field as it arrives and leaves through
 * RefuseField() at the first bad one. The size methods add up the same fields at their widest,
 * which lets a sender choose fragment sizes before anything is written. Packets follow one another
 * without alignment unless they carry payload.
 */
#include "util/network/RtRudpPacketCoder.h"

#include <cstdio>

#include "util/h/RtDebug.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtString.h"
#include "util/network/BitStream.h"
#include "util/network/RtRudpPacket.h"

namespace {
// Equals the number of values kChannelBits can hold; a channel of 32 would lose its top bit on the
// wire and arrive as 0.
const int kChannelCount = 32;
const int kTypeBits = 8;
const int kReliabilityBits = 3;
const int kChannelBits = 5;
const int kNumberBits = 16;
const int kCompressedBitsMax = 17;
// The identifier plus two compressed fields at their widest: 16 + 2 * 17 = 50 bits.
const int kSplitFieldsBits = kNumberBits + 2 * kCompressedBitsMax;
const int kDumpBytesMax = 1024;

// What no receiver accepts; the writer keeps such a packet off the wire.
bool IsWritable(const RtRudpPacket& aPacket, unsigned aLength) {
    // A fragment count of 0 marks a whole message, whose index is not sent and so is not checked.
    // The length limit also keeps the later cast to unsigned short from cutting anything off.
    return aPacket.m_reliability >= RT_RUDP_UNRELIABLE &&
           aPacket.m_reliability <= RT_RUDP_RELIABLE_ORDERED &&
           aPacket.m_orderingChannel < kChannelCount &&
           (aPacket.m_splitPacketCount == 0 ||
            aPacket.m_splitPacketIndex < aPacket.m_splitPacketCount) &&
           aLength <= CRtRudpPacketCoder::kMaxPayloadLength;
}
}  // namespace

// Checks first and writes second, so a refused packet leaves no partial header in a stream that
// may already hold other packets. The result is the growth of the stream, which includes the bits
// spent on aligning the payload.
int CRtRudpPacketCoder::WriteToBitStreamFromInternalPacket(BitStream* aStream,
                                                           const RtRudpPacket* aPacket) const {
    const CRtMessageBlock* payload = aPacket->m_pData;
    const unsigned length = payload ? payload->GetChainedLength() : 0;
    if (!IsWritable(*aPacket, length)) {
        RT_ERROR_TRACE(
            "[RUDP] CRtRudpConn::WriteToBitStreamFromInternalPacket, unwritable! "
            "pduType="
            << aPacket->m_pduType << " reliability=" << aPacket->m_reliability << " channelID="
            << aPacket->m_orderingChannel << " splitPacketIndex=" << aPacket->m_splitPacketIndex
            << " splitPacketCount=" << aPacket->m_splitPacketCount << " byteLength=" << length
            << " this=" << m_pOwner);
        return 0;
    }
    const int start = aStream->GetNumberOfBitsUsed();
    const int kind = aPacket->m_reliability;
    aStream->Write(aPacket->m_pduType);
    // The kind is an int in the record; it is narrowed to one byte because WriteBits is given the
    // address of the bits to write.
    const unsigned char kindBits = static_cast<unsigned char>(kind);
    aStream->WriteBits(&kindBits, kReliabilityBits, true);
    if (HasOrderingFields(kind)) {
        aStream->WriteBits(&aPacket->m_orderingChannel, kChannelBits, true);
        aStream->Write(aPacket->m_orderingIndex);
    }
    if (IsReliable(kind)) aStream->Write(aPacket->m_messageNumber);
    const bool split = aPacket->m_splitPacketCount != 0;
    // This bit tells the reader whether the three fragment fields follow, so a whole message
    // spends 1 bit here instead of up to 51.
    aStream->Write(split);
    if (split) {
        aStream->Write(aPacket->m_splitPacketId);
        aStream->WriteCompressed(aPacket->m_splitPacketIndex);
        aStream->WriteCompressed(aPacket->m_splitPacketCount);
    }
    aStream->WriteCompressed(static_cast<unsigned short>(length));
    if (length > 0) {
        // The first block aligns the payload even when it is itself empty.
        aStream->WriteAlignedBytes(
            reinterpret_cast<const unsigned char*>(payload->GetTopLevelReadPtr()),
            static_cast<int>(payload->GetTopLevelLength()));
        // The blocks after the first continue on the byte boundary it left, so a chain of 100 and
        // 50 bytes arrives as 150 contiguous bytes, matching the single length written above.
        for (const CRtMessageBlock* mb = payload->GetNext(); mb; mb = mb->GetNext())
            aStream->Write(mb->GetTopLevelReadPtr(), static_cast<int>(mb->GetTopLevelLength()));
    }
    return aStream->GetNumberOfBitsUsed() - start;
}

// Fills the record step by step and attaches the payload last, so a refusal at any field leaves
// m_pData null. Fields the kind does not carry keep the zeros that Release() gave them.
RtResult CRtRudpPacketCoder::CreateInternalPacketFromBitStream(BitStream* aStream, long long aTime,
                                                               RtRudpPacket* aPacket) const {
    // A packet starts with an 8-bit type, so a shorter remainder can only be the bits that fill up
    // the last byte.
    if (aStream->GetNumberOfUnreadBits() < 8) return RT_ERROR_NOT_FOUND;
    aPacket->Release();
    // Must follow Release(), which sets the creation time to 0.
    aPacket->m_creationTime = aTime;

    if (!aStream->Read(aPacket->m_pduType)) return RefuseField(aStream, "pduType", aPacket);
    unsigned char kind = 0;
    if (!aStream->ReadBits(&kind, kReliabilityBits, true))
        return RefuseField(aStream, "reliability", aPacket);
    // Three bits can hold 0 to 7, so 5, 6 and 7 can arrive although no kind has these numbers.
    if (kind > RT_RUDP_RELIABLE_ORDERED) {
        if (!m_bQuiet)
            RT_WARNING_TRACE(
                "[RUDP] CRtRudpConn::CreateInternalPacketFromBitStream, unknown reliability="
                << kind << " this=" << m_pOwner);
        return RefuseField(aStream, "reliability", aPacket);
    }
    aPacket->m_reliability = static_cast<RtRudpReliability>(kind);
    if (HasOrderingFields(kind)) {
        // No range check is needed here: 5 bits cannot exceed 31, the highest channel.
        if (!aStream->ReadBits(&aPacket->m_orderingChannel, kChannelBits, true))
            return RefuseField(aStream, "channelID", aPacket);
        if (!aStream->Read(aPacket->m_orderingIndex))
            return RefuseField(aStream, "orderingID", aPacket);
    }
    if (IsReliable(kind) && !aStream->Read(aPacket->m_messageNumber))
        return RefuseField(aStream, "packetNo", aPacket);

    bool split = false;
    if (!aStream->Read(split)) return RefuseField(aStream, "isSplitPacket", aPacket);
    if (split) {
        if (!aStream->Read(aPacket->m_splitPacketId))
            return RefuseField(aStream, "splitPacketID", aPacket);
        if (!aStream->ReadCompressed(aPacket->m_splitPacketIndex))
            return RefuseField(aStream, "splitPacketIndex", aPacket);
        if (!aStream->ReadCompressed(aPacket->m_splitPacketCount))
            return RefuseField(aStream, "splitPacketCount", aPacket);
        // Also refuses a count of 0, which would pass the fragment off as a whole message.
        if (aPacket->m_splitPacketIndex >= aPacket->m_splitPacketCount) {
            if (!m_bQuiet)
                RT_WARNING_TRACE(
                    "[RUDP] CRtRudpConn::CreateInternalPacketFromBitStream, splitPacketIndex="
                    << aPacket->m_splitPacketIndex
                    << " splitPacketCount=" << aPacket->m_splitPacketCount << " this=" << m_pOwner);
            return RefuseField(aStream, "splitPacketCount", aPacket);
        }
    }

    unsigned short length = 0;
    const bool lengthRead = aStream->ReadCompressed(length);
    // The field can hold up to 65535, so the limit is tested before the length is used for the
    // size check and the allocation.
    if (!lengthRead || length > kMaxPayloadLength) {
        if (!m_bQuiet)
            RT_WARNING_TRACE("[RUDP] CRtRudpConn::CreateInternalPacketFromBitStream, rv="
                             << (lengthRead ? 1 : 0) << " byteLength=" << length
                             << " this=" << m_pOwner);
        return RefuseField(aStream, "byteLength", aPacket);
    }
    // The writer does not align after an empty payload, so the next packet starts at the very next
    // bit and the read position must stay where it is.
    if (length == 0) return RT_OK;

    // Writers pad with zero bits: set ones are not a packet of ours.
    const int padding = (8 - (aStream->GetReadOffset() & 7)) & 7;
    // At read offset 29 the padding is (8 - 5) & 7 = 3 bits; at offset 32 the outer mask turns 8
    // into 0. If fewer bits than the padding are left, the test is skipped and the payload size
    // check below refuses the packet.
    unsigned char pad = 0;
    if (padding > 0 && aStream->GetNumberOfUnreadBits() >= padding) {
        aStream->ReadBits(&pad, padding, true);
        if (pad != 0) return RefuseField(aStream, "padding", aPacket);
    }
    aStream->AlignReadToByteBoundary();
    // Comparing before allocating means a short datagram that claims 1499 bytes costs no payload
    // block.
    if (aStream->GetNumberOfUnreadBits() < length * 8) {
        if (!m_bQuiet)
            RT_WARNING_TRACE("[RUDP] CRtRudpConn::CreateInternalPacketFromBitStream, byteLength="
                             << length << " this=" << m_pOwner);
        return RefuseField(aStream, "data", aPacket);
    }
    CRtMessageBlock block(length);
    // A failed allocation shows up as a block with too little space, so this is tested before
    // anything is copied into it.
    if (block.GetTopLevelSpace() < length) {
        RT_ERROR_TRACE(
            "[RUDP] CRtRudpConn::CreateInternalPacketFromBitStream, out of memory! "
            "byteLength="
            << length << " this=" << m_pOwner);
        return RT_ERROR_OUT_OF_MEMORY;
    }
    aStream->ReadAlignedBytes(reinterpret_cast<unsigned char*>(block.GetTopLevelWritePtr()),
                              length);
    block.AdvanceTopLevelWritePtr(length);
    // The record frees its payload with DestroyChained, which frees duplicates only.
    aPacket->m_pData = block.DuplicateChained();
    if (!aPacket->m_pData) {
        RT_ERROR_TRACE(
            "[RUDP] CRtRudpConn::CreateInternalPacketFromBitStream, out of memory! "
            "byteLength="
            << length << " this=" << m_pOwner);
        return RT_ERROR_OUT_OF_MEMORY;
    }
    return RT_OK;
}

// Returns RT_ERROR_INVALID_ARG in both modes, so the reader can log and leave in one statement.
// The quiet test comes first and spares the cost of building the dump for each malformed packet.
RtResult CRtRudpPacketCoder::RefuseField(const BitStream* aStream, const char* aField,
                                         const RtRudpPacket* aPacket) const {
    if (m_bQuiet) return RT_ERROR_INVALID_ARG;
    const int unread = aStream->GetNumberOfUnreadBits();
    const int total = aStream->GetNumberOfBytesUsed();
    RT_WARNING_TRACE("[RUDP] CRtRudpConn::CreateInternalPacketFromBitStream, read "
                     << aField << " failed! pduType=" << aPacket->m_pduType
                     << " packetNo=" << aPacket->m_messageNumber
                     << " unread=" << (unread > 0 ? (unread + 7) / 8 : 0) << " total=" << total
                     << " this=" << m_pOwner);
    CRtString dump;
    const int dumped = total < kDumpBytesMax ? total : kDumpBytesMax;
    // Each byte prints as at most two hex digits and a space, so 1024 bytes need up to 3072
    // characters; with the terminator one byte just fills text[4].
    dump.reserve(static_cast<size_t>(dumped) * 3);
    char text[4];
    for (int i = 0; i < dumped; ++i) {
        snprintf(text, sizeof(text), "%x ", aStream->GetData()[i]);
        dump += text;
    }
    RT_WARNING_TRACE("[RUDP] CRtRudpConn::CreateInternalPacketFromBitStream, bitStream: "
                     << dump << " this=" << m_pOwner);
    return RT_ERROR_INVALID_ARG;
}

// Mirrors the writer's field choices, with each compressed field at its widest. A whole reliable
// ordered message gives 8 + 3 + 21 + 16 + 1 + 17 = 66 bits, and a fragment of one gives 116.
int CRtRudpPacketCoder::GetBitStreamHeaderLength(const RtRudpPacket* aPacket) {
    const int kind = aPacket->m_reliability;
    int bits = kTypeBits + kReliabilityBits;
    if (HasOrderingFields(kind)) bits += kChannelBits + kNumberBits;
    if (IsReliable(kind)) bits += kNumberBits;
    bits += 1;
    if (aPacket->m_splitPacketCount != 0) bits += kSplitFieldsBits;
    return bits + kCompressedBitsMax;
}

int CRtRudpPacketCoder::GetPayloadRoom(const RtRudpPacket* aPacket, int aMaxDatagramSize) {
    // Rounding up to whole bytes also covers the alignment before the payload. With a 1500-byte
    // datagram, 66 header bits take 9 bytes and leave 1500 - 28 - 9 = 1463; a fragment's 116 bits
    // take 15 and leave 1457.
    const int headerBytes = (GetBitStreamHeaderLength(aPacket) + 7) / 8;
    const int room = aMaxDatagramSize - kIpUdpHeaderBytes - headerBytes;
    if (room <= 0) return 0;
    return room < kMaxPayloadLength ? room : kMaxPayloadLength;
}
