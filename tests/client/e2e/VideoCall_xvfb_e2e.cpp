// Two participants, each the client in a process of its own, see each other's camera through
// the real library and the test conference server on 127.0.0.1. Each joins through its login
// dialog with a test camera, opens its camera as the user does, and opens the other's video
// from its participant list; each window's tile of the other then shows the other's colour:
// red from this client, blue from the other one. The other client is this program started
// again with "--other-client"; it reports the colour it shows on its standard output
// ("shows R G B") and leaves when its standard input closes.
#include <openssl/crypto.h>

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "client/login/CLineEdit.h"
#include "client/login/LoginConfig.h"
#include "client/mainwindow/MainForm.h"
#include "client/mainwindow/MyselfVideoHolder.h"
#include "client/mainwindow/VideoWidget.h"
#include "client/roster/CMyUserInfoListItem.h"
#include "client/roster/Frm_UserInfo.h"
#include "client/support/FakeCameraSource.h"
#include "client/support/LeaveDialogAnswer.h"
#include "client/support/LoopbackSiteReplies.h"
#include "client/support/Screenshot.h"
#include "client/support/TempSettingsFolder.h"
#include "client/toolbar/CMyButton.h"
#include "client/video/LocalUser.h"
#include "client/video/VideoPanel.h"
#include "support/TestConfServer.h"
#include "support/TestConfSite.h"
#include "support/TestHome.h"

namespace {

const int kPatienceMs = 40000;

// Where the other client's conference server listens; set from its command line.
std::string g_controller;

// The mean colour the screen shows over the middle half of a tile. A tile paints each picture
// once, so the screen is read rather than the widget drawn again.
QColor MeanOnScreen(QWidget* aTile) {
    QWidget* window = aTile->window();
    const QRect middle(aTile->width() / 4, aTile->height() / 4, aTile->width() / 2,
                       aTile->height() / 2);
    const QPoint at = aTile->mapTo(window, middle.topLeft());
    const QImage shot =
        QGuiApplication::primaryScreen()
            ->grabWindow(window->winId(), at.x(), at.y(), middle.width(), middle.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    if (shot.isNull()) return QColor();
    long long sum[3] = {};
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            sum[0] += qRed(pixel), sum[1] += qGreen(pixel), sum[2] += qBlue(pixel);
        }
    const long long pixels = qMax(1LL, (long long)shot.width() * shot.height());
    return QColor(int(sum[0] / pixels), int(sum[1] / pixels), int(sum[2] / pixels));
}

// Near enough to one of the pure colours the cameras give, after coding and scaling.
bool Shows(const QColor& aShown, const QColor& aSource) {
    if (!aShown.isValid()) return false;
    const int shown[3] = {aShown.red(), aShown.green(), aShown.blue()};
    const int source[3] = {aSource.red(), aSource.green(), aSource.blue()};
    for (int c = 0; c < 3; ++c)
        if (source[c] > 128 ? shown[c] < 150 : shown[c] > 100) return false;
    return true;
}

// One participant's client as its user works it: joined through the login dialog at a
// loopback site that sends it to the test conference server, its own camera opened with a
// test camera that gives one colour, and the other participant's video opened from the
// participant list. The steps check with QtTest's macros; the test stops at the first that
// fails.
class ClientInCall {
public:
    ClientInCall(const std::string& aController, const std::string& aUser, QColor aColour)
        : m_site(loopbacksite::SiteFor(aController, aUser)), m_colour(aColour) {
        FakeCameraSource::Install();
        m_site.SetNext("getConfInfo", loopbacksite::ConfInfo("", false));
        m_settings.Open();
        m_dialog = std::make_unique<LoginConfig>(nullptr);
        m_dialog->setJoinPause(0);
        QObject::connect(&m_camera, &QTimer::timeout, [this] {
            if (FakeCameraSource* source = FakeCameraSource::Last())
                source->deliver(FakeCameraSource::Halves(320, 240, m_colour, m_colour));
        });
    }

    MainForm* Window() const { return m_dialog->mainWindow(); }

