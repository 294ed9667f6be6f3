// The participant list and the chat as a person meets them under a real window manager
// (openbox), on screens of two sizes: where they open from the conference window's toolbar and
// open again after the window moved, that they are windows of their own (a panel's minimise
// leaves the conference window as it was, a full-screen conference window covers them, and a
// click on the conference window brings it in front of them, so that the buttons under them
// answer), and that the toolbar answers a click after every minimise and restore. Each screen
// gets an X server of its own, on which a second run of this program opens the windows; the
// pointer and its clicks are the X server's own (xdotool), and pictures of the whole screens go
// to test-artifacts/.
#include <QCursor>
#include <QMargins>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <optional>

#include "client/chat/ChatDlg.h"
#include "client/mainwindow/VideoWidget.h"
#include "client/roster/Frm_UserInfo.h"
#include "client/settings/SetDialog.h"
#include "client/support/MainFormFixture.h"
#include "client/support/RectText.h"
#include "client/support/Screenshot.h"
#include "client/support/XvfbScreen.h"
#include "client/toolbar/BubbleButton.h"
#include "client/toolbar/MutiFunctionButton.h"
#include "client/toolbar/ToolBarHolder.h"
#include "client/toolbar/ToolBarWidget.h"

namespace {

const int kPatienceMs = 20000;
const char kOnThisScreen[] = "--on-this-screen";

// Where a widget is on the screen.
QRect ScreenArea(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// Where the conference window's toolbar is on the screen.
QRect ToolbarArea(const MainForm& form) { return ScreenArea(form.toolBar()); }

// The share of pixels two pictures of one size have alike.
double Likeness(const QImage& a, const QImage& b) {
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    if (first.size() != second.size() || first.isNull()) return 0;
    qint64 alike = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) alike += first.pixel(x, y) == second.pixel(x, y);
    return double(alike) / (qint64(first.width()) * first.height());
}

// What a window draws over a part of the screen, given in global coordinates.
QImage Drawn(QWidget* window, const QRect& part) {
    return window->grab(QRect(window->mapFromGlobal(part.topLeft()), part.size())).toImage();
}

QImage OnScreen(const QRect& part) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, part.x(), part.y(), part.width(), part.height())
        .toImage();
}

// Whether the screen shows the window itself over that part (a blinking text cursor aside).
bool ScreenShows(QWidget* window, const QRect& part) {
    return Likeness(OnScreen(part), Drawn(window, part)) > 0.95;
}

// Runs an X tool; whether it did what it was asked, and what it said.
bool Run(const QString& tool, const QStringList& arguments, QString* said = nullptr) {
    QProcess run;
    run.start(tool, arguments);
    if (!run.waitForFinished(kPatienceMs) || run.exitStatus() != QProcess::NormalExit ||
        run.exitCode() != 0) {
        qWarning() << tool << arguments << "failed:" << run.readAllStandardError();
        return false;
    }
    if (said) *said = QString::fromLocal8Bit(run.readAllStandardOutput());
    return true;
}

// The window's state as the window manager set it ("Normal", "Iconic").
QString WmState(QWidget* window) {
    QString said;
    if (!Run("xprop", {"-id", QString::number(window->winId()), "WM_STATE"}, &said)) return said;
    const QRegularExpressionMatch state = QRegularExpression("window state: (\\w+)").match(said);
    return state.hasMatch() ? state.captured(1) : said;
}

// The frame the window manager has put around a window, as it tells it; none while it has not.
// Not Qt's idea of it, which a window shown again does not always get.
std::optional<QRect> FrameOnScreen(QWidget* window) {
    QString said;
    if (!Run("xprop", {"-id", QString::number(window->winId()), "_NET_FRAME_EXTENTS"}, &said))
        return std::nullopt;
    const QRegularExpressionMatch extents =
        QRegularExpression("= (\\d+), (\\d+), (\\d+), (\\d+)").match(said);
    if (!extents.hasMatch()) return std::nullopt;
    return window->geometry().marginsAdded(
        QMargins(extents.captured(1).toInt(), extents.captured(3).toInt(),
                 extents.captured(2).toInt(), extents.captured(4).toInt()));
}

