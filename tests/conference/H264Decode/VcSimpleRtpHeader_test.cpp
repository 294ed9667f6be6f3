// The receive side's RTP view: every field from the bytes, in network order until converted,
// the header and payload lengths, a null or short buffer, and the owned copy.
#include "conference/H264Decode/VcSimpleRtpHeader.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "conference/H264Decode/VcSimpleRtpPacket.h"

namespace {

using Bytes = std::vector<unsigned char>;

// One packet and what the view must report for it. Fields are also expected for invalid packets,
// because the getters answer whatever validate() says.
struct Row {
    const char* name;
    Bytes bytes;
    unsigned version;
    bool padding, extension, marker;
    unsigned csrcs, payloadType;
    unsigned sequence, timestamp, ssrc;  // host order, after conversion
    // The payload length includes padding: fifteen bytes ending in a padding count of 2 still give
    // 15 - 12 = 3.
    int headerLength, payloadLength;
    bool valid;
};

// In the first row 0xE2 is the marker bit plus type 98, 0x03E8 is 1000 and 0x1B58 is 7000. The
// extension row has 12 + 4 + 1 * 4 = 20 header bytes, leaving 2 of 22. Two CSRCs also need 20, so
// with 16 bytes the payload is 0 and the packet invalid. A padding count of 9 cannot fit in 2
// payload bytes. Six bytes reach the sequence number but not the timestamp, which therefore reads
// 0, while the header length still says 12.
const Row kRows[] = {
    {"fixed header and payload",
     {0x80, 0xE2, 0x03, 0xE8, 0x00, 0x00, 0x1B, 0x58, 0x07, 0x50, 0x03, 0x00, 0x65, 0x88},
     2,
     false,
     false,
     true,
     0,
     98,
     1000,
     7000,
     0x07500300,
     12,
     2,
     true},
    {"two CSRCs",
     {0x82, 0x62, 0xFF, 0xFF, 0xDE, 0xAD, 0xBE, 0xEF, 0, 0, 0, 100, 0, 0, 0, 1, 0, 0, 0, 2, 0x41},
     2,
     false,
     false,
     false,
     2,
     98,
     65535,
     0xDEADBEEF,
     100,
     20,
     1,
     true},
    {"CSRCs beyond the bytes",
     {0x82, 0x62, 0, 1, 0, 0, 0, 1, 0, 0, 0, 100, 0, 0, 0, 1},
     2,
     false,
     false,
     false,
     2,
     98,
     1,
     1,
     100,
     20,
     0,
     false},
    {"extension by its length word",
     {0x90, 0x62, 0, 2, 0, 0, 0, 2, 0, 0, 0, 7, 0xBE, 0xDE, 0, 1, 1, 2, 3, 4, 0x41, 0x42},
     2,
     false,
     true,
     false,
     0,
     98,
     2,
     2,
     7,
     20,
     2,
     true},
    {"padding within the payload",
     {0xA0, 0x62, 0, 3, 0, 0, 0, 3, 0, 0, 0, 7, 0x41, 0, 2},
     2,
     true,
     false,
     false,
     0,
     98,
     3,
     3,
     7,
     12,
     3,
     true},
    {"padding longer than the payload",
     {0xA0, 0x62, 0, 3, 0, 0, 0, 3, 0, 0, 0, 7, 0x41, 9},
     2,
     true,
     false,
     false,
     0,
     98,
     3,
     3,
     7,
     12,
     2,
     false},
    {"version 1",
     {0x40, 0x62, 0, 4, 0, 0, 0, 4, 0, 0, 0, 7, 0x41},
     1,
     false,
     false,
     false,
     0,
     98,
     4,
     4,
     7,
     12,
     1,
     false},
    {"shorter than the fixed header",
     {0x80, 0x62, 0, 5, 0, 0},
     2,
     false,
     false,
     false,
     0,
     98,
     5,
     0,
     0,
     12,
     0,
     false},
};

class VcSimpleRtpHeaderRows : public ::testing::TestWithParam<Row> {};

TEST_P(VcSimpleRtpHeaderRows, ReadTheFieldsAndLengthsOfTheBytes) {
    const Row& row = GetParam();
    // An exact-size heap copy, so that a read past the end is caught by the address checker.
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[row.bytes.size()]);
    // The view is built on this copy, and the pointer checks below compare against its address.
    std::copy(row.bytes.begin(), row.bytes.end(), bytes.get());
    const VcSimpleRtpHeader header(bytes.get(), int(row.bytes.size()));
    EXPECT_EQ(row.version, header.get_version());
    EXPECT_EQ(row.padding, header.get_padding());
    EXPECT_EQ(row.extension, header.get_extension());
    EXPECT_EQ(row.marker, header.get_marker());
    EXPECT_EQ(row.csrcs, header.get_csrc_count());
    EXPECT_EQ(row.payloadType, header.get_payload_type());
    // The getter leaves the value in network order, so the test has to convert it before comparing
    // with the row.
    EXPECT_EQ(row.sequence, endian_convert_us(header.get_sequence_number()));
    EXPECT_EQ(row.timestamp, endian_convert_ui(header.get_timestamp()));
    EXPECT_EQ(row.ssrc, endian_convert_ui(header.get_ssrc()));
    EXPECT_EQ(row.headerLength, header.get_header_length());
    EXPECT_EQ(row.payloadLength, header.get_payload_length());
    EXPECT_EQ(int(row.bytes.size()), header.get_packet_length());
    EXPECT_EQ(row.valid, header.validate());
    // Without payload the getter must give null and not an address at or past the end of the
    // buffer.
    if (row.payloadLength > 0)
        EXPECT_EQ(bytes.get() + row.headerLength, header.get_payload());
    else
        EXPECT_EQ(nullptr, header.get_payload());

