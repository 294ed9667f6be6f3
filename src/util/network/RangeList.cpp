/*
 * Folds single numbers into sorted, disjoint ranges and moves them to and from a bit stream.
 * Insert finds its place by binary search, so it needs the order it keeps itself. Serialize takes
 * ranges from the front and can remove them, so repeated calls work through a long list.
 * Deserialize fills the same vector without sorting or joining.
 */
#include "util/network/RangeList.h"

#include <algorithm>

#include "util/h/RtDebug.h"
#include "util/network/BitStream.h"

namespace {
// The compressed count takes at most 17 bits.
const int kCountBitsMax = 17;
}  // namespace

template <class T>
void RangeList<T>::Insert(T aNumber) {
    // Sums on a wider type, so that no range wraps from the top of T to 0.
    const long long n = aNumber;
    // Finds the first range starting at or above aNumber, so the one before it starts below; in a
    // sorted, disjoint list only these two can hold or touch the number.
    auto found =
        std::lower_bound(m_ranges.begin(), m_ranges.end(), aNumber,
                         [](const RangeNode<T>& aRange, T aKey) { return aRange.m_lowest < aKey; });
    RangeNode<T>* previous = found == m_ranges.begin() ? nullptr : &*(found - 1);

    if (found == m_ranges.end()) {
        if (previous && n <= previous->m_highest) return;
        if (previous && n == previous->m_highest + 1LL)
            previous->m_highest = aNumber;
        else
            m_ranges.push_back(RangeNode<T>{aNumber, aNumber});
        return;
    }
    if (n == found->m_lowest) return;
    // With 5-9 found, 4 touches it and falls through, while 3 or less lies in the previous range,
    // extends it by one, or becomes a range of its own.
    if (n < found->m_lowest - 1LL) {
        if (previous && n <= previous->m_highest + 1LL) {
            if (n > previous->m_highest) previous->m_highest = aNumber;
            return;
        }
        m_ranges.insert(found, RangeNode<T>{aNumber, aNumber});
        return;
    }
    // aNumber closes the gap below the found range, and perhaps the one above the previous.
    found->m_lowest = aNumber;
    // With 1-3 and 5-9, inserting 4 first turns the second into 4-9, then joins both as 1-9.
    if (previous && previous->m_highest + 1LL >= n) {
        previous->m_highest = std::max(previous->m_highest, found->m_highest);
        m_ranges.erase(found);
    }
}

template <class T>
int RangeList<T>::Serialize(BitStream* aOut, int aMaxBits, bool aClearSerialized) {
    const int numberBits = static_cast<int>(sizeof(T)) * 8;
    // Room is kept for the count and for the largest range whatever the next range is.
    const int reserve = kCountBitsMax + 1 + 2 * numberBits;
    int bits = 0;
    unsigned short count = 0;
    // With aMaxBits at 100 and single numbers of 17 bits each, ranges are taken at 0, 17 and 34
    // bits; at 51 the reserve of 50 no longer fits. Stopping at 0xFFFF keeps the 16-bit count from
    // wrapping.
    while (count < m_ranges.size() && count < 0xFFFF && bits + reserve <= aMaxBits) {
        const RangeNode<T>& range = m_ranges[count];
        bits += 1 + (range.m_lowest == range.m_highest ? numberBits : 2 * numberBits);
        ++count;
    }
    const int start = aOut->GetNumberOfBitsUsed();
    aOut->WriteCompressed(count);
    bits += aOut->GetNumberOfBitsUsed() - start;
    for (unsigned short i = 0; i < count; ++i) {
        const RangeNode<T>& range = m_ranges[i];
        const bool single = range.m_lowest == range.m_highest;
        aOut->Write(single);
        aOut->Write(range.m_lowest);
        if (!single) aOut->Write(range.m_highest);
    }
    if (aClearSerialized && count > 0) m_ranges.erase(m_ranges.begin(), m_ranges.begin() + count);
    return bits;
}

template <class T>
bool RangeList<T>::Deserialize(BitStream* aIn) {
    m_ranges.clear();
    unsigned short count = 0;
    if (!aIn->ReadCompressed(count)) {
        RT_WARNING_TRACE_THIS("[RUDP] RangeList::Deserialize, read count failed! unread="
                              << aIn->GetNumberOfUnreadBits());
        return false;
    }
    // The count comes from the wire: reserve no more than the bits left can hold.
    const int unread = std::max(aIn->GetNumberOfUnreadBits(), 0);
    const int smallestRange = 1 + static_cast<int>(sizeof(T)) * 8;
    // A count of 65535 with 100 bits unread reserves 5 places, as a range takes at least 17 bits.
    m_ranges.reserve(std::min<size_t>(count, static_cast<size_t>(unread / smallestRange)));
    for (unsigned short i = 0; i < count; ++i) {
        bool single = false;
        RangeNode<T> range{};
        if (!aIn->Read(single) || !aIn->Read(range.m_lowest) ||
            (!single && !aIn->Read(range.m_highest))) {
            RT_WARNING_TRACE_THIS("[RUDP] RangeList::Deserialize, read range failed! index="
                                  << i << " count=" << count
                                  << " unread=" << aIn->GetNumberOfUnreadBits());
            m_ranges.clear();
            return false;
        }
        if (single) {
            range.m_highest = range.m_lowest;
        } else if (range.m_highest < range.m_lowest) {
            RT_WARNING_TRACE_THIS("[RUDP] RangeList::Deserialize, range runs backwards! index="
                                  << i << " lowest=" << range.m_lowest
                                  << " highest=" << range.m_highest);
            m_ranges.clear();
            return false;
        }
        m_ranges.push_back(range);
    }
    return true;
}

// The method bodies are in this file, not in the header, so a list of another number type needs
// its own line here.
template class RangeList<unsigned short>;