QRect Frame(QWidget* window) { return FrameOnScreen(window).value_or(QRect()); }

// Mapped, and framed by the window manager.
bool Framed(QWidget* window) {
    return window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed() &&
           WmState(window) == QLatin1String("Normal") && FrameOnScreen(window).has_value();
}

// The toolbar is drawn on the screen, not just shown to Qt.
bool ToolbarDrawn(MainForm& form) {
    return form.toolBar()->isVisible() && ScreenShows(&form, ToolbarArea(form));
}

// The middle of a painted button on the screen.
QPoint ButtonMiddle(QWidget* toolbar, const MyButton* button) {
    return toolbar->mapToGlobal(button->rect().center());
}

// The person keeps the pointer moving on a place, a pixel to and fro, until the condition holds:
// a hidden toolbar shows at a move, and the place is taken afresh where the window still moves.
bool PointAtUntil(const std::function<QPoint()>& place, const std::function<bool()>& condition) {
    int nudge = 0;
    return QTest::qWaitFor(
        [&] {
            QCursor::setPos(place() + QPoint(nudge ^= 1, 0));
            return condition();
        },
        kPatienceMs);
}

// The person moves the pointer over the window, then onto the button, and clicks it as soon as
// the toolbar is drawn.
bool Click(MainForm& form, MyButton* button) {
    QCursor::setPos(form.mapToGlobal(form.rect().center()));
    if (!PointAtUntil([&] { return ButtonMiddle(form.toolBar(), button); },
                      [&] { return ToolbarDrawn(form); })) {
        qWarning() << "the toolbar does not show";
        return false;
    }
    return Run("xdotool", {"click", "1"});
}

// A click into a window where none of the others covers it, as a person who starts to type
// there or brings it to the front.
bool ClickInto(QWidget* window, const QVector<QRect>& covering = {}) {
    const QRect inside = window->rect().adjusted(20, 20, -20, -100);
    for (int y = inside.top(); y <= inside.bottom(); y += 20) {
        for (int x = inside.left(); x <= inside.right(); x += 20) {
            const QPoint at = window->mapToGlobal(QPoint(x, y));
            if (std::any_of(covering.cbegin(), covering.cend(),
                            [&](const QRect& other) { return other.contains(at); }))
                continue;
            QCursor::setPos(at);
            return Run("xdotool", {"click", "1"});
        }
    }
    qWarning() << "nowhere to click into" << window->windowTitle();
    return false;
}

// Brought to the front as a taskbar or Alt+Tab does it: a pager's activation request.
bool Activate(QWidget* window) {
    return Run("xdotool", {"windowactivate", QString::number(window->winId())}) &&
           QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, kPatienceMs);
}

// What is amiss with the frames of open panels: off the area, over the toolbar or over each
// other. Empty when nothing is.
QString Misplaced(const QRect& area, const QRect& toolbar, const QVector<QRect>& frames) {
    QStringList wrong;
    for (int i = 0; i < frames.size(); ++i) {
        if (!area.contains(frames[i])) wrong << RectText(frames[i]) + " is off " + RectText(area);
        if (frames[i].intersects(toolbar))
            wrong << RectText(frames[i]) + " covers the toolbar at " + RectText(toolbar);
        for (int j = i + 1; j < frames.size(); ++j) {
            if (frames[i].intersects(frames[j]))
                wrong << RectText(frames[i]) + " covers " + RectText(frames[j]);
        }
    }
    return wrong.join(QStringLiteral("; "));
}

// A column beside the window, left or right, that takes the frames stacked.
bool RoomBeside(const QRect& area, const QRect& window, const QVector<QSize>& frames) {
    int widest = 0, tall = 0;
    for (const QSize& frame : frames) {
        widest = std::max(widest, frame.width());
        tall += frame.height();
    }
    const int room = std::max(window.left() - area.left(), area.right() - window.right());
    return room >= widest && area.height() >= tall;
}

