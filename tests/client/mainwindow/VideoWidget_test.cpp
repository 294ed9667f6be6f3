/*
 * Shows a VideoWidget in a real window, clicks its toolbar and calls its slots, then checks the
 * layout, the button states and the signals sent to the window. A button's current function is the
 * one it offers next, so a click reports that function and then moves the button on. The picture
 * shape and the own-video holder are shared beyond a single widget, so init puts them back to
 * known values before each test. The last two tests cover the camera: the size it opens at and
 * whether the own tile may show.
 */
#include "client/mainwindow/VideoWidget.h"

#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "client/fakesdk/FakeConfClient.h"
#include "client/fakesdk/FakeSdk.h"
#include "client/mainwindow/MyselfVideoHolder.h"
#include "client/roster/CUserInfo.h"
#include "client/support/FakeCameraSource.h"
#include "client/support/LibraryText.h"
#include "client/toolbar/MutiFunctionButton.h"
#include "client/toolbar/ToolBarWidget.h"
#include "client/video/MasterVideoViewModel.h"
#include "client/video/PlaneVideoViewModel.h"

// QSignalSpy can record an argument of this enum only if the meta-type system knows it; init
// registers it at run time as well.
Q_DECLARE_METATYPE(VideoViewModel::ViewModelType)

// The video area's toolbar and its own-video decisions, clicked as a user clicks them.
class VideoWidgetTest : public QObject {
    Q_OBJECT

    FakeConfClient client;
    std::unique_ptr<QWidget> window;
    VideoWidget* area = nullptr;

