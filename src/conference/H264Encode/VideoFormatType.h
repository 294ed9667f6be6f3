#ifndef VIDEO_FORMAT_TYPE_H
#define VIDEO_FORMAT_TYPE_H

// Picture formats as the encoder takes them and the decoder gives them out; the numbers cross
// the exported encoder and decoder interfaces, so they are fixed.
enum VIDEO_FORMAT_TYPE {
    VIDEO_FORMAT_RGB24 = 1,   // packed R, G, B
    VIDEO_FORMAT_BGR24 = 5,   // packed B, G, R
    VIDEO_FORMAT_BGRA32 = 6,  // packed B, G, R, A
    VIDEO_FORMAT_I420 = 23,   // planar 4:2:0, planes Y, U, V
    VIDEO_FORMAT_YV12 = 24,   // planar 4:2:0, planes Y, V, U; the decoder's packed I420 output
};

#endif
