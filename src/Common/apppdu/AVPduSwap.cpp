/*
 * Reverses a buffer in place, after testing the host's byte order at run time through the first
 * byte of an int holding 1.
 */
#include "Common/apppdu/AVPduSwap.h"

#include <algorithm>

void swap(void* p, unsigned n) {
    static const int s_one = 1;
    if (!p || *reinterpret_cast<const unsigned char*>(&s_one) == 0) return;
    unsigned char* bytes = static_cast<unsigned char*>(p);
    std::reverse(bytes, bytes + n);
}
