// The epoll reactor passes the select reactor's tests unchanged, and watches handles beyond
// what an fd_set holds.
#include "util/framework/RtReactorEpoll.h"

// Defined before the shared tests are included, since they fall back to the select reactor
// otherwise; the 0 leaves out the test that expects high handles to be refused.
#define TESTED_REACTOR CRtReactorEpoll
#define TESTED_REACTOR_WATCHES_ONLY_FD_SETS 0
#include <fcntl.h>
#include <sys/resource.h>

#include "util/framework/RtReactorSelect_test.cpp"

TEST_F(ReactorOnTestThread, HandlesBeyondWhatSelectWatchesAreDispatched) {
    SocketPair pair;
    // The copy gets the lowest free number from FD_SETSIZE + 100 up but names the same socket, so
    // MakeReadable on the pair makes it readable too.
    const int high = ::fcntl(pair.fds[0], F_DUPFD_CLOEXEC, FD_SETSIZE + 100);
    ASSERT_GE(high, FD_SETSIZE) << "the open-files limit leaves no such handle";
    ScriptedHandler h(high);
    h.onInput = [&] {
        reactor.StopEventLoop();
        return 0;
    };
    ASSERT_EQ(0, reactor.RegisterHandler(&h, IRtEventHandler::READ_MASK));
    pair.MakeReadable();
    ASSERT_EQ(0, reactor.RunEventLoop());
    EXPECT_EQ(1, h.inputs.load());
    EXPECT_EQ(0, reactor.RemoveHandler(&h, IRtEventHandler::ALL_EVENTS_MASK));
    ::close(high);
}
