/*
 * Exercises the packing code shared by the codecs: PackEncode, PackData, UnPackData and
 * CalcFrameEnergy. Make supplies a packetiser per codec, with TwentyByteCoder taking the place of
 * codec 40 so that its coded bytes are known. Packets are read back as a 12-byte header, a word of
 * two 16-bit halves (coded length and level), then the coded bytes. A packetiser keeps its own
 * sequence number and timestamp, which start at 0 and move on with each packet made, so the tests
 * take several packets from one object or a fresh object per case.
 */
#include "conference/rtppac/CAudioPkt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "conference/rtppac/RTPPacket.h"
#include "support/AudioPacketFields.h"
#include "support/LogCapture.h"

namespace {

// Stands in for the G.729 Annex A coder in the shared packing logic: 20 fixed bytes a packet.
class TwentyByteCoder : public CAudioPkt {
public:
    TwentyByteCoder() : CAudioPkt(CODEC_G729A) {}
    int EncodeData(const short*, int count, int capacity, char* out) override {
        // Stored before the capacity check, so a test can see how many samples PackEncode passed
        // on even when the call is refused.
        codedCount = count;
        if (capacity < 20) return -2;
        memset(out, 0x29, 20);
        return 20;
    }
    int DecodeData(const char*, int, int, short*) override { return 0; }
    int codedCount = 0;
};

// The caller owns the result. Codecs other than 40 come from the real factory, which leaves null
// for one it does not know.
std::unique_ptr<IBrnAudioPkt> Make(int codec) {
    if (codec == IBrnAudioPkt::CODEC_G729A) return std::make_unique<TwentyByteCoder>();
    IBrnAudioPkt* packetiser = nullptr;
    IBrnAudioPkt::CreateInstance(codec, packetiser);
    return std::unique_ptr<IBrnAudioPkt>(packetiser);
}

// `count` samples in runs `run` long, the first run of values[0], the next of values[1]...,
// then `extra` samples of 20000 that no level may include.
std::vector<short> Steps(int count, int run, std::vector<short> values, int extra) {
    // values needs an entry for each run begun: Steps(640, 320, {1000, 3000}, 100) gives 320
    // samples of 1000, 320 of 3000 and 100 of 20000, 740 in all.
    std::vector<short> samples;
    for (int i = 0; i < count; ++i) samples.push_back(values[i / run]);
    samples.insert(samples.end(), extra, 20000);
    return samples;
}

const int kSsrc = 0x01020304;

}  // namespace

TEST(CAudioPkt, PackEncodeTakesEachCodecsBlockAndMeasuresItsLevel) {
    struct Case {
        int codec;
        std::vector<short> samples;  // the codec's block, then 100 loud samples it must ignore
        int result;                  // 0: the coded length plus 16, whatever it is
        unsigned level;
        unsigned timestampStep;
    } cases[] = {
        // sqrt(160 x 1000^2) x 0.05 = 632.4
        {40, Steps(160, 160, {1000}, 100), 36, 632, 160},
        // sqrt(320 x 1000^2) x 0.05 = 894.4
        {45, Steps(320, 320, {1000}, 100), 336, 894, 320},
        {46, Steps(320, 320, {1000}, 100), 336, 894, 320},
        // the mean of the halves' levels, 894 and 2683
        {42, Steps(640, 320, {1000, 3000}, 100), 0, 1788, 640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codec);
        auto packetiser = Make(c.codec);
        ASSERT_NE(nullptr, packetiser);
        // Includes the 100 loud samples, so PackEncode is offered more than one block and must
        // stop after the first by itself.
        const int count = static_cast<int>(c.samples.size());
        // The second round shows the counters moving: the sequence goes to 1 and the timestamp by
        // one block, 640 for codec 42.
        for (unsigned n = 0; n < 2; ++n) {
            RTPPacket packet(1000);
            int result = packetiser->PackEncode(c.samples.data(), count, kSsrc, &packet);
            AudioPacketFields fields(packet);
            if (c.result) {
                EXPECT_EQ(c.result, result);
            } else {
                EXPECT_GT(fields.Length(), 30u);
            }
            EXPECT_EQ(static_cast<int>(fields.Length()) + 16, result);
            EXPECT_EQ(2u, fields.Version());
            EXPECT_EQ(static_cast<unsigned>(c.codec), fields.PayloadType());
            EXPECT_FALSE(fields.Marker());
            EXPECT_EQ(n, fields.Sequence());
            EXPECT_EQ(n * c.timestampStep, fields.Timestamp());
            EXPECT_EQ(static_cast<unsigned>(kSsrc), fields.Ssrc());
            EXPECT_EQ(c.level, fields.Level());
        }
    }
    TwentyByteCoder coder;
    std::vector<short> block = Steps(160, 160, {7}, 160);
    RTPPacket packet(36);
    // Two blocks offered, one taken: the packet has exactly 12 + 4 + 20 bytes, and codedCount must
    // say 160, not 320.
    EXPECT_EQ(36, coder.PackEncode(block.data(), 320, kSsrc, &packet));
    EXPECT_EQ(160, coder.codedCount);
    std::string twenty;
    for (int i = 0; i < 20; ++i) twenty += "29";
    EXPECT_EQ("0014", AudioPacketFields(packet).Hex(12, 2));
    EXPECT_EQ(twenty, AudioPacketFields(packet).Hex(16, 20));
}

