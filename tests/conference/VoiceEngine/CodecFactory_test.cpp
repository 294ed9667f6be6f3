/*
 * Runs generated tones through the encoder and decoder of each payload type and measures what
 * comes out: packet rate, frequency, signal-to-noise ratio and the sound made up after a loss.
 * Input goes in as blocks of 160 samples, 10 ms at 16 kHz, and the encoder gives bytes only when a
 * packet is full. Coders are stateful, so a test feeds one encoder and one decoder in order, and
 * concealment is asked for only after real packets were decoded.
 */
#include "conference/VoiceEngine/CodecFactory.h"

#include <gtest/gtest.h>

#include <vector>

#include "conference/VoiceEngine/CodecList.h"
#include "support/ToneAnalysis.h"

namespace {

// Both members stay empty when either coder could not be made, so the caller's checks fail instead
// of a null pointer being used.
struct Coded {
    std::vector<int16_t> decoded;
    size_t packets = 0;
};

Coded RoundTrip(int payloadType, const std::vector<int16_t>& input) {
    voe::CodecInst codec{};
    // Leaves the matching entry in codec. The payload type has to be in the list, as otherwise the
    // search ends with some other entry.
    for (int i = 0; i < voe::CodecList::Count(); ++i) {
        voe::CodecList::Get(i, codec);
        if (codec.pltype == payloadType) break;
    }
    std::unique_ptr<voe::AudioEncoder> encoder = voe::CodecFactory::CreateEncoder(codec);
    std::unique_ptr<voe::AudioDecoder> decoder = voe::CodecFactory::CreateDecoder(payloadType);
    Coded coded;
    if (!encoder || !decoder) return coded;
    uint8_t payload[1500];
    int16_t pcm[voe::AudioDecoder::kMaxPacketSamples];
    for (size_t at = 0; at + 160 <= input.size(); at += 160) {
        int bytes = encoder->AddBlock(input.data() + at, payload, sizeof(payload));
        // No bytes yet means that the encoder is still gathering blocks; a 30 ms packet appears at
        // every third call.
        if (bytes <= 0) continue;
        ++coded.packets;
        int count = decoder->Decode(payload, bytes, pcm, voe::AudioDecoder::kMaxPacketSamples);
        if (count > 0) coded.decoded.insert(coded.decoded.end(), pcm, pcm + count);
    }
    return coded;
}

TEST(CodecFactory, EachCodecCarriesAToneAtItsFrequencyWithItsSnr) {
    struct Row {
        int payloadType;
        size_t packetsPerSecond;
        double minSnrDb;
    };
    // One second is 100 blocks, so the rates follow from the packet length: 100 for one block, 50
    // for two, 33 for three. In the last case 99 blocks fill 33 packets, the hundredth stays in
    // the encoder, and 33 * 480 = 15840 samples come out, still above the 15000 asked for below.
    const Row rows[] = {{0, 50, 30},  {8, 50, 30},   {108, 100, 80},
                        {103, 33, 6}, {102, 33, 18}, {120, 50, 15}};
    std::vector<int16_t> tone = toneanalysis::Tone(1000, 16000, 16000, 12000);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.payloadType);
        Coded coded = RoundTrip(row.payloadType, tone);
        EXPECT_EQ(coded.packets, row.packetsPerSecond);
        ASSERT_GE(coded.decoded.size(), 15000u);
        double f = toneanalysis::Frequency(coded.decoded, 1600, 12800, 16000, 950, 1050);
        EXPECT_NEAR(f, 1000.0, 1.0);
        // The ratio is taken at the measured frequency, not at the nominal 1000 Hz.
        double snr = toneanalysis::SnrDb(coded.decoded, 1600, 12800, f, 16000);
        EXPECT_GT(snr, row.minSnrDb);
        std::printf("payload type %d: %.2f Hz, SNR %.1f dB\n", row.payloadType, f, snr);
    }
}

TEST(CodecFactory, ComfortNoiseAndUnknownTypesHaveNoCoder) {
    for (int type : {13, 98, 99, 100, 110, 127}) {
        voe::CodecInst codec{type, "X", 16000, 160, 1, 0};
        EXPECT_EQ(voe::CodecFactory::CreateEncoder(codec), nullptr) << type;
        EXPECT_EQ(voe::CodecFactory::CreateDecoder(type), nullptr) << type;
    }
}

