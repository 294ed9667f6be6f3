/*
 * Checks how an RTPPacket comes by the buffer its header view works on: a size alone makes a
 * zeroed packet, bytes with a size make a copy. If the size is below the 12-byte fixed header, or
 * the bytes are missing, the packet is empty and a log line says so.
 */
#include "conference/rtppac/RTPPacket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/LogCapture.h"

TEST(RTPPacket, ANewPacketIsZeroFilledWithItsPayloadBehindTheFixedHeader) {
    for (int size : {12, 13, 172, 1076}) {
        SCOPED_TRACE(size);
        RTPPacket packet(size);
        const RTPHeader& header = packet.header;
        ASSERT_NE(nullptr, header.get_buffer());
        EXPECT_EQ(size, header.get_packet_size());
        // All bytes are zero, so no CSRC count or extension bit enlarges the header beyond 12.
        EXPECT_EQ(size - 12, header.get_payload_size());
        EXPECT_EQ(header.get_buffer() + 12, header.get_payload_ptr());
        std::vector<unsigned char> zeros(size, 0);
        EXPECT_EQ(0, memcmp(zeros.data(), header.get_buffer(), size));
    }
}

TEST(RTPPacket, AReceivedPacketIsACopyThatWritesLeaveTheSenderBufferAlone) {
    // 0x81 announces one CSRC, so the header takes 12 + 4 = 16 of the 19 bytes and "abc" remains.
    std::vector<unsigned char> wire = {0x81, 0x62, 0x12, 0x34, 0,    0,    0,   9,   0,  0,
                                       0,    5,    0xCC, 0xCC, 0xCC, 0xCC, 'a', 'b', 'c'};
    const std::vector<unsigned char> sent = wire;
    RTPPacket packet(wire.data(), static_cast<int>(wire.size()));
    ASSERT_NE(wire.data(), packet.header.get_buffer());
    EXPECT_EQ(19, packet.header.get_packet_size());
    EXPECT_EQ(16, packet.header.get_header_size());
    EXPECT_EQ(3, packet.header.get_payload_size());
    EXPECT_EQ(0, memcmp("abc", packet.header.get_payload_ptr(), 3));
    EXPECT_EQ(5u, packet.header.get_sync_source());

    packet.header.set_sync_source(77);
    packet.header.set_marker_flag(false);
    packet.header.get_payload_ptr()[0] = 'z';
    EXPECT_EQ(sent, wire);
    EXPECT_EQ(77u, packet.header.get_sync_source());
}

TEST(RTPPacket, ASizeBelowTheFixedHeaderGivesTheEmptyPacketWithAWarning) {
    const unsigned char wire[12] = {0x80, 8, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3};
    struct Case {
        const char* name;
        const unsigned char* data;
        int size;
    } cases[] = {
        {"received 11 bytes", wire, 11},        {"received nothing", wire, 0},
        {"received a negative size", wire, -1}, {"received without data", nullptr, 12},
        {"new of 11 bytes", nullptr, 11},       {"new of a negative size", nullptr, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // Both constructors run for each case; the name decides below which of the two packets is
        // checked. With null data and size 12, for example, only received is empty.
        RTPPacket received(c.data, c.size);
        RTPPacket made(c.size);
        RTPPacket& packet = std::string(c.name).rfind("new", 0) == 0 ? made : received;
        EXPECT_EQ(nullptr, packet.header.get_buffer());
        EXPECT_EQ(0, packet.header.get_packet_size());
        EXPECT_EQ(0, packet.header.get_payload_size());
        EXPECT_FALSE(packet.header.validate());
        // Writes to the empty packet must be ignored, so the sync source still reads 0.
        packet.header.set_version(2);
        packet.header.set_sync_source(1);
        EXPECT_EQ(0u, packet.header.get_sync_source());
        EXPECT_TRUE(log.InfoHas("RTPPacket::RTPPacket,")) << log.Info();
    }
}
