/*
 * Puts one VideoDisplayWidget between a small roster and a recording fake of the video library,
 * then calls its slots directly and looks at the result. A call to onNewVideo with two arguments
 * stands for the library announcing a channel; a third argument of false stands for the
 * participant list asking for it. Tests look tiles up by channel id and compare the recorded
 * library calls as a whole list, so the order of calls counts. The fakes and the roster must be in
 * place before the display is used, and must outlive it.
 */
#include "client/mainwindow/VideoDisplayWidget.h"

#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "client/fakesdk/FakeConfClient.h"
#include "client/fakesdk/FakeMedia.h"
#include "client/fakesdk/FakeSdk.h"
#include "client/roster/CUserInfo.h"
#include "client/support/LibraryText.h"
#include "client/video/MasterVideoViewModel.h"
#include "client/video/PlaneVideoViewModel.h"
#include "client/video/VideoPanel.h"

using Calls = std::vector<std::string>;

// Which library calls the display makes, which tiles exist and what each tile expects, driven
// as the sink's signals and the participant list drive it.
class VideoDisplayWidgetTest : public QObject {
    Q_OBJECT

    FakeConfClient client;
    FakeVideo video;
    std::unique_ptr<CUserInfo> roster;
    std::unique_ptr<VideoDisplayWidget> area;

    // The encoded name stays in a local so that the pointer passed on is valid for the whole call.
    // The length is in bytes, not characters, which matters for the Chinese names used here.
    void arrive(unsigned long id, const QString& name, unsigned long role) {
        const QByteArray bytes = LibraryText(name);
        roster->OnRosterInfoUpdate(UPDATE_ROSTER_ADD, id, bytes.constData(), bytes.size(), role);
    }
    // Gives null for a channel without a tile, so a test can assert absence as well as presence.
    VideoPanel* tile(quint64 channel) {
        auto found = area->tiles().find(channel);
        return found == area->tiles().end() ? nullptr : found->second;
    }

private slots:
    void init() {
        // Some tests compare the complete call list, so calls recorded by an earlier test must not
        // remain.
        FakeSdk::Reset();
        client.SetSelfId(1);
        FakeSdk::SetConfClient(&client);
        FakeSdk::SetVideo(&video);
        roster = std::make_unique<CUserInfo>();
        arrive(1, QStringLiteral("本人"), 0);
        arrive(7, QStringLiteral("张三"), 0);
        arrive(8, QStringLiteral("李四"), 1);
        area = std::make_unique<VideoDisplayWidget>(QSize(316, 179), nullptr);
        area->resize(1280, 720);
        area->m_pUserInfo = roster.get();
    }
    void cleanup() {
        // The display holds a plain pointer to the roster, so it goes first. The fakes stay
        // registered until both are destroyed.
        area.reset();
        roster.reset();
        FakeSdk::SetVideo(nullptr);
        FakeSdk::SetConfClient(nullptr);
    }

    void aChannelTheLibraryOpensGetsATileOnlyIfWanted() {
        // Nobody has asked for channel 70 yet: the library is told to open it, decoder choice
        // first, but no tile appears.
        area->onNewVideo(7, 70);
        QCOMPARE(FakeSdk::Calls(), (Calls{"SetHardDecoder(70,false)", "OpenVideo(70)"}));
        QVERIFY(!tile(70));

        // A device report makes a channel wanted, a removal as much as an addition.
        area->onDeviceUpdate(8, 80, 1);
        area->onNewVideo(8, 80);
        QVERIFY(tile(80));
        QCOMPARE(tile(80)->name(), QStringLiteral("李四"));
    }

    void theParticipantListShowsAtOnceAndItsCloseForgets() {
        area->onNewVideo(7, 70, false);
        QVERIFY(FakeSdk::CallsNamed("OpenVideo").empty());
        QVERIFY(tile(70));
        // A close from the library keeps the channel wanted: it comes back when reopened.
        area->onCloseVideo(70);
        QVERIFY(!tile(70));
        QVERIFY(area->isWanted(70));
        area->onNewVideo(7, 70);
        QVERIFY(tile(70));
        // With false the close comes from the participant list and also drops the wish for the
        // channel, so the library's next announcement of 70 brings no tile.
        area->onCloseVideo(70, false);
        QVERIFY(!area->isWanted(70));
        area->onNewVideo(7, 70);
        QVERIFY(!tile(70));
    }

