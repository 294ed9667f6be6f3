// Two participants see each other's camera through the real library and the test conference
// server on 127.0.0.1: this client, joined through its login dialog with a test camera that
// gives red pictures, and a participant in a process of its own that sends blue pictures,
// opens the client's channel and reports the mean colour of every picture it decodes. The
// client opens the other's video from its participant list, and its tile shows blue.
#include <openssl/crypto.h>

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
#include "client/video/VideoPanel.h"
#include "support/TestConfServer.h"
#include "support/TestConfSite.h"
#include "support/TestHome.h"
#include "support/ThreadTestUtil.h"
#include "support/VideoParticipant.h"

namespace {
const int kPatienceMs = 40000;
constexpr int kWidth = 640, kHeight = 480;

// A solid picture in planar 4:2:0, from full-range components as the decoder reads them back.
std::vector<unsigned char> SolidI420(int r, int g, int b) {
    const int y = int(0.299 * r + 0.587 * g + 0.114 * b);
    const int u = int(128 - 0.1687 * r - 0.3313 * g + 0.5 * b);
    const int v = int(128 + 0.5 * r - 0.4187 * g - 0.0813 * b);
    std::vector<unsigned char> frame(size_t(kWidth) * kHeight * 3 / 2);
    const size_t luma = size_t(kWidth) * kHeight;
    std::fill(frame.begin(), frame.begin() + luma, (unsigned char)std::clamp(y, 0, 255));
    std::fill(frame.begin() + luma, frame.begin() + luma * 5 / 4,
              (unsigned char)std::clamp(u, 0, 255));
    std::fill(frame.begin() + luma * 5 / 4, frame.end(), (unsigned char)std::clamp(v, 0, 255));
    return frame;
}

// The other participant: makes its camera channel ("channel <id> <owner>") and sends blue
// pictures on it, opens the client's channel and prints each picture's mean colour
// ("picture R G B") until it is ended.
int RunPeer(const std::string& aController, const std::string& aMeeting, unsigned aUser) {
    static threadtest::TaskThread* main = new threadtest::TaskThread;
    static VideoParticipant* me = new VideoParticipant(*main);  // left to the exit sequence
    std::mutex printing;
    me->SetPictureTap([&](const unsigned char* aFrame, int aLength, unsigned long) {
        if (aLength < 3) return;
        unsigned long long sum[3] = {};
        for (int i = 0; i + 2 < aLength; i += 3)
            for (int c = 0; c < 3; ++c) sum[c] += aFrame[i + c];
        const unsigned long long pixels = unsigned(aLength) / 3;
        std::lock_guard<std::mutex> lock(printing);
        std::printf("picture %llu %llu %llu\n", sum[0] / pixels, sum[1] / pixels, sum[2] / pixels);
        std::fflush(stdout);
    });
    if (me->Join(aController, aMeeting, aUser) != 0) return 2;
    if (!me->WaitCount("enrolled", 1, std::chrono::milliseconds(kPatienceMs))) return 3;
    const unsigned long self = me->Self();
    me->Run([&] { me->Video().CreateLocalChannel(1); });
    unsigned long mine = 0, theirs = 0;
    auto channels = [&](const std::vector<VideoParticipant::Event>& aEvents) {
        for (const VideoParticipant::Event& e : aEvents) {
            if (e.what != "device" || e.a != 0) continue;
            (e.user == self ? mine : theirs) = e.channel;
        }
        return mine != 0;
    };
    if (!me->WaitFor(channels, std::chrono::milliseconds(kPatienceMs))) return 4;
    {
        std::lock_guard<std::mutex> lock(printing);
        std::printf("channel %lu %lu\n", mine, self);
        std::fflush(stdout);
    }
    const std::vector<unsigned char> blue = SolidI420(0, 0, 255);
    me->Video().InitializeMyVideo(kWidth, kHeight, 30);
    bool opened = false;
    // The test closes the standard input to end this participant. Only the reading thread
    // touches the stream: asking it from here would wait on the stream's lock while that
    // thread is blocked reading.
    static std::atomic<bool> ended{false};
    std::thread input([] {
        while (std::getchar() != EOF) {
        }
        ended = true;
    });
    input.detach();
    for (int i = 0; i < 15 * 120; ++i) {
        if (ended) break;
        if (!opened) {
            me->WaitFor(channels, std::chrono::milliseconds(1));
            if (theirs) {
                me->Video().SetHardDecoder(theirs, false);
                me->Video().OpenVideo(theirs);
                opened = true;
            }
        }
        me->Video().SendMyVideoData(blue.data(), int(blue.size()), false, kWidth, kHeight, false);

        std::this_thread::sleep_for(std::chrono::milliseconds(66));  // the camera's pace
    }
    std::fflush(nullptr);
    _exit(0);
}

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

bool IsBlue(const QColor& aColour) {
    return aColour.isValid() && aColour.blue() > 150 && aColour.red() < 100 &&
           aColour.green() < 100;
}

}  // namespace

