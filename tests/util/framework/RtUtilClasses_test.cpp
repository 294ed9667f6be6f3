/*
 * Checks three small helpers: a block that reads and writes the caller's memory in sequence, a
 * stop flag and a marker of the owning thread. The block works on memory it is given, and moves a
 * read position and a write position independently. A transfer that does not fit moves what it can
 * and reports partial data together with the count.
 */
#include "util/h/RtUtilClasses.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "support/LogCapture.h"

namespace {

TEST(DataBlockNoMalloc, ReadsCopyWhatIsLeftAndReportShortReads) {
    const char data[10] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    CRtDataBlockNoMalloc block(data, sizeof(data));
    // The steps share one block of ten bytes, so each starts where the last ended: 4 are read,
    // then 6 of the 8 asked for, then none. Asking for 0 at the end is still a success.
    const struct {
        unsigned ask;
        RtResult want;
        unsigned wantDone;
        const char* wantBytes;
    } steps[] = {
        {4, RT_OK, 4, "0123"},
        {8, RT_ERROR_PARTIAL_DATA, 6, "456789"},
        {3, RT_ERROR_PARTIAL_DATA, 0, ""},
        {0, RT_OK, 0, ""},
    };
    for (const auto& step : steps) {
        char out[16] = {};
        unsigned done = 99;
        EXPECT_EQ(step.want, block.Read(out, step.ask, &done)) << step.ask;
        EXPECT_EQ(step.wantDone, done) << step.ask;
        EXPECT_EQ(0, memcmp(step.wantBytes, out, step.wantDone)) << step.ask;
    }
}

TEST(DataBlockNoMalloc, WritesFillTheCallersMemoryUpToItsEnd) {
    char memory[6] = {};
    CRtDataBlockNoMalloc block(memory, sizeof(memory));
    unsigned done = 0;
    EXPECT_EQ(RT_OK, block.Write("abcd", 4, &done));
    EXPECT_EQ(4u, done);
    EXPECT_EQ(RT_ERROR_PARTIAL_DATA, block.Write("efgh", 4, &done));
    EXPECT_EQ(2u, done);
    EXPECT_EQ(0, memcmp("abcdef", memory, 6));
    // The count pointer may be null, even when the result is a short write.
    EXPECT_EQ(RT_ERROR_PARTIAL_DATA, block.Write("x", 1, nullptr));

    // Reading and writing keep separate positions.
    char out[3] = {};
    EXPECT_EQ(RT_OK, block.Read(out, 3));
    EXPECT_EQ(0, memcmp("abc", out, 3));
}

TEST(DataBlockNoMalloc, NullArgumentsAndNullMemoryAreRefusedWithAnAssertion) {
    char memory[4] = {};
    char out[8] = {};
    CRtDataBlockNoMalloc block(memory, sizeof(memory));
    CRtDataBlockNoMalloc none(nullptr, 8);
    // Must be in place before the table below, whose initialisers make the calls that write the
    // assertion lines.
    LogCapture log;
    const struct {
        RtResult rv;
        RtResult want;
        const char* assertion;
    } cases[] = {
        {block.Read(nullptr, 1), RT_ERROR_INVALID_ARG, "Assert failed: aDst"},
        {block.Write(nullptr, 1), RT_ERROR_INVALID_ARG, "Assert failed: aSrc"},
        {none.Read(out, 1), RT_ERROR_NOT_INITIALIZED, "Assert failed: m_pCurrentRead"},
        {none.Write(out, 1), RT_ERROR_NOT_INITIALIZED, "Assert failed: m_pCurrentWrite"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.want, c.rv) << c.assertion;
        EXPECT_TRUE(log.ErrorHas(c.assertion)) << c.assertion;
    }
}

TEST(StopFlag, StoppedUntilStartedAndAgainAfterStop) {
    CRtStopFlag flag;
    EXPECT_TRUE(flag.IsFlagStopped());
    flag.SetStartFlag();
    EXPECT_FALSE(flag.IsFlagStopped());
    flag.SetStopFlag();
    EXPECT_TRUE(flag.IsFlagStopped());
}

TEST(EnsureSingleThread, OwnerFollowsTheResets) {
    CRtEnsureSingleThread marker;
    pthread_t other = 0;
    std::thread([&marker, &other] { other = marker.Reset2CurrentThreadId(); }).join();
    EXPECT_FALSE(pthread_equal(other, pthread_self()));
    // The call returns the new owner, which is the calling thread, and not the one it replaces:
    // the worker owned the marker until now, yet this thread's id comes back.
    EXPECT_TRUE(pthread_equal(pthread_self(), marker.Reset2CurrentThreadId()));
    marker.Reset2ThreadId(other);
    EXPECT_TRUE(pthread_equal(other, marker.Reset2CurrentThreadId()) == 0);
}

}  // namespace