    void aSizeReportedBeforeTheTileIsAppliedWhenItComes() {
        area->onResolutionChanged(70, 640, 480);
        area->onNewVideo(7, 70, false);
        QCOMPARE(tile(70)->pictureSize(), QSize(640, 480));
        // No size was reported for channel 80, so its tile starts at the default 320x240.
        area->onNewVideo(8, 80, false);
        QCOMPARE(tile(80)->pictureSize(), QSize(320, 240));
        // A reset drops the tiles but keeps the sizes and the wanted channels.
        area->reset();
        QVERIFY(area->tiles().empty());
        area->onNewVideo(7, 70);
        QCOMPARE(tile(70)->pictureSize(), QSize(640, 480));
    }

    // Channel ids cross as int: one with the top bit set still finds its tile.
    void picturesReachTheTileOfAChannelWithTheTopBitSet() {
        // As an int this id is -2147483631. Widened to 64 bits with its sign it would become
        // 0xFFFFFFFF80000011 and miss the tile stored under 0x80000011.
        const quint64 channel = 0x80000011u;
        area->onResolutionChanged(channel, 4, 2);
        area->onNewVideo(7, channel, false);
        // Three bytes a pixel for the 4x2 size reported above, 24 bytes in all.
        std::vector<uchar> picture(4 * 2 * 3, 0xFF);
        area->onVideoData(picture.data(), int(picture.size()), int(0x80000011u));
        QVERIFY(tile(channel)->hasFrame());
        QSignalSpy clicks(area.get(), &VideoDisplayWidget::videoPanelMouseDClick);
        QTest::mouseDClick(tile(channel), Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        // The signal carries the id as a negative int; the cast to quint32 gives the original bits
        // back.
        QCOMPARE(quint32(clicks.at(0).at(0).toInt()), 0x80000011u);
    }

    void theLocalPictureIsSentOnlyWhileWatched() {
        area->onOpenVideo(1);
        // Zero closes the own video again. The size is set up before the open, and the list
        // comparison fixes that order.
        area->onOpenVideo(0);
        QCOMPARE(FakeSdk::Calls(),
                 (Calls{"InitializeMyVideo(640,480,30)", "OpenMyVideo()", "CloseMyVideo()"}));
    }

    void namesFollowTheSetting() {
        area->onNewVideo(7, 70, false);
        area->onDisplayChannelName(0);
        QVERIFY(tile(70)->name().isEmpty());
        area->onDisplayChannelName(2);
        QCOMPARE(tile(70)->name(), QStringLiteral("张三"));
    }

    void switchingModelsReaddsEveryTileInChannelOrder() {
        // Channel 80 is added before 70 so that order of arrival and order of channel differ.
        area->onNewVideo(8, 80, false);
        area->onNewVideo(7, 70, false);
        VideoViewModel* grid = area->viewModel();
        area->changeViewModel(VideoViewModel::ViewModelPlane);
        // Asking for the layout already in use keeps the same model object.
        QCOMPARE(area->viewModel(), grid);
        area->changeViewModel(VideoViewModel::ViewModelMaster);
        auto* speaker = qobject_cast<MasterVideoViewModel*>(area->viewModel());
        QVERIFY(speaker);
        // Channel 70 comes first; the host's tile (user 8) then takes the master place.
        QCOMPARE(speaker->master(), tile(80));
        QCOMPARE(speaker->others(), std::vector<VideoPanel*>{tile(70)});
        // A value that matches no layout leaves the current model in place.
        area->changeViewModel(VideoViewModel::ViewModelType(5));
        QCOMPARE(area->viewModel(), speaker);
    }

    void aDoubleClickReachesTheOtherAreaWithoutComingBack() {
        VideoDisplayWidget other(QSize(90, 50), nullptr);
        other.resize(400, 300);
        // The click signal names the tile by channel, so both displays need the same channels for
        // it to find a match.
        for (VideoDisplayWidget* display : {area.get(), &other}) {
            display->onNewVideo(7, 70, false);
            display->onNewVideo(8, 80, false);
        }
        connect(area.get(), &VideoDisplayWidget::videoPanelMouseDClick, &other,
                &VideoDisplayWidget::onVideoPanelMouseDClick);
        // The displays are connected in both directions. If the receiving slot emitted the signal
        // again, the click would bounce between them without end.
        connect(&other, &VideoDisplayWidget::videoPanelMouseDClick, area.get(),
                &VideoDisplayWidget::onVideoPanelMouseDClick);
        QTest::mouseDClick(tile(80), Qt::LeftButton);
        auto* mine = qobject_cast<PlaneVideoViewModel*>(area->viewModel());
        auto* theirs = qobject_cast<PlaneVideoViewModel*>(other.viewModel());
        QVERIFY(mine->showingOneTile());
        QVERIFY(theirs->showingOneTile());
    }
};

QTEST_MAIN(VideoDisplayWidgetTest)
#include "VideoDisplayWidget_test.moc"
