/*
 * Pins down the bit layout of packets and datagrams by writing them, reading them back and feeding
 * the reader damaged input. Tests describe a packet as a PacketSpec, MakePacket turns it into an
 * RtRudpPacket, and the two Received overloads render what was sent and what was read as text for
 * comparison. WriteDatagram and ReadDatagram put the acknowledgement section in front of the
 * packets, while the coder tests work on a bare BitStream. A reader is called until it returns
 * something other than RT_OK: RT_ERROR_NOT_FOUND marks the normal end, RT_ERROR_INVALID_ARG a
 * malformed packet.
 */
#include "util/network/RtRudpPacketCoder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/RudpWireTestUtil.h"
#include "util/network/BitStream.h"
#include "util/network/RangeList.h"
#include "util/network/RtRudpPacket.h"

using rudpwire::Hex;
using rudpwire::Payload;
using rudpwire::PayloadBytes;
using rudpwire::WriteBitText;

namespace {

// Stands in for the owning connection. No object lives at this address; the tests only look for it
// in log lines, as this=0x1234.
const void* const kOwner = reinterpret_cast<const void*>(0x1234);
const long long kNow = 1700000000123456LL;

// The field order matters, since the tests fill this with bare brace lists. A splitCount of 0
// means a whole packet, and then splitIndex has to be 0 too, because Received prints index and
// count unmasked.
struct PacketSpec {
    unsigned char type;
    int kind;
    unsigned char channel;
    unsigned short ordering;
    unsigned short number;
    unsigned short splitId;
    unsigned short splitIndex;
    unsigned short splitCount;
    std::string payload;
};

std::unique_ptr<RtRudpPacket> MakePacket(const PacketSpec& aSpec) {
    auto packet = std::make_unique<RtRudpPacket>();
    packet->m_pduType = aSpec.type;
    packet->m_reliability = static_cast<RtRudpReliability>(aSpec.kind);
    packet->m_orderingChannel = aSpec.channel;
    packet->m_orderingIndex = aSpec.ordering;
    packet->m_messageNumber = aSpec.number;
    packet->m_splitPacketId = aSpec.splitId;
    packet->m_splitPacketIndex = aSpec.splitIndex;
    packet->m_splitPacketCount = aSpec.splitCount;
    // Priority, resend limit and last send time are not sent. They get values here that differ
    // from what the reader must produce (DP_MEDIUM, 0 and 0), so the round trip test would notice
    // if they leaked through.
    packet->m_priority = IRtTransport::DP_LOW;
    packet->m_resendLimit = 9;
    packet->m_lastSendTime = 5;
    if (!aSpec.payload.empty()) packet->m_pData = Payload(aSpec.payload);
    return packet;
}

// What a receiver learns of a packet: the fields its kind puts on the wire, others 0.
std::string Received(const PacketSpec& aSpec) {
    // The two properties are independent: kind 1 carries ordering fields but no number, kind 2 a
    // number but no ordering fields, kinds 3 and 4 both, kind 0 neither.
    const bool ordered = CRtRudpPacketCoder::HasOrderingFields(aSpec.kind);
    const bool reliable = CRtRudpPacketCoder::IsReliable(aSpec.kind);
    const bool split = aSpec.splitCount != 0;
    return "type=" + std::to_string(aSpec.type) + " kind=" + std::to_string(aSpec.kind) +
           " channel=" + std::to_string(ordered ? aSpec.channel : 0) +
           " ordering=" + std::to_string(ordered ? aSpec.ordering : 0) +
           " number=" + std::to_string(reliable ? aSpec.number : 0) +
           " split=" + std::to_string(split ? aSpec.splitId : 0) + "/" +
           std::to_string(aSpec.splitIndex) + "/" + std::to_string(aSpec.splitCount) +
           " payload=" + aSpec.payload;
}

// Prints each field as it stands, without masking by kind, so a field the wire did not carry but
// the reader failed to zero shows up as a mismatch.
std::string Received(const RtRudpPacket& aPacket) {
    return "type=" + std::to_string(aPacket.m_pduType) +
           " kind=" + std::to_string(aPacket.m_reliability) +
           " channel=" + std::to_string(aPacket.m_orderingChannel) +
           " ordering=" + std::to_string(aPacket.m_orderingIndex) +
           " number=" + std::to_string(aPacket.m_messageNumber) +
           " split=" + std::to_string(aPacket.m_splitPacketId) + "/" +
           std::to_string(aPacket.m_splitPacketIndex) + "/" +
           std::to_string(aPacket.m_splitPacketCount) + " payload=" + PayloadBytes(aPacket.m_pData);
}

// A datagram as the wire lays it out: the has-acks bit and the section, or the bit 0 before the
// first packet, then the packets.
std::string WriteDatagram(const std::vector<unsigned>& aAcks,
                          const std::vector<PacketSpec>& aPackets) {
    BitStream stream;
    CRtRudpPacketCoder coder(kOwner);
    if (!aAcks.empty()) {
        RangeList<unsigned short> acks;
        for (unsigned n : aAcks) acks.Insert(static_cast<unsigned short>(n));
        stream.Write1();
        // The limit is in bits: 1200 bytes less 28 leaves 1172, or 9376 bits, and the has-acks bit
        // already took one of them.
        acks.Serialize(&stream, (1200 - 28) * 8 - 1, true);
    } else {
        stream.Write0();
    }
    for (const PacketSpec& spec : aPackets) {
        auto packet = MakePacket(spec);
        EXPECT_GT(coder.WriteToBitStreamFromInternalPacket(&stream, packet.get()), 0);
    }
    // The byte count is rounded up, so up to 7 padding bits can follow the last packet. The reader
    // has to take them for the end of the datagram.
    return std::string(reinterpret_cast<const char*>(stream.GetData()),
                       stream.GetNumberOfBytesUsed());
}

// When acksRead is false the packets were never tried: the list is empty and last still holds its
// initial RT_OK. Otherwise last is the result that ended the reading loop.
struct ParsedDatagram {
    bool acksRead = false;
    std::string acks;
    std::vector<std::string> packets;
    RtResult last = RT_OK;
};

ParsedDatagram ReadDatagram(const std::string& aBytes) {
    ParsedDatagram parsed;
    std::string copy = aBytes;
    BitStream stream(reinterpret_cast<unsigned char*>(&copy[0]), static_cast<unsigned>(copy.size()),
                     false);
    // Starts as false so that an empty datagram, which has no bit to read, counts as one without
    // acknowledgements.
    bool hasAcks = false;
    stream.Read(hasAcks);
    RangeList<unsigned short> acks;
    parsed.acksRead = !hasAcks || acks.Deserialize(&stream);
    if (!parsed.acksRead) return parsed;
    for (const RangeNode<unsigned short>& range : acks)
        parsed.acks += std::to_string(range.m_lowest) + "-" + std::to_string(range.m_highest) + " ";
    CRtRudpPacketCoder coder(kOwner);
    RtRudpPacket packet;
    // The same packet object is filled again on each round, so values left over from the previous
    // packet would appear in the text of the next.
    while ((parsed.last = coder.CreateInternalPacketFromBitStream(&stream, kNow, &packet)) == RT_OK)
        parsed.packets.push_back(Received(packet));
    packet.Release();
    return parsed;
}

std::string HexOf(const std::string& aBytes) {
    return Hex(reinterpret_cast<const unsigned char*>(aBytes.data()),
               static_cast<int>(aBytes.size()));
}

// The largest packet, cut into every prefix of whole bits.
PacketSpec FullPacket() { return {7, 4, 3, 0x0102, 0x0304, 0x0506, 1, 2, "xyz"}; }

}  // namespace