// The conference window after a join, framed, with its toolbar drawn; kept shown, unless it is
// to hide as it does for the person.
bool ShowConferenceWindow(MainFormFixture& fixture, bool keepToolbar = true) {
    fixture.Join();
    MainForm& form = *fixture.form;
    // Settled: Qt has heard of the frame the window manager gave it.
    if (!QTest::qWaitFor(
            [&] {
                return Framed(&form) && form.geometry().marginsAdded(
                                            form.windowHandle()->frameMargins()) == Frame(&form);
            },
            kPatienceMs)) {
        qWarning() << "not framed:" << WmState(&form) << RectText(Frame(&form))
                   << form.windowHandle()->frameMargins() << RectText(form.geometry());
        return false;
    }
    if (keepToolbar) form.toolBarHolder()->hold();
    form.toolBarHolder()->alwaysHide(false);
    QCursor::setPos(ToolbarArea(form).center());
    if (QTest::qWaitFor([&] { return ToolbarDrawn(form); }, kPatienceMs)) return true;
    qWarning() << "the toolbar is not on the screen:" << form.toolBar()->isVisible()
               << RectText(ToolbarArea(form))
               << Likeness(OnScreen(ToolbarArea(form)), Drawn(&form, ToolbarArea(form)));
    OnScreen(form.frameGeometry()).save(ScreenshotPath("unsettled_window"));
    return false;
}

// Moves a framed window as the person drags its frame.
bool MoveTo(QWidget* window, const QPoint& frameAt) {
    const QRect frame = Frame(window);
    window->setGeometry(
        QRect(frameAt + window->geometry().topLeft() - frame.topLeft(), window->size()));
    return QTest::qWaitFor([&] { return Frame(window).topLeft() == frameAt; }, kPatienceMs);
}

// A participant's shared desktop, or the person's own full-screen video.
void StartFullScreen(MainForm& form, const QString& view) {
    if (view == "desktop")
        form.OnStartDeskTop();
    else
        form.slot_OnScreenModeChange(1);
}

void EndFullScreen(MainForm& form, const QString& view) {
    if (view == "desktop")
        form.OnStopDeskTop();
    else
        form.slot_OnScreenModeChange(0);
}

// A panel opened from its toolbar button: framed, active for the person to use and in front,
// whole on the screen.
bool Open(MainForm& form, MyButton* button, QWidget* panel) {
    if (!Click(form, button)) return false;
    auto opened = [&] {
        return Framed(panel) && QApplication::activeWindow() == panel &&
               ScreenShows(panel, panel->geometry());
    };
    return QTest::qWaitFor(opened, kPatienceMs);
}

// The list, then the chat, from the toolbar.
bool OpenBoth(MainForm& form) {
    return Open(form, form.participantButton(), form.participantList()) &&
           Open(form, form.chatButton(), form.chatWindow());
}

}  // namespace

// Runs on a screen with a window manager, in the second run of the program.
class PanelsOnThisScreen : public QObject {
    Q_OBJECT

private slots:
    void ThePanelsOpenBesideTheWindowOrClearOfItsToolbar_data() {
        QTest::addColumn<bool>("atLeftEdge");
        QTest::newRow("window where it opens") << false;
        QTest::newRow("window at the left edge") << true;
    }
    void ThePanelsOpenBesideTheWindowOrClearOfItsToolbar() {
        QFETCH(bool, atLeftEdge);
        MainFormFixture fixture;
        MainForm& form = *fixture.form;
        QVERIFY(ShowConferenceWindow(fixture));
        const QRect area = form.screen()->availableGeometry();
        if (atLeftEdge) QVERIFY(MoveTo(&form, area.topLeft()));
        const QString name = QStringLiteral("panels_%1x%2_%3")
                                 .arg(form.screen()->geometry().width())
                                 .arg(form.screen()->geometry().height())
                                 .arg(atLeftEdge ? "window_left" : "window_centred");

        Frm_UserInfo* list = form.participantList();
        ChatDlg* chat = form.chatWindow();
        QVERIFY(OpenBoth(form));
        QCursor::setPos(ToolbarArea(form).center());
        QVERIFY(SaveScreenPicture(name, {}));

        const QRect window = Frame(&form);
        const QRect listFrame = Frame(list), chatFrame = Frame(chat);
        const QString wrong = Misplaced(area, ToolbarArea(form), {listFrame, chatFrame});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        if (RoomBeside(area, window, {listFrame.size(), chatFrame.size()})) {
            QVERIFY2(
                !listFrame.intersects(window) && !chatFrame.intersects(window),
                qPrintable(QStringLiteral("beside %1: %2 and %3")
                               .arg(RectText(window), RectText(listFrame), RectText(chatFrame))));
        }
    }

