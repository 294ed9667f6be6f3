// The sound server the README tells a person to start before the demonstration, started and
// stopped with its own commands: it must still be there for the voice engine once a fresh
// clone's build has run, however long no program has used it. A server of the plain
// "pulseaudio --start" leaves 20 seconds after its last client, well before that.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "conference/VoiceEngine/PulseAudioDevice.h"
#include "support/SoundFixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

// Past the server's own idle time (20 s), with a margin for a slow start of its timer.
const auto kIdle = std::chrono::seconds(26);
const auto kPatience = std::chrono::seconds(15);

// The first command in backticks in the README that starts with `aStart`, or "".
std::string ReadmeCommand(const std::string& aStart) {
    std::ifstream file(CONFKIT_SOURCE_DIR "/README.md");
    std::stringstream text;
    text << file.rdbuf();
    // Only plain words and options: the command runs through a shell here.
    const std::regex command("`(" + aStart + "[-a-z0-9= ]*)`");
    std::smatch found;
    const std::string readme = text.str();
    return std::regex_search(readme, found, command) ? found[1].str() : std::string();
}

// Whether a server of this runtime folder runs, asked of its pid file: a question that, unlike
// a client's, does not end the server's idle time.
bool ServerRuns() {
    int status = -1;
    soundfixtures::Run("pulseaudio --check", &status);
    return status == 0;
}

template <typename Condition>
bool WaitFor(Condition aCondition) {
    const auto deadline = Clock::now() + kPatience;
    while (!aCondition()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

}  // namespace

TEST(ReadmeSoundServer, StaysForTheEngineUntilItsStopCommand) {
    const std::string start = ReadmeCommand("pulseaudio --start");
    const std::string stop = ReadmeCommand("pulseaudio --kill");
    ASSERT_NE(start, "") << "the README gives no command that starts the sound server";
    ASSERT_NE(stop, "") << "the README gives no command that stops the sound server";

    // The person's own runtime folder and home, here the test's.
    soundfixtures::ScratchDir runtime, home;
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    setenv("HOME", home.Path().c_str(), 1);
    unsetenv("PULSE_SERVER");
    int status = -1;
    const std::string said = soundfixtures::Run(start, &status);
    ASSERT_EQ(status, 0) << start << ": " << said;
    struct Stop {
        std::string command;
        ~Stop() { soundfixtures::Run(command); }
    } stopAtTheEnd{stop};

    // The engine connects and leaves: from here on no program uses the server.
    ASSERT_TRUE(WaitFor([] { return voe::PulseAudioDevice::Connect() != nullptr; }))
        << "the voice engine finds no server after " << start;
    const auto idleSince = Clock::now();
    while (Clock::now() - idleSince < kIdle) {
        ASSERT_TRUE(ServerRuns())
            << "the server of \"" << start << "\" left after "
            << std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - idleSince).count()
            << " s without programs";
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    EXPECT_NE(voe::PulseAudioDevice::Connect(), nullptr) << "the voice engine no longer finds it";

    soundfixtures::Run(stop, &status);
    EXPECT_EQ(status, 0) << stop;
    EXPECT_TRUE(WaitFor([] { return !ServerRuns(); })) << "the server outlives \"" << stop << "\"";
}