class VideoCallE2E : public QObject {
    Q_OBJECT

private slots:
    void eachParticipantSeesTheOthersCamera() {
        FakeCameraSource::Install();
        TestConfServer server;
        QVERIFY(server.IsListening());
        TestConfSite site(loopbacksite::SiteFor(server));
        QVERIFY(site.Started());
        site.SetNext("getConfInfo", loopbacksite::ConfInfo("", false));
        TempSettingsFolder settings;
        settings.Open();

        LoginConfig dialog(nullptr);
        dialog.setJoinPause(0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.findChild<CLineEdit*>("siteEdit")
            ->setText(QStringLiteral("127.0.0.1:%1").arg(site.Port()));
        dialog.findChild<CLineEdit*>("confIdEdit")->setText("123456");
        dialog.findChild<CLineEdit*>("nickEdit")->setText("Nick");
        QTest::mouseClick(dialog.findChild<QPushButton*>("Confirm"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(dialog.mainWindow()->isVisible(), kPatienceMs);
        MainForm* window = dialog.mainWindow();
        window->resize(1280, 720);

        MyselfVideoHolder* holder = MyselfVideoHolder::_self;
        QTRY_VERIFY_WITH_TIMEOUT(holder->enrolled, kPatienceMs);
        holder->onNewCamera("/dev/video9", "Test camera");

        QProcess other;
        QString heard;
        connect(&other, &QProcess::readyReadStandardOutput,
                [&] { heard += QString::fromUtf8(other.readAllStandardOutput()); });
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
        other.setProcessEnvironment(environment);
        other.start(
            QCoreApplication::applicationFilePath(),
            {"--video-peer", QString::fromStdString(server.ControllerAddress()), "123456", "802"});
        QVERIFY(other.waitForStarted(kPatienceMs));
        // A whole line: the output may arrive in pieces.
        const QRegularExpression channelLine(QStringLiteral("(?:^|\n)channel (\\d+) (\\d+)\n"));
        QTRY_VERIFY_WITH_TIMEOUT(channelLine.match(heard).hasMatch(), kPatienceMs);
        const QRegularExpressionMatch announced = channelLine.match(heard);
        const ulong peerChannel = announced.captured(1).toULong();
        const ulong peerNode = announced.captured(2).toULong();

        // The own camera, opened as the user opens it, gives red pictures.
        window->onToorBarButtonClicked(QStringLiteral("打开视频"));
        QTRY_VERIFY_WITH_TIMEOUT(FakeCameraSource::Last() && FakeCameraSource::Last()->started(),
                                 kPatienceMs);
        QTimer camera;
        connect(&camera, &QTimer::timeout, [] {
            if (FakeCameraSource* source = FakeCameraSource::Last())
                source->deliver(FakeCameraSource::Halves(320, 240, Qt::red, Qt::red));
        });
        camera.start(66);

        // The other participant's channel reaches the participant list and the video area.
        QTRY_VERIFY_WITH_TIMEOUT(window->videoArea()->isWanted(peerChannel), kPatienceMs);
        QVERIFY(peerNode != 0);
        QVERIFY(QGuiApplication::primaryScreen()
                    ->grabWindow(window->winId())
                    .save(ScreenshotPath("e2e_video_call")));

        // The other participant gets the client's red.
        auto sawRed = [&] {
            for (const QString& line : heard.split('\n')) {
                const QStringList parts = line.split(' ');
                if (parts.size() == 4 && parts[0] == "picture" && parts[1].toInt() > 150 &&
                    parts[2].toInt() < 100 && parts[3].toInt() < 100)
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(sawRed(), kPatienceMs);

        // The user opens the other participant's video from the participant list's visible row
        // (the list keeps hidden data rows too): its camera button toggles what this client
        // receives, so it is clicked until the tile is there.
        CMyUserInfoListItem* row = nullptr;
        auto findRow = [&] {
            for (CMyUserInfoListItem* item :
                 window->participantList()->findChildren<CMyUserInfoListItem*>())
                if (item->ListItem() && item->UserId() == peerNode &&
                    item->VideoChannel() == peerChannel && item->CameraButton())
                    row = item;
            return row != nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(findRow(), kPatienceMs);
        auto tileOf = [&]() -> VideoPanel* {
            auto found = window->videoArea()->tiles().find(peerChannel);
            return found == window->videoArea()->tiles().end() ? nullptr : found->second;
        };
        for (int click = 0; click < 2 && !tileOf(); ++click)
            QTest::mouseClick(row->CameraButton(), Qt::LeftButton);
        QVERIFY(tileOf());
        QColor shown;
        QTRY_VERIFY_WITH_TIMEOUT(IsBlue(shown = MeanOnScreen(tileOf())), kPatienceMs);
        QVERIFY(QGuiApplication::primaryScreen()
                    ->grabWindow(window->winId())
                    .save(ScreenshotPath("e2e_video_call_both")));
        camera.stop();

        other.closeWriteChannel();
        other.kill();
        other.waitForFinished(kPatienceMs);
        {
            LeaveDialogAnswer confirm(true, kPatienceMs);
            window->onToorBarButtonClicked(QStringLiteral("退出"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isVisible(), kPatienceMs);
        window->hide();
        releaseSDK();
        delete window;
    }
};

int main(int argc, char** argv) {
    TestHome home;
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
    if (argc == 5 && std::string(argv[1]) == "--video-peer")
        return RunPeer(argv[2], argv[3], unsigned(std::stoul(argv[4])));
    QApplication app(argc, argv);
    VideoCallE2E test;
    return QTest::qExec(&test, argc, argv);
}

#include "VideoCall_xvfb_e2e.moc"