// Two traces. "E3 00 00" is 1 for has-acks, 110001 for one range, 1 for a range of a single
// number, then 16 bits of 0. "03 86 40 68 69" is 0 for no acks, 00000111 for type 7, 000 for kind
// 0, 0 for whole, 110010 for length 2, then 5 bits of padding so that "hi" starts on a byte. A
// range such as 7 to 9 has 0 as its flag and sends both ends, low byte first.
TEST(RudpDatagram, ReferenceDatagramsAreWrittenAndReadByteForByte) {
    struct Case {
        const char* name;
        std::vector<unsigned> acks;
        std::vector<PacketSpec> packets;
        const char* bytes;
        const char* ranges;
    } cases[] = {
        {"acknowledgement of message 0", {0}, {}, "E3 00 00", "0-0 "},
        {"acknowledgement of 5 and of 7 to 9",
         {5, 7, 8, 9},
         {},
         "E5 05 00 03 80 04 80 00",
         "5-5 7-9 "},
        {"reliable ordered data",
         {},
         {{7, 4, 0, 0, 0, 0, 0, 0, "abc"}},
         "03 C0 00 00 00 00 33 61 62 63",
         ""},
        {"unreliable data", {}, {{7, 0, 0, 0, 0, 0, 0, 0, "hi"}}, "03 86 40 68 69", ""},
        {"acknowledgement and keep-alive",
         {2},
         {{4, 2, 0, 0, 3, 0, 0, 0, ""}},
         "E3 02 00 04 40 60 0C 00",
         "2-2 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string datagram = WriteDatagram(c.acks, c.packets);
        EXPECT_EQ(c.bytes, HexOf(datagram));
        ParsedDatagram parsed = ReadDatagram(datagram);
        ASSERT_TRUE(parsed.acksRead);
        EXPECT_EQ(c.ranges, parsed.acks);
        ASSERT_EQ(c.packets.size(), parsed.packets.size());
        for (size_t i = 0; i < c.packets.size(); ++i)
            EXPECT_EQ(Received(c.packets[i]), parsed.packets[i]);
        // The padding after the last packet ends the datagram without complaint.
        EXPECT_EQ(RT_ERROR_NOT_FOUND, parsed.last);
    }
}

TEST(RudpPacketCoder, EveryKindWholeOrSplitRoundTripsAtTheSizesWhereTheFormatChanges) {
    // Length 0 has no payload to align, 1163 is the most a whole packet of kind 3 or 4 can carry
    // in a 1200 byte datagram, 1164 is one more, and 1499 is the longest payload the coder
    // accepts.
    const unsigned lengths[] = {0, 1, 1163, 1164, 1499};
    CRtRudpPacketCoder coder(kOwner);
    int lead = 0;
    for (int kind = 0; kind <= 4; ++kind) {
        for (bool split : {false, true}) {
            for (unsigned length : lengths) {
                SCOPED_TRACE("kind " + std::to_string(kind) + (split ? " split " : " whole ") +
                             std::to_string(length) + " bytes");
                std::string payload(length, '\0');
                // The pattern changes from byte to byte, so a payload shifted or cut by the coder
                // cannot compare equal.
                for (unsigned i = 0; i < length; ++i) payload[i] = static_cast<char>(i * 31 + 7);
                PacketSpec spec{7,
                                kind,
                                31,
                                0xBEEF,
                                0xCAFE,
                                0x1234,
                                static_cast<unsigned short>(split ? 299 : 0),
                                static_cast<unsigned short>(split ? 300 : 0),
                                payload};
                auto packet = MakePacket(spec);

                BitStream stream;
                // Since 3 and 8 share no factor, the offset runs through 3, 6, 1, 4, 7, 2, 5, 0
                // and so meets all eight bit positions.
                lead = (lead + 3) % 8;  // packets start anywhere in a byte
                for (int i = 0; i < lead; ++i) stream.Write1();
                const int bits = coder.WriteToBitStreamFromInternalPacket(&stream, packet.get());
                EXPECT_EQ(stream.GetNumberOfBitsUsed() - lead, bits);
                const int header = CRtRudpPacketCoder::GetBitStreamHeaderLength(packet.get());
                // The header length is an upper bound. On top of it come at most 7 bits to reach
                // the byte boundary and then the payload itself.
                EXPECT_LE(bits, header + 7 + 8 * static_cast<int>(length));

                // Skips the leading 1 bits, which belong to no packet.
                stream.SetReadOffset(lead);
                RtRudpPacket back;
                ASSERT_EQ(RT_OK, coder.CreateInternalPacketFromBitStream(&stream, kNow, &back));
                EXPECT_EQ(Received(spec), Received(back));
                EXPECT_EQ(kNow, back.m_creationTime);
                EXPECT_EQ(IRtTransport::DP_MEDIUM, back.m_priority);
                EXPECT_EQ(0, back.m_resendLimit);
                EXPECT_EQ(0, back.m_lastSendTime);
                // Nothing follows the packet, so a reader that stopped short of its end or ran
                // past it would give a different result here.
                EXPECT_EQ(RT_ERROR_NOT_FOUND,
                          coder.CreateInternalPacketFromBitStream(&stream, kNow, &back));
            }
        }
    }
}

TEST(RudpPacketCoder, CompressedFragmentFieldsRoundTripAcrossTheirWidths) {
    CRtRudpPacketCoder coder(kOwner);
    // A compressed 16 bit field takes 6 bits for values up to 15 and 17 bits from 256 on. The
    // pairs sit on both sides of 15/16 and 255/256, and at the top of the range, with the index
    // below the count in each.
    const unsigned short values[][2] = {{0, 1},     {14, 15},     {15, 16},      {254, 255},
                                        {255, 256}, {256, 65535}, {65534, 65535}};
    for (const auto& v : values) {
        SCOPED_TRACE(std::to_string(v[0]) + " of " + std::to_string(v[1]));
        PacketSpec spec{7, 2, 0, 0, 65535, 65535, v[0], v[1], "p"};
        auto packet = MakePacket(spec);
        BitStream stream;
        ASSERT_GT(coder.WriteToBitStreamFromInternalPacket(&stream, packet.get()), 0);
        RtRudpPacket back;
        ASSERT_EQ(RT_OK, coder.CreateInternalPacketFromBitStream(&stream, kNow, &back));
        EXPECT_EQ(Received(spec), Received(back));
    }
}

TEST(RudpPacketCoder, ChainedPayloadGoesAsOneRunFromTheNextByteBoundary) {
    CRtRudpPacketCoder coder(kOwner);
    PacketSpec spec{7, 0, 0, 0, 0, 0, 0, 0, ""};
    auto packet = MakePacket(spec);
    // Empty blocks stand at the head and in the middle of the chain. They must add nothing to the
    // length and must not interrupt the run of bytes.
    CRtMessageBlock empty(0);
    packet->m_pData = empty.DuplicateChained();
    packet->m_pData->Append(Payload("ab"));
    packet->m_pData->Append(Payload(""));
    packet->m_pData->Append(Payload("cde"));

    BitStream stream;
    // The header is 8 + 3 + 1 + 6 = 18 bits, padded to 24; the five payload bytes add 40.
    EXPECT_EQ(24 + 40, coder.WriteToBitStreamFromInternalPacket(&stream, packet.get()));
    EXPECT_EQ("07 0D 40 61 62 63 64 65", Hex(stream));  // 7, kind 0, whole, length 5 in 6 bits
    RtRudpPacket back;
    ASSERT_EQ(RT_OK, coder.CreateInternalPacketFromBitStream(&stream, kNow, &back));
    EXPECT_EQ("abcde", PayloadBytes(back.m_pData));

    // A chain of empty blocks is no payload: the packet ends after its length, unaligned.
    auto bare = MakePacket(spec);
    bare->m_pData = empty.DuplicateChained();
    bare->m_pData->Append(Payload(""));
    BitStream unaligned;
    EXPECT_EQ(8 + 3 + 1 + 6, coder.WriteToBitStreamFromInternalPacket(&unaligned, bare.get()));
    EXPECT_EQ(18, unaligned.GetNumberOfBitsUsed());
}

TEST(RudpPacketCoder, PacketsNoReceiverAcceptsAreNotWritten) {
    struct Case {
        const char* name;
        PacketSpec spec;
        // When not 0, replaces the spec's payload with that many bytes.
        unsigned payload;
    } cases[] = {
        {"payload of 1500 bytes", {7, 4, 0, 0, 0, 0, 0, 0, ""}, 1500},
        {"kind 5", {7, 5, 0, 0, 0, 0, 0, 0, "a"}, 0},
        {"channel 32", {7, 4, 32, 0, 0, 0, 0, 0, "a"}, 0},
        {"fragment index equal to the count", {7, 2, 0, 0, 0, 1, 3, 3, "a"}, 0},
    };
    CRtRudpPacketCoder coder(kOwner);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto packet = MakePacket(c.spec);
        if (c.payload) packet->m_pData = Payload(std::string(c.payload, 'x'));
        BitStream stream;
        // One bit is in the stream beforehand. A refusal has to leave exactly that bit, because a
        // half-written header would spoil the datagram for the packets after it.
        stream.Write1();
        LogCapture log;
        EXPECT_EQ(0, coder.WriteToBitStreamFromInternalPacket(&stream, packet.get()));
        EXPECT_EQ(1, stream.GetNumberOfBitsUsed());
        EXPECT_TRUE(
            log.ErrorHas("[RUDP] CRtRudpConn::WriteToBitStreamFromInternalPacket, unwritable!"))
            << log.Error();
    }
    // One byte below the refused 1500, to show that the limit itself is still written.
    auto largest = MakePacket({7, 4, 0, 0, 0, 0, 0, 0, std::string(1499, 'x')});
    BitStream stream;
    EXPECT_GT(coder.WriteToBitStreamFromInternalPacket(&stream, largest.get()), 1499 * 8);
}

