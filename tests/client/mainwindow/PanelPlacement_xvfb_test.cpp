// Where the participant list and the chat open from the conference window's toolbar, on screens
// of two sizes under a real window manager (openbox), and that they stay above the window when
// it comes to the front. Each screen gets an X server of its own, on which a second run of this
// program opens the windows; the pictures of the whole screens go to test-artifacts/.
#include <QCursor>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include "client/chat/ChatDlg.h"
#include "client/roster/Frm_UserInfo.h"
#include "client/support/MainFormFixture.h"
#include "client/support/RectText.h"
#include "client/support/Screenshot.h"
#include "client/support/XvfbScreen.h"
#include "client/toolbar/BubbleButton.h"
#include "client/toolbar/ToolBarHolder.h"
#include "client/toolbar/ToolBarWidget.h"

namespace {

const int kPatienceMs = 20000;
const char kOnThisScreen[] = "--on-this-screen";

// Mapped, and framed by the window manager.
bool Framed(const QWidget* window) {
    return window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed() &&
           window->frameGeometry().size() != window->size();
}

QRect ToolbarOnScreen(const MainForm& form) {
    return QRect(form.toolBar()->mapToGlobal(QPoint(0, 0)), form.toolBar()->size());
}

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

// The user clicks a button of the toolbar with the pointer over it.
void Click(MainForm& form, MyButton* button) {
    QCursor::setPos(form.toolBar()->mapToGlobal(button->rect().center()));
    QTest::mouseClick(form.toolBar(), Qt::LeftButton, Qt::NoModifier, button->rect().center());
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

// The conference window after a join, framed, with its toolbar drawn and kept shown.
bool ShowConferenceWindow(MainFormFixture& fixture) {
    fixture.Join();
    MainForm& form = *fixture.form;
    if (!QTest::qWaitFor([&] { return Framed(&form); }, kPatienceMs)) return false;
    form.toolBarHolder()->hold();
    form.toolBarHolder()->alwaysHide(false);
    QCursor::setPos(ToolbarOnScreen(form).center());
    return QTest::qWaitFor([&] { return ScreenShows(&form, ToolbarOnScreen(form)); }, kPatienceMs);
}

bool MoveTo(QWidget* window, const QPoint& frameAt) {
    window->move(frameAt);
    return QTest::qWaitFor([&] { return window->frameGeometry().topLeft() == frameAt; },
                           kPatienceMs);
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
        Click(form, form.participantButton());
        QTRY_VERIFY_WITH_TIMEOUT(Framed(list), kPatienceMs);
        Click(form, form.chatButton());
        QTRY_VERIFY_WITH_TIMEOUT(Framed(chat), kPatienceMs);
        QCursor::setPos(ToolbarOnScreen(form).center());
        // Each whole on the screen, the other not over it.
        for (QWidget* panel : {static_cast<QWidget*>(list), static_cast<QWidget*>(chat)}) {
            QTRY_VERIFY2_WITH_TIMEOUT(ScreenShows(panel, panel->geometry()),
                                      qPrintable(panel->windowTitle()), kPatienceMs);
        }
        QVERIFY(SaveScreenPicture(name, {}));

        const QRect window = form.frameGeometry();
        const QRect listFrame = list->frameGeometry(), chatFrame = chat->frameGeometry();
        const QString wrong = Misplaced(area, ToolbarOnScreen(form), {listFrame, chatFrame});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        if (RoomBeside(area, window, {listFrame.size(), chatFrame.size()})) {
            QVERIFY2(
                !listFrame.intersects(window) && !chatFrame.intersects(window),
                qPrintable(QStringLiteral("beside %1: %2 and %3")
                               .arg(RectText(window), RectText(listFrame), RectText(chatFrame))));
        }

        // A click on the window brings it to the front, as openbox does it: raised and active.
        form.raise();
        form.activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &form, kPatienceMs);
        for (QWidget* panel : {static_cast<QWidget*>(list), static_cast<QWidget*>(chat)}) {
            const QRect covered = panel->geometry() & form.geometry();
            if (covered.isEmpty()) continue;
            // Else the check could not tell the two apart.
            QVERIFY(Likeness(Drawn(&form, covered), Drawn(panel, covered)) < 0.5);
            QTRY_VERIFY2_WITH_TIMEOUT(ScreenShows(panel, covered),
                                      qPrintable(panel->windowTitle() + " under the window"),
                                      kPatienceMs);
        }
        QVERIFY(SaveScreenPicture(name + "_window_clicked", {}));
    }

    // Once the user has moved a panel it opens where the user left it, even after the window
    // moved; moved off the screen, it is placed again.
    void AMovedPanelKeepsItsPlaceWhileOnTheScreen() {
        MainFormFixture fixture;
        MainForm& form = *fixture.form;
        QVERIFY(ShowConferenceWindow(fixture));
        const QRect area = form.screen()->availableGeometry();
        Frm_UserInfo* list = form.participantList();
        Click(form, form.participantButton());
        QTRY_VERIFY_WITH_TIMEOUT(Framed(list), kPatienceMs);

        const QPoint chosen = area.topLeft() + QPoint(40, 30);
        QVERIFY(MoveTo(list, chosen));
        list->close();
        QVERIFY(MoveTo(&form, area.topLeft() + QPoint(100, 50)));
        Click(form, form.participantButton());
        QTRY_VERIFY_WITH_TIMEOUT(Framed(list), kPatienceMs);
        QCOMPARE(list->frameGeometry().topLeft(), chosen);

        list->close();
        list->move(area.right() + 100, area.top());
        Click(form, form.participantButton());
        QTRY_VERIFY_WITH_TIMEOUT(Framed(list), kPatienceMs);
        const QString wrong = Misplaced(area, ToolbarOnScreen(form), {list->frameGeometry()});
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
        Click(form, form.participantButton());
        QTRY_VERIFY_WITH_TIMEOUT(Framed(list), kPatienceMs);
        QListWidgetItem* row = list->FindItem(2);
        QVERIFY(row);
        list->itemDoubleClicked(row);
        QTRY_VERIFY_WITH_TIMEOUT(Framed(chat), kPatienceMs);
        const QString wrong = Misplaced(form.screen()->availableGeometry(), ToolbarOnScreen(form),
                                        {list->frameGeometry(), chat->frameGeometry()});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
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
    const bool onThisScreen = argc == 2 && qstrcmp(argv[1], kOnThisScreen) == 0;
    QApplication app(argc, argv);
    if (onThisScreen) {
        PanelsOnThisScreen test;
        return QTest::qExec(&test, QStringList{QString::fromLocal8Bit(argv[0])});
    }
    PanelPlacementXvfbTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PanelPlacement_xvfb_test.moc"
