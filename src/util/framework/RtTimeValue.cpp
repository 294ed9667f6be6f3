#include "util/h/RtTimeValue.h"

#include <atomic>
#include <climits>

namespace {

const int kUsecPerSec = 1000000;
// A forward jump larger than this between two readings is taken for a misread and read again.
const long kSuspiciousJumpSec = 3600;

timeval ReadRealClock() {
    timeval tv;
    gettimeofday(&tv, nullptr);
    return tv;
}

std::atomic<CRtTimeValue::ClockSource> s_clockSource{&ReadRealClock};
std::atomic<long> s_lastReadingSec{0};

}  // namespace

const CRtTimeValue CRtTimeValue::s_tvZero;
const CRtTimeValue CRtTimeValue::s_tvMax(LONG_MAX, kUsecPerSec - 1);

void CRtTimeValue::Set(double aSec) {
    // Whole seconds are 32-bit; values beyond that range are held at its ends.
    if (aSec > INT_MAX) aSec = INT_MAX;
    if (aSec < INT_MIN) aSec = INT_MIN;
    int whole = static_cast<int>(aSec);
    Set(static_cast<long>(whole), static_cast<int>((aSec - whole) * kUsecPerSec));
}

CRtTimeValue& CRtTimeValue::Normalize() {
    // Truncating division carries whole seconds out and leaves the remainder's sign alone.
    m_lSec += m_lUsec / kUsecPerSec;
    m_lUsec %= kUsecPerSec;

    if (m_lSec > 0 && m_lUsec < 0) {
        --m_lSec;
        m_lUsec += kUsecPerSec;
    } else if (m_lSec < 0 && m_lUsec > 0) {
        ++m_lSec;
        m_lUsec -= kUsecPerSec;
    }
    return *this;
}

CRtTimeValue CRtTimeValue::GetTimeOfDay() {
    ClockSource source = s_clockSource.load(std::memory_order_acquire);
    timeval tv = source();
    long last = s_lastReadingSec.load(std::memory_order_relaxed);
    if (last != 0 && tv.tv_sec - last > kSuspiciousJumpSec) tv = source();
    s_lastReadingSec.store(tv.tv_sec, std::memory_order_relaxed);
    return CRtTimeValue(tv);
}

void CRtTimeValue::SetClockSourceForTest(ClockSource aSource) {
    s_clockSource.store(aSource ? aSource : &ReadRealClock, std::memory_order_release);
}
