#include "conference/H264Decode/SpsBitReader.h"

unsigned SpsBitReader::GetBit() {
    if (m_position >= m_bitCount) return 0;
    const unsigned bit = (m_bytes[m_position >> 3] >> (7 - (m_position & 7))) & 1u;
    ++m_position;
    return bit;
}

unsigned SpsBitReader::GetUeGolomb() {
    int leadingZeros = 0;
    bool marker = false;
    while (m_position < m_bitCount && !(marker = GetBit() == 1)) ++leadingZeros;
    // A code longer than an unsigned holds cannot come from a valid parameter set.
    if (!marker || leadingZeros > 31) return 0;
    unsigned value = 0;
    for (int i = 0; i < leadingZeros; ++i) value = (value << 1) | GetBit();
    return static_cast<unsigned>((1ull << leadingZeros) - 1 + value);
}
