#include <QScreen>
#include <QtTest>
#include <atomic>
#include <thread>
#include <vector>

#include "client/fakesdk/FakeConfClient.h"
#include "client/mainwindow/MyselfVideoHolder.h"
#include "client/mainwindow/VideoWidget.h"
#include "client/mainwindow/toobbarandlittevideowidget.h"
#include "client/mainwindow/vboxlayoutVideowidget.h"
#include "client/roster/CMyUserInfoListItem.h"
#include "client/roster/Frm_UserInfo.h"
#include "client/support/LibraryText.h"
#include "client/support/MainFormFixture.h"
#include "client/support/Screenshot.h"
#include "client/toolbar/CMyButton.h"
#include "client/toolbar/MutiFunctionButton.h"
#include "client/toolbar/ToolBarWidget.h"
#include "client/video/MasterVideoViewModel.h"
#include "client/video/VideoPanel.h"

namespace {
constexpr int kWidth = 320;
constexpr int kHeight = 240;

std::vector<uchar> Solid(QColor colour) {
    std::vector<uchar> rgb(size_t(kWidth) * kHeight * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = uchar(colour.red());
        rgb[i + 1] = uchar(colour.green());
        rgb[i + 2] = uchar(colour.blue());
    }
    return rgb;
}

// What the screen shows at the tile's centre. A tile paints its picture once, at once, and a
// later paint without a new picture is blank, so the screen is read rather than the widget
// drawn again.
QColor OnScreen(VideoPanel* tile) {
    QWidget* window = tile->window();
    const QPoint centre = tile->mapTo(window, tile->rect().center());
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(window->winId(), centre.x(), centre.y(), 1, 1)
                            .toImage();
    return shot.pixelColor(0, 0);
}

bool Near(QColor a, QColor b) {
    return qAbs(a.red() - b.red()) < 8 && qAbs(a.green() - b.green()) < 8 &&
           qAbs(a.blue() - b.blue()) < 8;
}

// A participant's row of the participant list as it shows (the list keeps hidden data rows).
CMyUserInfoListItem* ShownRow(MainForm& form, unsigned long user) {
    for (CMyUserInfoListItem* row : form.participantList()->findChildren<CMyUserInfoListItem*>())
        if (row->ListItem() && row->UserId() == user) return row;
    return nullptr;
}

// The camera button's state: 2 x (camera open) + (watched here).
int CameraState(MainForm& form, unsigned long user) {
    CMyUserInfoListItem* row = ShownRow(form, user);
    return row && row->CameraButton() && !row->CameraButton()->isHidden()
               ? row->CameraButton()->GetState()
               : -1;
}
// The roster of every test: the local user 本人 (1), 张三 (7) and 李四 (8); aHost, when one of
// them, has the host's role.
void ListThree(MainForm& form, unsigned long aHost) {
    for (auto user :
         {std::make_pair(1ul, "本人"), std::make_pair(7ul, "张三"), std::make_pair(8ul, "李四")}) {
        const QByteArray name = LibraryText(QString::fromUtf8(user.second));
        form.userInfo().OnRosterInfoUpdate(UPDATE_ROSTER_ADD, user.first, name.constData(),
                                           name.size(), user.first == aHost ? 1 : 0);
    }
}

}  // namespace

