// The loopback helpers that test peers start on: a listener counts for the process that holds
// it, not for another process, and not once it is closed; a connected socket on the same port
// is no listener.
#include "support/Loopback.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

unsigned short LocalPort(int aFd) {
    sockaddr_in address = {};
    socklen_t length = sizeof(address);
    if (getsockname(aFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
    return ntohs(address.sin_port);
}

TEST(Loopback, AListenerCountsForTheProcessThatHoldsItWhileItListens) {
    int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address = LoopbackAddress(0);
    ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
    ASSERT_EQ(0, listen(listener, 1));
    unsigned short port = LocalPort(listener);
    ASSERT_NE(0, port);

    EXPECT_TRUE(LoopbackAccepts(port));
    EXPECT_TRUE(ProcessListensOn(getpid(), port));
    // The test's parent accepts nothing there: a peer whose port another program took fails.
    EXPECT_FALSE(ProcessListensOn(getppid(), port));

    close(listener);
    EXPECT_FALSE(ProcessListensOn(getpid(), port));
}

TEST(Loopback, AConnectedSocketIsNoListener) {
    int connected = -1;
    int accepted = -1;
    ASSERT_TRUE(ConnectLoopbackPair(connected, accepted));
    // The accepted end keeps the closed listener's port.
    unsigned short port = LocalPort(accepted);
    ASSERT_NE(0, port);
    EXPECT_FALSE(ProcessListensOn(getpid(), port));
    close(connected);
    close(accepted);
}

}  // namespace
