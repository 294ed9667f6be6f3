/*
 * Translates between size codes and picture sizes by searching two parallel arrays. Codes count
 * from 1 and NearestIndex counts from 0, so an index needs 1 added before it is used as a code.
 */
#include "conference/Video/VideoSizeTable.h"

#include <cstdlib>

const int SupportedWidth[16] = {0,    176,  320,  352,  640,  704, 720, 1024,
                                1280, 1280, 1280, 1600, 1920, 0,   0,   0};
const int SupportedHeight[16] = {0,   144, 240,  288,  480,  576, 576, 768,
                                 720, 800, 1024, 1200, 1080, 0,   0,   0};

namespace VideoSizeTable {

Size SizeOfCode(unsigned aCode) {
    if (aCode < 1 || aCode > kCodes) return Size{SupportedWidth[1], SupportedHeight[1]};
    return Size{SupportedWidth[aCode], SupportedHeight[aCode]};
}

int NearestIndex(int aWidth, int aHeight) {
    // Widened before multiplying, so large sizes cannot overflow int.
    const long long pixels = static_cast<long long>(aWidth) * aHeight;
    int best = 0;
    // Negative means nothing compared yet, so the first entry is always taken.
    long long bestDistance = -1;
    for (int i = 0; i < kCodes; ++i) {
        const long long count =
            static_cast<long long>(SupportedWidth[i + 1]) * SupportedHeight[i + 1];
        const long long distance = std::llabs(pixels - count);
        // Strictly less keeps the lower index on a tie. 720 x 480 is 345600 pixels: 38400 from 640
        // x 480 and 59904 from 704 x 576, so the result is index 3, code 4.
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

int CodeOf(int aWidth, int aHeight) {
    for (int code = 1; code <= kCodes; ++code)
        if (SupportedWidth[code] == aWidth && SupportedHeight[code] == aHeight) return code;
    return 0;
}

}  // namespace VideoSizeTable
