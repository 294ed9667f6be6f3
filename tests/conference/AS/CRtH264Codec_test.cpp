/*
 * Checks the codec's picture format and its rules for accepting frames. Streams come from a
 * separate encoder through SolidKeyFrame, go through Decode, and the resulting RGB rows are
 * sampled at a few points, with a tolerance since H.264 coding is lossy. Initialize has to come
 * first because it sets the picture size and so the size of the output. The last test runs the
 * codec's own encoder and feeds its stream to a second codec.
 */
#include "conference/AS/CRtH264Codec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "support/H264TestCodec.h"
#include "support/VideoPictures.h"

namespace {

// One key frame of a solid RGB picture, as a sharer's encoder makes it.
std::vector<uint8_t> SolidKeyFrame(int aWidth, int aHeight, uint8_t aR, uint8_t aG, uint8_t aB) {
    CBrenH264Encoder encoder;
    EXPECT_EQ(0, encoder.Initialize(h264test::Params(aWidth, aHeight, VIDEO_FORMAT_RGB24), 1));
    const h264test::EncodedFrame frame =
        h264test::Encode(encoder, videotest::SolidPacked(aWidth, aHeight, aR, aG, aB));
    EXPECT_EQ(1, frame.kind);
    return frame.Stream();
}

// aKey is what the caller claims about the frame, which lets a test pass a real key frame as an
// ordinary one. The final 1 asks for decoding; 0 would copy the bytes instead. aOut points to
// memory of the codec, so nothing is freed here.
bool Decode(CRtH264Codec& aCodec, const std::vector<uint8_t>& aStream, int aKey, char*& aOut,
            int& aLength) {
    unsigned int flags = 0;
    return aCodec.DecodeFromH264Tag(&aOut, aLength, &flags,
                                    reinterpret_cast<const char*>(aStream.data()),
                                    static_cast<int>(aStream.size()), aKey, 1);
}

}  // namespace

TEST(CRtH264Codec, RowsArePaddedByThePixelsShortOfAMultipleOfFour) {
    struct Case {
        int width, rowBytes;
    };
    // The padding is one byte for each missing pixel, not what would align the bytes: 1365 is 3
    // short of 1368, giving 4095 + 3 = 4098, and a width of 1 gives 6.
    for (const Case& c : {Case{1366, 4098 + 2}, Case{1280, 3840}, Case{1365, 4095 + 3},
                          Case{1, 3 + 3}, Case{4, 12}}) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(c.rowBytes, CRtH264Codec::RowBytes(c.width));
    }
}

TEST(CRtH264Codec, ADecodedPictureComesAsPaddedRgbRowsOfTheAnnouncedSize) {
    struct Case {
        int width, height;
    };
    for (const Case& c : {Case{1366, 768}, Case{1280, 720}, Case{66, 48}}) {
        SCOPED_TRACE(c.width);
        CRtH264Codec codec;
        ASSERT_EQ(0, codec.Initialize(0, 0, 0, 0, c.width, c.height));
        char* out = nullptr;
        int length = 0;
        ASSERT_TRUE(Decode(codec, SolidKeyFrame(c.width, c.height, 200, 40, 90), 1, out, length));
        const int rowBytes = CRtH264Codec::RowBytes(c.width);
        ASSERT_EQ(rowBytes * c.height, length);
        const unsigned char* rgb = reinterpret_cast<unsigned char*>(out);
        // Samples four rows, for a height of 48 rows 0, 12, 24 and 36. A wrong row length would
        // shift the later ones and show up in the colours or the padding.
        for (int y = 0; y < c.height; y += c.height / 4) {
            const unsigned char* row = rgb + y * rowBytes;
            EXPECT_NEAR(200, row[3 * (c.width / 2)], 20);
            EXPECT_NEAR(40, row[3 * (c.width / 2) + 1], 20);
            EXPECT_NEAR(90, row[3 * (c.width / 2) + 2], 20);
            for (int pad = c.width * 3; pad < rowBytes; ++pad) EXPECT_EQ(0, row[pad]);
        }
    }
}

TEST(CRtH264Codec, APictureSmallerThanAnnouncedIsReadWithinItsRowsAndTheRestIsZero) {
    CRtH264Codec codec;
    ASSERT_EQ(0, codec.Initialize(0, 0, 0, 0, 130, 100));
    char* out = nullptr;
    int length = 0;
    // The output keeps the announced 130x100 with rows of 392 bytes, whatever the stream holds.
    // The 64x48 picture fills the top left corner, so pixel 100 of row 10 and all of row 80 lie
    // outside it.
    ASSERT_TRUE(Decode(codec, SolidKeyFrame(64, 48, 250, 250, 250), 1, out, length));
    const int rowBytes = CRtH264Codec::RowBytes(130);
    ASSERT_EQ(rowBytes * 100, length);
    const unsigned char* rgb = reinterpret_cast<unsigned char*>(out);
    EXPECT_GT(rgb[10 * rowBytes + 3 * 10], 200);  // inside the picture
    EXPECT_EQ(0, rgb[10 * rowBytes + 3 * 100]);   // right of it
    EXPECT_EQ(0, rgb[80 * rowBytes + 3 * 10]);    // below it
}

