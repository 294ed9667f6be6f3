#ifndef RT_TIME_VALUE_H
#define RT_TIME_VALUE_H

#include <sys/time.h>

#include <type_traits>

// Seconds and microseconds, kept normalised: |usec| < 1,000,000 and, when the seconds are
// non-zero, the microseconds never have the opposite sign. Used both as a point in wall-clock
// time and as a duration.
class CRtTimeValue {
public:
    CRtTimeValue() : m_lSec(0), m_lUsec(0) {}
    // Whole seconds of any integer type; a template so that CRtTimeValue(1) is not ambiguous
    // against the double constructor.
    template <class Integer,
              typename std::enable_if<std::is_integral<Integer>::value, int>::type = 0>
    CRtTimeValue(Integer aSec) : m_lSec(static_cast<long>(aSec)), m_lUsec(0) {}
    CRtTimeValue(long aSec, int aUsec) { Set(aSec, aUsec); }
    CRtTimeValue(double aSec) { Set(aSec); }
    CRtTimeValue(const timeval& aTv) { Set(aTv); }

    void Set(long aSec, int aUsec) {
        m_lSec = aSec;
        m_lUsec = aUsec;
        Normalize();
    }
    void Set(double aSec);
    void Set(const timeval& aTv) {
        Set(static_cast<long>(aTv.tv_sec), static_cast<int>(aTv.tv_usec));
    }

    long GetSec() const { return m_lSec; }
    int GetUsec() const { return m_lUsec; }
    long long GetTotalInMsec() const { return m_lSec * 1000LL + m_lUsec / 1000; }
    long long GetTotalInUsec() const { return m_lSec * 1000000LL + m_lUsec; }

    CRtTimeValue& Normalize();

    CRtTimeValue& operator+=(const CRtTimeValue& aRight) {
        m_lSec += aRight.m_lSec;
        m_lUsec += aRight.m_lUsec;
        return Normalize();
    }
    CRtTimeValue& operator-=(const CRtTimeValue& aRight) {
        m_lSec -= aRight.m_lSec;
        m_lUsec -= aRight.m_lUsec;
        return Normalize();
    }

    friend CRtTimeValue operator+(const CRtTimeValue& aLeft, const CRtTimeValue& aRight) {
        return CRtTimeValue(aLeft.m_lSec + aRight.m_lSec, aLeft.m_lUsec + aRight.m_lUsec);
    }
    friend CRtTimeValue operator-(const CRtTimeValue& aLeft, const CRtTimeValue& aRight) {
        return CRtTimeValue(aLeft.m_lSec - aRight.m_lSec, aLeft.m_lUsec - aRight.m_lUsec);
    }

    friend bool operator==(const CRtTimeValue& aLeft, const CRtTimeValue& aRight) {
        return aLeft.m_lSec == aRight.m_lSec && aLeft.m_lUsec == aRight.m_lUsec;
    }
    friend bool operator!=(const CRtTimeValue& aLeft, const CRtTimeValue& aRight) {
        return !(aLeft == aRight);
    }
    friend bool operator>(const CRtTimeValue& aLeft, const CRtTimeValue& aRight) {
        if (aLeft.m_lSec != aRight.m_lSec) return aLeft.m_lSec > aRight.m_lSec;
        return aLeft.m_lUsec > aRight.m_lUsec;
    }
    friend bool operator<(const CRtTimeValue& aLeft, const CRtTimeValue& aRight) {
        return aRight > aLeft;
    }
    friend bool operator>=(const CRtTimeValue& aLeft, const CRtTimeValue& aRight) {
        return !(aRight > aLeft);
    }
    friend bool operator<=(const CRtTimeValue& aLeft, const CRtTimeValue& aRight) {
        return !(aLeft > aRight);
    }

    // The wall clock. Every timer, tick count and idle check of the library derives from it.
    static CRtTimeValue GetTimeOfDay();

    // Replaces the wall clock read by GetTimeOfDay(); null restores the real clock. Meant for
    // tests only (see tests/support/FakeClock.h); safe to call while other threads read time.
    typedef timeval (*ClockSource)();
    static void SetClockSourceForTest(ClockSource aSource);

    static const CRtTimeValue s_tvZero;
    static const CRtTimeValue s_tvMax;  // stands for "no time limit"

private:
    long m_lSec;
    int m_lUsec;
};

#endif
