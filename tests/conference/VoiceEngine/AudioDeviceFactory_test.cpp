/*
 * Checks which audio device the factory hands out for given settings and what it reports while
 * choosing. The fixture points the home and the sound server at a scratch folder through the
 * environment, and a test writes its settings there before it calls Create. Create picks up the
 * file as it stands at that call, so one test can go through several configurations. Messages pass
 * through the trace into a list that lives as long as the test, so its counts cover all Create
 * calls so far.
 */
#include "conference/VoiceEngine/AudioDeviceFactory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "conference/VoiceEngine/EngineTrace.h"
#include "conference/VoiceEngine/FileAudioDevice.h"
#include "conference/VoiceEngine/NullAudioDevice.h"
#include "support/SoundFixtures.h"

namespace {

class RecordingTrace : public voe::TraceCallback {
public:
    void Print(voe::TraceLevel, const char* message, int length) override {
        // The text is copied by its length, so it need not end in a zero and may be gone after the
        // call.
        lines.emplace_back(message, length);
    }
    std::vector<std::string> lines;
};

// Each case has a home of its own with the given [VOICE_ENGINE] lines, and no sound server.
class AudioDeviceFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("BRVK_RT_HOME", m_dir.Path().c_str(), 1);
        // No socket is ever made at this path, so connecting fails even on a machine with a
        // running sound server.
        setenv("PULSE_SERVER", ("unix:" + m_dir.File("no-server")).c_str(), 1);
        // An ofstream does not create folders, so without this Settings would silently write
        // nothing.
        mkdir(m_dir.File("conf").c_str(), 0700);
        m_trace.SetCallback(&m_lines);
    }

    // Opening the file truncates it, so each call replaces the earlier settings as a whole.
    void Settings(const std::string& lines) {
        std::ofstream ini(m_dir.File("conf/brvk.ini"));
        ini << "[VOICE_ENGINE]\n" << lines;
        ini.close();
        chmod(m_dir.File("conf/brvk.ini").c_str(), 0600);
    }

    soundfixtures::ScratchDir m_dir;
    voe::EngineTrace m_trace;
    RecordingTrace m_lines;
};

TEST_F(AudioDeviceFactoryTest, WithoutASoundServerTheNullDeviceStandsInAndThatIsLoggedOnce) {
    Settings("");
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<voe::AudioDevice> device = voe::AudioDeviceFactory::Create(m_trace);
        EXPECT_NE(dynamic_cast<voe::NullAudioDevice*>(device.get()), nullptr);
    }
    ASSERT_EQ(m_lines.lines.size(), 1u);
    EXPECT_EQ(m_lines.lines[0],
              "AudioDeviceFactory: no sound server answers, using the null device");
}

TEST_F(AudioDeviceFactoryTest, TheSettingChoosesTheFileOrNullDevice) {
    ASSERT_TRUE(soundfixtures::MakeTone(m_dir.File("mic.wav"), 1000, 0.1));
    Settings("DEVICE=file\nMIC_FILE=" + m_dir.File("mic.wav") +
             "\nSPEAKER_FILE=" + m_dir.File("spk.wav") + "\n");
    std::unique_ptr<voe::AudioDevice> device = voe::AudioDeviceFactory::Create(m_trace);
    auto* file = dynamic_cast<voe::FileAudioDevice*>(device.get());
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->MicrophoneLoaded());
    char name[128], guid[128];
    ASSERT_TRUE(device->RecordingDeviceName(0, name, guid));
    EXPECT_EQ(std::string(guid), m_dir.File("mic.wav"));

    Settings("DEVICE=file\nMIC_FILE=" + m_dir.File("missing.wav") + "\n");
    device = voe::AudioDeviceFactory::Create(m_trace);
    EXPECT_FALSE(dynamic_cast<voe::FileAudioDevice*>(device.get())->MicrophoneLoaded());
    // A missing microphone file still gives a file device, only with nothing loaded. The single
    // line also shows that the first Create, with a readable file, logged nothing.
    ASSERT_EQ(m_lines.lines.size(), 1u);
    EXPECT_NE(m_lines.lines[0].find("cannot read the microphone file"), std::string::npos);

    Settings("DEVICE=null\n");
    device = voe::AudioDeviceFactory::Create(m_trace);
    EXPECT_NE(dynamic_cast<voe::NullAudioDevice*>(device.get()), nullptr);
}

}  // namespace
