// A participant leaves a conference that goes on without it: three participants as processes
// of their own (audio_peer), joined through the test conference server on 127.0.0.1, the
// others speaking while one leaves. The leaver's log, read from its library home, holds no
// assertion.
#include <gtest/gtest.h>

#include <string>

#include "support/AudioPeer.h"
#include "support/SoundFixtures.h"
#include "support/TestConfServer.h"
#include "support/TestHome.h"

namespace {

using audiopeer::AudioPeer;

// Every line of the program's error logs that holds aText.
std::string ErrorLinesWith(const AudioPeer& aPeer, const std::string& aText) {
    std::string found;
    for (const std::string& line : aPeer.LogLines("error", aText)) found += line + "\n";
    return found;
}

TEST(LeaveLog, ALeaveWhileTheOthersStayLogsNoAssertion) {
    soundfixtures::ScratchDir dir;
    ASSERT_TRUE(soundfixtures::MakeBursts(dir.File("b.wav"), 440, 60));
    ASSERT_TRUE(soundfixtures::MakeBursts(dir.File("c.wav"), 660, 60));
    TestConfServer server;
    ASSERT_TRUE(server.IsListening());
    AudioPeer a(server, "leave-log", 951, {"", dir.File("a-heard.wav")});
    ASSERT_NE(0u, a.Joined());
    AudioPeer b(server, "leave-log", 952, {dir.File("b.wav"), dir.File("b-heard.wav")});
    ASSERT_NE(0u, b.Joined());
    AudioPeer c(server, "leave-log", 953, {dir.File("c.wav"), dir.File("c-heard.wav")});
    ASSERT_NE(0u, c.Joined());
    ASSERT_TRUE(audiopeer::OpenUntilHeard(b, {&a, &c}));
    ASSERT_TRUE(audiopeer::OpenUntilHeard(c, {&a, &b}));
    ASSERT_TRUE(audiopeer::WaitForPlayout({&a}, 1.0));

    ASSERT_FALSE(a.Home().empty());
    ASSERT_TRUE(a.Leave());
    EXPECT_EQ("", ErrorLinesWith(a, "Assert failed"));
    EXPECT_TRUE(b.Leave());
    EXPECT_TRUE(c.Leave());
}

}  // namespace

int main(int argc, char** argv) {
    TestHome home;
    if (home.Path().empty()) return 1;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