// PackData wraps bytes that are already coded, so it has no samples to measure; the expected word
// is 000a for the 10 bytes and 0064, a level of 100. In the first header 80 is version 2, and 2d,
// 2e and 2a are the codecs 45, 46 and 42.
TEST(CAudioPkt, PackDataFramesCodedBytesAndUnPackDataReadsThemBack) {
    struct Case {
        int codec;
        const char* firstHeader;
        unsigned timestampStep;
    } cases[] = {
        {45, "802d00000000000001020304", 320},
        {46, "802e00000000000001020304", 320},
        {42, "802a00000000000001020304", 640},
    };
    const char coded[10] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codec);
        auto packetiser = Make(c.codec);
        for (unsigned n = 0; n < 3; ++n) {
            RTPPacket packet(26);
            ASSERT_EQ(26, packetiser->PackData(coded, 10, kSsrc, &packet));
            AudioPacketFields fields(packet);
            if (n == 0) {
                EXPECT_EQ(c.firstHeader, fields.Hex(0, 12));
            }
            EXPECT_EQ("000a0064", fields.Hex(12, 4));
            EXPECT_EQ(n, fields.Sequence());
            EXPECT_EQ(n * c.timestampStep, fields.Timestamp());
            for (int read = 0; read < 2; ++read) {  // the packet reads the same every time
                char out[10] = {};
                EXPECT_EQ(10, packetiser->UnPackData(&packet, 0, out));
                EXPECT_EQ(0, memcmp(coded, out, 10));
            }
        }
    }
}

// The level is 0.05 times the root of the sum of squares, cut down to a whole number: five samples
// of 1000 give 2236.07 x 0.05 = 111.8, so 111. The sum for 320 samples of -32768 is about 3.4 x
// 10^11, more than 32 bits hold, so it needs a wider type. Squaring drops the sign, which is why
// 3000 and -3000 do not cancel.
TEST(CAudioPkt, CalcFrameEnergyIsAFiftiethOfTheRootOfTheBlocksEnergy) {
    struct Case {
        const char* name;
        std::vector<short> samples;
        unsigned level;
    } cases[] = {
        {"160 samples of 1000", std::vector<short>(160, 1000), 632},
        {"320 samples of -32768", std::vector<short>(320, -32768), 29308},
        {"320 samples of 32767", std::vector<short>(320, 32767), 29307},
        {"silence", std::vector<short>(320, 0), 0},
        {"no samples", {}, 0},
        // A count that is not a multiple of four: only the samples given count.
        {"5 samples of 1000", std::vector<short>(5, 1000), 111},
        {"alternating signs", {3000, -3000, 3000, -3000}, 300},
    };
    TwentyByteCoder packer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An exact-size heap copy, so that a read past the count is caught by ASan.
        std::unique_ptr<short[]> samples(new short[c.samples.size()]);
        std::copy(c.samples.begin(), c.samples.end(), samples.get());
        EXPECT_EQ(c.level, packer.CalcFrameEnergy(samples.get(), c.samples.size()));
    }
    EXPECT_EQ(0u, packer.CalcFrameEnergy(nullptr, 160));
}

