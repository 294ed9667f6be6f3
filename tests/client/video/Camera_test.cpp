/*
 * Runs a Camera on a fake source and checks the pictures that reach its consumers. A test opens
 * the camera and pushes frames through FakeCameraSource::Last(); a frame passes the current filter
 * and arrives twice, first as YUV420P and then as RGB24, in the callbacks that Consumers
 * registers. The callbacks run on another thread, so the list of deliveries is locked, and the
 * tests wait for the expected count before they read from it.
 */
#include "client/video/Camera.h"

#include <QSignalSpy>
#include <QtTest>
#include <mutex>
#include <vector>

#include "client/support/FakeCameraSource.h"
#include "client/video/DefaultVidleoFilter.h"
#include "client/video/MirrorVideoFilter.h"

namespace {
// Holds its own copy of the bytes, so a picture can still be read after the callback has returned.
struct Delivery {
    Camera::PixFormat format;
    std::vector<unsigned char> data;
    int width;
    int height;
};

// What the camera's consumers got, on the camera's read thread.
struct Consumers {
    std::mutex mutex;
    std::vector<Delivery> deliveries;

    // Registers one callback per format. Both capture this object's address, so it must outlive
    // the camera.
    void attach(Camera& camera) {
        for (Camera::PixFormat format : {Camera::RGB24, Camera::YUV420P}) {
            camera.setFrameCallback(format, [this, format](const unsigned char* data,
                                                           unsigned int length, int w, int h) {
                std::lock_guard<std::mutex> lock(mutex);
                deliveries.push_back({format, {data, data + length}, w, h});
            });
        }
    }
    size_t count() {
        std::lock_guard<std::mutex> lock(mutex);
        return deliveries.size();
    }
    // Returns a copy, so the caller reads the picture without the lock while further ones may
    // arrive. at() throws if the index isn't there yet.
    Delivery at(size_t index) {
        std::lock_guard<std::mutex> lock(mutex);
        return deliveries.at(index);
    }
};

// Expects rows without padding, three bytes per pixel: at a width of 320, pixel (10, 10) starts at
// byte (10 * 320 + 10) * 3 = 9630.
QColor RgbPixel(const Delivery& picture, int x, int y) {
    const unsigned char* pixel = &picture.data[(size_t(y) * picture.width + x) * 3];
    return QColor(pixel[0], pixel[1], pixel[2]);
}

// A filter that can take no picture.
class BrokenFilter : public VideoFilter {
public:
    bool filter(AVFrame*, AVFrame**) override { return false; }
};
}  // namespace

class CameraTest : public QObject {
    Q_OBJECT

    Consumers consumers;
    // Declared after consumers, so it is destroyed first and its callbacks don't outlive the list
    // they write to.
    std::unique_ptr<Camera> camera;

private slots:
    // Qt Test runs this before each test. The fake source is installed before the camera is made,
    // and the list is cleared while no camera exists, since cleanup() has destroyed the last one.
    void init() {
        FakeCameraSource::Install();
        consumers.deliveries.clear();
        camera = std::make_unique<Camera>();
        consumers.attach(*camera);
    }
    void cleanup() { camera.reset(); }

    // A 320 x 240 camera asked for 640 x 480 delivers 320 x 240, the send copy first.
    void pictruresComeAtTheSourceSizeYuvBeforeRgb() {
        QSignalSpy sizes(camera.get(), &Camera::sourceVideoResolutionChanged);
        QVERIFY(camera->open("fake", 30, 640, 480));
        FakeCameraSource::Last()->deliver(FakeCameraSource::Halves(320, 240, Qt::red, Qt::blue));
        QTRY_COMPARE(consumers.count(), size_t(2));
        QCOMPARE(sizes.count(), 1);
        const Delivery yuv = consumers.at(0);
        const Delivery rgb = consumers.at(1);
        QCOMPARE(yuv.format, Camera::YUV420P);
        // YUV420P has one full plane and two quarter planes: 76800 + 2 * 19200 = 115200 bytes.
        QCOMPARE(yuv.data.size(), size_t(320 * 240 * 3 / 2));
        QCOMPARE(rgb.format, Camera::RGB24);
        QCOMPARE(rgb.data.size(), size_t(320 * 240 * 3));
        QCOMPARE(QSize(rgb.width, rgb.height), QSize(320, 240));
        // Halves puts the first colour on the left and the second on the right. The points lie far
        // from the border at x = 160, where scaling of the colour planes could mix the two.
        QCOMPARE(RgbPixel(rgb, 10, 10), QColor(Qt::red));
        QCOMPARE(RgbPixel(rgb, 310, 10), QColor(Qt::blue));
        QVERIFY(camera->close());
        // Closing a camera that is already closed succeeds too.
        QVERIFY(camera->close());
    }

