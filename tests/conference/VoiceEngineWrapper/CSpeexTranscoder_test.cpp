/*
 * Feeds big-endian 16 kHz samples to CSpeexTranscoder and checks the speex RTP packets that come
 * out. Transcode collects payloads in a buffer and returns false until 640 bytes, one 20 ms frame,
 * are there; then it encodes them and returns a packet of type 110. Buffered bytes, sequence
 * number and timestamp carry over from call to call, so the order of the rows in a table matters
 * and each test makes its own transcoder.
 */
#include "conference/VoiceEngineWrapper/CSpeexTranscoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "conference/VoiceEngineWrapper/CSpeexDecoder.h"
#include "conference/VoiceEngineWrapper/CSpeexEncoder.h"
#include "support/SpeexWire.h"
#include "support/ToneAnalysis.h"

namespace {

const unsigned char kSsrc[4] = {0xDE, 0xAD, 0xBE, 0xEF};

// Gives the integer whose bytes in memory are those of kSsrc, whatever the host's byte order; the
// tests expect these bytes unswapped at offset 8 of the header.
unsigned SsrcAsStored() {
    unsigned ssrc;
    std::memcpy(&ssrc, kSsrc, 4);
    return ssrc;
}

TEST(CSpeexTranscoder, TwoTenMillisecondPayloadsMakeOnePacketCountingMilliseconds) {
    bool ok = false;
    CSpeexTranscoder transcoder(nullptr, SsrcAsStored(), ok);
    ASSERT_TRUE(ok);
    struct Row {
        bool ready;
        unsigned sequence;
        unsigned timestamp;
    };
    // A 320-byte payload is half a frame, so every second call is ready. Sequence and timestamp in
    // the other rows are placeholders that are not compared.
    const Row rows[] = {{false, 0, 0}, {true, 0, 0},  {false, 0, 0},
                        {true, 1, 20}, {false, 0, 0}, {true, 2, 40}};
    size_t at = 0;
    for (const Row& row : rows) {
        std::vector<unsigned char> payload = speexwire::TonePayload(at, 160);
        at += 160;
        unsigned char* out = nullptr;
        int length = 0;
        ASSERT_EQ(transcoder.Transcode(payload.data(), 320, out, length), row.ready);
        if (!row.ready) continue;
        ASSERT_GT(length, 12);
        EXPECT_EQ(out[0], 0x80);
        EXPECT_EQ(out[1], 110);
        EXPECT_EQ(speexwire::Sequence(out), row.sequence);
        EXPECT_EQ(speexwire::Timestamp(out), row.timestamp);
        EXPECT_EQ(std::memcmp(out + 8, kSsrc, 4), 0);
    }
}

TEST(CSpeexTranscoder, PacketsDecodeBackToTheTone) {
    bool ok = false;
    CSpeexTranscoder transcoder(nullptr, SsrcAsStored(), ok);
    ASSERT_TRUE(ok);
    CSpeexDecoder decoder;
    _SpeexDecConfig config = {16000, 1};
    ASSERT_TRUE(decoder.Create(&config));
    std::vector<int16_t> decoded;
    for (size_t block = 0; block < 100; ++block) {
        // Starting each payload where the last one ended keeps the tone continuous, as the pitch
        // and noise checks need.
        std::vector<unsigned char> payload = speexwire::TonePayload(block * 160, 160);
        unsigned char* out = nullptr;
        int length = 0;
        if (!transcoder.Transcode(payload.data(), 320, out, length)) continue;
        unsigned char* pcm = nullptr;
        unsigned long bytes = 0;
        // Skips the 12-byte RTP header; what follows is one speex frame.
        ASSERT_TRUE(decoder.Decode(out + 12, length - 12, pcm, bytes));
        ASSERT_EQ(bytes, 640u);
        const int16_t* samples = reinterpret_cast<const int16_t*>(pcm);
        decoded.insert(decoded.end(), samples, samples + 320);
    }
    // 100 payloads make 50 packets of 320 samples.
    ASSERT_EQ(decoded.size(), 16000u);
    // Measuring from sample 4000 on keeps the codec's start-up out of the result.
    double f = toneanalysis::Frequency(decoded, 4000, 8000, 16000, 400, 480);
    EXPECT_NEAR(f, 440.0, 1.0);
    EXPECT_GT(toneanalysis::SnrDb(decoded, 4000, 8000, f, 16000), 10.0);
}

// Fails every encode, as a broken speex library would.
class FailingEncoder : public CSpeexEncoder {
public:
    bool Encode(unsigned char*, unsigned long, unsigned char*& out,
                unsigned long& outLength) override {
        // Clears the outputs just as the real encoder does when it refuses.
        out = nullptr;
        outLength = 0;
        ++calls;
        return false;
    }
    int calls = 0;
};

TEST(CSpeexTranscoder, AFailedEncodeDropsItsFrameSoTheBufferNeverGrows) {
    // The pointer is handed to the transcoder and not deleted here; `calls` is read while the
    // transcoder still exists.
    FailingEncoder* encoder = new FailingEncoder();
    bool ok = false;
    CSpeexTranscoder transcoder(nullptr, SsrcAsStored(), encoder, ok);
    ASSERT_TRUE(ok);
    std::vector<unsigned char> payload = speexwire::TonePayload(0, 160);
    for (int i = 0; i < 100; ++i) {
        unsigned char* out = nullptr;
        int length = 0;
        EXPECT_FALSE(transcoder.Transcode(payload.data(), 320, out, length));
    }
    // A frame is tried on every second payload: each failure took its 640 bytes with it.
    EXPECT_EQ(encoder->calls, 50);
}

TEST(CSpeexTranscoder, PayloadsLargerThanTheBufferAreCutToWhatFits) {
    bool ok = false;
    CSpeexTranscoder transcoder(nullptr, SsrcAsStored(), ok);
    ASSERT_TRUE(ok);
    struct Row {
        int length;
        bool ready;
    };
    // 5000 bytes: 1000 are kept, a frame leaves, 360 stay. 1 odd byte is no sample.
    const Row rows[] = {{5000, true}, {1, false},  {279, false}, {1, false},
                        {2, true},    {999, true}, {0, false}};
    // 2500 samples are 5000 bytes, enough for the longest row.
    std::vector<unsigned char> payload = speexwire::TonePayload(0, 2500);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.length);
        unsigned char* out = nullptr;
        int length = 0;
        EXPECT_EQ(transcoder.Transcode(payload.data(), row.length, out, length), row.ready);
    }
}

}  // namespace
