#ifndef VIDEO_SIZE_TABLE_H
#define VIDEO_SIZE_TABLE_H

// The picture sizes the video parameters speak in by code: 1 176 x 144 up to 12 1920 x 1080,
// entry 0 and 13 to 15 zero.
extern const int SupportedWidth[16];
extern const int SupportedHeight[16];

namespace VideoSizeTable {

constexpr int kCodes = 12;

struct Size {
    int width;
    int height;
};

// The size a received size code stands for; codes outside 1..12 read as 176 x 144.
Size SizeOfCode(unsigned aCode);
// The index (0..11) of the code whose pixel count is nearest to width x height; the lower
// index on a tie.
int NearestIndex(int aWidth, int aHeight);
// The code (1..12) of exactly that size, 0 when no code has it.
int CodeOf(int aWidth, int aHeight);

}  // namespace VideoSizeTable

#endif
