// Five thousand TCP connections to one listener of the network thread, each echoing a byte:
// nothing limits the reactor to the 1,024 handles select() can watch.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/ConnectTestUtil.h"
#include "support/HostileListener.h"
#include "support/TestHome.h"

using namespace hostile;

namespace {

const int kConnections = 5000;

// Room for both ends of every connection and what the process has besides; the soft limit is
// raised before the network thread's reactor sizes its table by it.
bool RaiseOpenFilesLimit(rlim_t aWanted) {
    rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
    if (limit.rlim_cur >= aWanted) return true;
    if (limit.rlim_max < aWanted) return false;
    limit.rlim_cur = aWanted;
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

}  // namespace

TEST(ManyConnections, FiveThousandConnectionsAreEachServed) {
    conntest::TaskThread task;
    Listener listener(task, RT_CONNECTION_TYPE_TCP);
    ASSERT_EQ(RT_OK, listener.listening);
    std::vector<int> peers;
    for (int i = 0; i < kConnections; ++i) {
        int fd = conntest::ConnectTo(listener.port);
        ASSERT_GE(fd, 0) << i;
        peers.push_back(fd);
    }
    ASSERT_TRUE(
        threadtest::WaitUntil([&] { return listener.server.accepted >= kConnections; }, kPatience))
        << listener.server.accepted << " accepted";
    int echoed = 0;
    for (int fd : peers) {
        char byte = 0;
        if (SendAll(fd, "e") && recv(fd, &byte, 1, 0) == 1 && byte == 'e') ++echoed;
    }
    EXPECT_EQ(kConnections, echoed);
    CloseAll(peers);
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!RaiseOpenFilesLimit(2 * kConnections + 1024)) {
        fprintf(stderr, "the open-files limit cannot hold %d connections\n", kConnections);
        return 1;
    }
    TestHome home;
    return RUN_ALL_TESTS();
}