    void theFormatsLinuxCamerasDeliverAreConverted() {
        QVERIFY(camera->open("fake", 30, 320, 240));
        FakeCameraSource::Last()->deliver(FakeCameraSource::GreyYuyv(160, 120, 200));
        QTRY_COMPARE(consumers.count(), size_t(2));
        const Delivery rgb = consumers.at(1);
        QCOMPARE(QSize(rgb.width, rgb.height), QSize(160, 120));
        const QColor grey = RgbPixel(rgb, 80, 60);
        // Going from YUV to RGB rounds, so grey is checked with a tolerance instead of an exact
        // colour.
        QVERIFY(qAbs(grey.red() - grey.blue()) < 4 && grey.red() > 180);
        // A format without a counterpart is ignored, though its size is still reported.
        QSignalSpy sizes(camera.get(), &Camera::sourceVideoResolutionChanged);
        QVideoFrame jpeg(16, QSize(4, 4), 4, QVideoFrame::Format_Jpeg);
        FakeCameraSource::Last()->deliver(jpeg);
        QCOMPARE(sizes.count(), 1);
        // That nothing arrives can't be waited for, so a wrong delivery gets 50 ms to show up.
        QTest::qWait(50);
        QCOMPARE(consumers.count(), size_t(2));
    }

    // Rows padded past their pixels are read by their real length.
    void paddedRowsAreReadByTheirBytesPerLine() {
        QVERIFY(camera->open("fake", 30, 64, 48));
        FakeCameraSource::Last()->deliver(
            FakeCameraSource::Halves(64, 48, Qt::green, Qt::black, 128));
        QTRY_COMPARE(consumers.count(), size_t(2));
        const Delivery rgb = consumers.at(1);
        // Row 0 would look right even if the padding were ignored; in rows 24 and 47 the error
        // would have added up and moved the colours.
        for (int y : {0, 24, 47}) {
            QCOMPARE(RgbPixel(rgb, 2, y), QColor(Qt::green));
            QCOMPARE(RgbPixel(rgb, 60, y), QColor(Qt::black));
        }
    }

    void theMirrorSwapsLeftAndRight() {
        camera->setVideoFitler(new MirrorVideoFilter);
        QVERIFY(camera->open("fake", 30, 320, 240));
        FakeCameraSource::Last()->deliver(FakeCameraSource::Halves(320, 240, Qt::red, Qt::blue));
        QTRY_COMPARE(consumers.count(), size_t(2));
        const Delivery rgb = consumers.at(1);
        QCOMPARE(RgbPixel(rgb, 10, 100), QColor(Qt::blue));
        QCOMPARE(RgbPixel(rgb, 310, 100), QColor(Qt::red));
        // Changes the filter while the camera is open. The first picture has already been
        // delivered, so only the next one meets the new filter.
        camera->setVideoFitler(new DefaultVidleoFilter);
        FakeCameraSource::Last()->deliver(FakeCameraSource::Halves(320, 240, Qt::red, Qt::blue));
        QTRY_COMPARE(consumers.count(), size_t(4));
        // Two pictures give four deliveries in the order YUV, RGB, YUV, RGB, so index 3 is the RGB
        // copy of the second.
        QCOMPARE(RgbPixel(consumers.at(3), 10, 100), QColor(Qt::red));
    }

    // A filter that fails skips its picture; the camera goes on with the next filter.
    void aFailingFilterSkipsThePictureAndNothingEnds() {
        camera->setVideoFitler(new BrokenFilter);
        QVERIFY(camera->open("fake", 30, 32, 24));
        FakeCameraSource::Last()->deliver(FakeCameraSource::Halves(32, 24, Qt::red, Qt::blue));
        QTest::qWait(50);
        QCOMPARE(consumers.count(), size_t(0));
        // A null filter is accepted, and the picture is then delivered in both formats.
        camera->setVideoFitler(nullptr);
        FakeCameraSource::Last()->deliver(FakeCameraSource::Halves(32, 24, Qt::red, Qt::blue));
        QTRY_COMPARE(consumers.count(), size_t(2));
    }
};

QTEST_MAIN(CameraTest)
#include "Camera_test.moc"
