/*
 * Checks mu-law and A-law coding of 16-bit samples in both directions. One table row per law holds
 * its encoder, its decoder, its ffmpeg format name and a rule for the largest error a code may
 * have; the tests run on these rows, through one-sample wrappers or with whole buffers. Exact
 * values are pinned first, then round trips from codes and from samples, then empty input. The
 * last test asks ffmpeg, because a round trip alone would not notice an encoder and a decoder that
 * share the same mistake.
 */
#include "thirdparty/g711/g711.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/RawAudioFiles.h"

namespace {

struct Law {
    const char* name;
    void (*encode)(unsigned char*, const short*, unsigned int);
    void (*decode)(short*, const unsigned char*, unsigned int);
    const char* ffmpegFormat;
    // The width of the quantisation interval that holds a code, in 16-bit units.
    int (*step)(unsigned char code);
};

// The order matters: some tests take mu-law as kLaws[0] and A-law as kLaws[1], and DecodeCase
// stores that index. A mu-law code is stored inverted, hence the ~ in its step: 0xFF gives 8 << 0
// = 8 and 0x00 gives 8 << 7 = 1024.
const Law kLaws[] = {
    {"mu-law", g711_ulaw_encode, g711_ulaw_decode, "mulaw",
     [](unsigned char code) { return 8 << (((~code) >> 4) & 7); }},
    {"A-law", g711_alaw_encode, g711_alaw_decode, "alaw",
     [](unsigned char code) {
         // A-law inverts every other bit, so the XOR must come before the segment is read.
         // Segments 0 and 1 share the step 16: 0xD5 lies in segment 0 and gives 16, 0xAA lies in
         // segment 7 and gives 16 << 6 = 1024.
         int segment = ((code ^ 0x55) >> 4) & 7;
         return 16 << (segment > 1 ? segment - 1 : 0);
     }},
};

unsigned char Encode(const Law& law, short sample) {
    unsigned char code = 0;
    law.encode(&code, &sample, 1);
    return code;
}

short Decode(const Law& law, unsigned char code) {
    short sample = 0;
    law.decode(&sample, &code, 1);
    return sample;
}

std::vector<unsigned char> AllCodes() {
    std::vector<unsigned char> codes(256);
    for (int i = 0; i < 256; ++i) codes[i] = static_cast<unsigned char>(i);
    return codes;
}

}  // namespace

TEST(G711, FixedPointsOfBothLaws) {
    struct Case {
        short sample;
        unsigned char ulaw, alaw;
    } encodes[] = {
        {0, 0xFF, 0xD5},     {1, 0xFF, 0xD5},
        {2, 0xFF, 0xD5},     {3, 0xFF, 0xD5},  // the two lowest bits never count
        {32767, 0x80, 0xAA}, {-32768, 0x00, 0x2A},
    };
    for (const Case& c : encodes) {
        SCOPED_TRACE(c.sample);
        EXPECT_EQ(c.ulaw, Encode(kLaws[0], c.sample));
        EXPECT_EQ(c.alaw, Encode(kLaws[1], c.sample));
    }
    // A-law has no code for exact zero: 0xD5, which stands for the samples 0 to 3 above, decodes
    // to 8.
    struct DecodeCase {
        int law;
        unsigned char code;
        short sample;
    } decodes[] = {
        {0, 0x00, -32124}, {0, 0x7F, 0},  {0, 0xFF, 0}, {0, 0x80, 32124},
        {1, 0x00, -5504},  {1, 0x55, -8}, {1, 0xD5, 8}, {1, 0xAA, 32256},
    };
    for (const DecodeCase& c : decodes) {
        SCOPED_TRACE(testing::Message() << kLaws[c.law].name << " " << int(c.code));
        EXPECT_EQ(c.sample, Decode(kLaws[c.law], c.code));
    }
}

TEST(G711, DecodingThenEncodingGivesBackEveryCode) {
    for (const Law& law : kLaws) {
        for (int code = 0; code < 256; ++code) {
            SCOPED_TRACE(testing::Message() << law.name << " " << code);
            // mu-law has two codes for silence; 0x7F (negative zero) comes back as 0xFF.
            int expected = std::string(law.name) == "mu-law" && code == 0x7F ? 0xFF : code;
            EXPECT_EQ(expected, Encode(law, Decode(law, static_cast<unsigned char>(code))));
        }
    }
}