TEST(CodecFactory, DecodersRefusePayloadsTheyCannotHold) {
    std::vector<uint8_t> big(8192, 0x55);
    int16_t pcm[voe::AudioDecoder::kMaxPacketSamples];
    for (int type : {0, 8, 108, 103, 102, 120}) {
        auto decoder = voe::CodecFactory::CreateDecoder(type);
        EXPECT_EQ(
            decoder->Decode(big.data(), big.size(), pcm, voe::AudioDecoder::kMaxPacketSamples), -1)
            << type;
        // An empty payload is an error too, not a packet of zero samples.
        EXPECT_EQ(decoder->Decode(big.data(), 0, pcm, voe::AudioDecoder::kMaxPacketSamples), -1)
            << type;
    }
    auto l16 = voe::CodecFactory::CreateDecoder(108);
    // 320 bytes would be 160 samples of two bytes each; the 321st leaves half a sample.
    EXPECT_EQ(l16->Decode(big.data(), 321, pcm, voe::AudioDecoder::kMaxPacketSamples), -1);
}

TEST(CodecFactory, LossIsConcealedByFadingTheLastPacketOut) {
    // iSAC among them: its coder's own concealment is silence.
    for (int type : {0, 8, 108, 103}) {
        SCOPED_TRACE(type);
        // 960 samples are six blocks, which makes whole packets of one, two or three blocks, so
        // nothing is left in the encoder when the loss begins.
        std::vector<int16_t> tone = toneanalysis::Tone(1000, 16000, 960, 10000);
        auto decoder = voe::CodecFactory::CreateDecoder(type);
        uint8_t payload[1500];
        voe::CodecInst codec{};
        for (int i = 0; i < voe::CodecList::Count(); ++i)
            if (voe::CodecList::Get(i, codec) && codec.pltype == type) break;
        auto encoder = voe::CodecFactory::CreateEncoder(codec);
        int16_t pcm[voe::AudioDecoder::kMaxPacketSamples];
        for (size_t at = 0; at < tone.size(); at += 160) {
            int bytes = encoder->AddBlock(tone.data() + at, payload, sizeof(payload));
            if (bytes > 0) {
                ASSERT_GT(
                    decoder->Decode(payload, bytes, pcm, voe::AudioDecoder::kMaxPacketSamples), 0);
            }
        }
        // 2200 samples reach past the last window measured below, which ends at 1920 + 240 = 2160.
        std::vector<int16_t> concealed(2200);
        decoder->Conceal(concealed.data(), concealed.size());
        auto rms = [&](size_t from, size_t n) {
            double e = 0;
            for (size_t i = from; i < from + n; ++i) e += double(concealed[i]) * concealed[i];
            return std::sqrt(e / n);
        };
        // Still clearly the tone in the first lost packet, gone after 120 ms.
        EXPECT_GT(rms(0, 160), 3000);
        EXPECT_GT(rms(0, 160), rms(960, 160));
        // The sum of squares is exactly 0 only if all 240 samples are 0, so a faint remainder
        // would fail here.
        EXPECT_EQ(rms(1920, 240), 0);
    }
}

TEST(CodecFactory, IlbcConcealsLossWithItsCodersOwnConcealment) {
    std::vector<int16_t> tone = toneanalysis::Tone(1000, 16000, 4800, 10000);
    voe::CodecInst codec{};
    for (int i = 0; i < voe::CodecList::Count(); ++i)
        if (voe::CodecList::Get(i, codec) && codec.pltype == 102) break;
    auto encoder = voe::CodecFactory::CreateEncoder(codec);
    auto decoder = voe::CodecFactory::CreateDecoder(102);
    uint8_t payload[1500];
    int16_t pcm[voe::AudioDecoder::kMaxPacketSamples];
    for (size_t at = 0; at < tone.size(); at += 160) {
        int bytes = encoder->AddBlock(tone.data() + at, payload, sizeof(payload));
        if (bytes > 0) {
            ASSERT_EQ(decoder->Decode(payload, bytes, pcm, voe::AudioDecoder::kMaxPacketSamples),
                      480);
        }
    }
    // Not a whole number of frames: the rest of the last made-up frame is not written.
    std::vector<int16_t> concealed(700 + 16, 0x5555);
    // 700 samples take one frame of 480 and 220 of a second one. The 16 extra elements hold a
    // pattern that shows a write past the requested count.
    EXPECT_EQ(decoder->Conceal(concealed.data(), 700), 700);
    EXPECT_EQ(concealed[700], 0x5555);
    // The guard elements go first, so that their pattern cannot enter the measurements.
    concealed.resize(700);
    double e = 0;
    for (size_t i = 0; i < 480; ++i) e += double(concealed[i]) * concealed[i];
    EXPECT_GT(std::sqrt(e / 480), 2000);
    EXPECT_NEAR(toneanalysis::Frequency(concealed, 0, 480, 16000, 900, 1100), 1000.0, 20.0);
}

}  // namespace
