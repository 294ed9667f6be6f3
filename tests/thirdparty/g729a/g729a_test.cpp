/*
 * Checks a G.729 encoder by decoding its output with two decoders, bcg729's and ffmpeg's. PCM is
 * cut into frames, encoded to a byte stream, decoded by both and measured against the input: a
 * tone by its frequency and noise, speech by its envelope. An encoder carries state from one frame
 * to the next, so a stream's frames must go to the same encoder in order. The output of a fresh
 * encoder is therefore the reference when two streams are interleaved or an encoder is reset.
 */
#include "thirdparty/g729a/g729a.h"

// The library's headers declare C functions without saying so.
extern "C" {
#include <bcg729/decoder.h>
}
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RawAudioFiles.h"
#include "support/SoundFixtures.h"
#include "support/ToneAnalysis.h"

namespace {

// 80 samples at 8000 Hz last 10 ms, and 10 bytes for each such frame make 8 kbit/s.
const int kFrame = 80;
const int kFrameBytes = 10;
const double kRate = 8000;

// Takes whole frames only and drops the rest: 250 samples give 3 frames, 30 bytes, and the last 10
// samples are not coded. The encoder stays the caller's and keeps its state, so a second call
// continues the stream.
std::vector<unsigned char> Encode(g729a_encoder* aEncoder, const std::vector<int16_t>& aPcm) {
    std::vector<unsigned char> bits;
    unsigned char frame[kFrameBytes];
    for (size_t at = 0; at + kFrame <= aPcm.size(); at += kFrame) {
        EXPECT_EQ(kFrameBytes, g729a_encode(aEncoder, aPcm.data() + at, frame));
        bits.insert(bits.end(), frame, frame + kFrameBytes);
    }
    return bits;
}

// A new encoder for each call means no earlier signal can influence the bits.
std::vector<unsigned char> EncodeFresh(const std::vector<int16_t>& aPcm) {
    g729a_encoder* encoder = g729a_create_encoder();
    std::vector<unsigned char> bits = Encode(encoder, aPcm);
    g729a_destroy_encoder(encoder);
    return bits;
}

// The library's own decoder, frame by frame.
std::vector<int16_t> DecodeWithLibrary(const std::vector<unsigned char>& aBits) {
    bcg729DecoderChannelContextStruct* decoder = initBcg729DecoderChannel();
    std::vector<int16_t> pcm;
    int16_t frame[kFrame];
    for (size_t at = 0; at + kFrameBytes <= aBits.size(); at += kFrameBytes) {
        // The three zeros describe an ordinary speech frame: not lost, not a silence description
        // and not an RFC 3389 payload.
        bcg729Decoder(decoder, aBits.data() + at, kFrameBytes, 0, 0, 0, frame);
        pcm.insert(pcm.end(), frame, frame + kFrame);
    }
    closeBcg729DecoderChannel(decoder);
    return pcm;
}

// ffmpeg's decoder of the raw G.729 stream: an independent reading of the bit order.
std::vector<int16_t> DecodeWithFfmpeg(const std::vector<unsigned char>& aBits,
                                      const std::string& aName) {
    // The name keeps the files of the tone and the speech test apart.
    const std::string in = ScratchPath(aName + ".g729"), out = ScratchPath(aName + ".raw");
    WriteBytes(in, aBits.data(), aBits.size());
    EXPECT_TRUE(RunTool("ffmpeg -loglevel error -y -f g729 -i '" + in +
                        "' -f s16le -ac 1 -ar 8000 '" + out + "'"));
    std::vector<short> read = ReadS16le(out);
    return std::vector<int16_t>(read.begin(), read.end());
}

std::vector<int16_t> SpeechAt8k() {
    soundfixtures::ScratchDir dir;
    const std::string wav = dir.File("speech.wav"), narrow = dir.File("speech8k.wav");
    EXPECT_TRUE(soundfixtures::MakeSpeech(wav));
    // With -R sox seeds its dither with a fixed number, so the same speech gives the same samples
    // on every run.
    EXPECT_EQ("", soundfixtures::Run("sox -R '" + wav + "' -r 8000 -c 1 -b 16 '" + narrow + "'"));
    return soundfixtures::Read(narrow);
}

TEST(G729aEncoder, NullArgumentsGiveZeroAndSilenceGivesAFullFrame) {
    g729a_encoder* encoder = g729a_create_encoder();
    ASSERT_NE(nullptr, encoder);
    short pcm[kFrame] = {};
    unsigned char out[kFrameBytes + 1];
    // The array is one byte longer than a frame. The fill shows whether a refused call wrote
    // anything, and the last byte whether a full frame ran past its 10 bytes.
    memset(out, 0xA5, sizeof(out));
    EXPECT_EQ(0, g729a_encode(nullptr, pcm, out));
    EXPECT_EQ(0, g729a_encode(encoder, nullptr, out));
    EXPECT_EQ(0, g729a_encode(encoder, pcm, nullptr));
    EXPECT_EQ(0xA5, out[0]);
    EXPECT_EQ(kFrameBytes, g729a_encode(encoder, pcm, out));
    EXPECT_EQ(0xA5, out[kFrameBytes]);
    g729a_reset_encoder(nullptr);
    g729a_destroy_encoder(nullptr);
    g729a_destroy_encoder(encoder);
}

TEST(G729aEncoder, AToneDecodedByBothDecodersKeepsItsFrequencyAndSnr) {
    ASSERT_TRUE(HasTool("ffmpeg"));
    const std::vector<int16_t> tone = toneanalysis::Tone(440, kRate, 8000, 8000);
    const std::vector<unsigned char> bits = EncodeFresh(tone);
    // 8000 samples are 100 frames of 10 bytes.
    ASSERT_EQ(1000u, bits.size());
    const std::vector<int16_t> byLibrary = DecodeWithLibrary(bits);
    const std::vector<int16_t> byFfmpeg = DecodeWithFfmpeg(bits, "tone");
    // 8000 is a multiple of 80, so no tail is dropped and the lengths must agree; the measurements
    // below also need samples up to 6000.
    ASSERT_EQ(tone.size(), byLibrary.size());
    ASSERT_EQ(tone.size(), byFfmpeg.size());
    // Past the coder's start-up, half a second of steady tone.
    for (const std::vector<int16_t>* decoded : {&byLibrary, &byFfmpeg}) {
        EXPECT_NEAR(440, toneanalysis::Frequency(*decoded, 2000, 4000, kRate, 300, 600), 2);
        const double snr = toneanalysis::SnrDb(*decoded, 2000, 4000, 440, kRate);
        // At 15 dB the noise has about 3% of the tone's power.
        EXPECT_GT(snr, 15);
        RecordProperty(decoded == &byLibrary ? "library_snr_db" : "ffmpeg_snr_db",
                       std::to_string(snr));
    }
}

TEST(G729aEncoder, SpeechDecodedByBothDecodersFollowsTheOriginalsEnvelope) {
    ASSERT_TRUE(HasTool("ffmpeg"));
    const std::vector<int16_t> speech = SpeechAt8k();
    // More than one second of speech, so that a failed preparation does not go on to a comparison
    // of almost nothing.
    ASSERT_GT(speech.size(), 8000u);
    const std::vector<unsigned char> bits = EncodeFresh(speech);
    // 160 samples are 20 ms, two coder frames. The envelope is compared rather than the samples
    // because a speech coder of this kind keeps the sound but not the exact waveform.
    const std::vector<double> original = toneanalysis::Envelope(speech, 160);
    for (const std::vector<int16_t>& decoded :
         {DecodeWithLibrary(bits), DecodeWithFfmpeg(bits, "speech")}) {
        std::pair<size_t, double> match =
            toneanalysis::BestLag(original, toneanalysis::Envelope(decoded, 160), 5);
        EXPECT_LE(match.first, 1u);
        EXPECT_GT(match.second, 0.9);
        RecordProperty("envelope_match", std::to_string(match.second));
    }
}

TEST(G729aEncoder, EachEncoderKeepsItsOwnStateWhenTwoAreInterleaved) {
    const std::vector<int16_t> a = toneanalysis::Tone(440, kRate, 4000, 8000);
    const std::vector<int16_t> b = toneanalysis::Tone(1250, kRate, 4000, 3000);
    const std::vector<unsigned char> aAlone = EncodeFresh(a), bAlone = EncodeFresh(b);
    g729a_encoder* first = g729a_create_encoder();
    g729a_encoder* second = g729a_create_encoder();
    std::vector<unsigned char> aMixed, bMixed;
    unsigned char frame[kFrameBytes];
    // The bound comes from a alone, so b must be at least as long. State shared by the two
    // encoders would make a stream differ from the one coded alone.
    for (size_t at = 0; at + kFrame <= a.size(); at += kFrame) {
        g729a_encode(first, a.data() + at, frame);
        aMixed.insert(aMixed.end(), frame, frame + kFrameBytes);
        g729a_encode(second, b.data() + at, frame);
        bMixed.insert(bMixed.end(), frame, frame + kFrameBytes);
    }
    EXPECT_EQ(aAlone, aMixed);
    EXPECT_EQ(bAlone, bMixed);
    // Were both streams equal, the two checks above could not tell the encoders apart.
    EXPECT_NE(aAlone, bAlone);
    // A reset starts the state over: the same input gives the first frames again.
    g729a_reset_encoder(first);
    // Five frames are 400 samples and 50 bytes. This encoder has already coded all of a, so state
    // left over from that would show in these bytes.
    EXPECT_EQ(std::vector<unsigned char>(aAlone.begin(), aAlone.begin() + 50),
              Encode(first, std::vector<int16_t>(a.begin(), a.begin() + 5 * kFrame)));
    g729a_destroy_encoder(first);
    g729a_destroy_encoder(second);
}

}  // namespace