TEST(RudpPacketCoder, MalformedPacketsAreRefusedNamingTheField) {
    // The bits are given in wire order, with spaces between fields for the reader's eye. In 110101
    // the leading 11 marks the short form and 0101 is 5. In 0 11011100 00000101 the 0 marks the
    // full form and the bytes come low first: 0x05DC is 1500. Both entries of lines must be
    // logged, first the bad value and then the field that failed.
    struct Case {
        const char* name;
        const char* bits;
        const char* lines[2];
    } cases[] = {
        {"kind 5",
         "00000111 101 0000000000000",
         {"unknown reliability=5", "read reliability failed! pduType=7 packetNo=0"}},
        {"kind 6", "00000111 110 0000000000000", {"unknown reliability=6", "read reliability"}},
        {"kind 7", "00000111 111 0000000000000", {"unknown reliability=7", "read reliability"}},
        {"fragment index equal to the count",
         "00000111 000 1 00000000 00000000 110010 110010 110000",
         {"splitPacketIndex=2 splitPacketCount=2", "read splitPacketCount failed!"}},
        {"fragment count of 0",
         "00000111 000 1 00000000 00000000 110000 110000 110000",
         {"splitPacketIndex=0 splitPacketCount=0", "read splitPacketCount failed!"}},
        {"fragment index beyond the count",
         "00000111 000 1 00000001 00000000 110101 110011 110000",
         {"splitPacketIndex=5 splitPacketCount=3", "read splitPacketCount failed!"}},
        {"payload length of 1500",
         "00000111 000 0 0 11011100 00000101",
         {"rv=1 byteLength=1500", "read byteLength failed!"}},
        {"payload length of 65535",
         "00000111 000 0 0 11111111 11111111",
         {"rv=1 byteLength=65535", "read byteLength failed!"}},
    };
    CRtRudpPacketCoder coder(kOwner);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitStream stream;
        WriteBitText(stream, c.bits);
        RtRudpPacket packet;
        LogCapture log;
        EXPECT_EQ(RT_ERROR_INVALID_ARG,
                  coder.CreateInternalPacketFromBitStream(&stream, kNow, &packet));
        // A refused packet must not hand a payload to the caller.
        EXPECT_EQ(nullptr, packet.m_pData);
        for (const char* line : c.lines)
            EXPECT_TRUE(log.InfoHas(
                std::string("[RUDP] CRtRudpConn::CreateInternalPacketFromBitStream, ") + line))
                << line << "\n"
                << log.Info();
        EXPECT_TRUE(
            log.InfoHas("[RUDP] CRtRudpConn::CreateInternalPacketFromBitStream, bitStream: 7 "));
    }
    // The control case: a well-formed fragment passes.
    BitStream good;
    // Fragment 1 of 2 with length 0: the same layout as the refused fragments above, with only the
    // index now below the count.
    WriteBitText(good, "00000111 000 1 00000000 00000000 110001 110010 110000");
    RtRudpPacket packet;
    EXPECT_EQ(RT_OK, coder.CreateInternalPacketFromBitStream(&good, kNow, &packet));
}