// Every case starts with a fresh packetiser, makes one call that must return -1, then packs 10
// good bytes. That packet has to carry sequence 0 and timestamp 0; had the refused call advanced
// the counters, it would show 1 and one block.
TEST(CAudioPkt, RefusedPackingLogsAndLeavesTheCountersAlone) {
    const std::vector<short> samples(640, 100);
    const char coded[4096] = {};
    struct Case {
        const char* name;
        int codec;
        std::function<int(IBrnAudioPkt&)> call;
    } cases[] = {
        {"PackEncode without samples", 46,
         [&](IBrnAudioPkt& p) {
             RTPPacket packet(336);
             return p.PackEncode(nullptr, 320, kSsrc, &packet);
         }},
        {"PackEncode without packet", 46,
         [&](IBrnAudioPkt& p) { return p.PackEncode(samples.data(), 320, kSsrc, nullptr); }},
        {"PackEncode of a negative count", 46,
         [&](IBrnAudioPkt& p) {
             RTPPacket packet(336);
             return p.PackEncode(samples.data(), -1, kSsrc, &packet);
         }},
        {"PackEncode into 15 bytes", 46,
         [&](IBrnAudioPkt& p) {
             RTPPacket packet(15);
             return p.PackEncode(samples.data(), 320, kSsrc, &packet);
         }},
        {"PackEncode of fewer samples than G.711 takes", 45,
         [&](IBrnAudioPkt& p) {
             RTPPacket packet(336);
             return p.PackEncode(samples.data(), 319, kSsrc, &packet);
         }},
        {"PackEncode of fewer samples than speex takes", 42,
         [&](IBrnAudioPkt& p) {
             RTPPacket packet(656);
             return p.PackEncode(samples.data(), 639, kSsrc, &packet);
         }},
        {"PackEncode of fewer samples than codec 40 takes", 40,
         [&](IBrnAudioPkt& p) {
             RTPPacket packet(36);
             return p.PackEncode(samples.data(), 159, kSsrc, &packet);
         }},
        {"PackData without bytes", 45,
         [&](IBrnAudioPkt& p) {
             RTPPacket packet(26);
             return p.PackData(nullptr, 10, kSsrc, &packet);
         }},
        {"PackData without packet", 45,
         [&](IBrnAudioPkt& p) { return p.PackData(coded, 10, kSsrc, nullptr); }},
        {"PackData of a negative length", 45,
         [&](IBrnAudioPkt& p) {
             RTPPacket packet(26);
             return p.PackData(coded, -1, kSsrc, &packet);
         }},
        {"PackData into a packet a byte too small", 45,
         [&](IBrnAudioPkt& p) {
             RTPPacket packet(25);
             return p.PackData(coded, 10, kSsrc, &packet);
         }},
        {"PackData of more than the length word holds", 42,
         [&](IBrnAudioPkt& p) {
             // The packet is large enough on purpose. The length has 12 bits in the word, at most
             // 4095, and 4096 would spill into the bits above.
             RTPPacket packet(16 + 4096);
             return p.PackData(coded, 4096, kSsrc, &packet);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto packetiser = Make(c.codec);
        // Set up after Make, so that it holds what the refused call logs and nothing from
        // creation.
        LogCapture log;
        EXPECT_EQ(-1, c.call(*packetiser));
        EXPECT_TRUE(log.InfoHas("refused")) << log.Info();
        RTPPacket packet(26);
        ASSERT_EQ(26, packetiser->PackData(coded, 10, kSsrc, &packet));
        EXPECT_EQ(0u, AudioPacketFields(packet).Sequence());
        EXPECT_EQ(0u, AudioPacketFields(packet).Timestamp());
    }
}

// Unlike the 15-byte case above, header and word fit here and the samples suffice, but each codec
// yields more than 10 coded bytes. A refusal inside EncodeData, such as the -2 of TwentyByteCoder,
// has to reach the caller as -1.
TEST(CAudioPkt, PackEncodeIntoAPacketTooSmallForTheCodedBlockFails) {
    for (int codec : {40, 45, 46, 42}) {
        SCOPED_TRACE(codec);
        auto packetiser = Make(codec);
        const std::vector<short> samples(640, 1000);
        RTPPacket packet(16 + 10);  // room for the word and 10 coded bytes
        EXPECT_EQ(-1, packetiser->PackEncode(samples.data(), 640, kSsrc, &packet));
    }
}

// UnPackData finds the word behind the whole header, CSRC list included, takes the low 12 bits as
// length and compares it with the bytes that follow. 0x3002 therefore means 2, and 0x0003 with two
// bytes behind it gives -1. With 0x8F the 15 CSRCs put the header at 12 + 60 = 72 bytes, past the
// 18 given.
TEST(CAudioPkt, UnPackDataTrustsNoLengthBeyondThePacket) {
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        int result;
    } cases[] = {
        {"length of the payload",
         {0x80, 46, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x02, 0, 100, 'a', 'b'},
         2},
        {"empty payload", {0x80, 46, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0, 100}, 0},
        {"play slot in the top bits",
         {0x80, 46, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x30, 0x02, 0, 100, 'a', 'b'},
         2},
        {"length a byte beyond the payload",
         {0x80, 46, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x03, 0, 100, 'a', 'b'},
         -1},
        {"longest length",
         {0x80, 46, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0F, 0xFF, 0, 100, 'a', 'b'},
         -1},
        {"15 bytes", {0x80, 46, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0}, -1},
        {"CSRC list past the size",
         {0x8F, 46, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0, 100, 'a', 'b'},
         -1},
        {"word behind a CSRC",
         {0x81, 46, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9, 9, 0x00, 0x01, 0, 100, 'a'},
         1},
    };
    auto packetiser = Make(46);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RTPPacket packet(c.bytes.data(), static_cast<int>(c.bytes.size()));
        // The dots show that a refused read leaves the output untouched; 8 bytes are enough, since
        // no accepted case has more than two.
        std::vector<char> out(8, '.');
        EXPECT_EQ(c.result, packetiser->UnPackData(&packet, 0, out.data()));
        if (c.result > 0) {
            EXPECT_EQ('a', out[0]);
        } else if (c.result < 0) {
            EXPECT_EQ(std::string(8, '.'), std::string(out.begin(), out.end()));
        }
    }
    RTPPacket packet(26);
    char out[10];
    EXPECT_EQ(-1, packetiser->UnPackData(nullptr, 0, out));
    EXPECT_EQ(-1, packetiser->UnPackData(&packet, 0, nullptr));
    EXPECT_EQ(-1, packetiser->UnPackData(&packet, -1, out));
}