    void Join(const QString& aNick) {
        QVERIFY(m_site.Started());
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
        m_dialog->findChild<CLineEdit*>("siteEdit")
            ->setText(QStringLiteral("127.0.0.1:%1").arg(m_site.Port()));
        m_dialog->findChild<CLineEdit*>("confIdEdit")->setText("123456");
        m_dialog->findChild<CLineEdit*>("nickEdit")->setText(aNick);
        QTest::mouseClick(m_dialog->findChild<QPushButton*>("Confirm"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(Window() && Window()->isVisible(), kPatienceMs);
        Window()->resize(1280, 720);
        QTRY_VERIFY_WITH_TIMEOUT(MyselfVideoHolder::_self->enrolled, kPatienceMs);
    }

    // The camera appears, and the user opens it from the toolbar.
    void OpenCamera() {
        MyselfVideoHolder::_self->onNewCamera("/dev/video9", "Test camera");
        Window()->onToorBarButtonClicked(QStringLiteral("打开视频"));
        QTRY_VERIFY_WITH_TIMEOUT(FakeCameraSource::Last() && FakeCameraSource::Last()->started(),
                                 kPatienceMs);
        m_camera.start(66);
    }

    // Waits for the other participant's camera in the participant list's visible rows (the
    // list keeps hidden data rows too) and clicks the row's camera button, which toggles what
    // this client receives, until the video area has the other's tile.
    void OpenTheOthersVideo() {
        CMyUserInfoListItem* row = nullptr;
        auto found = [&] {
            for (CMyUserInfoListItem* item :
                 Window()->participantList()->findChildren<CMyUserInfoListItem*>())
                if (item->ListItem() && item->UserId() != LocalUserId() &&
                    item->VideoChannel() != 0 && item->CameraButton())
                    row = item;
            return row != nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(found(), kPatienceMs);
        m_otherChannel = row->VideoChannel();
        QVERIFY(Window()->videoArea()->isWanted(m_otherChannel));
        for (int click = 0; click < 2 && !OthersTile(); ++click)
            QTest::mouseClick(row->CameraButton(), Qt::LeftButton);
        QVERIFY(OthersTile());
    }

    VideoPanel* OthersTile() const {
        auto found = Window()->videoArea()->tiles().find(m_otherChannel);
        return found == Window()->videoArea()->tiles().end() ? nullptr : found->second;
    }

    // Waits until the other's tile shows `aColour`, then saves the window as NAME.png.
    void WaitForTheOthersPicture(QColor aColour, const QString& aName) {
        QTRY_VERIFY_WITH_TIMEOUT(Shows(m_shown = MeanOnScreen(OthersTile()), aColour), kPatienceMs);
        QVERIFY(QGuiApplication::primaryScreen()
                    ->grabWindow(Window()->winId())
                    .save(ScreenshotPath(aName)));
    }
    QColor Shown() const { return m_shown; }

    void Leave() {
        m_camera.stop();
        {
            LeaveDialogAnswer confirm(true, kPatienceMs);
            Window()->onToorBarButtonClicked(QStringLiteral("退出"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(m_dialog->isVisible(), kPatienceMs);
        MainForm* window = Window();
        window->hide();
        releaseSDK();
        delete window;
    }

private:
    TestConfSite m_site;
    TempSettingsFolder m_settings;
    std::unique_ptr<LoginConfig> m_dialog;  // made once the settings are open
    QColor m_colour;
    QTimer m_camera;
    ulong m_otherChannel = 0;
    QColor m_shown;
};

}  // namespace

class VideoCallE2E : public QObject {
    Q_OBJECT

private slots:
    void eachParticipantSeesTheOthersCamera() {
        TestConfServer server;
        QVERIFY(server.IsListening());
        ClientInCall me(server.ControllerAddress(), "801", Qt::red);
        me.Join(QStringLiteral("Nick"));
        if (QTest::currentTestFailed()) return;

        QProcess other;
        QString heard;
        connect(&other, &QProcess::readyReadStandardOutput,
                [&] { heard += QString::fromUtf8(other.readAllStandardOutput()); });
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
        other.setProcessEnvironment(environment);
        other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // On X11 the other window gets a screen of its own: windows on one screen overlap, and
        // each client reads its tile from the screen.
        QString program = QCoreApplication::applicationFilePath();
        QStringList arguments = {"--other-client",
                                 QString::fromStdString(server.ControllerAddress())};
        if (QGuiApplication::platformName() == "xcb") {
            arguments = QStringList{"-a", "-s", "-screen 0 1280x1024x24", program} + arguments;
            program = "xvfb-run";
        }
        other.start(program, arguments);
        QVERIFY(other.waitForStarted(kPatienceMs));

        me.OpenCamera();
        if (QTest::currentTestFailed()) return;
        me.OpenTheOthersVideo();
        if (QTest::currentTestFailed()) return;
        // This window shows the other's blue, and the other window this client's red.
        me.WaitForTheOthersPicture(Qt::blue, "e2e_video_call_client");
        if (QTest::currentTestFailed()) return;
        const QRegularExpression shows(QStringLiteral("(?:^|\n)shows (\\d+) (\\d+) (\\d+)\n"));
        QTRY_VERIFY2_WITH_TIMEOUT(shows.match(heard).hasMatch(), qPrintable(heard), kPatienceMs);
        const QRegularExpressionMatch seen = shows.match(heard);
        QVERIFY2(Shows(QColor(seen.captured(1).toInt(), seen.captured(2).toInt(),
                              seen.captured(3).toInt()),
                       Qt::red),
                 qPrintable(seen.captured(0)));

        other.closeWriteChannel();
        QVERIFY(other.waitForFinished(kPatienceMs));
        QCOMPARE(other.exitCode(), 0);
        me.Leave();
    }
};

// The other participant, in its own process.
class OtherClient : public QObject {
    Q_OBJECT

private slots:
    void showsTheClientsCameraUntilItsInputCloses() {
        ClientInCall me(g_controller, "802", Qt::blue);
        me.Join(QStringLiteral("Other"));
        if (QTest::currentTestFailed()) return;
        me.OpenCamera();
        if (QTest::currentTestFailed()) return;
        me.OpenTheOthersVideo();
        if (QTest::currentTestFailed()) return;
        me.WaitForTheOthersPicture(Qt::red, "e2e_video_call_other");
        if (QTest::currentTestFailed()) return;
        std::printf("\nshows %d %d %d\n", me.Shown().red(), me.Shown().green(), me.Shown().blue());
        std::fflush(stdout);
        // Only the reading thread touches the input stream: another thread asking it would
        // wait on the stream's lock while the reader is blocked in its read.
        static std::atomic<bool> ended{false};
        std::thread([] {
            while (std::getchar() != EOF) {
            }
            ended = true;
        }).detach();
        QTRY_VERIFY_WITH_TIMEOUT(ended, kPatienceMs);
        me.Leave();
    }
};

int main(int argc, char** argv) {
    TestHome home;
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
    const bool otherClient = argc == 3 && std::string(argv[1]) == "--other-client";
    if (otherClient) g_controller = argv[2];
    QApplication app(argc, argv);
    if (otherClient) {
        OtherClient test;
        return QTest::qExec(&test, QStringList{QString::fromLocal8Bit(argv[0])});
    }
    VideoCallE2E test;
    return QTest::qExec(&test, argc, argv);
}

#include "VideoCall_xvfb_e2e.moc"
