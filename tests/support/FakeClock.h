#ifndef FAKE_CLOCK_H
#define FAKE_CLOCK_H

#include <sys/time.h>

#include <atomic>

#include "util/h/RtTimeValue.h"

// Replaces the wall clock behind CRtTimeValue::GetTimeOfDay for its scope; the real clock is
// back when it is destroyed. Time stands still until the test sets or advances it. One at a
// time; any thread may read the time while the test moves it.
class FakeClock {
public:
    // Starts at a fixed, ordinary date (2023-11-14 22:13:20 UTC) unless told otherwise.
    explicit FakeClock(long aSec = 1700000000, int aUsec = 0);
    ~FakeClock();

    void Set(long aSec, int aUsec = 0);
    void Advance(const CRtTimeValue& aDelta);
    CRtTimeValue Now() const;

private:
    static timeval Read();

    // Static, so that a thread still inside Read() while the clock goes away reads valid memory.
    static std::atomic<long long> s_llUsec;
    static std::atomic<bool> s_bInstalled;

    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;
};

#endif
