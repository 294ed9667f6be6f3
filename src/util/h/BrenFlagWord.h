#ifndef BREN_FLAG_WORD_H
#define BREN_FLAG_WORD_H

#include <cstdint>

// Flag words: an unsigned 32-bit set of bits that channels, devices and cached files keep.
// These helpers live with the runtime so that every layer above it (audio, video, the
// shared-data cache and shared data) can use the one definition.

// The word's bits among `bits`: non-zero when any of them is set, which callers take as truth.
inline uint32_t BrenIsFlagSet(uint32_t word, uint32_t bits) { return word & bits; }

inline void BrenSetFlag(uint32_t& word, uint32_t bits) { word |= bits; }

inline void BrenClearFlag(uint32_t& word, uint32_t bits) { word &= ~bits; }

#endif