TEST(RudpPacketCoder, EveryTruncationIsRefusedAtTheFieldItCuts) {
    CRtRudpPacketCoder coder(kOwner);
    auto packet = MakePacket(FullPacket());
    BitStream full;
    // The sum is 8 type, 3 kind, 5 channel, 16 ordering index, 16 number, 1 split flag, 16 split
    // id, 6 index, 6 count and 6 length, which makes 83; then 5 bits of padding up to 88 and 24 of
    // payload.
    ASSERT_EQ(112, coder.WriteToBitStreamFromInternalPacket(&full, packet.get()));

    // Most fields appear twice, cut right before their first bit and right before their last. The
    // log counts bytes rounded up: with 15 bits the channel starts at bit 11, so 4 bits are left,
    // logged as unread=1 of total=2. The packet number shows as 0 until it has been read in full,
    // and as 772 (0x0304) from then on.
    struct Cut {
        int bits;
        const char* field;
        const char* detail;
    } cuts[] = {
        {10, "reliability", "pduType=7 packetNo=0"},
        {11, "channelID", "pduType=7 packetNo=0"},
        {15, "channelID", "unread=1 total=2"},
        {16, "orderingID", "unread=0 total=2"},
        {31, "orderingID", "total=4"},
        {32, "packetNo", "total=4"},
        {47, "packetNo", "pduType=7 packetNo=0"},
        {48, "isSplitPacket", "pduType=7 packetNo=772"},
        {49, "splitPacketID", "packetNo=772"},
        {64, "splitPacketID", "packetNo=772"},
        {65, "splitPacketIndex", "packetNo=772"},
        {70, "splitPacketIndex", "packetNo=772"},
        {71, "splitPacketCount", "packetNo=772"},
        {76, "splitPacketCount", "packetNo=772"},
        {77, "byteLength", "packetNo=772"},
        {82, "byteLength", "packetNo=772"},
        {83, "data", "unread=0 total=11"},
        {88, "data", "unread=0 total=11"},
        {111, "data", "unread=3 total=14"},
    };
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.bits);
        // Copying takes bits from the read position of the full stream, so it has to be rewound
        // before each cut.
        full.SetReadOffset(0);
        BitStream cut;
        cut.Write(&full, c.bits);
        RtRudpPacket back;
        LogCapture log;
        EXPECT_EQ(RT_ERROR_INVALID_ARG, coder.CreateInternalPacketFromBitStream(&cut, kNow, &back));
        EXPECT_EQ(nullptr, back.m_pData);
        const std::string line = std::string("read ") + c.field + " failed! ";
        EXPECT_TRUE(log.InfoHas(line)) << log.Info();
        EXPECT_TRUE(log.InfoHas(c.detail)) << log.Info();
        EXPECT_TRUE(log.InfoHas(" this=0x1234")) << log.Info();
        const std::string field = c.field;
        // The length was not read, so the log must show 0 for it and not some leftover value.
        if (field == "byteLength") {
            EXPECT_TRUE(log.InfoHas("rv=0 byteLength=0"));
        }
        if (field == "data") {
            EXPECT_TRUE(log.InfoHas("byteLength=3 this=0x1234"));
        }
    }
    // Every other cut is refused as well, or is too short to hold a packet at all.
    for (int bits = 0; bits < 112; ++bits) {
        full.SetReadOffset(0);
        BitStream cut;
        cut.Write(&full, bits);
        RtRudpPacket back;
        // Fewer than 8 bits cannot hold a type and look just like the padding at the end of a
        // datagram, so they end the reading without an error. From 8 bits on a packet has begun
        // and must be complete.
        EXPECT_EQ(bits < 8 ? RT_ERROR_NOT_FOUND : RT_ERROR_INVALID_ARG,
                  coder.CreateInternalPacketFromBitStream(&cut, kNow, &back))
            << bits;
    }
}

