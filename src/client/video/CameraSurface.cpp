/*
 * Offers the converter's formats for pictures in plain memory, none for other handle types, and
 * signals each presented picture on.
 */
#include "client/video/CameraSurface.h"

#include "client/video/CameraPixelFormat.h"

QList<QVideoFrame::PixelFormat> CameraSurface::supportedPixelFormats(
    QAbstractVideoBuffer::HandleType type) const {
    if (type != QAbstractVideoBuffer::NoHandle) return {};
    return CameraPixelFormats();
}

bool CameraSurface::present(const QVideoFrame& frame) {
    emit framePresented(frame);
    return true;
}
