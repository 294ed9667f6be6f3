/*
 * Checks the codec 40 packetiser by running a second G.729 Annex A encoder beside it and comparing
 * what both produce. Samples go through PackEncode into an RTPPacket, whose raw bytes are then
 * read at fixed offsets: 12 bytes of header, a 4-byte word with coded length and level, then two
 * 10-byte frames. A second test calls EncodeData and DecodeData directly to pin their return codes
 * at the limits.
 */
#include "conference/rtppac/CAudioPktG729a.h"

#include <gtest/gtest.h>

#include <vector>

#include "conference/rtppac/RTPPacket.h"
#include "support/ToneAnalysis.h"
#include "thirdparty/g729a/g729a.h"

namespace {

const int kPacketSamples = 160;

TEST(CAudioPktG729a, PacksTwoFramesOfItsOwnEncoderBehindTheHeaderAndWord) {
    IBrnAudioPkt* made = nullptr;
    ASSERT_EQ(0, IBrnAudioPkt::CreateInstance(IBrnAudioPkt::CODEC_G729A, made));
    std::unique_ptr<IBrnAudioPkt> packetiser(made);
    // The coder carries state from frame to frame, so this one encoder lives through all three
    // packets and must see the same samples in the same order as the packetiser's own.
    g729a_encoder* reference = g729a_create_encoder();
    const std::vector<int16_t> tone = toneanalysis::Tone(440, 8000, 3 * kPacketSamples, 8000);
    for (int packetNumber = 0; packetNumber < 3; ++packetNumber) {
        SCOPED_TRACE(packetNumber);
        const short* samples = tone.data() + packetNumber * kPacketSamples;
        RTPPacket packet(36);
        ASSERT_EQ(36, packetiser->PackEncode(samples, kPacketSamples, 0x01020304, &packet));
        const unsigned char* bytes = packet.header.get_buffer();
        EXPECT_EQ(0x80, bytes[0]);  // version 2, no extension
        EXPECT_EQ(40, bytes[1]);
        EXPECT_EQ(packetNumber, (bytes[2] << 8) | bytes[3]);
        const unsigned timestamp = (bytes[4] << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7];
        EXPECT_EQ(static_cast<unsigned>(packetNumber * kPacketSamples), timestamp);
        EXPECT_EQ(0x01020304u, packet.header.get_sync_source());
        EXPECT_EQ(0, bytes[12]);
        EXPECT_EQ(20, bytes[13]);
        const unsigned level = (bytes[14] << 8) | bytes[15];
        EXPECT_EQ(static_cast<CAudioPkt*>(packetiser.get())->CalcFrameEnergy(samples, 160), level);
        unsigned char expected[20];
        ASSERT_EQ(10, g729a_encode(reference, samples, expected));
        ASSERT_EQ(10, g729a_encode(reference, samples + 80, expected + 10));
        EXPECT_EQ(std::vector<unsigned char>(expected, expected + 20),
                  std::vector<unsigned char>(bytes + 16, bytes + 36));
    }
    g729a_destroy_encoder(reference);
}

TEST(CAudioPktG729a, RefusesTooLittleAndDecodesNothing) {
    CAudioPktG729a packetiser;
    short samples[kPacketSamples] = {};
    char out[20];
    struct Case {
        const short* in;
        int count;
        int capacity;
        char* out;
    } refused[] = {{nullptr, 160, 20, out},
                   {samples, -1, 20, out},
                   {samples, 159, 20, out},
                   {samples, 160, 19, out},
                   {samples, 160, 20, nullptr}};
    // Each row spoils one argument of the accepted call below; 159 samples and 19 bytes sit one
    // below the limits.
    for (const Case& c : refused)
        EXPECT_EQ(-2, packetiser.EncodeData(c.in, c.count, c.capacity, c.out));
    EXPECT_EQ(20, packetiser.EncodeData(samples, 160, 20, out));
    short pcm[160];
    EXPECT_EQ(0, packetiser.DecodeData(out, 20, 160, pcm));
    EXPECT_EQ(-2, packetiser.DecodeData(nullptr, 20, 160, pcm));
    // One byte short of 12 + 4 + 20; PackEncode reports -1 here, not the -2 that EncodeData uses.
    RTPPacket small(35);
    EXPECT_EQ(-1, packetiser.PackEncode(samples, 160, 1, &small));
}

}  // namespace
