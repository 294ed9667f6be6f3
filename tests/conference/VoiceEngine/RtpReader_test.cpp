/*
 * RTP packets written out byte by byte are parsed, and the tests check both the fields read and
 * the refusal of packets whose lengths do not add up. The view points into the caller's bytes, so
 * these must outlive it.
 */
#include "conference/VoiceEngine/RtpReader.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The first byte holds version, padding flag, extension flag and CSRC count; the second holds
// marker and payload type. The other bytes differ from each other, so a field read from the wrong
// place or in the wrong byte order shows.
std::vector<uint8_t> Header(uint8_t first, uint8_t second) {
    return {first, second, 0xAB, 0xCD, 0x01, 0x02, 0x03, 0x04, 0x11, 0x22, 0x33, 0x44};
}

TEST(RtpReader, ReadsTheFieldsOfAWholePacket) {
    std::vector<uint8_t> packet = Header(0x80, 0x80 | 108);
    packet.insert(packet.end(), {9, 8, 7});
    voe::RtpView view;
    ASSERT_TRUE(voe::RtpReader::Parse(packet.data(), packet.size(), view));
    EXPECT_EQ(view.payloadType, 108);
    EXPECT_TRUE(view.marker);
    EXPECT_EQ(view.sequence, 0xABCD);
    EXPECT_EQ(view.timestamp, 0x01020304u);
    EXPECT_EQ(view.ssrc, 0x11223344u);
    EXPECT_EQ(view.payload, packet.data() + 12);
    EXPECT_EQ(view.payloadLength, 3u);
}

TEST(RtpReader, UntrustedPacketsAreReadWithinTheirBytesOrRefused) {
    struct Row {
        const char* what;
        std::vector<uint8_t> packet;
        bool taken;
        size_t payloadOffset;
        size_t payloadLength;
    };
    auto with = [](std::vector<uint8_t> head, std::vector<uint8_t> tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // Offsets follow from the lengths: two CSRC entries give 12 + 8 = 20, and an extension of one
    // word gives 12 + 4 + 4 = 20. Padding counts its own length byte, so a final 2 leaves one of
    // three payload bytes.
    const std::vector<Row> rows = {
        {"empty", {}, false, 0, 0},
        {"short header", {0x80, 0, 0, 1, 0, 0}, false, 0, 0},
        {"header only", Header(0x80, 0), false, 0, 0},
        {"version 1", with(Header(0x40, 0), {1, 2}), false, 0, 0},
        {"two CSRC, both present", with(Header(0x82, 0), {1, 1, 1, 1, 2, 2, 2, 2, 7}), true, 20, 1},
        {"CSRC past the end", with(Header(0x8F, 0), {1, 2, 3, 4}), false, 0, 0},
        {"extension header past the end", with(Header(0x90, 0), {0xBE, 0xDE}), false, 0, 0},
        {"extension body past the end", with(Header(0x90, 0), {0xBE, 0xDE, 0x00, 0x09, 1, 2}),
         false, 0, 0},
        {"extension and payload", with(Header(0x90, 0), {0xBE, 0xDE, 0, 1, 5, 5, 5, 5, 42}), true,
         20, 1},
        {"padding of zero", with(Header(0xA0, 0), {1, 2, 0}), false, 0, 0},
        {"padding longer than the payload", with(Header(0xA0, 0), {1, 2, 9}), false, 0, 0},
        {"padding", with(Header(0xA0, 0), {1, 2, 2}), true, 12, 1},
        {"8 KiB payload", with(Header(0x80, 0), std::vector<uint8_t>(8192, 1)), true, 12, 8192},
        {"beyond 8 KiB", with(Header(0x80, 0), std::vector<uint8_t>(8193, 1)), false, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<uint8_t> bytes = row.packet;  // exactly sized, so ASan sees an over-read
        voe::RtpView view;
        ASSERT_EQ(voe::RtpReader::Parse(bytes.empty() ? nullptr : bytes.data(), bytes.size(), view),
                  row.taken);
        // After a refusal the view's contents are not looked at.
        if (!row.taken) continue;
        EXPECT_EQ(view.payload - bytes.data(), static_cast<long>(row.payloadOffset));
        EXPECT_EQ(view.payloadLength, row.payloadLength);
    }
}

}  // namespace
