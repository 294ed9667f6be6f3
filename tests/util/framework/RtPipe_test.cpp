/*
 * Checks a pipe's two ends: the bound on their buffer sizes, the direction data flows and the
 * handle values after closing. The sizes are read as socket options, so both ends must be sockets.
 */
#include "util/framework/RtPipe.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int BufferSize(int aHandle, int aOption) {
    int value = 0;
    socklen_t length = sizeof(value);
    getsockopt(aHandle, SOL_SOCKET, aOption, &value, &length);
    return value;
}
}  // namespace

TEST(Pipe, BufferSizesAboveTheLimitAreLoweredTo65535) {
    CRtPipe limit, large;
    ASSERT_EQ(0, limit.Open(0xffff));
    ASSERT_EQ(0, large.Open(100000));
    // Linux reports twice the size asked for, so the expected value comes from a pipe opened at
    // the limit, not from 65535 itself.
    EXPECT_EQ(BufferSize(limit.GetReadHandle(), SO_RCVBUF),
              BufferSize(large.GetReadHandle(), SO_RCVBUF));
    EXPECT_EQ(BufferSize(limit.GetWriteHandle(), SO_SNDBUF),
              BufferSize(large.GetWriteHandle(), SO_SNDBUF));

    CRtPipe small;
    ASSERT_EQ(0, small.Open(4096));
    // Rules out a size that is ignored altogether, which would satisfy the equalities above too.
    EXPECT_LT(BufferSize(small.GetReadHandle(), SO_RCVBUF),
              BufferSize(large.GetReadHandle(), SO_RCVBUF));
}

TEST(Pipe, WhatIsWrittenToTheWriteEndIsReadFromTheReadEnd) {
    CRtPipe pipe;
    ASSERT_EQ(0, pipe.Open(0xffff));
    // Fifteen characters and the terminating zero fill the 16 bytes, so got ends up terminated.
    const char record[16] = "0123456789abcde";
    ASSERT_EQ(16, write(pipe.GetWriteHandle(), record, sizeof(record)));
    char got[16] = {};
    ASSERT_EQ(16, read(pipe.GetReadHandle(), got, sizeof(got)));
    EXPECT_STREQ(record, got);
}

TEST(Pipe, CloseForgetsBothEndsAndASecondCloseIsHarmless) {
    CRtPipe pipe;
    EXPECT_EQ(RT_INVALID_HANDLE, pipe.GetReadHandle());
    ASSERT_EQ(0, pipe.Open(0xffff));
    EXPECT_NE(RT_INVALID_HANDLE, pipe.GetReadHandle());
    EXPECT_NE(RT_INVALID_HANDLE, pipe.GetWriteHandle());
    EXPECT_EQ(0, pipe.Close());
    EXPECT_EQ(RT_INVALID_HANDLE, pipe.GetReadHandle());
    EXPECT_EQ(RT_INVALID_HANDLE, pipe.GetWriteHandle());
    EXPECT_EQ(0, pipe.Close());
}
