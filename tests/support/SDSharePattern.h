#ifndef SD_SHARE_PATTERN_H
#define SD_SHARE_PATTERN_H

#include <string>

// The bytes of one shared block in the shared-data end-to-end runs: a pseudo-random pattern of
// its own for every seed, so that a block delivered in the wrong place or twice shows.
inline std::string SDSharePattern(unsigned int aLength, unsigned int aSeed) {
    std::string bytes(aLength, 0);
    unsigned int x = aSeed * 2654435761u + 1;
    for (unsigned int i = 0; i < aLength; ++i) {
        x = x * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(x >> 16);
    }
    return bytes;
}

// The seed of block aBlock of the file made from aFileSeed.
inline unsigned int SDShareBlockSeed(unsigned int aFileSeed, unsigned int aBlock) {
    return aFileSeed * 100003u + aBlock;
}

#endif
