/*
 * Turns one H.264 access unit per call into a packed picture by way of libavcodec. DecodeFrame has
 * DecodeOnePicture leave the newest picture in m_pFrame, CopyPlanes packs its planes into m_pI420,
 * and for RGB24 output ccvt_420p_rgb888 converts that copy into m_pRgb. Both buffers belong to the
 * decoder and are reused, so the caller has to finish with a picture before the next call.
 */
#include "conference/H264Decode/CBrenH264Decoder.h"

#include <cstring>
#include <new>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
}

#include "conference/H264Decode/ColorConvert.h"
#include "conference/H264Encode/VideoFormatType.h"
#include "util/h/RtDebug.h"

namespace {

// Resizes an owned buffer to at least size bytes; false (buffer freed) when it cannot be had.
bool Reserve(unsigned char*& buffer, int& capacity, int size) {
    // Only an exact match keeps the buffer. A change of picture size in either direction
    // reallocates it, and pointers given out earlier become invalid.
    if (buffer && capacity == size) return true;
    delete[] buffer;
    buffer = new (std::nothrow) unsigned char[size];
    capacity = buffer ? size : 0;
    return buffer != nullptr;
}

}  // namespace

CBrenH264Decoder::CBrenH264Decoder()
    : m_pRgb(nullptr),
      m_rgbSize(0),
      m_pI420(nullptr),
      m_i420Size(0),
      m_outFormat(VIDEO_FORMAT_YV12),
      m_pContext(nullptr),
      m_pFrame(av_frame_alloc()),
      m_pNextFrame(av_frame_alloc()),
      m_pPacket(av_packet_alloc()) {
    // The log level is global to libavutil, so this silences other FFmpeg users in the process
    // too.
    av_log_set_level(AV_LOG_QUIET);
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    if (!codec) return;
    m_pContext = avcodec_alloc_context3(codec);
    if (!m_pContext) return;
    m_pContext->max_pixels = kMaxPixels;
    // Freeing also sets m_pContext to null, which is how DecodeFrame learns that no codec is open.
    if (avcodec_open2(m_pContext, codec, nullptr) < 0) avcodec_free_context(&m_pContext);
}

CBrenH264Decoder::~CBrenH264Decoder() {
    avcodec_free_context(&m_pContext);
    av_packet_free(&m_pPacket);
    av_frame_free(&m_pNextFrame);
    av_frame_free(&m_pFrame);
    delete[] m_pI420;
    delete[] m_pRgb;
}

int CBrenH264Decoder::SetOutDataFormat(int format) {
    m_outFormat = (format < 1 || format > 24) ? VIDEO_FORMAT_YV12 : format;
    return m_outFormat;
}

int CBrenH264Decoder::IsKeyFrame(const unsigned char*, int) { return 1; }

bool CBrenH264Decoder::ReceivePictures() {
    // Keep the newest picture the decoder has; a receive that fails does not touch it.
    bool got = false;
    while (avcodec_receive_frame(m_pContext, m_pNextFrame) == 0) {
        // av_frame_move_ref does not release what its target holds, so without this unref the
        // older picture's buffers would leak.
        av_frame_unref(m_pFrame);
        av_frame_move_ref(m_pFrame, m_pNextFrame);
        got = true;
    }
    return got;
}

bool CBrenH264Decoder::DecodeOnePicture(const unsigned char* stream, int length) {
    m_pPacket->data = const_cast<uint8_t*>(stream);
    m_pPacket->size = length;
    int sent = avcodec_send_packet(m_pContext, m_pPacket);
    bool got = false;
    // EAGAIN means the decoder takes no input until its finished pictures are read, so they are
    // drained and the same packet is sent once more.
    if (sent == AVERROR(EAGAIN)) {
        got = ReceivePictures();
        sent = avcodec_send_packet(m_pContext, m_pPacket);
    }
    // The packet only borrows the caller's bytes, so it must not keep pointing at them after the
    // call.
    m_pPacket->data = nullptr;
    m_pPacket->size = 0;
    if (sent < 0) return false;
    // The receive stands first on purpose: with got first, a picture from the earlier drain would
    // short-circuit it and leave newer pictures in the decoder.
    got = ReceivePictures() || got;
    if (!got) return false;
    // The packed copy reads 4:2:0 planes; other layouts are not pictures this system sends.
    return m_pFrame->format == AV_PIX_FMT_YUV420P || m_pFrame->format == AV_PIX_FMT_YUVJ420P;
}

void CBrenH264Decoder::CopyPlanes(int width, int height) {
    unsigned char* out = m_pI420;
    // Rows go one at a time because linesize may be wider than the picture, while the packed copy
    // has no gaps.
    for (int y = 0; y < height; ++y, out += width)
        std::memcpy(out, m_pFrame->data[0] + y * m_pFrame->linesize[0], width);
    const int chromaWidth = width / 2;
    const int chromaHeight = height / 2;
    for (int plane = 1; plane <= 2; ++plane) {
        // For 176x144, U starts at 25344 and V at 25344 + 6336 = 31680.
        out = m_pI420 + width * height + (plane == 2 ? width * height / 4 : 0);
        for (int y = 0; y < chromaHeight; ++y, out += chromaWidth)
            std::memcpy(out, m_pFrame->data[plane] + y * m_pFrame->linesize[plane], chromaWidth);
    }
}

bool CBrenH264Decoder::DecodeFrame(const unsigned char* stream, int& length,
                                   unsigned char*& outData, int& outLength, int& width,
                                   int& height, unsigned long& /*reserved*/) {
    RT_ASSERTE_RETURN(stream && length > 0, false);
    if (!m_pContext) return false;
    outLength = 0;
    if (!DecodeOnePicture(stream, length)) return false;

    const int w = m_pFrame->width;
    const int h = m_pFrame->height;
    if (!Reserve(m_pI420, m_i420Size, w * h * 2 + 16)) return false;
    // Set only once there is a picture and a buffer for it; on the failures above the caller's
    // values stay as they were.
    width = w;
    height = h;
    CopyPlanes(w, h);

    if (m_outFormat == VIDEO_FORMAT_YV12) {
        outData = m_pI420;
        outLength = w * h * 2;
    } else if (m_outFormat == VIDEO_FORMAT_RGB24) {
        if (!Reserve(m_pRgb, m_rgbSize, w * h * 3 + 16)) return false;
        ccvt_420p_rgb888(w, h, m_pI420, m_pRgb);
        outData = m_pRgb;
        outLength = w * h * 3;
    }
    return true;
}
