/*
 * Drives the speaker layout and the grid layout by adding, removing and double-clicking tiles,
 * then compares the tiles' geometry with exact pixel values. Each test gets a fresh 1280 x 720
 * area, and its model lives on the stack, so the model is gone before the area is. The tile shape
 * is static state shared by all models, which is why it is set again before each test.
 */
#include <QtTest>
#include <memory>
#include <vector>

#include "client/mainwindow/VideoDisplayWidget.h"
#include "client/video/MasterVideoViewModel.h"
#include "client/video/PlaneVideoViewModel.h"
#include "client/video/VideoPanel.h"

// The two layouts at the pinned numbers of a 1280 x 720 area. The fake library has no conference
// client, so the local user is 0 and, without a roster, user 0's tile is the speaker's.
class VideoViewModelsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<VideoDisplayWidget> area;

    // The area is the tile's parent and frees it in cleanup(). The first argument is kept apart
    // from the user number so the two can't be confused.
    VideoPanel* tile(ulong user) { return new VideoPanel(user + 1000, user, area.get()); }

private slots:
    void init() {
        area = std::make_unique<VideoDisplayWidget>(QSize(316, 179), nullptr);
        area->resize(1280, 720);
        // One test below changes this shape to 4:3, and a check failing there would leave it so
        // for the tests that follow.
        VideoViewModel::s_width_fract = 16;
        VideoViewModel::s_height_fract = 9;
    }
    void cleanup() { area.reset(); }

    void speakerLayoutPlacesTheMasterUnderTheStrip() {
        MasterVideoViewModel model(area.get());
        VideoPanel* first = tile(5);
        model.addVideo(first);
        QCOMPARE(first->geometry(), QRect(0, 0, 1280, 720));

        VideoPanel* second = tile(6);
        model.addVideo(second);
        QCOMPARE(model.master(), first);
        // Master 960 x 540 centred at x = 160; rows of 178 and 535 out of 714.
        QCOMPARE(first->geometry(), QRect(160, 184, 960, 535));
        // The strip's tile is 320 wide and centred: (1280 - 320) / 2 = 480. Its height of 178 is a
        // quarter of the 714 left after the gap of 6, and the master starts at 178 + 6 = 184.
        QCOMPARE(second->geometry(), QRect(480, 0, 320, 178));
        // Twice the 316 x 179 given to the area in init(), in both directions.
        QCOMPARE(model.minumSize(), QSize(632, 358));
    }

    void theLocalTileTakesTheMasterPlaceWithoutARoster() {
        MasterVideoViewModel model(area.get());
        VideoPanel* other = tile(5);
        VideoPanel* own = tile(0);
        model.addVideo(other);
        model.addVideo(own);
        // The local tile was added second, so order of arrival alone would have left the other
        // tile as master.
        QCOMPARE(model.master(), own);
        QCOMPARE(model.others(), std::vector<VideoPanel*>{other});
    }

    void removingTheMasterPromotesTheLastOfTheStrip() {
        MasterVideoViewModel model(area.get());
        VideoPanel* a = tile(5);
        VideoPanel* b = tile(6);
        VideoPanel* c = tile(7);
        for (VideoPanel* t : {a, b, c}) model.addVideo(t);
        QCOMPARE(model.others(), (std::vector<VideoPanel*>{b, c}));
        QVERIFY(model.deleteVideo(a));
        // With b and c in the strip, c moves up because it is the last, and b stays where it was.
        QCOMPARE(model.master(), c);
        QCOMPARE(model.others(), std::vector<VideoPanel*>{b});
        QVERIFY(model.deleteVideo(b));
        QCOMPARE(model.master(), c);
        QCOMPARE(c->geometry(), QRect(0, 0, 1280, 720));
        QVERIFY(model.deleteVideo(c));
        QVERIFY(!model.master());
    }

    void doubleClicksSwapTheMasterAndShowItAlone() {
        MasterVideoViewModel model(area.get());
        VideoPanel* a = tile(5);
        VideoPanel* b = tile(6);
        model.addVideo(a);
        model.addVideo(b);
        // A double click on a strip tile swaps it with the master. The next one, on what is now
        // the master, shows it alone.
        model.panelMouseDClick(b);
        QCOMPARE(model.master(), b);
        QCOMPARE(b->geometry(), QRect(160, 184, 960, 535));
        QCOMPARE(a->geometry(), QRect(480, 0, 320, 178));

        model.panelMouseDClick(b);
        QVERIFY(model.showingOnlyMaster());
        QVERIFY(a->isHidden());
        QCOMPARE(b->geometry(), QRect(0, 0, 1280, 720));

        // Arrivals and departures wait for the mode to end.
        VideoPanel* late = tile(7);
        // An unlikely rectangle serves as a marker: if the model laid the tile out too early, it
        // would change.
        late->setGeometry(1, 2, 3, 4);
        model.addVideo(late);
        QCOMPARE(late->geometry(), QRect(1, 2, 3, 4));
        // False means the removal was put off, not that the tile was unknown.
        QVERIFY(!model.deleteVideo(a));

        model.panelMouseDClick(b);
        QVERIFY(!model.showingOnlyMaster());
        // Both waiting changes are carried out at once: a has left and late has joined the strip.
        QCOMPARE(model.others(), std::vector<VideoPanel*>{late});
        QVERIFY(a->isHidden());
        QVERIFY(!late->isHidden());
    }

    void gridGrowsByColumnOnTiesAndByRowWhenTilesGetLarger() {
        PlaneVideoViewModel model(area.get());
        VideoPanel* a = tile(5);
        model.addVideo(a);
        QCOMPARE(a->geometry(), QRect(0, 0, 1280, 720));

        VideoPanel* b = tile(6);
        model.addVideo(b);
        // Side by side or stacked, two 16:9 tiles would each be 640 x 360, and the tie goes to a
        // new column. The gap of 6 then takes 3 from each width, giving 637, and the row is
        // centred at (720 - 360) / 2 = 180.
        QCOMPARE(model.getColumns(), 2);
        QCOMPARE(model.getRows(), 1);
        QCOMPARE(a->geometry(), QRect(0, 180, 637, 360));
        QCOMPARE(b->geometry(), QRect(643, 180, 637, 360));

        VideoPanel* c = tile(7);
        model.addVideo(c);
        // Three columns would make tiles about 426 wide, while two rows of two columns keep them
        // at 640, so a row is added.
        QCOMPARE(model.getRows(), 2);
        QCOMPARE(a->geometry(), QRect(0, 0, 637, 357));
        // A tile alone in its row gives up nothing for a gap and keeps 640, centred at (1280 -
        // 640) / 2 = 320. Each row is (720 - 6) / 2 = 357 high, so the second starts at 363.
        QCOMPARE(c->geometry(), QRect(320, 363, 640, 357));
        QCOMPARE(model.minumSize(), QSize(632, 358));

        // The grid shrinks back to one row, and c takes the place b had.
        QVERIFY(model.deleteVideo(b));
        QCOMPARE(a->geometry(), QRect(0, 180, 637, 360));
        QCOMPARE(c->geometry(), QRect(643, 180, 637, 360));
        QVERIFY(b->isHidden());
    }

    void gridShowsOneTileAloneUntilTheNextDoubleClick() {
        PlaneVideoViewModel model(area.get());
        VideoPanel* a = tile(5);
        VideoPanel* b = tile(6);
        VideoPanel* c = tile(7);
        for (VideoPanel* t : {a, b, c}) model.addVideo(t);
        model.panelMouseDClick(b);
        QVERIFY(model.showingOneTile());
        QVERIFY(a->isHidden() && c->isHidden());
        QCOMPARE(b->geometry(), QRect(0, 0, 1280, 720));
        model.panelMouseDClick(b);
        QVERIFY(!model.showingOneTile());
        QCOMPARE(a->geometry(), QRect(0, 0, 637, 357));
        QCOMPARE(b->geometry(), QRect(643, 0, 637, 357));

        // Removing the one tile shown ends the mode; the tile stays with the model until then.
        model.panelMouseDClick(a);
        // The call returns false although the tile does go: it is hidden and the other two are
        // laid out side by side.
        QVERIFY(!model.deleteVideo(a));
        QVERIFY(!model.showingOneTile());
        QVERIFY(a->isHidden());
        QCOMPARE(b->geometry(), QRect(0, 180, 637, 360));
    }

    void theTileShapeIsSharedByEveryModel() {
        PlaneVideoViewModel grid(area.get());
        MasterVideoViewModel speaker(area.get());
        VideoPanel* a = tile(5);
        grid.addVideo(a);
        // Changing the shape through the speaker model doesn't move the grid's tile by itself; the
        // grid picks it up at its next resize. At 4:3 a height of 720 gives a width of 960,
        // centred at x = 160.
        speaker.changeFraction(VideoViewModel::Fraction4x3, area->size());
        grid.resize(area->size());
        QCOMPARE(a->geometry(), QRect(160, 0, 960, 720));
        speaker.changeFraction(VideoViewModel::Fraction16x9, area->size());
        grid.resize(area->size());
        QCOMPARE(a->geometry(), QRect(0, 0, 1280, 720));
    }
};

QTEST_MAIN(VideoViewModelsTest)
#include "VideoViewModels_test.moc"