    // A click on the conference window brings it in front of the panels, as the desktop does
    // for any window: a panel left over its toolbar hides no button for good. The person opens
    // both with the window at the screen's left edge, so that they open on its right, then
    // moves the window back over to where they are. The toolbar's buttons bring them in front
    // again.
    void AClickBringsTheWindowInFrontOfThePanels() {
        MainFormFixture fixture;
        MainForm& form = *fixture.form;
        QVERIFY(ShowConferenceWindow(fixture));
        const QPoint opened = Frame(&form).topLeft();
        QVERIFY(MoveTo(&form, form.screen()->availableGeometry().topLeft()));
        Frm_UserInfo* list = form.participantList();
        ChatDlg* chat = form.chatWindow();
        QVERIFY(OpenBoth(form));
        QVERIFY(MoveTo(&form, opened));
        MyButton* covered = form.settingsButton();
        const QPoint onSettings = ButtonMiddle(form.toolBar(), covered);
        auto over = [&]() -> QWidget* {
            for (QWidget* panel : {static_cast<QWidget*>(list), static_cast<QWidget*>(chat)})
                if (Frame(panel).contains(onSettings)) return panel;
            return nullptr;
        };
        // Where the screen has no room beside the window, the person drags the list there.
        const QRect area = form.screen()->availableGeometry();
        if (!over())
            QVERIFY(MoveTo(
                list, QPoint(std::min(onSettings.x() - 100, area.right() + 1 - Frame(list).width()),
                             onSettings.y() + 30 - Frame(list).height())));
        QWidget* panel = over();
        QVERIFY2(panel, qPrintable(QStringLiteral("the settings button at %1,%2 is not under %3")
                                       .arg(onSettings.x())
                                       .arg(onSettings.y())
                                       .arg(RectText(Frame(list)))));
        // In front, as the person's drag or a click on it brings it.
        QVERIFY(Activate(panel));
        QTRY_VERIFY_WITH_TIMEOUT(ScreenShows(panel, panel->geometry()), kPatienceMs);
        QVERIFY(SaveScreenPicture(QStringLiteral("panels_over_the_toolbar_%1x%2")
                                      .arg(form.screen()->geometry().width())
                                      .arg(form.screen()->geometry().height()),
                                  {}));

        QVERIFY(ClickInto(&form, {Frame(list), Frame(chat)}));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &form, kPatienceMs);
        QVERIFY(Click(form, covered));
        QTRY_VERIFY2_WITH_TIMEOUT(form.settingsDialog() && form.settingsDialog()->isVisible(),
                                  "the settings button under a panel does not answer", kPatienceMs);
        form.settingsDialog()->hide();

