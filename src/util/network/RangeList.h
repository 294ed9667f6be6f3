#ifndef RANGE_LIST_H
#define RANGE_LIST_H

#include <vector>

class BitStream;

// A closed range of numbers, lowest to highest.
template <class T>
struct RangeNode {
    T m_lowest;
    T m_highest;
};

// Disjoint ranges of numbers kept sorted by their lowest number: the acknowledgements a reliable
// UDP connection owes its peer, and those it reads from a datagram. Numbers do not wrap: 65535
// and 0 stay two ranges. A consumer walks the ranges themselves, never every number in them, so
// one range over the whole number space costs no more than a range of one.
//
// On the wire (a section of a datagram): the number of ranges as a compressed unsigned 16-bit
// value, then per range a bit that is 1 for a single number, the lowest number and, for more
// than one number, the highest.
//
// Owned by one connection on the network thread.
template <class T>
class RangeList {
public:
    typedef typename std::vector<RangeNode<T>>::const_iterator const_iterator;

    // Adds one number, joining it with the ranges next to it.
    void Insert(T aNumber);
    // Writes as many ranges from the front as fit aMaxBits (none below 50 bits), and returns the
    // bits written. With aClearSerialized the ranges written leave the list.
    int Serialize(BitStream* aOut, int aMaxBits, bool aClearSerialized);
    // Replaces the list by the section read from aIn, ranges in wire order and unmerged. False,
    // with a log line and an empty list, when a field is missing or a range runs backwards.
    bool Deserialize(BitStream* aIn);

    unsigned Size() const { return static_cast<unsigned>(m_ranges.size()); }
    void Clear() { m_ranges.clear(); }
    const RangeNode<T>& operator[](unsigned aIndex) const { return m_ranges[aIndex]; }
    const_iterator begin() const { return m_ranges.begin(); }
    const_iterator end() const { return m_ranges.end(); }

private:
    std::vector<RangeNode<T>> m_ranges;
};

extern template class RangeList<unsigned short>;

#endif
