#ifndef BREN_VIDEO_CODEC_PARAM_H
#define BREN_VIDEO_CODEC_PARAM_H

#include <cstdint>

// The wanted stream as the capture channel and the sharing codec describe it. A plain record of
// fourteen 32-bit fields in this order; only some of them steer the H.264 encoder.
struct BrenVideoCodecParam {
    int32_t height = 0;
    int32_t width = 0;
    int32_t keyFrameInterval = 0;
    int32_t refeFrames = 0;
    int32_t fps = 0;
    int32_t inColorFormat = 0;  // a VIDEO_FORMAT_TYPE code
    int32_t outColorFormat = 0;
    int32_t qp = 0;       // 0..51, 0 for the default; used only when bitRate is 0
    int32_t bitRate = 0;  // bits per second; 0 selects constant-QP mode
    int32_t iFramePeriod = 0;
    int32_t iIDRFrameInterval = 0;
    int32_t bEncoderFieldFlag = 0;
    int32_t bVBRFlag = 0;
    int32_t bSendTo323 = 0;  // non-zero keeps every slice within what the gateway takes
};

static_assert(sizeof(BrenVideoCodecParam) == 14 * sizeof(int32_t), "fourteen 32-bit fields");

#endif
