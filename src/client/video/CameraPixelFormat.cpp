#include "client/video/CameraPixelFormat.h"

namespace {
struct FormatPair {
    QVideoFrame::PixelFormat qt;
    AVPixelFormat av;
};

// Qt's 32-bit formats name words, FFmpeg's name bytes: on a little-endian machine an ARGB word
// lies in memory as B, G, R, A.
const FormatPair kFormats[] = {
    {QVideoFrame::Format_ARGB32, AV_PIX_FMT_BGRA},
    {QVideoFrame::Format_RGB32, AV_PIX_FMT_BGR0},
    {QVideoFrame::Format_BGRA32, AV_PIX_FMT_ARGB},
    {QVideoFrame::Format_BGR32, AV_PIX_FMT_0RGB},
    {QVideoFrame::Format_YUYV, AV_PIX_FMT_YUYV422},
    {QVideoFrame::Format_UYVY, AV_PIX_FMT_UYVY422},
    {QVideoFrame::Format_YUV420P, AV_PIX_FMT_YUV420P},
    {QVideoFrame::Format_NV12, AV_PIX_FMT_NV12},
    {QVideoFrame::Format_NV21, AV_PIX_FMT_NV21},
    {QVideoFrame::Format_RGB24, AV_PIX_FMT_RGB24},
    {QVideoFrame::Format_BGR24, AV_PIX_FMT_BGR24},
};
}  // namespace

AVPixelFormat ToAvPixelFormat(QVideoFrame::PixelFormat format) {
    for (const FormatPair& pair : kFormats)
        if (pair.qt == format) return pair.av;
    return AV_PIX_FMT_NONE;
}

QList<QVideoFrame::PixelFormat> CameraPixelFormats() {
    QList<QVideoFrame::PixelFormat> formats;
    for (const FormatPair& pair : kFormats) formats.append(pair.qt);
    return formats;
}
