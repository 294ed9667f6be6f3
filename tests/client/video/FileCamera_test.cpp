/*
 * Small Y4M files built in a temporary folder are played through the source alone, the reader
 * alone, and the whole camera. For the camera, the file's path goes into the settings first. The
 * device list is then read from those settings, and the camera is opened by the description found
 * in that list. Pictures come back through callbacks into local variables, so playback is stopped
 * or closed before the collected results are checked in full.
 */
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVideoFrame>
#include <QtTest>
#include <atomic>
#include <mutex>
#include <vector>

#include "client/support/TempSettingsFolder.h"
#include "client/support/Y4mFiles.h"
#include "client/video/Camera.h"
#include "client/video/CameraDevices.h"
#include "client/video/FileCameraSource.h"
#include "client/video/Y4mReader.h"

namespace {

using y4mfiles::Halves;

QColor Grey(int level) { return QColor(level, level, level); }

// The luma of a delivered frame's first pixel.
int FirstLuma(const QVideoFrame& delivered) {
    // Mapping needs a non-const frame, so a copy of the handle is mapped instead of the argument.
    // The -1 for a failed mapping can't be mistaken for a luma, which lies in 0 to 255.
    QVideoFrame frame(delivered);
    if (!frame.map(QAbstractVideoBuffer::ReadOnly)) return -1;
    const int luma = frame.bits(0)[0];
    frame.unmap();
    return luma;
}

// Colours that have been through YUV and back are rounded, so exact equality would fail. Each
// channel may be off by up to 11.
bool Near(QColor seen, QColor wanted) {
    return qAbs(seen.red() - wanted.red()) < 12 && qAbs(seen.green() - wanted.green()) < 12 &&
           qAbs(seen.blue() - wanted.blue()) < 12;
}

// Expects packed rows with no padding, three bytes a pixel in the order red, green, blue. At width
// 320, pixel (40, 120) starts at byte (120 * 320 + 40) * 3 = 115320. Nothing checks the range, so
// the caller must know the buffer is full size.
QColor RgbAt(const std::vector<uchar>& rgb, int width, int x, int y) {
    const size_t at = (size_t(y) * width + x) * 3;
    return QColor(rgb[at], rgb[at + 1], rgb[at + 2]);
}

}  // namespace

// The file camera: a Y4M file played in a loop at its own rate, through the same capture path
// as a real camera; a file it cannot play lists no camera and says why.
class FileCameraTest : public QObject {
    Q_OBJECT

private slots:
    void playsEveryPictureInALoopAtTheFilesOwnRate() {
        QTemporaryDir folder;
        const QString path = folder.filePath("grey.y4m");
        // Three pictures, then the start of a fourth that the file cuts short.
        QByteArray bytes = y4mfiles::File(
            64, 48, "10:1", {{Grey(40), Grey(40)}, {Grey(120), Grey(120)}, {Grey(200), Grey(200)}});
        // A whole 64 x 48 picture takes 64 * 48 * 3 / 2 = 4608 bytes, so these 100 can't make one.
        // Their value 0x10 would show up as a wrong luma in the loop if they were ever delivered.
        bytes += "FRAME\n" + QByteArray(100, '\x10');
        QVERIFY(y4mfiles::Write(path, bytes));

        FileCameraSource source(path);
        std::vector<int> lumas;
        std::vector<qint64> times;
        QElapsedTimer clock;
        // A failed QCOMPARE in here returns from the lambda only. It marks the test as failed, but
        // the frame's luma and time are then not recorded, and the wait below may run out as well.
        connect(&source, &CameraSource::frameArrived, [&](const QVideoFrame& frame) {
            QCOMPARE(frame.pixelFormat(), QVideoFrame::Format_YUV420P);
            QCOMPARE(frame.size(), QSize(64, 48));
            lumas.push_back(FirstLuma(frame));
            times.push_back(clock.elapsed());
        });
        // The clock must run before the source does, because the handler reads it on the very
        // first frame.
        clock.start();
        source.start();
        QTRY_VERIFY_WITH_TIMEOUT(lumas.size() >= 7, 10000);
        source.stop();
        // The expected lumas come from the same conversion helper family that builds the file, so
        // no luma values are written out by hand.
        const int first = y4mfiles::ToYuv(Grey(40)).y, second = y4mfiles::ToYuv(Grey(120)).y,
                  third = y4mfiles::ToYuv(Grey(200)).y;
        // Seven pictures take in two wraps, from the third back to the first each time. A loop
        // that broke at the cut-off fourth picture, or delivered it, would differ at the fourth
        // entry.
        const std::vector<int> loop = {first, second, third, first, second, third, first};
        QCOMPARE(std::vector<int>(lumas.begin(), lumas.begin() + 7), loop);
        // Ten pictures a second: six periods from the first picture to the seventh, never
        // fewer, however the machine is loaded.
        QVERIFY2(times[6] - times[0] >= 590, qPrintable(QString::number(times[6] - times[0])));
        // Stopped, it delivers nothing more.
        const size_t stopped = lumas.size();
        // At ten pictures a second, 300 ms is room for three more, enough for a source that kept
        // running to be caught.
        QTest::qWait(300);
        QCOMPARE(lumas.size(), stopped);
    }