    // Sends the mouse events to the toolbar at the button's centre, since the toolbar handles the
    // clicks for its buttons. Returns the name the toolbar reported, or an empty string if it
    // reported no click.
    QString click(MyButton* button) {
        QSignalSpy clicks(area->toolbar(), &ToolBarWidget::buttonClicked);
        const QPoint centre = button->rect().center();
        QTest::mousePress(area->toolbar(), Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseRelease(area->toolbar(), Qt::LeftButton, Qt::NoModifier, centre);
        return clicks.isEmpty() ? QString() : clicks.at(0).at(0).toString();
    }

    // Creates the holder on first use and keeps it for later tests, so its camera list and flags
    // carry over from one test to the next.
    MyselfVideoHolder* holder() {
        if (!MyselfVideoHolder::_self) MyselfVideoHolder::_self = new MyselfVideoHolder;
        return MyselfVideoHolder::_self;
    }

private slots:
    void init() {
        qRegisterMetaType<VideoViewModel::ViewModelType>();
        FakeSdk::Reset();
        client.SetSelfId(1);
        FakeSdk::SetConfClient(&client);
        window = std::make_unique<QWidget>();
        window->resize(1280, 720);
        // The window owns the area as its child, so resetting the window in cleanup deletes both.
        area = new VideoWidget(window.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // These are static and outlive the window; without this a test could start with the 4:3
        // shape left by another.
        VideoViewModel::s_width_fract = 16;
        VideoViewModel::s_height_fract = 9;
        holder()->disabled = false;
        FakeCameraSource::Install();
        // The holder survives between tests, so the camera is added once only.
        if (holder()->cameras.isEmpty())
            holder()->onNewCamera(QStringLiteral("/dev/video0"), QStringLiteral("Fake camera"));
    }
    void cleanup() {
        window.reset();
        FakeSdk::SetConfClient(nullptr);
    }

    void theToolbarRunsAlongTheTopWithItsButtonsAtTheirFirstFunction() {
        QCOMPARE(area->toolbar()->geometry(), QRect(0, 0, 1280, 52));
        QVERIFY(qobject_cast<PlaneVideoViewModel*>(area->viewModel()));
        for (MutiFunctionButton* button :
             {area->viewModeButton(), area->aspectButton(), area->screenButton()})
            QCOMPARE(button->currentFunction(), 0);
    }

    void theViewModeButtonNamesTheLayoutItSwitchesTo() {
        QSignalSpy told(area, &VideoWidget::changeViewModelSignal);
        // The click returns the name shown before it, the speaker layout; afterwards the button is
        // at function 1 and offers the tiled layout.
        QCOMPARE(click(area->viewModeButton()), QStringLiteral("主讲人视图"));
        QVERIFY(qobject_cast<MasterVideoViewModel*>(area->viewModel()));
        QCOMPARE(told.count(), 1);
        QCOMPARE(area->viewModeButton()->currentFunction(), 1);
        QCOMPARE(click(area->viewModeButton()), QStringLiteral("平铺视图"));
        QVERIFY(qobject_cast<PlaneVideoViewModel*>(area->viewModel()));
    }

    void theAspectButtonSwitchesTheSharedShape() {
        QCOMPARE(click(area->aspectButton()), QStringLiteral("比例_4"));
        QCOMPARE(VideoViewModel::s_width_fract, 4.0f);
        QCOMPARE(click(area->aspectButton()), QStringLiteral("比例_16"));
        QCOMPARE(VideoViewModel::s_width_fract, 16.0f);
    }

    void floatingAndFullScreenAreAskedOfTheWindow() {
        QSignalSpy floating(area, &VideoWidget::setChangeLittel);
        QSignalSpy mode(area, &VideoWidget::sgl_OnScreenModeChange);
        QCOMPARE(click(area->floatingButton()), QStringLiteral("浮动视频"));
        QCOMPARE(floating.count(), 1);
        QCOMPARE(click(area->screenButton()), QStringLiteral("全屏"));
        QCOMPARE(click(area->screenButton()), QStringLiteral("窗口"));
        // The two clicks ask for mode 1, full screen, and then mode 0, the normal window.
        QCOMPARE(mode.count(), 2);
        QCOMPARE(mode.at(0).at(0).toInt(), 1);
        QCOMPARE(mode.at(1).at(0).toInt(), 0);
        // A state change made by the main window must also move the button, without a click: 3
        // selects function 1 and 0 selects function 0.
        area->slot_WindwosStateChangeByMainForm(3);
        QCOMPARE(area->screenButton()->currentFunction(), 1);
        area->slot_WindwosStateChangeByMainForm(0);
        QCOMPARE(area->screenButton()->currentFunction(), 0);
    }

    void theLittleWindowsCommandsSetTheButtonsAndAResetRestoresThem() {
        // These commands bypass the toolbar, so the buttons have to follow the new state or the
        // next click would offer the layout already shown.
        area->onChangeViewModel(VideoViewModel::ViewModelMaster);
        QCOMPARE(area->viewModeButton()->currentFunction(), 1);
        area->onChangeFraction(VideoViewModel::Fraction4x3);
        QCOMPARE(area->aspectButton()->currentFunction(), 1);
        // The value 2 leaves the button as the 4:3 command set it.
        area->onChangeFraction(VideoViewModel::VideoFraction(2));
        QCOMPARE(area->aspectButton()->currentFunction(), 1);
        area->reset();
        QCOMPARE(area->viewModeButton()->currentFunction(), 0);
        QCOMPARE(area->aspectButton()->currentFunction(), 0);
        QVERIFY(qobject_cast<PlaneVideoViewModel*>(area->viewModel()));
    }

    void theCameraReopensAtTheAskedSizeUpTo640x480() {
        struct Row {
            int width, height, openedWidth, openedHeight;
        };
        // Each side is capped on its own: 1280x720 opens at 640x480, not at a proportional
        // 640x360. The second row sits exactly on the limit, and the third is below it and stays
        // unchanged.
        for (Row row :
             {Row{1280, 720, 640, 480}, Row{640, 480, 640, 480}, Row{320, 180, 320, 180}}) {
            area->myResolutionChanged(9, row.width, row.height);
            QCOMPARE(holder()->width.load(), row.openedWidth);
            QCOMPARE(holder()->height.load(), row.openedHeight);
            QVERIFY(holder()->opened);
        }
    }

    // With the join-with-video-closed setting the first attempt to show the own tile after
    // joining closes the own video instead; the second opens the camera.
    void joiningWithVideoClosedRefusesTheOwnTileOnce() {
        CUserInfo roster;
        const QByteArray name = LibraryText(QStringLiteral("本人"));
        roster.OnRosterInfoUpdate(UPDATE_ROSTER_ADD, 1, name.constData(), name.size(), 0);
        area->m_pUserInfo = &roster;
        area->m_bJoined = true;
        // Stands for the join setting. The first attempt uses it up, which is why the flag is
        // checked to be false before the second.
        holder()->disabled = true;
        QSignalSpy closed(area, &VideoWidget::closeMyVideoSignal);
        QSignalSpy opened(area, &VideoWidget::openMyVideoSignal);
        // User 1 is the own id set in init, so this asks for the own tile and not for another
        // participant's.
        area->onNewVideo(1, 10, false);
        QCOMPARE(closed.count(), 1);
        QVERIFY(area->tiles().empty());
        QVERIFY(!holder()->disabled);
        area->onNewVideo(1, 10, false);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(area->tiles().size(), size_t(1));
        // The roster is local to this test while the area lives until cleanup, so the pointer is
        // cleared before the roster goes.
        area->m_pUserInfo = nullptr;
    }
};

QTEST_MAIN(VideoWidgetTest)
#include "VideoWidget_test.moc"
