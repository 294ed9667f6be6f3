#ifndef VIDEO_PICTURES_H
#define VIDEO_PICTURES_H

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// Synthetic pictures and picture comparisons for the video tests and benchmarks.
namespace videotest {

// Packed I420 (Y, U, V planes) of a diagonal gradient that moves by a few pixels each frame, so
// consecutive frames give P frames with real motion.
inline std::vector<uint8_t> GradientI420(int width, int height, int frame) {
    std::vector<uint8_t> picture(width * height * 3 / 2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture[y * width + x] = (x + y + 3 * frame) & 0xFF;
    uint8_t* u = picture.data() + width * height;
    uint8_t* v = u + width * height / 4;
    for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width / 2; ++x) {
            u[y * (width / 2) + x] = (64 + x + frame) & 0xFF;
            v[y * (width / 2) + x] = (192 - y + frame) & 0xFF;
        }
    return picture;
}

// The same picture with its chroma planes in Y, V, U order.
inline std::vector<uint8_t> ToYv12(const std::vector<uint8_t>& i420, int width, int height) {
    std::vector<uint8_t> yv12(i420);
    const size_t luma = width * height;
    const size_t chroma = luma / 4;
    std::copy(i420.begin() + luma, i420.begin() + luma + chroma, yv12.begin() + luma + chroma);
    std::copy(i420.begin() + luma + chroma, i420.begin() + luma + 2 * chroma, yv12.begin() + luma);
    return yv12;
}

// Packed 24-bit rows of one colour, in the byte order given.
inline std::vector<uint8_t> SolidPacked(int width, int height, uint8_t first, uint8_t second,
                                        uint8_t third) {
    std::vector<uint8_t> picture(width * height * 3);
    for (size_t i = 0; i < picture.size(); i += 3) {
        picture[i] = first;
        picture[i + 1] = second;
        picture[i + 2] = third;
    }
    return picture;
}

inline double Psnr(const uint8_t* a, const uint8_t* b, size_t n) {
    double squares = 0;
    for (size_t i = 0; i < n; ++i) {
        const double d = double(a[i]) - double(b[i]);
        squares += d * d;
    }
    if (squares == 0) return 99.0;
    return 10.0 * std::log10(255.0 * 255.0 * n / squares);
}

// The mean of every third byte from offset, i.e. of one colour channel of packed RGB.
inline double ChannelMean(const uint8_t* rgb, size_t pixels, int offset) {
    double sum = 0;
    for (size_t i = 0; i < pixels; ++i) sum += rgb[i * 3 + offset];
    return sum / pixels;
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

inline std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

}  // namespace videotest

#endif
