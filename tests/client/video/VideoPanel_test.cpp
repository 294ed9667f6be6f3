#include "client/video/VideoPanel.h"

#include <QtTest>
#include <thread>
#include <vector>

#include "client/fakesdk/FakeConfClient.h"
#include "client/fakesdk/FakeSdk.h"
#include "client/mainwindow/MyselfVideoHolder.h"
#include "client/video/MyselfVideoPanel.h"
#include "client/video/VideoPanelFactory.h"

namespace {
// A picture of three horizontal bands (red top quarter, green middle half, blue bottom quarter),
// so a crop shows which rows were kept.
std::vector<uchar> Bands(int width, int height) {
    std::vector<uchar> rgb(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        const QColor colour = y < height / 4 ? Qt::red : y < height * 3 / 4 ? Qt::green : Qt::blue;
        for (int x = 0; x < width; ++x) {
            uchar* pixel = &rgb[(size_t(y) * width + x) * 3];
            pixel[0] = uchar(colour.red());
            pixel[1] = uchar(colour.green());
            pixel[2] = uchar(colour.blue());
        }
    }
    return rgb;
}

// What the tile would show now: painting consumes its picture, as a real paint does.
QImage Shown(VideoPanel& tile) { return tile.grab().toImage(); }
}  // namespace

class VideoPanelTest : public QObject {
    Q_OBJECT

private slots:
    void aNewTileExpects320x240AndRefusesOtherLengths() {
        VideoPanel tile(7, 5, nullptr);
        tile.resize(320, 240);
        QCOMPARE(tile.pictureSize(), QSize(320, 240));
        std::vector<uchar> wrong(640 * 480 * 3, 0xFF);
        tile.setVideoData(wrong.data(), uint(wrong.size()));
        QVERIFY(!tile.hasFrame());
        QCOMPARE(Shown(tile).pixelColor(160, 120), QColor(30, 30, 30));

        tile.resolutionChanged(640, 480);
        tile.setVideoData(wrong.data(), uint(wrong.size()));
        QCOMPARE(Shown(tile).pixelColor(160, 120), QColor(255, 255, 255));
        tile.setVideoData(nullptr, 0);
        QVERIFY(!tile.hasFrame());
    }

    // A 640 x 480 picture in a 320 x 180 tile keeps rows 60 to 419; in a 4:3 tile it is whole.
    void thePictureIsCroppedToTheTileEvenlyAtTopAndBottom() {
        const std::vector<uchar> bands = Bands(640, 480);
        VideoPanel wide(7, 5, nullptr);
        wide.resize(320, 180);
        wide.resolutionChanged(640, 480);
        // A hidden tile does not repaint at once, so the picture waits for the grab's paint.
        wide.setVideoData(bands.data(), uint(bands.size()));
        QImage image = Shown(wide);
        // Rows 60..419 of 480: the red band (0..119) keeps 60 rows of 360, a sixth of the tile.
        QCOMPARE(image.pixelColor(160, 10), QColor(Qt::red));
        QCOMPARE(image.pixelColor(160, 40), QColor(Qt::green));
        QCOMPARE(image.pixelColor(160, 170), QColor(Qt::blue));

        VideoPanel square(7, 5, nullptr);
        square.resize(320, 240);
        square.resolutionChanged(640, 480);
        square.setVideoData(bands.data(), uint(bands.size()));
        image = Shown(square);
        QCOMPARE(image.pixelColor(160, 50), QColor(Qt::red));
        QCOMPARE(image.pixelColor(160, 120), QColor(Qt::green));

        // Taller than the picture: stretched whole, no bars.
        VideoPanel tall(7, 5, nullptr);
        tall.resize(100, 400);
        tall.resolutionChanged(640, 480);
        tall.setVideoData(bands.data(), uint(bands.size()));
        image = Shown(tall);
        QCOMPARE(image.pixelColor(50, 2), QColor(Qt::red));
        QCOMPARE(image.pixelColor(50, 397), QColor(Qt::blue));
    }

    void aTileKeepsAtMostOneUnpaintedPicture() {
        VideoPanel tile(7, 5, nullptr);
        tile.resize(32, 24);
        tile.resolutionChanged(32, 24);
        std::vector<uchar> white(32 * 24 * 3, 0xFF);
        std::vector<uchar> black(32 * 24 * 3, 0x00);
        // Hidden, the synchronous repaint does not run, so the first picture stays waiting.
        tile.setVideoData(white.data(), uint(white.size()));
        QVERIFY(tile.hasFrame());
        tile.setVideoData(black.data(), uint(black.size()));
        QCOMPARE(Shown(tile).pixelColor(5, 5), QColor(255, 255, 255));
        QVERIFY(!tile.hasFrame());
        tile.setVideoData(black.data(), uint(black.size()));
        QCOMPARE(Shown(tile).pixelColor(5, 5), QColor(0, 0, 0));
    }

    void theNameIsDrawnOnlyWhenSet() {
        VideoPanel tile(7, 5, nullptr);
        tile.resize(200, 100);
        const QImage blank = Shown(tile);
        tile.setName(QStringLiteral("张三"));
        const QImage named = Shown(tile);
        QVERIFY(blank != named);
        tile.setName(QString());
        QCOMPARE(Shown(tile), blank);
    }

    void theLocalUsersChannelGetsThePreviewTile() {
        FakeConfClient client;
        client.SetSelfId(42);
        FakeSdk::SetConfClient(&client);
        QWidget parent;
        std::unique_ptr<VideoPanel> own(VideoPanelFactory::create(9, 42, &parent));
        std::unique_ptr<VideoPanel> other(VideoPanelFactory::create(10, 43, &parent));
        QVERIFY(qobject_cast<MyselfVideoPanel*>(own.get()));
        QVERIFY(!qobject_cast<MyselfVideoPanel*>(other.get()));
        FakeSdk::SetConfClient(nullptr);
    }

    // Pictures come on the camera's thread; each crosses as its own copy, so a picture being
    // painted is never overwritten, and one longer than the largest local picture is dropped.
    void localPicturesCrossAsTheirOwnCopies() {
        if (!MyselfVideoHolder::_self) MyselfVideoHolder::_self = new MyselfVideoHolder;
        MyselfVideoHolder* holder = MyselfVideoHolder::_self;
        holder->width = 64;
        holder->height = 48;
        MyselfVideoPanel tile(9, 0, nullptr);
        QCOMPARE(tile.pictureSize(), QSize(64, 48));
        tile.resize(64, 48);
        QSignalSpy pictures(&tile, &MyselfVideoPanel::videoData);
        std::vector<uchar> grey(64 * 48 * 3, 0x80);
        std::vector<uchar> tooLong(MyselfVideoPanel::kMaxPictureBytes + 3, 0x10);
        std::thread camera([&] {
            holder->showLocal(grey.data(), uint(grey.size()), 64, 48);
            holder->showLocal(tooLong.data(), uint(tooLong.size()), 64, 48);
            grey.assign(grey.size(), 0x00);  // the camera reuses its buffer at once
        });
        camera.join();
        QTRY_COMPARE(pictures.count(), 1);
        QTRY_VERIFY(tile.hasFrame());
        QCOMPARE(Shown(tile).pixelColor(10, 10), QColor(0x80, 0x80, 0x80));
    }
};

QTEST_MAIN(VideoPanelTest)
#include "VideoPanel_test.moc"
