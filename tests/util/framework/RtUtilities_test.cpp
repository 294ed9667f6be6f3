/*
 * Checks free functions for text search, the local address, sleeping and the wall-clock tick
 * count. The search is driven by a table, and the address is compared with a lookup made here in
 * the same way. Sleep is timed with a steady clock while a second thread sends signals, and the
 * tick count is read under a fake clock and then against the real one.
 */
#include "util/h/RtUtilities.h"

#include <gtest/gtest.h>
#include <netdb.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "support/FakeClock.h"

namespace {

struct SearchCase {
    const char* text;
    const char* pattern;
    int offset;  // -1: not found
};

// Overlapping matches count, so "aa" in "aaa" is found at 1. An empty pattern is not found, unlike
// with strstr. The characters [ and { differ by the same bit as upper and lower case letters, so
// folding by that bit alone would wrongly match them.
const SearchCase kSearchCases[] = {
    {"Content-Type: a\r\ncontent-type: b", "CONTENT-TYPE", 17},  // the later one wins
    {"abcabc", "ABC", 3},
    {"aaa", "aa", 1},
    {"Abcdef", "aBC", 0},
    {"xyzABC", "abc", 3},
    {"abc", "abc", 0},
    {"abc", "abcd", -1},  // longer than the text
    {"hello", "xyz", -1},
    {"hello", "", -1},
    {"", "a", -1},
    {"a[b", "[B", 1},  // only letters fold
    {"a{b", "[B", -1},
};

long long ElapsedMs(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 since)
        .count();
}

// An empty handler is needed, because a signal set to be ignored would not interrupt a sleep.
void IgnoreSignal(int) {}

}  // namespace

TEST(CaseInsensitiveReverseSearch, FindsTheLastOccurrenceIgnoringAsciiCase) {
    for (const SearchCase& c : kSearchCases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.pattern);
        std::string text = c.text;
        char* found = rt_strcaserstr(&text[0], c.pattern);
        if (c.offset < 0) {
            EXPECT_EQ(nullptr, found);
        } else {
            EXPECT_EQ(&text[0] + c.offset, found);
        }
    }
    char text[] = "abc";
    EXPECT_EQ(nullptr, rt_strcaserstr(nullptr, "a"));
    EXPECT_EQ(nullptr, rt_strcaserstr(text, nullptr));
}

TEST(LocalAddress, IsTheFirstIpv4AddressOfTheHostNameOrZero) {
    char name[257] = {0};
    // One byte less than the array is offered, so the name stays terminated even if it is cut.
    ASSERT_EQ(0, gethostname(name, 256));
    hostent entry;
    hostent* result = nullptr;
    char buffer[4096];
    int error = 0;
    // Stays 0 when the lookup fails or gives no address, which is also what the function must then
    // return. The bytes are compared in network order.
    uint32_t expected = 0;
    if (gethostbyname2_r(name, AF_INET, &entry, buffer, sizeof(buffer), &result, &error) == 0 &&
        result && result->h_addr_list[0]) {
        memcpy(&expected, result->h_addr_list[0], sizeof(expected));
    }
    EXPECT_EQ(expected, RtGetLocalIP());
}

TEST(Sleep, ZeroReturnsAtOnce) {
    auto start = std::chrono::steady_clock::now();
    Sleep(0);
    EXPECT_LT(ElapsedMs(start), 50);
}

TEST(Sleep, SleepsTheWholeTimeWhileSignalsInterruptIt) {
    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_handler = IgnoreSignal;  // no SA_RESTART: every signal interrupts the sleep
    struct sigaction previous;
    ASSERT_EQ(0, sigaction(SIGUSR1, &action, &previous));

    pthread_t sleeper = pthread_self();
    std::atomic<bool> done(false);
    std::atomic<int> sent(0);
    std::thread interrupter([&] {
        // At most 100 rounds of 15 ms, so the thread ends by itself after about 1.5 seconds. A 200
        // ms sleep leaves room for about 13 signals, of which the test needs 3.
        for (int i = 0; i < 100 && !done; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
            if (!done && pthread_kill(sleeper, SIGUSR1) == 0) ++sent;
        }
    });
    auto start = std::chrono::steady_clock::now();
    Sleep(200);
    long long elapsed = ElapsedMs(start);
    done = true;
    interrupter.join();
    // Restored only after the sending thread has been joined; a late SIGUSR1 under the default
    // action would end the process.
    sigaction(SIGUSR1, &previous, nullptr);

    EXPECT_GE(sent, 3);
    EXPECT_GE(elapsed, 200);
    EXPECT_LT(elapsed, 2000);
}

TEST(TickCount, IsTheWallClockInMillisecondsAndFollowsItsChanges) {
    {
        FakeClock clock(1700000000, 999999);
        // 999999 us is cut to 999 ms and not rounded up to the next second.
        EXPECT_EQ(1700000000999LL, GetTickCountEx());
        clock.Advance(CRtTimeValue(1));
        EXPECT_EQ(1700000001999LL, GetTickCountEx());
        clock.Set(1600000000, 1500);  // set back: the count goes back too
        EXPECT_EQ(1600000000001LL, GetTickCountEx());
    }
    timeval now;
    gettimeofday(&now, nullptr);
    long long realMs = now.tv_sec * 1000LL + now.tv_usec / 1000;
    EXPECT_NEAR(double(realMs), double(GetTickCountEx()), 1000.0);
}
