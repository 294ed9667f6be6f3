/*
 * Pins down the contract that the speex encoder and decoder share. Create picks a frame size from
 * the sample rate and works once per object; Encode and Decode either hand out a result or return
 * false with pointer and length cleared. One encoded frame is passed on to the decoder to show
 * that the two fit together.
 */
#include "conference/VoiceEngineWrapper/CSpeexEncoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "conference/VoiceEngineWrapper/CSpeexDecoder.h"

namespace {

TEST(CSpeexCoders, CreatePicksTheModeByRateAndRefusesASecondCreate) {
    struct Row {
        int rate;
        bool created;
        int frameSize;
    };
    // The rows sit on both sides of each limit: 160 samples up to 12500 Hz, 320 up to 25000, 640
    // up to 48000, and refusal above that.
    const Row rows[] = {{8000, true, 160},  {12500, true, 160}, {12501, true, 320},
                        {16000, true, 320}, {25000, true, 320}, {32000, true, 640},
                        {48000, true, 640}, {48001, false, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rate);
        CSpeexEncoder encoder;
        _SpeexEncConfig encoding = {row.rate, 8, 6};
        ASSERT_EQ(encoder.Create(&encoding), row.created);
        EXPECT_EQ(encoder.FrameSize(), row.frameSize);
        // After a success this fails because the coder exists already; in the 48001 row the rate
        // is simply refused again.
        EXPECT_FALSE(encoder.Create(&encoding));
        CSpeexDecoder decoder;
        _SpeexDecConfig decoding = {row.rate, 1};
        ASSERT_EQ(decoder.Create(&decoding), row.created);
        EXPECT_EQ(decoder.FrameSize(), row.frameSize);
        EXPECT_FALSE(decoder.Create(&decoding));
    }
    CSpeexEncoder encoder;
    EXPECT_FALSE(encoder.Create(nullptr));
    CSpeexDecoder decoder;
    EXPECT_FALSE(decoder.Create(nullptr));
}

TEST(CSpeexCoders, EncodeAndDecodeRefuseEmptyInputAndClearTheirOutput) {
    CSpeexEncoder encoder;
    _SpeexEncConfig encoding = {16000, 8, 6};
    ASSERT_TRUE(encoder.Create(&encoding));
    std::vector<unsigned char> pcm(640, 0);
    // Both outputs start with other values, so finding null and 0 shows that the refusal cleared
    // them.
    unsigned char* out = pcm.data();
    unsigned long length = 5;
    EXPECT_FALSE(encoder.Encode(nullptr, 640, out, length));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(length, 0u);
    EXPECT_FALSE(encoder.Encode(pcm.data(), 0, out, length));
    // Less than a frame would be read past its end.
    EXPECT_FALSE(encoder.Encode(pcm.data(), 320, out, length));
    ASSERT_TRUE(encoder.Encode(pcm.data(), 640, out, length));
    EXPECT_GT(length, 0u);

    CSpeexDecoder decoder;
    _SpeexDecConfig decoding = {16000, 1};
    ASSERT_TRUE(decoder.Create(&decoding));
    unsigned char* samples = pcm.data();
    unsigned long bytes = 9;
    EXPECT_FALSE(decoder.Decode(nullptr, 10, samples, bytes));
    EXPECT_EQ(samples, nullptr);
    EXPECT_EQ(bytes, 0u);
    // Takes the frame out of the encoder's buffer into storage the test owns.
    std::vector<unsigned char> frame(out, out + length);
    ASSERT_TRUE(decoder.Decode(frame.data(), frame.size(), samples, bytes));
    // One frame of 320 samples at two bytes each.
    EXPECT_EQ(bytes, 640u);
}

}  // namespace
