/*
 * Turns clamped samples into a running mean and deviation, from which the two waits are computed
 * on request. Late samples change only the two late peaks, whose lifetime is measured in smoothed
 * round trips.
 */
#include "util/network/RtRudpRoundTrip.h"

#include <algorithm>
#include <cstdlib>

namespace {
long long ClampRoundTrip(long long aUs) {
    return std::min(std::max(aUs, 0LL), CRtRudpRoundTrip::kMaxRoundTripUs);
}
}  // namespace

void CRtRudpRoundTrip::Seed(long long aUs) {
    m_llSmoothedUs = ClampRoundTrip(aUs);
    m_llDeviationUs = m_llSmoothedUs / 2;
    m_llLatePeakUs = 0;
    m_llLastLatePeakUs = 0;
    m_llLatePeriodStartUs = 0;
    m_llShortestUs = m_llSmoothedUs;
    m_bMeasured = false;
}

void CRtRudpRoundTrip::AddSample(long long aUs) {
    const long long sample = ClampRoundTrip(aUs);
    if (!m_bMeasured) {
        m_llSmoothedUs = sample;
        m_llDeviationUs = sample / 2;
        m_llShortestUs = sample;
        m_bMeasured = true;
        return;
    }
    m_llShortestUs = std::min(m_llShortestUs, sample);
    // The error is taken against the old mean and serves both updates. With mean 1000 and
    // deviation 500, a sample of 1800 moves the deviation by (800 - 500) / 4 to 575 and the mean
    // by 800 / 8 to 1100.
    const long long error = sample - m_llSmoothedUs;
    m_llDeviationUs += (std::llabs(error) - m_llDeviationUs) / 4;
    m_llSmoothedUs += error / 8;
}

void CRtRudpRoundTrip::AddLateSample(long long aUs, long long aNowUs) {
    // With a mean of 1000 the period is 4000: a late sample 5000 after the start moves the current
    // peak to the previous one, and one 8000 after it drops both.
    const long long period = kLateMemoryRoundTrips * m_llSmoothedUs;
    const long long elapsed = aNowUs - m_llLatePeriodStartUs;
    // A clock set back starts a period too, so that nothing is held until it catches up.
    if (elapsed >= period || elapsed < 0) {
        // After a period with no late packet, the one before it is forgotten as well.
        m_llLastLatePeakUs = elapsed >= 0 && elapsed < 2 * period ? m_llLatePeakUs : 0;
        m_llLatePeakUs = 0;
        m_llLatePeriodStartUs = aNowUs;
    }
    m_llLatePeakUs = std::max(m_llLatePeakUs, ClampRoundTrip(aUs));
}

long long CRtRudpRoundTrip::GetResendTimeUs() const {
    // The initial seed of 100000 has deviation 50000, so the wait is 100000 + max(100000, 200000)
    // = 300000.
    const long long wait = m_llSmoothedUs + std::max(m_llSmoothedUs, 4 * m_llDeviationUs);
    return std::min(std::max(wait, kMinResendUs), kMaxResendUs);
}

long long CRtRudpRoundTrip::GetOvertakenWaitUs() const {
    return std::min(std::max(GetLatePeakUs(), m_llSmoothedUs + 3 * m_llDeviationUs), kMaxResendUs);
}