    // The owned copy reads the same and is its own.
    const VcSimpleRtpPacket packet(bytes.get(), int(row.bytes.size()));
    // A different address shows that the packet holds its own bytes; the two checks after it show
    // that they read the same.
    EXPECT_NE(bytes.get(), packet.header().get_buffer());
    EXPECT_EQ(row.payloadLength, packet.header().get_payload_length());
    EXPECT_EQ(row.ssrc, endian_convert_ui(packet.header().get_ssrc()));
}

INSTANTIATE_TEST_SUITE_P(Table, VcSimpleRtpHeaderRows, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& aInfo) {
                             std::string name = aInfo.param.name;
                             // Test names may hold only letters, digits and underscores, so
                             // "version 1" becomes version_1. The cast matters because isalnum is
                             // undefined for negative char values.
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(VcSimpleRtpHeader, ANullBufferIsAnEmptyView) {
    // The length of 100 must be ignored when there is no buffer. The header length is 0 here,
    // unlike the 12 reported for a buffer that is merely too short.
    const VcSimpleRtpHeader header(nullptr, 100);
    EXPECT_EQ(0, header.get_packet_length());
    EXPECT_EQ(0, header.get_payload_length());
    EXPECT_EQ(0, header.get_header_length());
    EXPECT_EQ(0u, header.get_ssrc());
    EXPECT_FALSE(header.validate());
    // Copying must not read the 100 bytes that were announced.
    const VcSimpleRtpPacket copy(nullptr, 100);
    EXPECT_EQ(nullptr, copy.header().get_buffer());
    EXPECT_EQ(0, copy.header().get_payload_length());
}

TEST(VcSimpleRtpHeader, AZeroedPacketHasItsSizeAndByteSwapsGoBothWays) {
    // This constructor takes only a size. All bytes are zero, so the version is 0, and 16 - 12
    // leaves 4 bytes of payload.
    const VcSimpleRtpPacket packet(16);
    EXPECT_EQ(16, packet.header().get_packet_length());
    EXPECT_EQ(0u, packet.header().get_version());
    EXPECT_EQ(4, packet.header().get_payload_length());
    EXPECT_EQ(0x3412, endian_convert_us(0x1234));
    EXPECT_EQ(0x78563412u, endian_convert_ui(0x12345678u));
    // Swapping twice gives the first value back, so one function serves both directions.
    EXPECT_EQ(0x1234, endian_convert_us(endian_convert_us(0x1234)));
}

}  // namespace
