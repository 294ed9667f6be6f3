/*
 * Tallies relays per pair in one-second buckets counted from the pair's first relay, and expects a
 * pair's times in ascending order.
 */
#include "support/TestConfServerRelays.h"

void TestConfServerRelays::Note(unsigned int aFrom, unsigned int aTo, Clock::time_point aWhen) {
    const auto key = std::make_pair(aFrom, aTo);
    auto found = m_records.find(key);
    if (found == m_records.end()) {
        if (m_records.size() == kMaxPairs) {
            ++m_unrecorded;
            return;
        }
        found = m_records.emplace(key, Record()).first;
        found->second.first = found->second.last = aWhen;
    }
    Record& record = found->second;
    // The cast drops the fraction: 900 ms after the first relay is second 0, 1200 ms is second 1.
    const size_t second =
        size_t(std::chrono::duration_cast<std::chrono::seconds>(aWhen - record.first).count());
    // A relay past the bound leaves the whole record as it was, its last time included.
    if (second >= kMaxSeconds) {
        ++m_unrecorded;
        return;
    }
    // Seconds that passed without a relay are filled with 0.
    if (record.perSecond.size() <= second) record.perSecond.resize(second + 1, 0);
    ++record.perSecond[second];
    if (aWhen - record.last > record.largestGap) {
        record.largestGap = aWhen - record.last;
        record.largestGapEnd = aWhen - record.first;
    }
    record.last = aWhen;
    ++record.packets;
}

TestConfServerRelays::Record TestConfServerRelays::Of(unsigned int aFrom, unsigned int aTo) const {
    const auto found = m_records.find(std::make_pair(aFrom, aTo));
    return found == m_records.end() ? Record() : found->second;
}
