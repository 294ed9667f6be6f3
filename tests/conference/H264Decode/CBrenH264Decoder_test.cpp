/*
 * Exercises the H.264 decoder, its colour conversion and its SPS reader, mostly by feeding it what
 * the project's own encoder produces. In the fixture, Open starts the encoder and Next encodes one
 * more gradient picture, whose stream then goes to the decoder. Open has to run before Next, and
 * the decoder needs the key frame before the P frames that build on it. Sizes that this encoder
 * refuses come from the ffmpeg command line instead.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "conference/H264Decode/CBrenH264Decoder.h"
#include "conference/H264Decode/ColorConvert.h"
#include "conference/H264Decode/H264DecoderExports.h"
#include "support/FfmpegCli.h"
#include "support/H264TestCodec.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "support/VideoPictures.h"

namespace {

constexpr int kNalSps = 7;

TEST(VcH264DecoderFactory, CreatesAndDestroysAndANullOutPointerAssertsAndGivesZero) {
    IBrenDecoder* decoder = nullptr;
    ASSERT_EQ(1, Vc_CreateH264Decoder(&decoder));
    ASSERT_NE(nullptr, decoder);
    EXPECT_EQ(1, decoder->IsKeyFrame(nullptr, 0));
    Vc_DestroyH264Decoder(decoder);
    Vc_DestroyH264Decoder(nullptr);

    LogCapture log;
    EXPECT_EQ(0, Vc_CreateH264Decoder(nullptr));
    EXPECT_TRUE(log.ErrorHas("Assert failed: ppDecoder"));
}

TEST(CBrenH264Decoder, OutputFormatsOutside1To24Become24) {
    CBrenH264Decoder decoder;
    // Each pair is the requested code and the code returned. 0 and 25 lie just outside the range,
    // 1 and 24 are its ends.
    const std::vector<std::pair<int, int>> cases = {{0, 24}, {25, 24}, {-3, 24}, {1, 1},
                                                    {24, 24}, {23, 23}};
    for (const auto& c : cases) EXPECT_EQ(c.second, decoder.SetOutDataFormat(c.first)) << c.first;
}

struct PixelCase {
    uint8_t y, u, v;
    uint8_t r, g, b;
};

TEST(ColorConvert, IntegerConversionOfOneTwoByTwoBlock) {
    // Row {100, 128, 200}: V is 72 above its midpoint of 128, so red rises by about 1.402 * 72 =
    // 100.9 to 200 and green falls by about 0.714 * 72 = 51.4 to 48. Blue depends on U, which is
    // at its midpoint, and stays 100. Fractions are cut off, and results outside 0 to 255 are
    // clamped.
    const std::vector<PixelCase> cases = {
        {128, 128, 128, 128, 128, 128}, {0, 128, 128, 0, 0, 0},      {255, 128, 128, 255, 255, 255},
        {255, 128, 255, 255, 164, 255}, {0, 0, 0, 0, 135, 0},        {16, 128, 128, 16, 16, 16},
        {100, 128, 200, 200, 48, 100},  {100, 200, 128, 100, 75, 227},
    };
    for (const PixelCase& c : cases) {
        // 2 x 2 picture: four luma samples, one U, one V.
        const uint8_t source[6] = {c.y, c.y, c.y, c.y, c.u, c.v};
        uint8_t rgb[12] = {};
        ccvt_420p_rgb888(2, 2, source, rgb);
        // One U and V pair serves the whole block, so all four pixels must come out alike.
        for (int pixel = 0; pixel < 4; ++pixel) {
            EXPECT_EQ(c.r, rgb[pixel * 3]) << int(c.y) << "," << int(c.u) << "," << int(c.v);
            EXPECT_EQ(c.g, rgb[pixel * 3 + 1]) << int(c.y) << "," << int(c.u) << "," << int(c.v);
            EXPECT_EQ(c.b, rgb[pixel * 3 + 2]) << int(c.y) << "," << int(c.u) << "," << int(c.v);
        }
    }
    // Every grey level stays grey.
    for (int y = 0; y < 256; ++y) {
        const uint8_t source[6] = {uint8_t(y), uint8_t(y), uint8_t(y), uint8_t(y), 128, 128};
        uint8_t rgb[12] = {};
        ccvt_420p_rgb888(2, 2, source, rgb);
        for (int i = 0; i < 12; ++i) ASSERT_EQ(y, rgb[i]) << y;
    }
}

class CBrenH264DecoderStream : public ::testing::Test {
protected:
    void Open(int width, int height) {
        // ASSERT_EQ needs a void function. A failure leaves Open but not the test that called it.
        ASSERT_EQ(0, encoder.Initialize(h264test::Params(width, height, VIDEO_FORMAT_I420,
                                                         1024 * 1024), 0));
    }
    h264test::EncodedFrame Next(int width, int height) {
        return h264test::Encode(encoder, videotest::GradientI420(width, height, frame++));
    }

    CBrenH264Encoder encoder;
    CBrenH264Decoder decoder;
    // Index of the picture that Next encodes; Next raises it afterwards.
    int frame = 0;
};

TEST_F(CBrenH264DecoderStream, DecodesToPackedI420CloseToTheSourceAndToRgb888) {
    Open(640, 480);
    for (int i = 0; i < 10; ++i) {
        // Built before Next is called, because Next raises frame and the source would then be one
        // picture ahead.
        const std::vector<uint8_t> source = videotest::GradientI420(640, 480, frame);
        // Even frames ask for planar output and odd ones for RGB on the same decoder, so a format
        // change has to work between P frames of a running stream.
        const bool rgb = i % 2 == 1;
        decoder.SetOutDataFormat(rgb ? VIDEO_FORMAT_RGB24 : VIDEO_FORMAT_YV12);
        const h264test::Picture picture = h264test::Decode(decoder, Next(640, 480).Stream());
        ASSERT_TRUE(picture.ok) << i;
        EXPECT_EQ(640, picture.width);
        EXPECT_EQ(480, picture.height);
        if (rgb) {
            EXPECT_EQ(921600u, picture.data.size());
            continue;
        }
        // 614400 is 640 * 480 * 2, while an I420 picture of this size fills 460800 bytes. The
        // comparison below stops at source.size().
        ASSERT_EQ(614400u, picture.data.size());
        EXPECT_GE(videotest::Psnr(source.data(), picture.data.data(), source.size()), 30.0) << i;
    }
}

TEST_F(CBrenH264DecoderStream, AnOutputCodeOtherThanI420OrRgbGivesNoPictureData) {
    Open(320, 240);
    decoder.SetOutDataFormat(VIDEO_FORMAT_I420);
    const h264test::Picture picture = h264test::Decode(decoder, Next(320, 240).Stream());
    // The decode itself succeeds, so ok alone does not tell a caller that there is picture data.
    EXPECT_TRUE(picture.ok);
    EXPECT_TRUE(picture.data.empty());
}

TEST_F(CBrenH264DecoderStream, GarbageOrAPFrameWithoutItsKeyFrameGivesNoPicture) {
    Open(320, 240);
    // The key frame is encoded and thrown away, which leaves the next frame without its reference.
    Next(320, 240);
    const std::vector<uint8_t> pFrame = Next(320, 240).Stream();
    EXPECT_FALSE(h264test::Decode(decoder, pFrame).ok);
    // A start code and a NAL header of type 5 (0x65 & 0x1F), so it looks like a key slice, but no
    // parameter sets came before it.
    const std::vector<uint8_t> garbage = {0, 0, 0, 1, 0x65, 0xFF, 0x00, 0x12, 0x34};
    EXPECT_FALSE(h264test::Decode(decoder, garbage).ok);
}

TEST_F(CBrenH264DecoderStream, ParseSpsReadsTheEncodersPictureSize) {
    for (const auto& size : std::vector<std::pair<int, int>>{{640, 480}, {320, 240}, {176, 144}}) {
        CBrenH264Encoder sized;
        ASSERT_EQ(0, sized.Initialize(h264test::Params(size.first, size.second), 0));
        const h264test::EncodedFrame first = h264test::Encode(
            sized, videotest::GradientI420(size.first, size.second, 0));
        ASSERT_EQ(kNalSps, first.units.at(0).Type());
        const std::vector<uint8_t>& sps = first.units[0].bytes;
        int width = 0, height = 0;
        // Skips five bytes, the four-byte start code and the NAL header, since ParseSPS starts at
        // the profile byte. It returns the height as well as storing it.
        EXPECT_EQ(size.second, ParseSPS(sps.data() + 5, static_cast<int>(sps.size() - 5), width,
                                        height));
        EXPECT_EQ(size.first, width);
        EXPECT_EQ(size.second, height);
    }
    int width = -1, height = -1;
    const uint8_t cut[] = {66, 0, 30};
    EXPECT_EQ(16, ParseSPS(cut, 3, width, height) + 16);  // nothing behind the level: 0
}

TEST(CBrenH264DecoderLimit, AStreamLargerThanTheSystemEncodesIsNotDecoded) {
    TestHome scratch;
    struct Case {
        const char* size;
        bool decodes;
    };
    // 1936 and 1104 are one 16-pixel macroblock above the limit. Each goes over in one direction
    // only, so both limits are tested separately.
    for (const Case& c : {Case{"1920x1088", true}, Case{"1936x1088", false},
                          Case{"1920x1104", false}}) {
        const std::string path = scratch.Path() + "/big-" + c.size + ".h264";
        const ffmpegcli::Result made = ffmpegcli::Run(
            std::string("ffmpeg -nostdin -v error -f lavfi -i testsrc2=size=") + c.size +
            ":rate=15 -frames:v 1 -c:v libx264 -tune zerolatency -threads 1 -y '" + path + "'");
        ASSERT_EQ(0, made.status) << made.output;
        // A new decoder for each size keeps the state of one stream from affecting the next.
        CBrenH264Decoder decoder;
        decoder.SetOutDataFormat(VIDEO_FORMAT_YV12);
        EXPECT_EQ(c.decodes, h264test::Decode(decoder, videotest::ReadFile(path)).ok) << c.size;
    }
}

}  // namespace
