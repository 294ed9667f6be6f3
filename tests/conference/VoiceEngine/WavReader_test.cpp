/*
 * Checks both directions between files on disk and the 16-bit samples the engine works with.
 * WavReader turns wave files of several rates and channel counts into 16 kHz mono and takes other
 * files as raw samples, while WavWriter's output is read back both by SoX and by the project's own
 * helper. All files live in a ScratchDir made by the test itself.
 */
#include "conference/VoiceEngine/WavReader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "conference/VoiceEngine/WavWriter.h"
#include "support/SoundFixtures.h"
#include "support/ToneAnalysis.h"

namespace {

TEST(WavReader, ReadsAnyRateAndChannelCountAsSixteenKilohertzMono) {
    soundfixtures::ScratchDir dir;
    struct Row {
        int rate;
        int channels;
    };
    for (Row row : {Row{16000, 1}, Row{44100, 2}, Row{48000, 1}, Row{8000, 2}}) {
        SCOPED_TRACE(std::to_string(row.rate) + "/" + std::to_string(row.channels));
        std::string path = dir.File("tone" + std::to_string(row.rate) + ".wav");
        ASSERT_TRUE(soundfixtures::MakeTone(path, 1000, 1.0, row.rate, row.channels));
        std::vector<int16_t> samples;
        ASSERT_TRUE(voe::WavReader::Read(path, samples));
        // One second should give 16000 samples; 200 either way allows for what resampling adds or
        // loses at the ends.
        EXPECT_NEAR(double(samples.size()), 16000.0, 200.0);
        EXPECT_NEAR(toneanalysis::Frequency(samples, 2000, 12000, 16000, 950, 1050), 1000.0, 1.0);
    }
}

TEST(WavReader, ReadsOtherFilesAsRawSamplesAndRefusesABrokenWave) {
    soundfixtures::ScratchDir dir;
    {
        // The inner block closes both streams, which flushes them before the reader opens the
        // files.
        std::ofstream raw(dir.File("mic.raw"), std::ios::binary);
        // Little-endian pairs: 01 00 is 1, FF FF is -1 and 00 80 is -32768.
        const unsigned char bytes[] = {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80};
        raw.write(reinterpret_cast<const char*>(bytes), sizeof(bytes));
        std::ofstream broken(dir.File("broken.wav"), std::ios::binary);
        // A data chunk before any format chunk.
        const char wave[] = "RIFF\x10\0\0\0WAVEdata\x04\0\0\0\x01\x02\x03\x04";
        // The -1 leaves out the terminating NUL of the literal.
        broken.write(wave, sizeof(wave) - 1);
    }
    std::vector<int16_t> samples;
    ASSERT_TRUE(voe::WavReader::Read(dir.File("mic.raw"), samples));
    EXPECT_EQ(samples, (std::vector<int16_t>{1, -1, -32768}));
    EXPECT_FALSE(voe::WavReader::Read(dir.File("broken.wav"), samples));
    EXPECT_FALSE(voe::WavReader::Read(dir.File("missing.wav"), samples));
}

TEST(WavWriter, WritesAFileThatSoxReads) {
    soundfixtures::ScratchDir dir;
    std::vector<int16_t> tone = toneanalysis::Tone(440, 16000, 16000, 12000);
    {
        // The writer's scope ends before the file is read, so its destructor has run by then.
        voe::WavWriter writer(dir.File("out.wav"));
        ASSERT_TRUE(writer.IsOpen());
        writer.Write(tone.data(), tone.size());
    }
    EXPECT_NEAR(soundfixtures::SoxRoughFrequency(dir.File("out.wav")), 440.0, 10.0);
    EXPECT_EQ(soundfixtures::Read(dir.File("out.wav")), tone);
}

}  // namespace
