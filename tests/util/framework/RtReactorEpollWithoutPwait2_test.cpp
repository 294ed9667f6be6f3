// The epoll reactor where the kernel answers epoll_pwait2 with ENOSYS, as kernels before 5.11
// and some sandboxes do: it waits with epoll_pwait instead, passes the reactor's tests all the
// same, and waits out a timer less than a millisecond ahead instead of polling for it.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <mutex>
#include <vector>

#include "util/framework/RtReactorEpoll.h"

namespace withoutpwait2 {
std::atomic<int> g_pwait2Calls{0};
std::mutex g_mutex;
std::vector<int> g_timeouts;  // of the recorded epoll_pwait calls, in order

int NoPwait2(int, epoll_event*, int, const timespec*, const sigset_t*) {
    ++g_pwait2Calls;
    errno = ENOSYS;
    return -1;
}

int RecordedPwait(int aEpoll, epoll_event* aEvents, int aMax, int aTimeout, const sigset_t* aMask) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_timeouts.push_back(aTimeout);
    }
    return ::epoll_pwait(aEpoll, aEvents, aMax, aTimeout, aMask);
}

std::vector<int> TakeTimeouts() {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<int> taken;
    taken.swap(g_timeouts);
    return taken;
}

CRtEpollWait& SharedWait() {
    static CRtEpollWait s_wait(NoPwait2, ::epoll_pwait);
    return s_wait;
}
}  // namespace withoutpwait2

class CRtReactorEpollWithoutPwait2 : public CRtReactorEpoll {
public:
    CRtReactorEpollWithoutPwait2() : CRtReactorEpoll(withoutpwait2::SharedWait()) {}
};

#define TESTED_REACTOR CRtReactorEpollWithoutPwait2
#define TESTED_REACTOR_WATCHES_ONLY_FD_SETS 0
#include "util/framework/RtReactorSelect_test.cpp"

using namespace withoutpwait2;

TEST(EpollWaitTimeout, IsWholeMillisecondsRoundedUp) {
    const struct {
        timespec timeout;
        int ms;
    } rows[] = {
        {{0, 0}, 0},
        {{0, 1}, 1},
        {{0, 300000}, 1},  // 0.3 ms: never a poll
        {{0, 1000000}, 1},
        {{0, 1000001}, 2},
        {{2, 500000000}, 2500},
        {{-1, 0}, 0},
        {{INT_MAX, 0}, INT_MAX},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.ms, CRtEpollWait::TimeoutMs(&row.timeout))
            << row.timeout.tv_sec << " s " << row.timeout.tv_nsec << " ns";
    EXPECT_EQ(-1, CRtEpollWait::TimeoutMs(nullptr));
}

TEST(EpollWait, AKernelWithoutPwait2IsAskedOnceAndTheSwitchLoggedOnce) {
    CRtEpollWait wait(NoPwait2, RecordedPwait);
    const int epoll = ::epoll_create1(EPOLL_CLOEXEC);
    ASSERT_NE(-1, epoll);
    const int before = g_pwait2Calls.load();
    TakeTimeouts();
    LogCapture log;
    epoll_event ready[4];
    const timespec soon = {0, 300000};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(0, wait.Wait(epoll, ready, 4, &soon));
    EXPECT_EQ(1, g_pwait2Calls.load() - before);
    EXPECT_EQ((std::vector<int>{1, 1, 1}), TakeTimeouts());
    const std::string lines = log.Info();
    const std::string said = "epoll_pwait2() not supported";
    const size_t first = lines.find(said);
    EXPECT_NE(std::string::npos, first);
    EXPECT_EQ(std::string::npos, lines.find(said, first + 1)) << lines;
    ::close(epoll);
}

TEST(ReactorWithoutPwait2, ATimerLessThanAMillisecondAheadIsWaitedForNotPolled) {
    CRtEpollWait wait(NoPwait2, RecordedPwait);
    CRtReactorEpoll reactor(wait);
    ASSERT_EQ(0, reactor.Open());
    TakeTimeouts();
    bool fired = false;
    LambdaTimer timer([&] {
        fired = true;
        reactor.StopEventLoop();
    });
    ASSERT_EQ(0, reactor.ScheduleTimer(&timer, nullptr, CRtTimeValue(0, 300), 1));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(0, reactor.RunEventLoop());
    EXPECT_TRUE(fired);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds(300));
    // One wait of a millisecond, then the one the stop ends; a poll would have spun hundreds.
    const std::vector<int> timeouts = TakeTimeouts();
    ASSERT_FALSE(timeouts.empty());
    EXPECT_EQ(1, timeouts.front());
    EXPECT_LE(timeouts.size(), 3u);
    reactor.Close();
}
