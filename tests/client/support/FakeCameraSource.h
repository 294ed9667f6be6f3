#ifndef FAKE_CAMERA_SOURCE_H
#define FAKE_CAMERA_SOURCE_H

#include <QImage>
#include <QVideoFrame>
#include <cstring>

#include "client/video/Camera.h"
#include "client/video/CameraSource.h"

// A camera for tests: it delivers what the test hands it, on the GUI thread, while started.
// Install() makes every camera opened from then on one of these and remembers the last.
class FakeCameraSource : public CameraSource {
public:
    static FakeCameraSource*& Last() {
        static FakeCameraSource* last = nullptr;
        return last;
    }
    static void Install() {
        Camera::setSourceFactory([](const QString&) {
            auto* source = new FakeCameraSource;
            Last() = source;
            return std::unique_ptr<CameraSource>(source);
        });
    }
    ~FakeCameraSource() override {
        if (Last() == this) Last() = nullptr;
    }

    void start() override { m_started = true; }
    void stop() override { m_started = false; }
    bool started() const { return m_started; }

    void deliver(const QVideoFrame& frame) {
        if (m_started) emit frameArrived(frame);
    }

    // A picture whose left half is one colour and right half another, as 32-bit ARGB.
    static QVideoFrame Halves(int width, int height, QColor left, QColor right,
                              int extraBytesPerLine = 0) {
        const int stride = width * 4 + extraBytesPerLine;
        QVideoFrame frame(stride * height, QSize(width, height), stride,
                          QVideoFrame::Format_ARGB32);
        frame.map(QAbstractVideoBuffer::WriteOnly);
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<quint32*>(frame.bits() + y * stride);
            for (int x = 0; x < width; ++x) row[x] = (x < width / 2 ? left : right).rgba();
        }
        frame.unmap();
        return frame;
    }

    // A grey picture in the packed 4:2:2 order Y0 U Y1 V.
    static QVideoFrame GreyYuyv(int width, int height, uchar luma) {
        QVideoFrame frame(width * 2 * height, QSize(width, height), width * 2,
                          QVideoFrame::Format_YUYV);
        frame.map(QAbstractVideoBuffer::WriteOnly);
        for (int i = 0; i < width * 2 * height; i += 2) {
            frame.bits()[i] = luma;
            frame.bits()[i + 1] = 128;
        }
        frame.unmap();
        return frame;
    }

private:
    bool m_started = false;
};

#endif
