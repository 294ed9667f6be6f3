#include "conference/H264Decode/ColorConvert.h"

namespace {

inline unsigned char Clamp(int scaled) {
    if (scaled < 0) return 0;
    const int value = scaled >> 8;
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
            const int u = uRow[x / 2];
            const int v = vRow[x / 2];
            *out++ = Clamp(l + 359 * v - 45952);
            *out++ = Clamp(l - 88 * u + 11264 - 183 * v + 23424);
            *out++ = Clamp(l + 454 * u - 58112);
        }
    }
}