TEST(RudpPacketCoder, FullLengthPayloadMustBeThereInFull) {
    CRtRudpPacketCoder coder(kOwner);
    auto packet = MakePacket({7, 0, 0, 0, 0, 0, 0, 0, std::string(1499, 'z')});
    BitStream stream;
    ASSERT_GT(coder.WriteToBitStreamFromInternalPacket(&stream, packet.get()), 0);
    // The header takes 8 + 3 + 1 + 17 = 29 bits, padded to 4 bytes, so the packet is 1503 bytes
    // long. One byte less leaves 1498 of the 1499 promised, which is the unread count expected
    // below.
    const int bytes = stream.GetNumberOfBytesUsed();
    {
        BitStream whole(stream.GetData(), static_cast<unsigned>(bytes), false);
        RtRudpPacket back;
        EXPECT_EQ(RT_OK, coder.CreateInternalPacketFromBitStream(&whole, kNow, &back));
        EXPECT_EQ(1499u, back.m_pData->GetChainedLength());
    }
    BitStream shorter(stream.GetData(), static_cast<unsigned>(bytes - 1), false);
    RtRudpPacket back;
    LogCapture log;
    EXPECT_EQ(RT_ERROR_INVALID_ARG, coder.CreateInternalPacketFromBitStream(&shorter, kNow, &back));
    EXPECT_TRUE(log.InfoHas("CreateInternalPacketFromBitStream, byteLength=1499 this="))
        << log.Info();
    EXPECT_TRUE(log.InfoHas("read data failed! pduType=7 packetNo=0 unread=1498"));
}

