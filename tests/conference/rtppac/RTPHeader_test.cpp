/*
 * Pins how an RTPHeader view reads and writes RTP header bits in a buffer it is given. Fields lie
 * in network byte order, and setters change the buffer in place. From the CSRC count and the
 * extension the view works out header size, payload size and payload pointer, and validate judges
 * the whole. The tests of sizes and validation go through RTPPacket, which holds its own copy of
 * the bytes, while the others lay a view over a local buffer or over none.
 */
#include "conference/rtppac/RTPHeader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "conference/rtppac/RTPPacket.h"

namespace {

typedef std::vector<unsigned char> Bytes;

std::string Hex(const unsigned char* bytes, int length) {
    std::string text;
    char part[4];
    for (int i = 0; i < length; ++i) {
        snprintf(part, sizeof(part), i ? " %02X" : "%02X", bytes[i]);
        text += part;
    }
    return text;
}

// Prints as many bytes as the view says it has, so the expected text also pins get_packet_size.
std::string Hex(const RTPHeader& header) {
    return Hex(header.get_buffer(), header.get_packet_size());
}

// Each packet is an exact-size heap copy, so that a read past its size is caught by ASan.
struct ReadCase {
    const char* name;
    Bytes bytes;
    // What the header claims to take; it can exceed the bytes present, in which case payloadSize
    // is 0 and valid is false.
    int headerSize;
    int payloadSize;
    bool valid;
};

}  // namespace

