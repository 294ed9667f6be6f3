#ifndef COLOR_CONVERT_H
#define COLOR_CONVERT_H

// Packed I420 (Y, then U at w*h, then V at w*h + w*h/4) to packed R, G, B rows, in the integer
// arithmetic every viewer of the system uses, clamped to 0..255.
void ccvt_420p_rgb888(int width, int height, const unsigned char* source,
                      unsigned char* destination);

#endif