TEST(CRtH264Codec, TheFirstFrameMustBeAKeyFrameThenAnyFrameIsTaken) {
    CRtH264Codec codec;
    ASSERT_EQ(0, codec.Initialize(0, 0, 0, 0, 64, 48));
    const std::vector<uint8_t> key = SolidKeyFrame(64, 48, 10, 20, 30);
    char* out = nullptr;
    int length = 0;
    // The bytes are the same in all three calls; the claim in aKey alone decides.
    EXPECT_FALSE(Decode(codec, key, 0, out, length));
    EXPECT_TRUE(Decode(codec, key, 1, out, length));
    // A new Initialize doesn't bring the demand for a key frame back: once one was taken, the next
    // frame passes without the claim.
    ASSERT_EQ(0, codec.Initialize(0, 0, 0, 0, 64, 48));
    EXPECT_TRUE(Decode(codec, key, 0, out, length));
}

TEST(CRtH264Codec, WithoutDecodingTheFrameIsCopiedAndAnOversizedOneRefused) {
    CRtH264Codec codec;
    ASSERT_EQ(0, codec.Initialize(0, 0, 0, 0, 16, 16));
    std::vector<char> frame(100, 'x');
    char* out = nullptr;
    int length = 0;
    unsigned int flags = 0;
    ASSERT_TRUE(codec.DecodeFromH264Tag(&out, length, &flags, frame.data(), 100, 1, 0));
    EXPECT_EQ(100, length);
    EXPECT_EQ(std::string(100, 'x'), std::string(out, length));
    // One byte more than the 16 * 16 * 3 = 768 bytes of the picture, which is the limit for copied
    // frames too.
    std::vector<char> large(16 * 16 * 3 + 1, 'y');
    EXPECT_FALSE(codec.DecodeFromH264Tag(&out, length, &flags, large.data(),
                                         static_cast<int>(large.size()), 1, 0));
}

TEST(CRtH264Codec, AnnouncedSizesOutsideTheBoundsAreRefused) {
    CRtH264Codec codec;
    for (int side : {0, -5, CRtH264Codec::kMaxSide + 1}) {
        SCOPED_TRACE(side);
        // Each bad value is tried as width and as height with the other side valid, so both checks
        // are proved. The limit itself is still accepted.
        EXPECT_EQ(10008, codec.Initialize(0, 0, 0, 0, side, 48));
        EXPECT_EQ(10008, codec.Initialize(0, 0, 0, 0, 64, side));
    }
    EXPECT_EQ(0, codec.Initialize(0, 0, 0, 0, CRtH264Codec::kMaxSide, 48));
}

TEST(CRtH264Codec, GreyYuvConvertsToGreyRgb) {
    // A 2x2 picture has four brightness bytes and one byte for each colour difference. With those
    // at their neutral 128 the brightness passes straight through, so 128 must not be stretched to
    // another grey.
    const unsigned char yuv[6] = {128, 128, 128, 128, 128, 128};
    unsigned char rgb[12] = {};
    CRtH264Codec::ccvt_420p_rgb888(2, 2, yuv, rgb);
    for (unsigned char value : rgb) EXPECT_EQ(128, value);
}

TEST(CRtH264Codec, AnEncodedPaddedPictureDecodesBack) {
    CRtH264Codec codec;
    ASSERT_EQ(0, codec.Initialize(1, 0, 20, 15, 66, 48));
    const int rowBytes = CRtH264Codec::RowBytes(66);
    std::vector<char> picture(rowBytes * 48, 0);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 66; ++x) {
            // Rows are written at the padded distance of 200 bytes, with the 2 padding bytes left
            // at zero, because the encoder takes the same layout that decoding produces.
            picture[y * rowBytes + 3 * x] = static_cast<char>(30);
            picture[y * rowBytes + 3 * x + 1] = static_cast<char>(160);
            picture[y * rowBytes + 3 * x + 2] = static_cast<char>(220);
        }
    char* encoded = nullptr;
    int encodedLength = 0;
    int key = 0;
    ASSERT_EQ(0, codec.EncodeToH264Tag(&encoded, &encodedLength, &key, picture.data(),
                                       static_cast<int>(picture.size()), 0));
    // The first frame has to be a key frame, or the new decoder below would refuse it.
    EXPECT_EQ(1, key);
    ASSERT_GT(encodedLength, 0);
    std::vector<uint8_t> stream(encoded, encoded + encodedLength);
    CRtH264Codec decoder;
    ASSERT_EQ(0, decoder.Initialize(0, 0, 0, 0, 66, 48));
    char* out = nullptr;
    int length = 0;
    ASSERT_TRUE(Decode(decoder, stream, 1, out, length));
    ASSERT_EQ(rowBytes * 48, length);
    const unsigned char* rgb = reinterpret_cast<unsigned char*>(out);
    EXPECT_NEAR(30, rgb[20 * rowBytes + 3 * 20], 20);
    EXPECT_NEAR(160, rgb[20 * rowBytes + 3 * 20 + 1], 20);
    EXPECT_NEAR(220, rgb[20 * rowBytes + 3 * 20 + 2], 20);
}