    // Each row pairs a file's bytes with a fragment of the expected error. A fragment is enough
    // because the check uses contains(), so the wording around it can change freely.
    void refusesFilesItCannotPlay_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        const QByteArray picture = y4mfiles::Picture(64, 48, {Qt::red, Qt::red});
        const QByteArray good = "YUV4MPEG2 W64 H48 F25:1\n";
        QTest::newRow("not Y4M") << QByteArray("P6\n64 48\n255\n") << "is not a YUV4MPEG2 file";
        QTest::newRow("no line end")
            << QByteArray("YUV4MPEG2 W64 H48 F25:1") << "is not a YUV4MPEG2 file";
        QTest::newRow("no size") << QByteArray("YUV4MPEG2 F25:1\nFRAME\n") + picture
                                 << "gives no picture size";
        // The height is valid here, so the width of 8192 alone has to cause the refusal.
        QTest::newRow("too large")
            << QByteArray("YUV4MPEG2 W8192 H48 F25:1\n") << "gives no picture size";
        QTest::newRow("odd width") << QByteArray("YUV4MPEG2 W63 H48 F25:1\n") << "odd width";
        QTest::newRow("not a number")
            << QByteArray("YUV4MPEG2 W6x4 H48 F25:1\n") << "bad header field W6x4";
        QTest::newRow("no rate") << QByteArray("YUV4MPEG2 W64 H48\nFRAME\n") + picture
                                 << "gives no frame rate";
        QTest::newRow("rate of nothing")
            << QByteArray("YUV4MPEG2 W64 H48 F0:1\n") << "bad header field F0:1";
        QTest::newRow("too fast") << QByteArray("YUV4MPEG2 W64 H48 F1000:1\n")
                                  << "frame rate outside";
        // F1:20 is one picture in twenty seconds, or 0.05 a second; the row above has the other
        // extreme, 1000 a second.
        QTest::newRow("too slow") << QByteArray("YUV4MPEG2 W64 H48 F1:20\n")
                                  << "frame rate outside";
        QTest::newRow("4:4:4") << QByteArray("YUV4MPEG2 W64 H48 F25:1 C444\n")
                               << "colour space 444";
        // The header and mark are good, but only 100 of the picture's 4608 bytes follow.
        QTest::newRow("no whole picture")
            << good + "FRAME\n" + picture.left(100) << "holds no whole picture";
        // "FRAMES" begins with "FRAME", so a reader that compared just the first five letters
        // would wrongly accept it.
        QTest::newRow("no FRAME mark") << good + "FRAMES\n" + picture << "no FRAME mark";
    }
    void refusesFilesItCannotPlay() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        QTemporaryDir folder;
        const QString path = folder.filePath("bad.y4m");
        QVERIFY(y4mfiles::Write(path, bytes));
        Y4mReader reader;
        // The reader may refuse a file at open() or only when the first picture is read, and
        // either counts. The && keeps nextFrame() from being called after a failed open, so
        // error() still holds the reason from open().
        const bool played = reader.open(path) && !reader.nextFrame().isEmpty();
        QVERIFY(!played);
        QVERIFY2(reader.error().contains(why), qPrintable(reader.error()));

        TempSettingsFolder settings;
        // The same bad file is now offered through the settings, where the refusal must show as an
        // empty device list.
        settings.Open()->configMap[CameraDevices::kFileSetting] = path;
        QVERIFY(CameraDevices::available().isEmpty());
    }

    void aMissingFileListsNoCamera() {
        TempSettingsFolder settings;
        settings.Open()->configMap[CameraDevices::kFileSetting] = "/nonexistent/none.y4m";
        QVERIFY(CameraDevices::available().isEmpty());
        Y4mReader reader;
        QVERIFY(!reader.open("/nonexistent/none.y4m"));
        QVERIFY2(reader.error().startsWith("cannot be read"), qPrintable(reader.error()));
    }

    // The file is the only camera; opened by its description, its pictures come out of the
    // camera as a real camera's do, in both formats and at the size asked for.
    void aFilePlaysThroughTheCameraAsACameraDoes() {
        QTemporaryDir folder;
        const QString path = folder.filePath("halves.y4m");
        // One picture, red on the left and blue on the right, so a mirrored image or swapped
        // colour channels would fail the two colour checks at the end.
        QVERIFY(y4mfiles::Write(path, y4mfiles::File(320, 240, "25:1", {{Qt::red, Qt::blue}})));
        TempSettingsFolder settings;
        settings.Open()->configMap[CameraDevices::kFileSetting] = path;
        const QList<CameraDevices::Device> cameras = CameraDevices::available();
        QCOMPARE(cameras.size(), 1);
        QCOMPARE(cameras[0].deviceName, path);
        QVERIFY(cameras[0].description.contains("halves.y4m"));

        Camera camera;
        // The mutex guards rgb, which a callback may be filling while the test waits. The two
        // counters are atomic, so the wait can poll them without the lock.
        std::mutex mutex;
        std::vector<uchar> rgb;
        std::atomic<int> yuvLength{0};
        std::atomic<int> pictures{0};
        camera.setFrameCallback(Camera::YUV420P, [&](const unsigned char*, unsigned int length, int,
                                                     int) { yuvLength = int(length); });
        camera.setFrameCallback(Camera::RGB24, [&](const unsigned char* data, unsigned int length,
                                                   int width, int height) {
            std::lock_guard<std::mutex> lock(mutex);
            // The bytes are copied so that they can be examined after the camera is closed. A
            // picture of another size is counted but not kept, which would leave rgb empty and
            // fail the size check.
            if (width == 320 && height == 240) rgb.assign(data, data + length);
            ++pictures;
        });
        QVERIFY(camera.open(cameras[0].description.toUtf8().constData(), 30, 320, 240));
        QTRY_VERIFY_WITH_TIMEOUT(pictures >= 3, 10000);
        camera.close();
        // In 4:2:0 the luma plane has 76800 bytes and the two chroma planes 19200 each, 115200 in
        // all.
        QCOMPARE(yuvLength.load(), 320 * 240 * 3 / 2);
        std::lock_guard<std::mutex> lock(mutex);
        QCOMPARE(rgb.size(), size_t(320 * 240 * 3));
        // Columns 40 and 280 lie well inside their halves, 120 pixels from the edge at 160, where
        // chroma shared between neighbours could blend the colours.
        QVERIFY(Near(RgbAt(rgb, 320, 40, 120), Qt::red));
        QVERIFY(Near(RgbAt(rgb, 320, 280, 120), Qt::blue));
    }
};

QTEST_MAIN(FileCameraTest)
#include "FileCamera_test.moc"
