#include "support/FakeClock.h"

#include <cstdio>
#include <cstdlib>

std::atomic<long long> FakeClock::s_llUsec{0};
std::atomic<bool> FakeClock::s_bInstalled{false};

FakeClock::FakeClock(long aSec, int aUsec) {
    // A second clock's uninstall would pull the time from under the first: a test bug.
    if (s_bInstalled.exchange(true)) {
        fprintf(stderr, "FakeClock: another FakeClock is installed already\n");
        abort();
    }
    Set(aSec, aUsec);
    CRtTimeValue::SetClockSourceForTest(&FakeClock::Read);
}

FakeClock::~FakeClock() {
    CRtTimeValue::SetClockSourceForTest(nullptr);
    s_bInstalled.store(false);
}

void FakeClock::Set(long aSec, int aUsec) {
    s_llUsec.store(CRtTimeValue(aSec, aUsec).GetTotalInUsec());
}

void FakeClock::Advance(const CRtTimeValue& aDelta) { s_llUsec.fetch_add(aDelta.GetTotalInUsec()); }

CRtTimeValue FakeClock::Now() const {
    timeval tv = Read();
    return CRtTimeValue(tv);
}

timeval FakeClock::Read() {
    long long usec = s_llUsec.load();
    long long sec = usec / 1000000;
    long long rest = usec % 1000000;
    if (rest < 0) {  // timeval keeps its microseconds non-negative
        --sec;
        rest += 1000000;
    }
    timeval tv;
    tv.tv_sec = static_cast<time_t>(sec);
    tv.tv_usec = static_cast<suseconds_t>(rest);
    return tv;
}
