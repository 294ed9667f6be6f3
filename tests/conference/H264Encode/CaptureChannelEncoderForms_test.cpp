// Every form of the capture channel's encoder set-up: its result and the encoder settings it
// leaves, and a picture encoded after it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "conference/H264Encode/CaptureChannel.h"
#include "support/RecordingCaptureSink.h"
#include "support/VideoPictures.h"

namespace {

struct Form {
    const char* name;
    std::function<int(CaptureChannel&, int, int, int)> setUp;
    int vbrFlag;
    int sendTo323;
};

const Form kForms[] = {
    {"five arguments",
     [](CaptureChannel& c, int w, int h, int fps) { return c.InitializeEncoder(w, h, fps, 1, 1); },
     1, 1},
    {"three arguments",
     [](CaptureChannel& c, int w, int h, int fps) { return c.InitializeEncoder(w, h, fps); }, 0, 0},
    {"record",
     [](CaptureChannel& c, int w, int h, int fps) {
         tagVIDEO_PARAMETER_SETTING setting;
         setting.width = w;
         setting.height = h;
         setting.fps = fps;
         setting.vbrFlag = 1;
         setting.sendTo323 = 0;
         return c.InitializeEncoder(setting);
     },
     1, 0},
};

struct Size {
    int width, height, result;
};

const Size kSizes[] = {{640, 480, 1},   {352, 288, 1},   {1920, 1088, 1},
                       {1921, 480, -1}, {640, 1089, -1}, {0, 0, -1}};

TEST(CaptureChannelEncoderForms, GiveTheirResultAndLeaveTheSettingsTheyWereGiven) {
    for (const Form& form : kForms) {
        for (const Size& size : kSizes) {
            RecordingCaptureSink sink;
            CaptureChannel channel(&sink);
            ASSERT_EQ(1, channel.Init());
            SCOPED_TRACE(std::string(form.name) + " " + std::to_string(size.width) + "x" +
                         std::to_string(size.height));
            EXPECT_EQ(size.result, form.setUp(channel, size.width, size.height, 15));
            const BrenVideoCodecParam& param = channel.GetCodecParam();
            EXPECT_EQ(size.width, param.width);
            EXPECT_EQ(size.height, param.height);
            EXPECT_EQ(15, param.fps);
            EXPECT_EQ(0, param.bitRate);
            EXPECT_EQ(250, param.keyFrameInterval);
            EXPECT_EQ(3, param.refeFrames);
            EXPECT_EQ(23, param.qp);
            EXPECT_EQ(23, param.inColorFormat);
            EXPECT_EQ(form.vbrFlag, param.bVBRFlag);
            EXPECT_EQ(form.sendTo323, param.bSendTo323);

            // A picture of that size goes out only with an encoder.
            if (size.width == 0) continue;
            const std::vector<uint8_t> picture =
                videotest::GradientI420(size.width, size.height, 0);
            channel.OnH264EncodeFrame(picture.data(), size.width, size.height);
            EXPECT_EQ(size.result == 1, !sink.Packets().empty());
        }
    }
}

TEST(CaptureChannelEncoderForms, AFailedSetUpLeavesNoEncoderUntilTheNextGoodOne) {
    RecordingCaptureSink sink;
    CaptureChannel channel(&sink);
    ASSERT_EQ(1, channel.Init());
    ASSERT_EQ(1, channel.InitializeEncoder(320, 240, 15));
    EXPECT_EQ(-1, channel.InitializeEncoder(4000, 240, 15));
    const std::vector<uint8_t> small = videotest::GradientI420(320, 240, 0);
    channel.OnH264EncodeFrame(small.data(), 320, 240);
    EXPECT_TRUE(sink.Packets().empty());
    ASSERT_EQ(1, channel.InitializeEncoder(320, 240, 15));
    channel.OnH264EncodeFrame(small.data(), 320, 240);
    EXPECT_FALSE(sink.Packets().empty());
}

}  // namespace