        for (std::pair<MyButton*, QWidget*> open :
             {std::pair<MyButton*, QWidget*>(form.participantButton(), list),
              std::pair<MyButton*, QWidget*>(form.chatButton(), chat)}) {
            QVERIFY(ClickInto(&form, {Frame(list), Frame(chat)}));
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &form, kPatienceMs);
            QVERIFY2(Open(form, open.first, open.second),
                     qPrintable(open.second->windowTitle() + " stays behind"));
        }
    }

    // The chat the person left where the full-screen video's top bar has its layout buttons,
    // asked for from the full-screen toolbar, comes in front there; a click on the video then
    // brings the window in front of it, and the button under it answers.
    void AClickBringsTheFullScreenWindowInFrontOfTheChat() {
        MainFormFixture fixture;
        MainForm& form = *fixture.form;
        QVERIFY(ShowConferenceWindow(fixture));
        ChatDlg* chat = form.chatWindow();
        VideoWidget* video = form.videoArea();
        MutiFunctionButton* layout = video->viewModeButton();
        const QRect screen = form.screen()->geometry();
        StartFullScreen(form, "video");
        QTRY_VERIFY_WITH_TIMEOUT(form.geometry() == screen, kPatienceMs);
        const QPoint onLayout = ButtonMiddle(video->toolbar(), layout);
        EndFullScreen(form, "video");
        QTRY_VERIFY_WITH_TIMEOUT(form.geometry() != screen, kPatienceMs);

        QVERIFY(Click(form, form.chatButton()));
        QTRY_VERIFY_WITH_TIMEOUT(Framed(chat), kPatienceMs);
        QVERIFY(MoveTo(chat, QPoint(onLayout.x() + 40 - Frame(chat).width(), screen.top())));
        QVERIFY(ClickInto(chat));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), chat, kPatienceMs);
        StartFullScreen(form, "video");
        QTRY_VERIFY_WITH_TIMEOUT(form.geometry() == screen, kPatienceMs);
        QVERIFY(Click(form, form.chatButton()));
        // Active too, or the activation still on its way could undo the click below.
        QTRY_VERIFY2_WITH_TIMEOUT(
            ScreenShows(chat, chat->geometry()) && QApplication::activeWindow() == chat,
            "the chat asked for in full screen is not in front", kPatienceMs);
        QVERIFY(Frame(chat).contains(onLayout));

        QVERIFY(ClickInto(&form, {Frame(chat)}));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &form, kPatienceMs);
        // The top bar shows while the pointer is near the top.
        const int before = layout->currentFunction();
        const QRect topBar = ScreenArea(video->toolbar());
        if (!PointAtUntil(
                [&] { return onLayout; },
                [&] { return video->toolbar()->isVisible() && ScreenShows(&form, topBar); })) {
            SaveScreenPicture("full_screen_top_bar_unseen", {});
            QFAIL(qPrintable(
                QStringLiteral("the top bar %1 %2 is not on the screen, the chat at %3, "
                               "the pointer at %4,%5, %6 active")
                    .arg(video->toolbar()->isVisible() ? "shown" : "hidden", RectText(topBar),
                         RectText(Frame(chat)))
                    .arg(QCursor::pos().x())
                    .arg(QCursor::pos().y())
                    .arg(QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle()
                                                      : QStringLiteral("nothing"))));
        }
        QVERIFY(Run("xdotool", {"click", "1"}));
        QTRY_VERIFY2_WITH_TIMEOUT(layout->currentFunction() != before,
                                  "the layout button under the chat does not answer", kPatienceMs);
        QVERIFY(SaveScreenPicture("full_screen_chat_behind", {}));
        EndFullScreen(form, "video");
        QTRY_VERIFY_WITH_TIMEOUT(form.geometry() != screen, kPatienceMs);
    }

    // A panel the person did not move is placed again at each opening, by where the window is
    // then; once the person has moved it, it opens where they left it, even after the window
    // moved, unless that is off the screen.
    void AReopenedPanelIsPlacedUnlessThePersonMovedIt() {
        MainFormFixture fixture;
        MainForm& form = *fixture.form;
        QVERIFY(ShowConferenceWindow(fixture));
        const QRect area = form.screen()->availableGeometry();
        Frm_UserInfo* list = form.participantList();
        ChatDlg* chat = form.chatWindow();
        QVERIFY(OpenBoth(form));
        list->close();
        chat->close();
        QVERIFY(MoveTo(&form, area.topLeft()));
        QVERIFY(Click(form, form.chatButton()));
        QTRY_VERIFY_WITH_TIMEOUT(Framed(chat), kPatienceMs);
        QVERIFY(Click(form, form.participantButton()));
        QTRY_VERIFY_WITH_TIMEOUT(Framed(list), kPatienceMs);
        QString wrong = Misplaced(area, ToolbarArea(form), {Frame(chat), Frame(list)});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        chat->close();

        const QPoint chosen = area.topLeft() + QPoint(40, 30);
        QVERIFY(MoveTo(list, chosen));
        list->close();
        QVERIFY(MoveTo(&form, area.topLeft() + QPoint(100, 50)));
        QVERIFY(Click(form, form.participantButton()));
        QTRY_VERIFY_WITH_TIMEOUT(Framed(list), kPatienceMs);
        QCOMPARE(Frame(list).topLeft(), chosen);

        // Taken mostly off the screen, it is placed again.
        QVERIFY(MoveTo(list, QPoint(area.right() - 100, area.top())));
        list->close();
        QVERIFY(Click(form, form.participantButton()));
        QTRY_VERIFY_WITH_TIMEOUT(Framed(list), kPatienceMs);
        wrong = Misplaced(area, ToolbarArea(form), {Frame(list)});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // A double-click on a participant opens the chat to them, placed as from the toolbar.
    void TheChatOpenedFromTheListIsPlacedAsFromTheToolbar() {
        MainFormFixture fixture;
        MainForm& form = *fixture.form;
        QVERIFY(ShowConferenceWindow(fixture));
        Frm_UserInfo* list = form.participantList();
        ChatDlg* chat = form.chatWindow();
        list->OnAddUser(2, QStringLiteral("李四"), 0);
        QVERIFY(Click(form, form.participantButton()));
        QTRY_VERIFY_WITH_TIMEOUT(Framed(list), kPatienceMs);
        QListWidgetItem* row = list->FindItem(2);
        QVERIFY(row);
        list->itemDoubleClicked(row);
        QTRY_VERIFY_WITH_TIMEOUT(Framed(chat), kPatienceMs);
        const QString wrong = Misplaced(form.screen()->availableGeometry(), ToolbarArea(form),
                                        {Frame(list), Frame(chat)});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // After each change the person brings the conference window back by activation, as a
    // taskbar or Alt+Tab does, moves the pointer over it and clicks the chat button.
    void TheToolbarAnswersAfterEveryWindowChange_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("the list minimised") << "list";
        QTest::newRow("the chat minimised") << "chat";
        QTest::newRow("the conference window minimised") << "window";
        // What Qt makes of a crossing the window system reports for the list while the pointer
        // is over the conference window, as when the list comes or goes under the pointer.
        QTest::newRow("a crossing of the list's") << "crossing";
    }
    void TheToolbarAnswersAfterEveryWindowChange() {
        QFETCH(QString, change);
        MainFormFixture fixture;
        MainForm& form = *fixture.form;
        QVERIFY(ShowConferenceWindow(fixture, false));
        Frm_UserInfo* list = form.participantList();
        ChatDlg* chat = form.chatWindow();
        QVERIFY(OpenBoth(form));

        if (change == "crossing") {
            QVERIFY(ToolbarDrawn(form));
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(list->windowHandle(), &leave);
        } else {
            QWidget* minimised = change == "list"   ? static_cast<QWidget*>(list)
                                 : change == "chat" ? static_cast<QWidget*>(chat)
                                                    : static_cast<QWidget*>(&form);
            minimised->showMinimized();
            QTRY_COMPARE_WITH_TIMEOUT(WmState(minimised), QStringLiteral("Iconic"), kPatienceMs);
            // The window manager has changed the whole group by now.
            if (minimised != &form) QCOMPARE(WmState(&form), QStringLiteral("Normal"));
            QVERIFY(Activate(&form));
            QCOMPARE(WmState(&form), QStringLiteral("Normal"));
        }
        chat->close();
        QVERIFY(Click(form, form.chatButton()));
        QTRY_VERIFY_WITH_TIMEOUT(Framed(chat), kPatienceMs);
        QTRY_VERIFY_WITH_TIMEOUT(ScreenShows(chat, chat->geometry()), kPatienceMs);
    }

    // A full-screen conference window covers the panels; the chat its toolbar opens shows
    // over it.
    void TheFullScreenWindowCoversThePanels_data() {
        QTest::addColumn<QString>("view");
        QTest::newRow("a shared desktop") << "desktop";
        QTest::newRow("the video in full screen") << "video";
    }
    void TheFullScreenWindowCoversThePanels() {
        QFETCH(QString, view);
        MainFormFixture fixture;
        MainForm& form = *fixture.form;
        QVERIFY(ShowConferenceWindow(fixture));
        Frm_UserInfo* list = form.participantList();
        ChatDlg* chat = form.chatWindow();
        QVERIFY(OpenBoth(form));
        // The person is typing in the chat when the share comes.
        QVERIFY(ClickInto(chat));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), chat, kPatienceMs);

        StartFullScreen(form, view);
        const QRect screen = form.screen()->geometry();
        QTRY_VERIFY_WITH_TIMEOUT(form.geometry() == screen, kPatienceMs);
        for (QWidget* panel : {static_cast<QWidget*>(list), static_cast<QWidget*>(chat)}) {
            QTRY_VERIFY2_WITH_TIMEOUT(ScreenShows(&form, Frame(panel) & screen),
                                      qPrintable(panel->windowTitle() + " over the full screen"),
                                      kPatienceMs);
        }
        QVERIFY(SaveScreenPicture("full_screen_" + view, {}));
        // Back from full screen, the chat over the window is in sight again.
        EndFullScreen(form, view);
        QTRY_VERIFY2_WITH_TIMEOUT(ScreenShows(chat, chat->geometry()),
                                  "the chat stays behind the window", kPatienceMs);

        StartFullScreen(form, view);
        QTRY_VERIFY_WITH_TIMEOUT(form.geometry() == screen, kPatienceMs);
        chat->close();
        QVERIFY(Click(form, form.chatButton()));
        QTRY_VERIFY_WITH_TIMEOUT(Framed(chat), kPatienceMs);
        QTRY_VERIFY2_WITH_TIMEOUT(ScreenShows(chat, chat->geometry()),
                                  "the chat opened in full screen is not in front", kPatienceMs);
        EndFullScreen(form, view);
        QTRY_VERIFY_WITH_TIMEOUT(form.geometry() != screen, kPatienceMs);
    }
};

