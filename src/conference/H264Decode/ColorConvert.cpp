/*
 * Converts a 4:2:0 picture to RGB in integers scaled by 256, which Clamp scales back and limits.
 * Each chroma sample serves a block of two by two pixels, hence the halved x and y.
 */
#include "conference/H264Decode/ColorConvert.h"

namespace {

// Kept free of branches so the compiler can vectorise the row loop.
inline unsigned char Clamp(int scaled) {
    // Negative sums become 0 before the shift, so no negative value is ever shifted.
    const int positive = scaled < 0 ? 0 : scaled;
    const int value = positive >> 8;
    return static_cast<unsigned char>(value > 255 ? 255 : value);
}

}  // namespace

void ccvt_420p_rgb888(int width, int height, const unsigned char* source,
                      unsigned char* destination) {
    const unsigned char* uPlane = source + width * height;
    const unsigned char* vPlane = uPlane + width * height / 4;
    const int chromaWidth = width / 2;
    unsigned char* out = destination;
    for (int y = 0; y < height; ++y) {
        const unsigned char* luma = source + y * width;
        const unsigned char* uRow = uPlane + (y / 2) * chromaWidth;
        const unsigned char* vRow = vPlane + (y / 2) * chromaWidth;
        for (int x = 0; x < width; ++x) {
            const int l = 256 * luma[x];
            const int u = uRow[x >> 1];
            const int v = vRow[x >> 1];
            // The constants take 128 off each chroma sample: 359 * 128 = 45952, 88 * 128 = 11264,
            // 183 * 128 = 23424 and 454 * 128 = 58112. With u = v = 128 all three channels
            // therefore equal the luma.
            out[0] = Clamp(l + 359 * v - 45952);
            out[1] = Clamp(l - 88 * u + 11264 - 183 * v + 23424);
            out[2] = Clamp(l + 454 * u - 58112);
            out += 3;
        }
    }
}
