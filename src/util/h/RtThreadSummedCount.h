#ifndef RT_THREAD_SUMMED_COUNT_H
#define RT_THREAD_SUMMED_COUNT_H

#include <atomic>

// A process-wide count that many threads raise very often and that is read seldom (statistics
// lines, tests): each thread raises a share of its own with a plain store instead of a locked
// read-modify-write on one shared word, and a read adds up the shares of every thread there has
// been. A read is a snapshot: a raise on another thread at that moment may be in it or not.
//
// Each count has an index of its own, named here; the constructor is constant, so that a count
// can be raised while static objects are made.
class CRtThreadSummedCount {
public:
    enum Index { MESSAGE_BLOCKS_MADE, MESSAGE_BLOCKS_ENDED, kMaxCounts };

    constexpr explicit CRtThreadSummedCount(Index aIndex) : m_nIndex(aIndex) {}
    CRtThreadSummedCount(const CRtThreadSummedCount&) = delete;
    CRtThreadSummedCount& operator=(const CRtThreadSummedCount&) = delete;

    void Raise();
    // The sum, wrapping as a signed 32-bit count does. Read like an atomic; whatever order is
    // asked, the sum is taken under the lock that new threads take their shares under.
    int load(std::memory_order aOrder = std::memory_order_relaxed) const;
    operator int() const { return load(); }

private:
    const Index m_nIndex;
};

#endif
