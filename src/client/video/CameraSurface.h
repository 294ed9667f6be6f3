#ifndef CAMERASURFACE_H
#define CAMERASURFACE_H

#include <QAbstractVideoSurface>

// A viewfinder that shows nothing: it hands every picture the camera presents on, in any of the
// formats the camera may choose. GUI thread.
class CameraSurface : public QAbstractVideoSurface {
    Q_OBJECT

public:
    QList<QVideoFrame::PixelFormat> supportedPixelFormats(
        QAbstractVideoBuffer::HandleType type) const override;
    bool present(const QVideoFrame& frame) override;

signals:
    void framePresented(const QVideoFrame& frame);
};

#endif  // CAMERASURFACE_H