// Gives each screen size its X server and window manager and runs the checks above on it.
class PanelPlacementXvfbTest : public QObject {
    Q_OBJECT

private slots:
    void EachScreenSizeUnderAWindowManager_data() {
        QTest::addColumn<QString>("size");
        QTest::newRow("1600x1000") << "1600x1000";
        QTest::newRow("1280x800") << "1280x800";
    }
    void EachScreenSizeUnderAWindowManager() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server and a window manager");
        QFETCH(QString, size);
        QProcess screen;
        const QString display = StartScreen(screen, kPatienceMs, size);
        QVERIFY2(!display.isEmpty(), "Xvfb did not start");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display);
        environment.insert("QT_QPA_PLATFORM", "xcb");

        // The window manager's own defaults, whatever the user configured.
        QTemporaryDir home;
        QProcessEnvironment managerEnvironment = environment;
        managerEnvironment.insert("XDG_CONFIG_HOME", home.path());
        const QString running = home.filePath("running");
        QProcess manager;
        manager.setProcessEnvironment(managerEnvironment);
        manager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // openbox runs its startup command once it manages the screen.
        manager.start("openbox", {"--sm-disable", "--startup", "touch '" + running + "'"});
        QVERIFY2(manager.waitForStarted(kPatienceMs), "openbox did not start");
        QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(running), "openbox does not manage the screen",
                                  kPatienceMs);

        QProcess run;
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(QCoreApplication::applicationFilePath(), {kOnThisScreen});
        QVERIFY(run.waitForStarted(kPatienceMs));
        const bool finished = run.waitForFinished(kPatienceMs * 6);
        if (!finished) run.kill();
        manager.terminate();
        manager.waitForFinished(kPatienceMs);
        screen.terminate();
        screen.waitForFinished(kPatienceMs);
        QVERIFY2(finished, "the checks on the screen did not finish");
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 0);
    }
};

int main(int argc, char** argv) {
    // The second run takes QtTest's own arguments after its own, to run one check by hand.
    const bool onThisScreen = argc >= 2 && qstrcmp(argv[1], kOnThisScreen) == 0;
    QApplication app(argc, argv);
    if (onThisScreen) {
        PanelsOnThisScreen test;
        QStringList arguments = QCoreApplication::arguments();
        arguments.removeAt(1);
        return QTest::qExec(&test, arguments);
    }
    PanelPlacementXvfbTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PanelPlacement_xvfb_test.moc"
