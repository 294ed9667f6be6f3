/*
 * Checks the A-law and mu-law packetisers against the plain G.711 functions they should agree
 * with. A table pairs each packetiser with its law's encode and decode functions, and both tests
 * run over the whole table. The first test sends a block through a packet and back; the second
 * calls EncodeData and DecodeData with missing buffers and counts at or past their limits.
 */
#include "conference/rtppac/CAudioPktG711.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "conference/rtppac/CAudioPktG711a.h"
#include "conference/rtppac/CAudioPktG711u.h"
#include "conference/rtppac/RTPPacket.h"
#include "support/AudioPacketFields.h"
#include "thirdparty/g711/g711.h"

namespace {

// Ties an RTP payload type to a factory for its packetiser and to the reference functions, which
// take the output first. A factory is needed because every case wants a new packetiser.
struct Law {
    int codec;
    std::function<std::unique_ptr<CAudioPktG711>()> make;
    void (*encode)(unsigned char*, const short*, unsigned int);
    void (*decode)(short*, const unsigned char*, unsigned int);
};

const Law kLaws[] = {
    {45, [] { return std::make_unique<CAudioPktG711a>(); }, g711_alaw_encode, g711_alaw_decode},
    {46, [] { return std::make_unique<CAudioPktG711u>(); }, g711_ulaw_encode, g711_ulaw_decode},
};

// A sweep over the whole sample range.
std::vector<short> Ramp(int count) {
    std::vector<short> samples(count);
    // The product is formed in int before the division. For 320 samples the values climb from
    // -32768 to 32562, so both signs and nearly all magnitudes are coded.
    for (int i = 0; i < count; ++i) samples[i] = static_cast<short>(-32768 + i * 65535 / count);
    return samples;
}

}  // namespace

TEST(CAudioPktG711, APackedBlockDecodesAsItsLawDoes) {
    for (const Law& law : kLaws) {
        SCOPED_TRACE(law.codec);
        auto packetiser = law.make();
        const std::vector<short> samples = Ramp(320);
        std::vector<unsigned char> codes(320);
        std::vector<short> expected(320);
        law.encode(codes.data(), samples.data(), 320);
        // G.711 loses precision, so the decoded block is compared with the law's own round trip
        // and not with the original samples.
        law.decode(expected.data(), codes.data(), 320);

        RTPPacket packet(336);
        // One byte per sample and 16 header bytes make 336, which fills the packet exactly.
        ASSERT_EQ(336, packetiser->PackEncode(samples.data(), 320, 9, &packet));
        EXPECT_EQ(ToHex(codes.data(), 320), AudioPacketFields(packet).Hex(16, 320));
        std::vector<char> coded(320);
        ASSERT_EQ(320, packetiser->UnPackData(&packet, 0, coded.data()));
        std::vector<short> decoded(320);
        ASSERT_EQ(320, packetiser->UnPackDecode(320, coded.data(), 320, decoded.data()));
        EXPECT_EQ(expected, decoded);
    }
}

TEST(CAudioPktG711, CodingRefusesBadBuffersAndTooLittleRoom) {
    const std::vector<short> samples(16, 1000);
    const std::vector<char> codes(16, 0x55);
    // A false withIn or withOut passes a null pointer for that buffer. Zero samples into zero room
    // is no error and returns 0, unlike the refusals, which return -2.
    struct Case {
        const char* name;
        bool encode;
        bool withIn, withOut;
        int count, capacity;
        int result;
    } cases[] = {
        {"encode", true, true, true, 16, 16, 16},
        {"encode nothing", true, true, true, 0, 0, 0},
        {"encode into a byte too few", true, true, true, 16, 15, -2},
        {"encode without samples", true, false, true, 16, 16, -2},
        {"encode without room", true, true, false, 16, 16, -2},
        {"encode a negative count", true, true, true, -1, 16, -2},
        {"encode into a negative capacity", true, true, true, 16, -1, -2},
        {"decode", false, true, true, 16, 16, 16},
        {"decode into a sample too few", false, true, true, 16, 15, -2},
        {"decode without codes", false, false, true, 16, 16, -2},
        {"decode without room", false, true, false, 16, 16, -2},
        {"decode a negative length", false, true, true, -1, 16, -2},
        {"decode into a negative capacity", false, true, true, 16, -1, -2},
    };
    for (const Law& law : kLaws) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << law.codec << " " << c.name);
            auto packetiser = law.make();
            // Both output buffers start with a known filling, so a write by a refused call would
            // show, even one into the buffer of the other direction.
            std::vector<char> codesOut(16, '.');
            std::vector<short> samplesOut(16, 7);
            int result =
                c.encode
                    ? packetiser->EncodeData(c.withIn ? samples.data() : nullptr, c.count,
                                             c.capacity, c.withOut ? codesOut.data() : nullptr)
                    : packetiser->DecodeData(c.withIn ? codes.data() : nullptr, c.count, c.capacity,
                                             c.withOut ? samplesOut.data() : nullptr);
            EXPECT_EQ(c.result, result);
            if (result <= 0) {  // nothing written
                EXPECT_EQ(std::vector<char>(16, '.'), codesOut);
                EXPECT_EQ(std::vector<short>(16, 7), samplesOut);
            }
        }
    }
}