// The buffers start zeroed and are as long as the case needs: a setter works once its own bytes
// are there, so one byte does for version and extension (0x80 | 0x10 = 0x90). Marker and payload
// type share byte 1 and must survive each other in either order: 96 is 0x60, with the marker 0xE0;
// changing the type to 8 then gives 0x88.
TEST(RTPHeader, WrittenFieldsReadAsTheWireLayout) {
    struct Case {
        const char* name;
        int size;
        std::function<void(RTPHeader&)> write;
        const char* bytes;
    } cases[] = {
        {"fixed header", 12,
         [](RTPHeader& h) {
             h.set_version(2);
             h.set_payload_type(103);
             h.set_sequence_number(1);
             h.set_timestamp(480);
             h.set_sync_source(5);
         },
         "80 67 00 01 00 00 01 E0 00 00 00 05"},
        {"marker after payload type", 2,
         [](RTPHeader& h) {
             h.set_payload_type(96);
             h.set_marker_flag(true);
         },
         "00 E0"},
        {"payload type after marker keeps it", 2,
         [](RTPHeader& h) {
             h.set_payload_type(96);
             h.set_marker_flag(true);
             h.set_payload_type(8);
         },
         "00 88"},
        {"marker cleared", 2,
         [](RTPHeader& h) {
             h.set_payload_type(8);
             h.set_marker_flag(true);
             h.set_marker_flag(false);
         },
         "00 08"},
        {"extension bit", 1,
         [](RTPHeader& h) {
             h.set_version(2);
             h.set_extension_flag(true);
         },
         "90"},
        {"largest values", 12,
         [](RTPHeader& h) {
             h.set_version(3);
             h.set_payload_type(127);
             h.set_sequence_number(0xFFFF);
             h.set_timestamp(0xFFFFFFFFu);
             h.set_sync_source(0x89ABCDEFu);
         },
         "C0 7F FF FF FF FF FF FF 89 AB CD EF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes(c.size, 0);
        RTPHeader header(bytes.data(), c.size);
        c.write(header);
        EXPECT_EQ(c.bytes, Hex(header));
    }
}

// Each setter runs on a buffer of all 00 and one of all FF. From 00 a stray set bit shows; from FF
// a stray cleared one does, or an old bit not cleared before the new value went in. Version 6 is
// binary 110, of which the low two bits, 10, land at the top of byte 0 as 0x80.
TEST(RTPHeader, EverySetterChangesOnlyItsOwnBits) {
    struct Case {
        const char* name;
        std::function<void(RTPHeader&)> set;
        Bytes mask;   // the bits the setter owns, bytes 0-11
        Bytes value;  // what those bits become
    } cases[] = {
        {"version", [](RTPHeader& h) { h.set_version(2); }, {0xC0}, {0x80}},
        {"version above 3 keeps two bits", [](RTPHeader& h) { h.set_version(6); }, {0xC0}, {0x80}},
        {"extension on", [](RTPHeader& h) { h.set_extension_flag(true); }, {0x10}, {0x10}},
        {"extension off", [](RTPHeader& h) { h.set_extension_flag(false); }, {0x10}, {0x00}},
        {"marker on", [](RTPHeader& h) { h.set_marker_flag(true); }, {0, 0x80}, {0, 0x80}},
        {"marker off", [](RTPHeader& h) { h.set_marker_flag(false); }, {0, 0x80}, {0, 0x00}},
        {"payload type", [](RTPHeader& h) { h.set_payload_type(0x55); }, {0, 0x7F}, {0, 0x55}},
        {"sequence",
         [](RTPHeader& h) { h.set_sequence_number(0xA55A); },
         {0, 0, 0xFF, 0xFF},
         {0, 0, 0xA5, 0x5A}},
        {"timestamp",
         [](RTPHeader& h) { h.set_timestamp(0x12345678u); },
         {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
         {0, 0, 0, 0, 0x12, 0x34, 0x56, 0x78}},
        {"sync source",
         [](RTPHeader& h) { h.set_sync_source(0x8001FE7Fu); },
         {0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
         {0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0xFE, 0x7F}},
    };
    for (const Case& c : cases) {
        for (unsigned char start : {0x00, 0xFF}) {
            SCOPED_TRACE(std::string(c.name) + (start ? " from FF" : " from 00"));
            // Four bytes more than the view covers, to catch writes past byte 11.
            Bytes bytes(16, start);
            RTPHeader header(bytes.data(), 12);
            c.set(header);
            for (int i = 0; i < 16; ++i) {
                unsigned char mask = i < static_cast<int>(c.mask.size()) ? c.mask[i] : 0;
                unsigned char value = i < static_cast<int>(c.value.size()) ? c.value[i] : 0;
                // The & 0xFF drops the high bits that ~mask gains when promoted to int. For marker
                // off from FF, both sides are 0x7F here, and the next line checks that the marker
                // bit itself is 0.
                EXPECT_EQ(start & ~mask & 0xFF, bytes[i] & ~mask & 0xFF) << "byte " << i;
                EXPECT_EQ(value, bytes[i] & mask) << "byte " << i;
            }
        }
    }
}

TEST(RTPHeader, GettersReadTheirBitsInHostOrder) {
    // 0xBF is 10 1 1 1111 in bits: version 2, padding, extension, 15 CSRCs.
    Bytes bytes = {0xBF, 0x00, 0, 0, 0, 0, 0, 0, 0xDE, 0xAD, 0xBE, 0xEF};
    RTPHeader header(bytes.data(), 12);
    EXPECT_EQ(2u, header.get_version());
    EXPECT_TRUE(header.get_pad_flag());
    EXPECT_TRUE(header.get_extension_flag());
    EXPECT_EQ(15u, header.get_contrib_src_count());
    EXPECT_EQ(0xDEADBEEFu, header.get_sync_source());

    // Written past the view: the getters must follow the buffer and not a stored copy.
    bytes[0] = 0x40;
    EXPECT_EQ(1u, header.get_version());
    EXPECT_FALSE(header.get_pad_flag());
    EXPECT_FALSE(header.get_extension_flag());
    EXPECT_EQ(0u, header.get_contrib_src_count());
    for (unsigned ssrc : {0u, 5u, 0x80000000u, 0xFFFFFFFFu}) {
        header.set_sync_source(ssrc);
        EXPECT_EQ(ssrc, header.get_sync_source());
    }
    EXPECT_EQ(0x3412, RTPHeader::SwapInt16(0x1234));
    EXPECT_EQ(0x78563412u, RTPHeader::SwapInt32(0x12345678u));
}

// The header size is 12, plus 4 per CSRC, plus 4 for the extension head and 4 per word of its
// length: two words make 12 + 4 + 8 = 24. It is reported as claimed even when the packet is
// shorter, so a length of 0x0100 gives 16 + 1024 = 1040 for 20 bytes. If the extension head itself
// is cut off, its length cannot be read and just the head is counted, 12 + 4 = 16 for 14 bytes.
TEST(RTPHeader, HeaderSizeCountsCsrcsAndTheExtensionWithinThePacket) {
    const ReadCase cases[] = {
        {"fixed header only", {0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 7}, 12, 2, true},
        {"two CSRCs", Bytes{0x82, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 9, 9},
         20, 2, true},
        {"extension of two words",
         Bytes{0x90, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 1, 1, 1, 2, 2, 2, 2, 9}, 24, 1,
         true},
        {"extension with a profile word and one word",
         Bytes{0x90, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xBE, 0xDE, 0, 1, 1, 1, 1, 1}, 20, 0, true},
        {"CSRC and extension",
         Bytes{0x91, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 9, 9}, 20, 2, true},
        {"CSRC list past the size", Bytes{0x8F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}, 72, 0,
         false},
        {"extension head past the size", Bytes{0x90, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 16, 0,
         false},
        {"extension length past the size",
         Bytes{0x90, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x00, 1, 1, 1, 1}, 1040, 0,
         false},
        {"extension after CSRCs past the size",
         Bytes{0x92, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 0, 0}, 24, 0, false},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int size = static_cast<int>(c.bytes.size());
        RTPPacket packet(c.bytes.data(), size);
        const RTPHeader& header = packet.header;
        EXPECT_EQ(c.headerSize, header.get_header_size());
        EXPECT_EQ(c.headerSize, RTPHeader::HeaderSizeOf(c.bytes.data(), size));
        EXPECT_EQ(c.payloadSize, header.get_payload_size());
        EXPECT_EQ(size, header.get_packet_size());
        EXPECT_EQ(c.valid, header.validate());
        // With a header larger than the packet, the payload pointer stops at the end of the
        // buffer, matching the payload size of 0.
        const int offset = c.headerSize <= size ? c.headerSize : size;
        EXPECT_EQ(header.get_buffer() + offset, header.get_payload_ptr());
    }
}

// With the padding bit set, the last payload byte counts the padding, itself included, so it must
// lie between 1 and the payload size: 4 of 4 passes, 5 of 4 does not. get_payload_size still
// includes the padding. In the case without a payload the last byte, 12, belongs to the sync
// source and must not be taken for a count.
TEST(RTPHeader, ValidateWantsVersionTwoAWholeHeaderAndPaddingWithinThePayload) {
    const ReadCase cases[] = {
        {"version 2", {0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 12, 0, true},
        {"version 1", {0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 12, 0, false},
        {"version 3", {0xC0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 12, 0, false},
        {"size below the CSRC list",
         {0x82, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1},
         20,
         0,
         false},
        {"padding count 0", {0xA0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9, 0}, 12, 4, false},
        {"padding count 1", {0xA0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9, 1}, 12, 4, true},
        {"padding is the whole payload",
         {0xA0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4},
         12,
         4,
         true},
        {"padding beyond the payload",
         {0xA0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5},
         12,
         4,
         false},
        {"padding bit without a payload", {0xA0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12}, 12, 0, false},
        {"padding behind a CSRC",
         {0xA1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 2},
         16,
         2,
         true},
        {"padding reaching into a CSRC",
         {0xA1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 3},
         16,
         2,
         false},
        {"padding behind an extension",
         {0xB0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 4},
         20,
         4,
         true},
        {"padding reaching into an extension",
         {0xB0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 5},
         20,
         4,
         false},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        RTPPacket packet(c.bytes.data(), static_cast<int>(c.bytes.size()));
        EXPECT_EQ(c.payloadSize, packet.header.get_payload_size());
        EXPECT_EQ(c.valid, packet.header.validate());
    }
}

// Without a buffer the size given counts for nothing, even 100: sizes are 0, and setters and
// getters must not touch memory.
TEST(RTPHeader, AViewWithoutBufferReportsNothingAndIgnoresWrites) {
    for (int size : {100, 0, -4}) {
        SCOPED_TRACE(size);
        RTPHeader header(nullptr, size);
        EXPECT_EQ(0, header.get_packet_size());
        EXPECT_EQ(0, header.get_payload_size());
        EXPECT_EQ(0, header.get_header_size());
        EXPECT_EQ(nullptr, header.get_payload_ptr());
        EXPECT_FALSE(header.validate());
        header.set_version(2);
        header.set_marker_flag(true);
        header.set_payload_type(8);
        header.set_sync_source(7);
        EXPECT_EQ(0u, header.get_version());
        EXPECT_EQ(0u, header.get_sync_source());
    }
}

TEST(RTPHeader, AShortBufferIsNeitherReadNorWrittenPastItsSize) {
    // Exact-size heap copies, so that ASan sees any access past the given size.
    for (int size = 0; size < RTPHeader::FIXED_HEADER_SIZE; ++size) {
        SCOPED_TRACE(size);
        std::unique_ptr<unsigned char[]> bytes(new unsigned char[size]);
        for (int i = 0; i < size; ++i) bytes[i] = 0xFF;
        RTPHeader header(bytes.get(), size);
        header.set_version(2);
        header.set_payload_type(8);
        header.set_sequence_number(1);
        header.set_timestamp(2);
        header.set_sync_source(3);
        // The field needs bytes 8 to 11, so even 11 bytes give 0 and not a partial value.
        EXPECT_EQ(0u, header.get_sync_source());
        EXPECT_EQ(0, header.get_payload_size());
        EXPECT_FALSE(header.validate());
        if (size >= 2) {
            // Two bytes are enough for version and payload type though the header is incomplete.
            // From FF, version 2 leaves 0xBF and type 8 leaves 0x88, since the marker bit stays
            // set.
            EXPECT_EQ("BF 88", Hex(bytes.get(), 2));
        }
    }
}