TEST(RudpPacketCoder, HeaderBoundAndPayloadRoomGiveTheFragmentSizes) {
    // Header bits are counted at their widest: type 8, kind 3, split flag 1 and length 17 give the
    // 29 of kind 0. Ordering fields add 5 + 16 = 21, a number adds 16, and a fragment adds 16 + 17
    // + 17 = 50. The length counts as 17 although the payload is empty here, because the room is
    // worked out before the payload is known.
    struct Case {
        int kind;
        int wholeBits, splitBits;
        int wholeRoom, splitRoom;  // at the default datagram size of 1200 bytes
    } cases[] = {
        {0, 29, 79, 1168, 1162},  {1, 50, 100, 1165, 1159}, {2, 45, 95, 1166, 1160},
        {3, 66, 116, 1163, 1157}, {4, 66, 116, 1163, 1157},
    };
    CRtRudpPacketCoder coder(kOwner);
    const int budget = (1200 - 28) * 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        for (bool split : {false, true}) {
            PacketSpec spec{7,
                            c.kind,
                            31,
                            65535,
                            65535,
                            65535,
                            static_cast<unsigned short>(split ? 65534 : 0),
                            static_cast<unsigned short>(split ? 65535 : 0),
                            ""};
            auto packet = MakePacket(spec);
            EXPECT_EQ(split ? c.splitBits : c.wholeBits,
                      CRtRudpPacketCoder::GetBitStreamHeaderLength(packet.get()));
            // The room is what remains after the has-acks bit and the header are rounded up to
            // whole bytes. For whole kind 0 that is 1 + 29 = 30 bits, so 4 bytes, and 1172 - 4 =
            // 1168; for split kind 4 it is 117 bits, so 15 bytes, leaving 1157.
            const int room = CRtRudpPacketCoder::GetPayloadRoom(packet.get(), 1200);
            EXPECT_EQ(split ? c.splitRoom : c.wholeRoom, room);

            // A packet of that size fits a datagram of its own behind the leading bit 0.
            packet->m_pData = Payload(std::string(room, 'r'));
            BitStream stream;
            stream.Write0();
            coder.WriteToBitStreamFromInternalPacket(&stream, packet.get());
            EXPECT_LE(stream.GetNumberOfBitsUsed(), budget);
        }
    }
    auto packet = MakePacket({7, 4, 0, 0, 0, 0, 0, 0, ""});
    // Kind 4 needs 67 bits, so 9 bytes, besides the 28 taken from each datagram. At 2000 that
    // would leave 1963, which is capped at 1499; at 1500 it leaves 1463, at 37 exactly nothing and
    // at 38 a single byte.
    EXPECT_EQ(1499, CRtRudpPacketCoder::GetPayloadRoom(packet.get(), 2000));
    EXPECT_EQ(1463, CRtRudpPacketCoder::GetPayloadRoom(packet.get(), 1500));
    EXPECT_EQ(0, CRtRudpPacketCoder::GetPayloadRoom(packet.get(), 37));
    EXPECT_EQ(1, CRtRudpPacketCoder::GetPayloadRoom(packet.get(), 38));
}

