/*
 * Checks how tiles are placed within a row and how rows are stacked in a column, by setting sizes
 * and rectangles and reading back the resulting geometry. A row is given its spacing, video size
 * and rectangle before tiles are added, and has to place them as they arrive; the column is filled
 * first and given its rectangle last. Neither layout owns the tiles, so the tests delete them.
 */
#include "client/video/VideoRowLayout.h"

#include <QtTest>
#include <memory>
#include <vector>

#include "client/video/VideoHBoxLayout.h"
#include "client/video/VideoPanel.h"

// Rows of tiles are plain geometry: fed sizes and rectangles, they place widgets.
class VideoRowLayoutTest : public QObject {
    Q_OBJECT

    QWidget area;
    // The tiles are children of area but are deleted by each test. A deleted child leaves its
    // parent's list, so area doesn't delete it again.
    std::vector<VideoPanel*> makeTiles(int count) {
        std::vector<VideoPanel*> tiles;
        for (int i = 0; i < count; ++i) tiles.push_back(new VideoPanel(i + 1, 100 + i, &area));
        return tiles;
    }

private slots:
    void aRowCentresItsTilesAndSharesTheGaps_data() {
        QTest::addColumn<int>("tiles");
        QTest::addColumn<int>("videoWidth");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<int>("rowWidth");
        QTest::addColumn<int>("tileWidth");
        QTest::addColumn<int>("firstLeft");
        // Two gaps of 6 make 12, shared by three tiles, so each gives up 4: 200 - 4 = 196. The
        // left edge is (800 - 3 * 200) / 2 = 100.
        QTest::newRow("three in 800") << 3 << 200 << 6 << 800 << 196 << 100;
        QTest::newRow("one fills") << 1 << 300 << 6 << 300 << 300 << 0;
        // Three gaps make 18, and 18 / 4 is 4 in whole numbers, hence 296. Centring 1200 in 800
        // would give -200, so the start is held at 0.
        QTest::newRow("too wide starts at the edge") << 4 << 300 << 6 << 800 << 296 << 0;
        QTest::newRow("two at 640 spacing 6") << 2 << 640 << 6 << 1280 << 637 << 0;
    }
    void aRowCentresItsTilesAndSharesTheGaps() {
        QFETCH(int, tiles);
        QFETCH(int, videoWidth);
        QFETCH(int, spacing);
        QFETCH(int, rowWidth);
        QFETCH(int, tileWidth);
        QFETCH(int, firstLeft);
        VideoHBoxLayout row;
        row.setSpacing(spacing);
        row.resizeVideo(QSize(videoWidth, 100));
        row.setGeometry(0, 10, rowWidth, 120);
        const auto panels = makeTiles(tiles);
        for (VideoPanel* tile : panels) row.addVideo(tile);
        for (int i = 0; i < tiles; ++i) {
            QCOMPARE(panels[i]->geometry(),
                     QRect(firstLeft + i * (tileWidth + spacing), 10, tileWidth, 120));
            QVERIFY(!panels[i]->isHidden());
        }
        // Destroying a row hides the tiles it still holds, so it must let go of them before they
        // are deleted.
        row.clear();
        qDeleteAll(panels);
    }

    void replacingAnAbsentTileChangesNothingAndRemovingTakesEveryCopy() {
        VideoHBoxLayout row;
        const auto panels = makeTiles(3);
        row.addVideo(panels[0]);
        row.addVideo(panels[1]);
        // The same tile is added twice on purpose, to tell apart replacing, which changes the
        // first copy only, and removing, which takes all copies.
        row.addVideo(panels[0]);
        row.replaceVideo(panels[2], panels[1]);
        QCOMPARE(row.getVps(), (std::vector<VideoPanel*>{panels[0], panels[1], panels[0]}));
        row.replaceVideo(panels[0], panels[2]);
        QCOMPARE(row.getVps(), (std::vector<VideoPanel*>{panels[2], panels[1], panels[0]}));
        row.removeVideo(panels[0]);
        // The row is now {2, 1, 2} by panel index, so the removal has a copy at each end to take
        // out.
        row.addVideo(panels[2]);
        row.removeVideo(panels[2]);
        QCOMPARE(row.getVps(), std::vector<VideoPanel*>{panels[1]});
        row.clear();
        qDeleteAll(panels);
    }

    void destroyingARowHidesItsTilesButKeepsThem() {
        const auto panels = makeTiles(2);
        {
            // The inner scope ends the row's life before the checks, while the tiles live on.
            VideoHBoxLayout row;
            row.resizeVideo(QSize(100, 50));
            row.setGeometry(0, 0, 300, 50);
            for (VideoPanel* tile : panels) row.addVideo(tile);
        }
        for (VideoPanel* tile : panels) QVERIFY(tile->isHidden());
        qDeleteAll(panels);
    }

    void rowsShareTheHeightByStretch_data() {
        QTest::addColumn<int>("stretch0");
        QTest::addColumn<int>("stretch1");
        QTest::addColumn<int>("videoHeight");
        QTest::addColumn<int>("height0");
        QTest::addColumn<int>("height1");
        // The tests give 406 of height; less the gap of 6 that leaves 400, split 1 to 3.
        QTest::newRow("1 and 3") << 1 << 3 << 50 << 100 << 300;
        // The first row's share is 100, but its minimum is 200 - 6 = 194. The second keeps its
        // share of 300, so together the rows overrun the 406 given.
        QTest::newRow("minimum wins") << 1 << 3 << 200 << 194 << 300;
        // Every stretch 0: each row gets its video height minus the spacing, not a division by
        // zero.
        QTest::newRow("all zero") << 0 << 0 << 80 << 74 << 74;
    }
    void rowsShareTheHeightByStretch() {
        QFETCH(int, stretch0);
        QFETCH(int, stretch1);
        QFETCH(int, videoHeight);
        QFETCH(int, height0);
        QFETCH(int, height1);
        VideoRowLayout rows;
        rows.setSpacing(6);
        auto* top = new VideoHBoxLayout;
        auto* bottom = new VideoHBoxLayout;
        rows.addItem(top, 0);
        rows.addItem(bottom, 1);
        rows.setRowStretch(0, stretch0);
        rows.setRowStretch(1, stretch1);
        rows.resizeVideo(QSize(100, videoHeight));
        rows.setGeometry(10, 20, 500, 406);
        QCOMPARE(top->geometry(), QRect(10, 20, 500, height0));
        // The second row starts one spacing below the first, whichever rule set the first row's
        // height.
        QCOMPARE(bottom->geometry(), QRect(10, 20 + height0 + 6, 500, height1));
        rows.clear();
        QCOMPARE(rows.count(), 0);
    }

    void removingARowByPointerKeepsIt() {
        VideoRowLayout rows;
        // This row lives on the stack, so removeItem() must only unlink it; deleting it would be
        // an error. It also dies before rows does, and so has to be taken out first.
        VideoHBoxLayout kept;
        rows.addItem(&kept, 3);
        QVERIFY(rows.contains(&kept));
        rows.removeItem(&kept);
        QVERIFY(!rows.contains(&kept));
        QCOMPARE(rows.count(), 0);
    }
};

QTEST_MAIN(VideoRowLayoutTest)
#include "VideoRowLayout_test.moc"
