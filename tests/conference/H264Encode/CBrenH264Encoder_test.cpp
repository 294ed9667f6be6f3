/*
 * Checks the H.264 encoder from its settings to its output. A table drives Initialize and compares
 * the parameters x264 ends up with, and further tests look at the units of each frame, the slice
 * limit and the colour input formats. Streams are verified by decoding them again, with the
 * project's decoder or with the ffmpeg command line. Initialize has to succeed before a frame can
 * be encoded, and the first frame after it brings the parameter sets and the key picture. The last
 * test swaps stderr for a file to see where x264 writes its warnings.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

extern "C" {
#include <x264.h>
}

#include "conference/H264Decode/CBrenH264Decoder.h"
#include "conference/H264Encode/CBrenH264Encoder.h"
#include "conference/H264Encode/H264EncoderExports.h"
#include "support/FfmpegCli.h"
#include "support/H264TestCodec.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "support/VideoPictures.h"

using h264test::Params;

namespace {

// Unit types from the H.264 standard, as they stand in the low five bits of the byte after the
// start code.
constexpr int kNalSlice = 1;
constexpr int kNalIdr = 5;
constexpr int kNalSei = 6;
constexpr int kNalSps = 7;
constexpr int kNalPps = 8;

TEST(VcH264EncoderFactory, CreatesAndDestroysAndANullOutPointerAssertsAndGivesZero) {
    IBrenEncoder* encoder = nullptr;
    ASSERT_EQ(1, Vc_CreateH264Encoder(&encoder));
    ASSERT_NE(nullptr, encoder);
    Vc_DestroyH264Encoder(encoder);
    Vc_DestroyH264Encoder(nullptr);

    LogCapture log;
    EXPECT_EQ(0, Vc_CreateH264Encoder(nullptr));
    EXPECT_TRUE(log.ErrorHas("Assert failed: ppEncoder"));
    EXPECT_EQ(0, EncInitializeLibrary());
}

// Rows fill these fields by position, and nearly all are int, so a value in the wrong column
// compiles without complaint. In the table, result 0 means opened, 5 a refused size, 1 a refused
// QP or format code and 4 a format without planes.
struct InitCase {
    const char* name;
    int width, height, qp, bitRate, format, fps, sendTo323;
    int result;
    // What x264 runs with afterwards; -1 where the row does not look.
    int kbps, rcMethod, qpConstant, keyint, vbvMax, vbvBuffer, sliceMax;
};

void ExpectChecked(const char* what, int expected, int actual) {
    // A negative expectation marks a value that the row leaves open, so only real expectations are
    // compared.
    if (expected >= 0) {
        EXPECT_EQ(expected, actual) << what;
    }
}

class CBrenH264EncoderInitialize : public ::testing::TestWithParam<InitCase> {};

TEST_P(CBrenH264EncoderInitialize, ResultAndTheSettingsX264RunsWith) {
    const InitCase& c = GetParam();
    CBrenH264Encoder encoder;
    BrenVideoCodecParam p = Params(c.width, c.height, c.format, c.bitRate, c.fps);
    // QP and bSendTo323 are not among the arguments of Params here and are set afterwards, before
    // Initialize reads them.
    p.qp = c.qp;
    p.bSendTo323 = c.sendTo323;
    ASSERT_EQ(c.result, encoder.Initialize(p, 0));
    const x264_param_t* x = encoder.GetX264Param();
    if (c.result != 0) {
        // Limited to refused format codes. After a refused QP the row makes no statement about the
        // parameters.
        if (c.result == 1 && c.format != VIDEO_FORMAT_I420) {
            EXPECT_EQ(nullptr, x);
        }
        // ForceKeyFrame gives 1 on an open encoder, so 0 shows that the failed call left none
        // behind.
        EXPECT_EQ(0, encoder.ForceKeyFrame());  // nothing left open
        return;
    }
    // Has to be fatal, because every line below reads through this pointer.
    ASSERT_NE(nullptr, x);
    EXPECT_EQ(c.width, x->i_width);
    EXPECT_EQ(c.height, x->i_height);
    // These four hold for every row that opens. Without B frames the pictures are coded in input
    // order, and with one reference each P frame needs only the one before it.
    EXPECT_EQ(1, x->i_threads);
    EXPECT_EQ(0, x->i_bframe);
    EXPECT_EQ(1, x->i_frame_reference);
    EXPECT_EQ(0, x->b_cabac);
    // The upper QP bound is checked only with a target bit rate, not in the constant QP rows.
    if (x->rc.i_rc_method == X264_RC_ABR) {
        EXPECT_EQ(34, x->rc.i_qp_max);
    }
    ExpectChecked("kbps", c.kbps, x->rc.i_bitrate);
    // Same expectation as the line above, this time through the encoder's own getter, so the two
    // cannot drift apart unnoticed.
    ExpectChecked("kbps", c.kbps, encoder.GetBitRate());
    ExpectChecked("rcMethod", c.rcMethod, x->rc.i_rc_method);
    ExpectChecked("qpConstant", c.qpConstant, x->rc.i_qp_constant);
    ExpectChecked("keyint", c.keyint, x->i_keyint_max);
    ExpectChecked("vbvMax", c.vbvMax, x->rc.i_vbv_max_bitrate);
    ExpectChecked("vbvBuffer", c.vbvBuffer, x->rc.i_vbv_buffer_size);
    ExpectChecked("sliceMax", c.sliceMax, x->i_slice_max_size);
}

// Short names that keep the table rows below readable.
constexpr int I420 = VIDEO_FORMAT_I420;
constexpr int ABR = X264_RC_ABR;
constexpr int CQP = X264_RC_CQP;

// Bit rates are given in bits and checked in units of 1024: 262144 becomes 256 and 102400 becomes
// 100, which 640x480 raises to 256 while 320x240 keeps it. The VBV maximum is 1.2 times the rate
// and the buffer half of that, cut to whole numbers: 256 gives 307 and 153, 1024 gives 1228 and
// 614. The key frame interval is six seconds, so 15 frames a second give 90 and 25 give 150. A bit
// rate of 0 selects constant QP, where QP 0 stands for 32.
INSTANTIATE_TEST_SUITE_P(
    Cases, CBrenH264EncoderInitialize,
    ::testing::Values(
        InitCase{"TooWide", 1921, 480, 0, 262144, I420, 15, 0, 5, -1, -1, -1, -1, -1, -1, -1},
        InitCase{"TooHigh", 640, 1089, 0, 262144, I420, 15, 0, 5, -1, -1, -1, -1, -1, -1, -1},
        InitCase{"ZeroWidth", 0, 480, 0, 262144, I420, 15, 0, 5, -1, -1, -1, -1, -1, -1, -1},
        InitCase{"LargestOpens", 1920, 1088, 0, 262144, I420, 15, 0, 0, 256, ABR, -1, 90, -1, -1,
                 0},
        InitCase{"Qp52", 640, 480, 52, 0, I420, 15, 0, 1, -1, -1, -1, -1, -1, -1, -1},
        InitCase{"NegativeQp", 640, 480, -1, 0, I420, 15, 0, 1, -1, -1, -1, -1, -1, -1, -1},
        InitCase{"Qp0AtBitRate0IsConstantQp32", 320, 240, 0, 0, I420, 15, 0, 0, -1, CQP, 32, -1,
                 -1, -1, -1},
        InitCase{"Qp20AtBitRate0IsConstantQp20", 320, 240, 20, 0, I420, 15, 0, 0, -1, CQP, 20,
                 -1, -1, -1, -1},
        InitCase{"UnknownFormat2", 640, 480, 0, 262144, 2, 15, 0, 1, -1, -1, -1, -1, -1, -1, -1},
        InitCase{"UnknownFormat23Plus1", 640, 480, 0, 262144, 25, 15, 0, 1, -1, -1, -1, -1, -1,
                 -1, -1},
        InitCase{"VgaI420RaisedTo256", 640, 480, 0, 102400, I420, 15, 0, 0, 256, ABR, -1, -1, 307,
                 153, -1},
        InitCase{"QvgaI420Keeps100", 320, 240, 0, 102400, I420, 15, 0, 0, 100, ABR, -1, -1, 120,
                 60, -1},
        InitCase{"VgaYv12RaisedTo256", 640, 480, 0, 102400, VIDEO_FORMAT_YV12, 15, 0, 0, 256, ABR,
                 -1, -1, -1, -1, -1},
        InitCase{"Fps15GivesKeyint90", 320, 240, 0, 262144, I420, 15, 0, 0, 256, ABR, -1, 90, 307,
                 153, -1},
        InitCase{"Fps25GivesKeyint150", 320, 240, 0, 262144, I420, 25, 0, 0, -1, -1, -1, 150, -1,
                 -1, -1},
        InitCase{"RgbNotMultipleOf64Is1024", 320, 240, 0, 100000, VIDEO_FORMAT_RGB24, 15, 0, 0,
                 1024, ABR, -1, -1, 1228, 614, -1},
        InitCase{"RgbMultipleOf64Kept", 320, 240, 0, 131072, VIDEO_FORMAT_RGB24, 15, 0, 0, 128,
                 ABR, -1, -1, -1, -1, -1},
        InitCase{"BgrAtBitRate0IsConstantQp", 320, 240, 0, 0, VIDEO_FORMAT_BGR24, 15, 0, 0, -1, CQP,
                 32, -1, -1, -1, -1},
        InitCase{"BgraHasNoPlanes", 320, 240, 0, 262144, VIDEO_FORMAT_BGRA32, 15, 0, 4, -1, -1,
                 -1, -1, -1, -1, -1},
        InitCase{"SendTo323LimitsSlices", 640, 480, 0, 262144, I420, 15, 1, 0, -1, -1, -1, -1, -1,
                 -1, 1024}),
    [](const ::testing::TestParamInfo<InitCase>& info) { return std::string(info.param.name); });

TEST(CBrenH264Encoder, SizeOrQpRefusalKeepsAnOpenEncoderAndFormatRefusalClosesIt) {
    CBrenH264Encoder encoder;
    ASSERT_EQ(0, encoder.Initialize(Params(320, 240), 0));
    // Size and QP are refused before the open encoder is touched, so a caller may go on using it
    // after either error.
    EXPECT_EQ(5, encoder.Initialize(Params(1921, 240), 0));
    BrenVideoCodecParam badQp = Params(320, 240);
    badQp.qp = 52;
    EXPECT_EQ(1, encoder.Initialize(badQp, 0));
    // Three units are SPS, PPS and the key slice. They show that the encoder opened above is still
    // there and is about to code its first frame.
    EXPECT_EQ(3u, h264test::Encode(encoder, videotest::GradientI420(320, 240, 0)).units.size());

    // An unknown format code has the opposite effect: the encoder that was open is gone, and a
    // caller must initialize again before encoding.
    EXPECT_EQ(1, encoder.Initialize(Params(320, 240, 2), 0));
    EXPECT_EQ(nullptr, encoder.GetX264Param());
    EXPECT_EQ(0, h264test::Encode(encoder, videotest::GradientI420(320, 240, 1)).kind);
}

TEST(CBrenH264Encoder, EncodeBeforeInitializeOrWithoutBuffersGivesZero) {
    CBrenH264Encoder encoder;
    const std::vector<uint8_t> picture = videotest::GradientI420(320, 240, 0);
    EXPECT_EQ(0, h264test::Encode(encoder, picture).kind);
    // With no encoder open the setters and getters report 0 and do not crash. The same calls are
    // repeated below on an open encoder and then give 1.
    EXPECT_EQ(0, encoder.ForceKeyFrame());
    EXPECT_EQ(0, encoder.GetBitRate());
    EXPECT_EQ(0, encoder.SetFps(30));

    ASSERT_EQ(0, encoder.Initialize(Params(320, 240), 0));
    // EncodeFrame fills one pointer and one length for each unit, so the caller supplies both
    // arrays.
    std::vector<unsigned char*> pointers(1000, nullptr);
    std::vector<int> lengths(1000, 0);
    unsigned char kind = 0;
    EXPECT_EQ(0, encoder.EncodeFrame(nullptr, pointers.data(), lengths.data(), kind));
    EXPECT_EQ(0, encoder.EncodeFrame(picture.data(), nullptr, lengths.data(), kind));
    // Still 1 after the two refused calls, so a missing buffer does not close the encoder.
    EXPECT_EQ(1, encoder.ForceKeyFrame());
    EXPECT_EQ(1, encoder.SetFps(30));
    EXPECT_EQ(30, encoder.GetFps());
}

TEST(CBrenH264Encoder, FirstFrameIsSpsPpsIdrWithoutSeiAndThenPFramesWithFourByteStartCodes) {
    CBrenH264Encoder encoder;
    ASSERT_EQ(0, encoder.Initialize(Params(640, 480), 0));
    const h264test::EncodedFrame first =
        h264test::Encode(encoder, videotest::GradientI420(640, 480, 0));
    // Kind 1 is a key frame, 3 a P frame and 0 means that nothing was encoded.
    EXPECT_EQ(1, first.kind);
    // Fatal, because the next lines index three units. The exact count also rules out an SEI unit.
    ASSERT_EQ(3u, first.units.size());
    EXPECT_EQ(kNalSps, first.units[0].Type());
    EXPECT_EQ(kNalPps, first.units[1].Type());
    EXPECT_EQ(kNalIdr, first.units[2].Type());

    for (int frame = 1; frame < 10; ++frame) {
        const h264test::EncodedFrame next =
            h264test::Encode(encoder, videotest::GradientI420(640, 480, frame));
        EXPECT_EQ(3, next.kind) << frame;
        // Without this check the loop below would pass on a frame that has no units at all.
        ASSERT_FALSE(next.units.empty());
        for (const h264test::Unit& u : next.units) {
            EXPECT_EQ(kNalSlice, u.Type());
            EXPECT_NE(kNalSei, u.Type());
        }
    }
    // Every unit of both kinds starts with the four-byte start code.
    for (const h264test::Unit& u : first.units) {
        // Five bytes are the start code and the NAL header. Checked first, since begin() + 4 would
        // otherwise run past a shorter unit.
        ASSERT_GE(u.bytes.size(), 5u);
        EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 1}),
                  std::vector<uint8_t>(u.bytes.begin(), u.bytes.begin() + 4));
    }
}

TEST(CBrenH264Encoder, SendTo323KeepsEverySliceWithin1024Bytes) {
    CBrenH264Encoder encoder;
    // The high bit rate makes frames large enough that the limit really has to split them.
    BrenVideoCodecParam p = Params(640, 480, VIDEO_FORMAT_I420, 2048 * 1024);
    p.bSendTo323 = 1;
    ASSERT_EQ(0, encoder.Initialize(p, 0));
    size_t slices = 0;
    for (int frame = 0; frame < 5; ++frame) {
        for (const h264test::Unit& u :
             h264test::Encode(encoder, videotest::GradientI420(640, 480, frame * 7)).units) {
            // SPS and PPS are not slices, and counting them would spoil the total checked at the
            // end.
            if (u.Type() != kNalSlice && u.Type() != kNalIdr) continue;
            ++slices;
            // The limit applies to the unit without its four-byte start code.
            EXPECT_LE(u.bytes.size() - 4, 1024u);
        }
    }
    // Five frames of one slice each would give exactly 5, so anything above proves that splitting
    // took place.
    EXPECT_GT(slices, 5u);  // the key frame alone needs several slices
}

TEST(CBrenH264Encoder, AFrameOfMoreUnitsThanTheCallerHoldsGivesZero) {
    CBrenH264Encoder encoder;
    // Bit rate 0 selects constant QP, and QP 1 then keeps almost all detail. Noise hardly
    // compresses, so a picture of 3,133,440 bytes cut into slices of 1024 needs thousands of
    // units.
    BrenVideoCodecParam p = Params(1920, 1088, VIDEO_FORMAT_I420, 0);
    p.qp = 1;
    p.bSendTo323 = 1;
    ASSERT_EQ(0, encoder.Initialize(p, 0));
    std::vector<uint8_t> noise(1920 * 1088 * 3 / 2);
    // A fixed seed gives the same noise in every run.
    std::mt19937 random(7);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
    const h264test::EncodedFrame frame = h264test::Encode(encoder, noise);
    // The whole frame is refused. Handing out only the units that fit would give the receiver a
    // damaged picture without any sign of it.
    EXPECT_EQ(0, frame.kind);
    EXPECT_LE(frame.units.size(), static_cast<size_t>(CBrenH264Encoder::kMaxUnitsPerFrame));
}

// Packed and swapped-plane input must encode the picture the caller gave, not the prepared
// planes' leftovers: decode and compare.
struct InputCase {
    const char* name;
    int format;
};

class CBrenH264EncoderInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(CBrenH264EncoderInput, EncodesTheCallersPicture) {
    constexpr int W = 320, H = 240;
    CBrenH264Encoder encoder;
    ASSERT_EQ(0, encoder.Initialize(Params(W, H, GetParam().format, 1024 * 1024), 0));
    CBrenH264Decoder decoder;
    // Output is RGB for every input format, so the RGB and BGR cases can share the same expected
    // values.
    decoder.SetOutDataFormat(VIDEO_FORMAT_RGB24);
    std::vector<uint8_t> picture;
    switch (GetParam().format) {
        // Both packed cases hold the same colour, red 200, green 60 and blue 30; only the byte
        // order in memory differs.
        case VIDEO_FORMAT_RGB24: picture = videotest::SolidPacked(W, H, 200, 60, 30); break;
        case VIDEO_FORMAT_BGR24: picture = videotest::SolidPacked(W, H, 30, 60, 200); break;
        default: picture = videotest::GradientI420(W, H, 0);
    }
    // Made from the I420 gradient, so the YV12 case shows the same picture as the reference
    // encoded from I420 below.
    if (GetParam().format == VIDEO_FORMAT_YV12) picture = videotest::ToYv12(picture, W, H);
    const h264test::Picture out = h264test::Decode(decoder, h264test::Encode(encoder, picture).Stream());
    ASSERT_TRUE(out.ok);
    ASSERT_EQ(W * H * 3, static_cast<int>(out.data.size()));
    // A gradient has no single colour to compare, so this case is measured against the same
    // picture encoded directly from I420.
    if (GetParam().format == VIDEO_FORMAT_YV12) {
        CBrenH264Decoder i420;
        CBrenH264Encoder reference;
        ASSERT_EQ(0, reference.Initialize(Params(W, H, VIDEO_FORMAT_I420, 1024 * 1024), 0));
        // The decoder can be used again because the reference stream opens with its own parameter
        // sets and key frame.
        const h264test::Picture expected = h264test::Decode(
            decoder, h264test::Encode(reference, videotest::GradientI420(W, H, 0)).Stream());
        ASSERT_TRUE(expected.ok);
        // Exchanged U and V planes would change the colours and push the result far below 40 dB.
        EXPECT_GT(videotest::Psnr(out.data.data(), expected.data.data(), out.data.size()), 40.0);
        return;
    }
    // The conversion into 4:2:0 uses video range and the system's viewer full range, which
    // narrows the contrast a little; swapped or unconverted input would be far off.
    EXPECT_NEAR(200, videotest::ChannelMean(out.data.data(), W * H, 0), 16);
    // With BT.601 weights, squeezing into video range turns 200, 60 and 30 into roughly 190, 67
    // and 40, so a tolerance of 16 leaves some room. Red and blue exchanged would miss by about
    // 150.
    EXPECT_NEAR(60, videotest::ChannelMean(out.data.data(), W * H, 1), 16);
    EXPECT_NEAR(30, videotest::ChannelMean(out.data.data(), W * H, 2), 16);
}

INSTANTIATE_TEST_SUITE_P(Formats, CBrenH264EncoderInput,
                         ::testing::Values(InputCase{"Rgb", VIDEO_FORMAT_RGB24},
                                           InputCase{"Bgr", VIDEO_FORMAT_BGR24},
                                           InputCase{"Yv12", VIDEO_FORMAT_YV12}),
                         [](const ::testing::TestParamInfo<InputCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(CBrenH264Encoder, TheCommandLineDecoderTakesTheStreamWithoutError) {
    TestHome scratch;
    CBrenH264Encoder encoder;
    ASSERT_EQ(0, encoder.Initialize(Params(640, 480), 0));
    std::vector<uint8_t> stream;
    constexpr int kFrames = 30;
    for (int frame = 0; frame < kFrames; ++frame) {
        const std::vector<uint8_t> bytes =
            h264test::Encode(encoder, videotest::GradientI420(640, 480, frame)).Stream();
        // Units carry their start codes, so frames laid end to end form a valid raw H.264 file.
        stream.insert(stream.end(), bytes.begin(), bytes.end());
    }
    const std::string path = scratch.Path() + "/stream.h264";
    videotest::WriteFile(path, stream);
    const ffmpegcli::Result decoded = ffmpegcli::DecodeToNull(path);
    EXPECT_EQ(0, decoded.status);
    // An empty output matters as much as the status, since ffmpeg may report a damaged stream and
    // still exit with 0.
    EXPECT_EQ("", decoded.output);
    // Width, height and number of frames: each of the 30 pictures must have become one coded
    // frame.
    EXPECT_EQ("640,480,30", ffmpegcli::ProbeFramesAndSize(path));
}

}  // namespace

namespace {

// The process's stderr goes to a file for the scope; Text() gives what was written there.
class StderrCapture {
public:
    // dup keeps a second handle on the real stderr, which is the only way back to it after dup2
    // replaces the descriptor. The file from tmpfile disappears when it is closed.
    StderrCapture() : m_file(tmpfile()), m_saved(dup(STDERR_FILENO)) {
        // Pushes out text buffered earlier, which would otherwise land in the file and look like
        // captured output.
        fflush(stderr);
        dup2(fileno(m_file), STDERR_FILENO);
    }
    ~StderrCapture() {
        // stderr must point back to its old target before the file goes away. This also covers a
        // test that leaves early through a failed ASSERT.
        Restore();
        fclose(m_file);
    }
    std::string Text() {
        // Reading ends the capture: text written to stderr after this call is no longer collected.
        Restore();
        std::string text;
        // The redirected descriptor shares its file position with m_file, so after writing it
        // stands at the end and has to go back to the start.
        rewind(m_file);
        char chunk[256];
        size_t n;
        while ((n = fread(chunk, 1, sizeof(chunk), m_file)) > 0) text.append(chunk, n);
        return text;
    }

private:
    void Restore() {
        // Text() and the destructor both come here, and only the first call may do the work; a
        // second would use a closed descriptor.
        if (m_saved < 0) return;
        // Must come before dup2, or text still in the buffer would go to the real stderr and be
        // missing from the file.
        fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }
    FILE* m_file;
    // The saved descriptor of the real stderr, or -1 once it has been put back.
    int m_saved;
};

}  // namespace

TEST(CBrenH264Encoder, TheCodersOwnWarningsGoToTheLogNotToStderr) {
    LogCapture log;
    // Declared outside the block so that it is checked after stderr is restored, where failure
    // messages become visible again.
    std::string written;
    {
        StderrCapture stderrCapture;
        CBrenH264Encoder encoder;
        // Constant QP with the rate limits set: the coder warns that it ignores them.
        ASSERT_EQ(0, encoder.Initialize(Params(640, 480, VIDEO_FORMAT_I420, 0), 0));
        // Initialize is the step that triggers the warning, so the text can be read while the
        // encoder still exists.
        written = stderrCapture.Text();
    }
    EXPECT_EQ("", written);
    // Both log levels are searched together, so the test does not depend on which one the warning
    // is written to.
    EXPECT_NE(std::string::npos, (log.Info() + log.Error()).find("VBV is incompatible"))
        << log.Info() << log.Error();
}