TEST(RudpDatagram, EveryCutOfADatagramKeepsOnlyThePacketsBeforeTheCut) {
    const std::vector<PacketSpec> packets = {
        {7, 4, 2, 40, 100, 0, 0, 0, "abc"},
        {4, 2, 0, 0, 101, 0, 0, 0, ""},
        {7, 3, 5, 9, 102, 77, 0, 3, "hello"},
    };
    const std::string datagram = WriteDatagram({1, 3, 4}, packets);
    for (size_t length = 0; length < datagram.size(); ++length) {
        SCOPED_TRACE(length);
        ParsedDatagram parsed = ReadDatagram(datagram.substr(0, length));
        // The cut fell inside the acknowledgement section, so no packet was tried. Length 0 does
        // not end here: it reads as a datagram with neither acknowledgements nor packets.
        if (!parsed.acksRead) continue;
        // The last packet's payload reaches the final byte of the datagram, so even the longest
        // cut has to lose that packet.
        ASSERT_LT(parsed.packets.size(), packets.size());
        for (size_t i = 0; i < parsed.packets.size(); ++i)
            EXPECT_EQ(Received(packets[i]), parsed.packets[i]);
    }
    ParsedDatagram whole = ReadDatagram(datagram);
    // Numbers 1, 3 and 4 come back as two ranges, since 3 and 4 are adjacent.
    EXPECT_EQ("1-1 3-4 ", whole.acks);
    EXPECT_EQ(packets.size(), whole.packets.size());
}
