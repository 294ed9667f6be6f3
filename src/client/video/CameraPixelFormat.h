#ifndef CAMERAPIXELFORMAT_H
#define CAMERAPIXELFORMAT_H

#include <QList>
#include <QVideoFrame>

extern "C" {
#include <libavutil/pixfmt.h>
}

// The picture formats cameras deliver on this platform, as the converter knows them; a format
// without a counterpart gives AV_PIX_FMT_NONE and its pictures are ignored.
AVPixelFormat ToAvPixelFormat(QVideoFrame::PixelFormat format);

// Every format with a counterpart, the camera's preferred ones first.
QList<QVideoFrame::PixelFormat> CameraPixelFormats();

#endif  // CAMERAPIXELFORMAT_H