TEST(G711, AlawCodesOfOppositeMultiplesOfFourDifferOnlyInTheSignBit) {
    // The range ends at 32764, the largest multiple of four in a short; -32768 is left out as it
    // has no positive partner.
    for (int x = 4; x <= 32764; x += 4) {
        unsigned char positive = Encode(kLaws[1], static_cast<short>(x));
        unsigned char negative = Encode(kLaws[1], static_cast<short>(-x));
        ASSERT_EQ(0x80, positive ^ negative) << x;
    }
}

TEST(G711, EverySampleComesBackWithinOneStepOfItsSegment) {
    std::vector<short> samples(65536);
    for (int i = 0; i < 65536; ++i) samples[i] = static_cast<short>(i - 32768);
    for (const Law& law : kLaws) {
        SCOPED_TRACE(law.name);
        std::vector<unsigned char> codes(samples.size());
        std::vector<short> back(samples.size());
        law.encode(codes.data(), samples.data(), samples.size());
        law.decode(back.data(), codes.data(), codes.size());
        int worst = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            // The subtraction is done in int, so it cannot overflow a short. At the upper end
            // mu-law turns 32767 into 0x80 and that into 32124, an error of 643 against a step of
            // 1024.
            int error = std::abs(back[i] - samples[i]);
            ASSERT_LE(error, law.step(codes[i])) << "sample " << samples[i];
            if (error > worst) worst = error;
        }
        // 65536 samples share 256 codes, so some error must appear; a worst of 0 would mean that
        // nothing was measured.
        EXPECT_GT(worst, 0);
    }
}

TEST(G711, ACountOfZeroWritesNothing) {
    for (const Law& law : kLaws) {
        SCOPED_TRACE(law.name);
        const short pcm[2] = {1000, -1000};
        unsigned char codes[2] = {0x11, 0x22};
        law.encode(codes, pcm, 0);
        EXPECT_EQ(0x11, codes[0]);
        const unsigned char in[2] = {0x00, 0x80};
        // Decoding 0x00 would give -32124 or -5504, so a stray write cannot pass for 77.
        short out[2] = {77, 88};
        law.decode(out, in, 0);
        EXPECT_EQ(77, out[0]);
        // Null buffers too, as nothing is touched.
        law.encode(nullptr, nullptr, 0);
        law.decode(nullptr, nullptr, 0);
    }
}

// The decoding of every code must match an independent decoder's, the ffmpeg command line's.
TEST(G711, DecodingEqualsTheFfmpegDecoderForEveryCode) {
    ASSERT_TRUE(HasTool("ffmpeg")) << "the ffmpeg command is missing: run scripts/setup.sh";
    const std::string codesPath = ScratchPath("codes.raw");
    const std::vector<unsigned char> codes = AllCodes();
    // Byte i of the file is code i, so sample i of either decoder's output belongs to that code.
    WriteBytes(codesPath, codes.data(), codes.size());
    for (const Law& law : kLaws) {
        SCOPED_TRACE(law.name);
        const std::string pcmPath = ScratchPath(std::string(law.ffmpegFormat) + ".s16le");
        const std::string command = std::string("ffmpeg -nostdin -v error -y -f ") +
                                    law.ffmpegFormat + " -ar 8000 -ac 1 -i " + codesPath +
                                    " -f s16le -acodec pcm_s16le " + pcmPath;
        ASSERT_TRUE(RunTool(command)) << command;
        const std::vector<short> theirs = ReadS16le(pcmPath);
        // The loop below reads 256 entries, so a shorter result has to end the test here.
        ASSERT_EQ(256u, theirs.size());
        std::vector<short> ours(256);
        law.decode(ours.data(), codes.data(), codes.size());
        for (int i = 0; i < 256; ++i) EXPECT_EQ(theirs[i], ours[i]) << "code " << i;
    }
}