// The conference window's video as a participant sees it: a decoder thread hands two remote
// channels' pictures through the sink's blocking hand-over into the main area and the little
// window while the camera thread feeds the own tile; the toolbar is clicked by its names.
class VideoAreaXvfbTest : public QObject {
    Q_OBJECT

private slots:
    void picturesOfEveryChannelReachBothAreas() {
        FakeConfClient client;
        client.SetSelfId(1);
        FakeSdk::SetConfClient(&client);
        MainFormFixture fixture;
        MainForm& form = *fixture.form;
        fixture.Join(QStringLiteral("本人"));
        form.resize(1280, 720);
        VideoWidget* area = form.videoArea();
        vboxlayoutVideowidget* little = form.littleVideo()->videoArea;

        ListThree(form, 8);
        IVideoSink& sink = form.videoSink();
        const std::vector<uchar> red = Solid(Qt::red), blue = Solid(Qt::blue);
        const std::vector<uchar> green = Solid(Qt::green);
        std::atomic<int> released{0};
        std::thread session([&] {
            sink.OnDeviceUpdate(1, 10, 0);
            sink.OnDeviceUpdate(7, 70, 0);
            sink.OnDeviceUpdate(8, 80, 0);
        });
        session.join();
        // The user opens both from the participant list, which shows them in both areas.
        QTRY_COMPARE(form.userInfo().GetChannelId(8), 80ul);
        form.OnVideoStateChange(7, 70, true);
        form.OnVideoStateChange(8, 80, true);
        QCOMPARE(area->tiles().size(), size_t(2));
        QTRY_COMPARE(little->tiles().size(), size_t(2));
        // The own channel is opened from the toolbar, as a user does.
        emit form.toolBar()->buttonClicked(QStringLiteral("打开视频"));
        QTRY_COMPARE(area->tiles().size(), size_t(3));

        // The decoder thread must come back from every picture: the GUI copies and returns.
        auto play = [&](int rounds) {
            std::thread decoder([&] {
                sink.OnChangeResolution(70, kWidth, kHeight);
                sink.OnChangeResolution(80, kWidth, kHeight);
                for (int i = 0; i < rounds; ++i) {
                    sink.OnVideoData(red.data(), int(red.size()), 70);
                    sink.OnVideoData(blue.data(), int(blue.size()), 80);
                    released += 2;
                }
            });
            std::thread camera([&] {
                for (int i = 0; i < rounds; ++i)
                    MyselfVideoHolder::_self->showLocal(green.data(), uint(green.size()), kWidth,
                                                        kHeight);
            });
            QTRY_COMPARE_WITH_TIMEOUT(released.load(), 2 * rounds, 20000);
            decoder.join();
            camera.join();
        };
        MyselfVideoHolder::_self->width = kWidth;
        MyselfVideoHolder::_self->height = kHeight;
        play(10);
        VideoPanel* remoteRed = area->tiles().at(70);
        VideoPanel* remoteBlue = area->tiles().at(80);
        VideoPanel* own = area->tiles().at(10);
        QCOMPARE(area->size(), QSize(1280, 720));
        QCOMPARE(remoteRed->geometry(), QRect(0, 0, 637, 357));
        QCOMPARE(remoteBlue->geometry(), QRect(643, 0, 637, 357));
        QCOMPARE(own->geometry(), QRect(320, 363, 640, 357));
        QTRY_VERIFY(Near(OnScreen(remoteRed), Qt::red));
        QTRY_VERIFY(Near(OnScreen(remoteBlue), Qt::blue));
        QTRY_VERIFY(Near(OnScreen(own), Qt::green));
        QVERIFY(QGuiApplication::primaryScreen()
                    ->grabWindow(form.winId())
                    .save(ScreenshotPath("video_area_grid")));

        // The toolbar by its names: the speaker layout puts the host (user 8) large.
        const QString first = area->viewModeButton()->name();
        QCOMPARE(first, QStringLiteral("主讲人视图"));
        emit area->toolbar()->buttonClicked(first);
        auto* speaker = qobject_cast<MasterVideoViewModel*>(area->viewModel());
        QVERIFY(speaker);
        QCOMPARE(speaker->master(), remoteBlue);
        QVERIFY(remoteBlue->width() > remoteRed->width());
        emit area->toolbar()->buttonClicked(QStringLiteral("比例_4"));
        QCOMPARE(VideoViewModel::s_width_fract, 4.0f);
        released = 0;
        play(1);
        QTRY_VERIFY(Near(OnScreen(remoteBlue), Qt::blue));
        QVERIFY(QGuiApplication::primaryScreen()
                    ->grabWindow(form.winId())
                    .save(ScreenshotPath("video_area_speaker_4x3")));
        // A double click on a strip tile makes it the speaker's.
        QTest::mouseDClick(remoteRed, Qt::LeftButton);
        QCOMPARE(speaker->master(), remoteRed);

        emit area->toolbar()->buttonClicked(QStringLiteral("浮动视频"));
        toobbarandlittevideowidget* window = form.littleVideo();
        QTRY_VERIFY(window->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        released = 0;
        play(1);
        QCOMPARE(little->tiles().size(), size_t(3));
        QTRY_VERIFY(Near(OnScreen(little->tiles().at(70)), Qt::red));
        QVERIFY(QGuiApplication::primaryScreen()
                    ->grabWindow(window->winId())
                    .save(ScreenshotPath("little_video_with_tiles")));
        for (auto& entry : little->tiles()) QVERIFY(entry.second->name().isEmpty());
        FakeSdk::SetConfClient(nullptr);
    }

    // Another participant's camera in the list says whether it sends and whether this window
    // shows it; one click shows it, the next stops it. When its owner closes it, its tile keeps
    // the name on the blank background, also against pictures still on their way, until it
    // opens again.
    void theListShowsWhomYouSeeAndAClosedCameraLeavesNoPicture() {
        FakeConfClient client;
        client.SetSelfId(1);
        FakeSdk::SetConfClient(&client);
        MainFormFixture fixture;
        MainForm& form = *fixture.form;
        fixture.Join(QStringLiteral("本人"));
        form.resize(1280, 720);
        VideoWidget* area = form.videoArea();
        ListThree(form, 0);
        form.onToorBarButtonClicked(QStringLiteral("人员列表"));
        IVideoSink& sink = form.videoSink();
        std::thread session([&] {
            sink.OnDeviceUpdate(7, 70, 0);
            sink.OnDeviceUpdate(8, 80, 0);
            sink.OnChannelPauseUpdate(80, 1);  // joined with its camera closed
        });
        session.join();
        QTRY_COMPARE(CameraState(form, 7), 2);  // open, not watched
        QTRY_COMPARE(CameraState(form, 8), 0);  // closed, not watched

        CMyButton* camera = ShownRow(form, 7)->CameraButton();
        FakeSdk::ClearCalls();
        QTest::mouseClick(camera, Qt::LeftButton);
        QVERIFY(area->tiles().count(70));
        QCOMPARE(CameraState(form, 7), 3);
        QCOMPARE(FakeSdk::CallsNamed("OpenVideo("), std::vector<std::string>{"OpenVideo(70)"});
        QTest::mouseClick(camera, Qt::LeftButton);
        QVERIFY(!area->tiles().count(70));
        QCOMPARE(CameraState(form, 7), 2);
        QTest::mouseClick(camera, Qt::LeftButton);
        QVERIFY(area->tiles().count(70));
        QCOMPARE(CameraState(form, 7), 3);
        VideoPanel* tile = area->tiles().at(70);
        // The window fills the screen's width, so the list opened over its video, where it would
        // hide the tile read from the screen; closed, its rows keep their state.
        form.participantList()->close();

        const std::vector<uchar> red = Solid(Qt::red);
        auto play = [&](int rounds) {
            std::atomic<bool> done{false};
            std::thread decoder([&] {
                sink.OnChangeResolution(70, kWidth, kHeight);
                for (int i = 0; i < rounds; ++i) sink.OnVideoData(red.data(), int(red.size()), 70);
                done = true;
            });
            QTRY_VERIFY_WITH_TIMEOUT(done.load(), 20000);
            decoder.join();
        };
        play(5);
        QTRY_VERIFY(Near(OnScreen(tile), Qt::red));
        QVERIFY(QGuiApplication::primaryScreen()
                    ->grabWindow(form.winId())
                    .save(ScreenshotPath("video_remote_camera_open")));

        std::thread closes([&] { sink.OnChannelPauseUpdate(70, 1); });
        closes.join();
        QTRY_VERIFY_WITH_TIMEOUT(!Near(OnScreen(tile), Qt::red), 2000);
        QVERIFY(Near(OnScreen(tile), QColor(30, 30, 30)));
        QCOMPARE(area->tiles().at(70), tile);
        QCOMPARE(CameraState(form, 7), 1);  // closed, still watched
        play(5);                            // every picture taken by the window, none shown
        QVERIFY(Near(OnScreen(tile), QColor(30, 30, 30)));
        QVERIFY(QGuiApplication::primaryScreen()
                    ->grabWindow(form.winId())
                    .save(ScreenshotPath("video_remote_camera_closed")));
        QVERIFY(SaveScreenshot(form.participantList(), "video_remote_camera_closed_list"));

        std::thread opens([&] { sink.OnChannelPauseUpdate(70, 0); });
        opens.join();
        QTRY_COMPARE(CameraState(form, 7), 3);
        play(5);
        QTRY_VERIFY(Near(OnScreen(tile), Qt::red));
        FakeSdk::SetConfClient(nullptr);
    }
};

QTEST_MAIN(VideoAreaXvfbTest)
#include "VideoArea_xvfb_test.moc"
