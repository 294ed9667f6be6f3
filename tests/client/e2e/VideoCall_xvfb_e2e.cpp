// Three participants, each the client in a process of its own, see each other's camera through
// the real library and the test conference server on 127.0.0.1. Each camera is the file camera
// (the "cameraFile" setting) playing a Y4M file of its own: a picture whose left half is one
// colour and right half another. Each participant joins through its login dialog, turns its
// video on as the user does, and opens the others' videos from its participant list; each
// window's tiles then show the others' pictures, both halves, and its own tile its own picture.
// The other clients are this program started again with "--other-client CONTROLLER INDEX";
// each says "shows all" on its standard output once its window shows every picture and leaves
// when its standard input closes.
#include <openssl/crypto.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/login/CLineEdit.h"
#include "client/login/LoginConfig.h"
#include "client/mainwindow/MainForm.h"
#include "client/mainwindow/MyselfVideoHolder.h"
#include "client/mainwindow/VideoWidget.h"
#include "client/roster/CMyUserInfoListItem.h"
#include "client/roster/CUserInfo.h"
#include "client/roster/Frm_UserInfo.h"
#include "client/support/LeaveDialogAnswer.h"
#include "client/support/LoopbackSiteReplies.h"
#include "client/support/Screenshot.h"
#include "client/support/TempSettingsFolder.h"
#include "client/support/XvfbScreen.h"
#include "client/support/Y4mFiles.h"
#include "client/toolbar/CMyButton.h"
#include "client/toolbar/MutiFunctionButton.h"
#include "client/toolbar/ToolBarWidget.h"
#include "client/video/CameraDevices.h"
#include "client/video/LocalUser.h"
#include "client/video/VideoPanel.h"
#include "support/TestConfServer.h"
#include "support/TestConfSite.h"
#include "support/TestHome.h"

namespace {

const int kPatienceMs = 40000;

// Each participant's name and picture, by its index.
struct Participant {
    const char* nick;
    const char* user;
    y4mfiles::Halves picture;
};
const Participant kParticipants[] = {
    {"Ann", "801", {Qt::red, Qt::white}},
    {"Bob", "802", {Qt::blue, Qt::yellow}},
    {"Cid", "803", {Qt::green, Qt::magenta}},
};
const int kCount = 3;

// The mean colour the screen shows over the middle of one half of a tile. A tile paints each
// picture once, so the screen is read rather than the widget drawn again.
QColor MeanOnScreen(QWidget* aTile, bool aLeft) {
    QWidget* window = aTile->window();
    const QRect area(aLeft ? aTile->width() / 8 : aTile->width() * 5 / 8, aTile->height() / 4,
                     aTile->width() / 4, aTile->height() / 2);
    const QPoint at = aTile->mapTo(window, area.topLeft());
    const QImage shot =
        QGuiApplication::primaryScreen()
            ->grabWindow(window->winId(), at.x(), at.y(), area.width(), area.height())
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

// Near enough to one of the pure colours of the pictures, after coding and scaling.
bool Shows(const QColor& aShown, const QColor& aSource) {
    if (!aShown.isValid()) return false;
    const int shown[3] = {aShown.red(), aShown.green(), aShown.blue()};
    const int source[3] = {aSource.red(), aSource.green(), aSource.blue()};
    for (int c = 0; c < 3; ++c)
        if (source[c] > 128 ? shown[c] < 150 : shown[c] > 100) return false;
    return true;
}

bool ShowsPicture(QWidget* aTile, const y4mfiles::Halves& aPicture) {
    return Shows(MeanOnScreen(aTile, true), aPicture.left) &&
           Shows(MeanOnScreen(aTile, false), aPicture.right);
}

// The tile's dark background without a picture, on both halves.
bool ShowsBlank(QWidget* aTile) {
    for (bool left : {true, false}) {
        const QColor shown = MeanOnScreen(aTile, left);
        if (!shown.isValid() || qMax(shown.red(), qMax(shown.green(), shown.blue())) > 60)
            return false;
    }
    return true;
}

// The camera button's states in the participant list: 2 x (camera open) + (watched here).
const int kClosedWatched = 1;
const int kOpenNotWatched = 2;
const int kOpenWatched = 3;

// One participant's client as its user works it: joined through the login dialog at a
// loopback site that sends it to the test conference server, its camera the file camera, its
// video turned on from the toolbar and the others' videos opened from the participant list.
// The steps check with QtTest's macros; the test stops at the first that fails.
class ClientInCall {
public:
    ClientInCall(const std::string& aController, int aIndex)
        : m_me(kParticipants[aIndex]),
          m_byHand(aIndex == 0),
          m_site(loopbacksite::SiteFor(aController, m_me.user)) {
        const QString file = m_files.filePath(QStringLiteral("%1.y4m").arg(m_me.nick));
        y4mfiles::Write(file, y4mfiles::File(320, 240, "15:1", {m_me.picture}));
        m_site.SetNext("getConfInfo", loopbacksite::ConfInfo("", false));
        CAppConfig* settings = m_settings.Open();
        settings->configMap[CameraDevices::kFileSetting] = file;
        if (m_byHand) settings->configMap["joinCloseVideo"] = "2";
        m_dialog = std::make_unique<LoginConfig>(nullptr);
        m_dialog->setJoinPause(0);
    }

    MainForm* Window() const { return m_dialog->mainWindow(); }

    void Join() {
        QVERIFY(m_site.Started());
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
        m_dialog->findChild<CLineEdit*>("siteEdit")
            ->setText(QStringLiteral("127.0.0.1:%1").arg(m_site.Port()));
        m_dialog->findChild<CLineEdit*>("confIdEdit")->setText("123456");
        m_dialog->findChild<CLineEdit*>("nickEdit")->setText(m_me.nick);
        QTest::mouseClick(m_dialog->findChild<QPushButton*>("Confirm"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(Window() && Window()->isVisible(), kPatienceMs);
        // As wide as the screen, which the tiles are read from: the window, opened centred, is
        // moved to the screen's left edge.
        Window()->setGeometry(0, 0, 1280, 720);
        QTRY_VERIFY_WITH_TIMEOUT(MyselfVideoHolder::_self->enrolled, kPatienceMs);
        // The scan at the join found the file camera.
        QCOMPARE(MyselfVideoHolder::_self->cameras.size(), 1);
    }

    // With a camera the own video comes up at the join, and the toolbar's button then offers
    // to close it. The first participant joins with video closed ("joinCloseVideo"): its
    // button offers to open the video, and the user's click opens the camera.
    void TurnVideoOn() {
        MutiFunctionButton* button = Window()->videoButton();
        if (m_byHand) {
            // The own channel came and the join's one refusal of the own video is over.
            QTRY_VERIFY_WITH_TIMEOUT(Window()->userInfo().GetChannelId(LocalUserId()) != 0 &&
                                         !Window()->videoArea()->m_bJoined,
                                     kPatienceMs);
            QVERIFY(!MyselfVideoHolder::_self->opened);
            QCOMPARE(button->currentFunction(), 1);  // "打开视频"
            QTest::mouseClick(Window()->toolBar(), Qt::LeftButton, Qt::NoModifier,
                              button->rect().center());
            QCOMPARE(button->name(), QStringLiteral("打开视频"));  // what the click reported
        }
        QTRY_VERIFY_WITH_TIMEOUT(MyselfVideoHolder::_self->opened, kPatienceMs);
        QTRY_COMPARE_WITH_TIMEOUT(button->currentFunction(), 0, kPatienceMs);  // "关闭视频"
        QVERIFY(Tile(Window()->userInfo().GetChannelId(LocalUserId())));
    }

    // Waits for the others' cameras in the participant list's visible rows (the list keeps
    // hidden data rows too), each open and not watched, and clicks each row's camera button
    // once: the video area gets its tile and the row shows it watched.
    void OpenTheOthersVideos() {
        std::vector<CMyUserInfoListItem*> rows;
        auto found = [&] {
            rows.clear();
            for (CMyUserInfoListItem* item :
                 Window()->participantList()->findChildren<CMyUserInfoListItem*>())
                if (item->ListItem() && item->UserId() != LocalUserId() &&
                    item->VideoChannel() != 0 && item->CameraButton())
                    rows.push_back(item);
            return rows.size() == size_t(kCount - 1);
        };
        QTRY_VERIFY_WITH_TIMEOUT(found(), kPatienceMs);
        for (CMyUserInfoListItem* row : rows) {
            const ulong channel = row->VideoChannel();
            QVERIFY(Window()->videoArea()->isWanted(channel));
            QTRY_COMPARE_WITH_TIMEOUT(row->CameraButton()->GetState(), kOpenNotWatched,
                                      kPatienceMs);
            QVERIFY(!Tile(channel));
            QTest::mouseClick(row->CameraButton(), Qt::LeftButton);
            QVERIFY(Tile(channel));
            QCOMPARE(row->CameraButton()->GetState(), kOpenWatched);
        }
    }

    // The others' rows of the participant list as they show, by user id.
    std::vector<CMyUserInfoListItem*> OthersRows() const {
        std::vector<CMyUserInfoListItem*> rows;
        for (CMyUserInfoListItem* item :
             Window()->participantList()->findChildren<CMyUserInfoListItem*>())
            if (item->ListItem() && item->UserId() != LocalUserId()) rows.push_back(item);
        return rows;
    }

    // The tile of the first participant's camera, by its name.
    VideoPanel* FirstsTile() const {
        for (const auto& entry : Window()->videoArea()->tiles())
            if (Owner(entry.second) == &kParticipants[0]) return entry.second;
        return nullptr;
    }

    // The first participant closed its camera: its tile stays, without its picture, and its
    // row shows the camera closed and still watched.
    void SeeTheFirstClosed() {
        auto closed = [&] {
            VideoPanel* tile = FirstsTile();
            return tile && !ShowsPicture(tile, kParticipants[0].picture) && ShowsBlank(tile) &&
                   FirstsRowState() == kClosedWatched;
        };
        const bool seen = QTest::qWaitFor(closed, kPatienceMs * 3);
        QVERIFY(QGuiApplication::primaryScreen()
                    ->grabWindow(Window()->winId())
                    .save(ScreenshotPath(QStringLiteral("e2e_video_closed_%1").arg(m_me.nick))));
        QVERIFY2(seen, m_me.nick);
    }

    // And opened it again: its picture and every other comes back.
    void SeeTheFirstAgain() {
        QTRY_COMPARE_WITH_TIMEOUT(FirstsRowState(), kOpenWatched, kPatienceMs);
        WaitForEveryPicture();
    }

    int FirstsRowState() const {
        for (CMyUserInfoListItem* row : OthersRows())
            if (row->UserName() == kParticipants[0].nick && row->CameraButton())
                return row->CameraButton()->GetState();
        return -1;
    }

    // The first participant's own toolbar: "关闭视频", then "打开视频".
    void PressVideoButton(int aOffered) {
        MutiFunctionButton* button = Window()->videoButton();
        QCOMPARE(button->currentFunction(), aOffered);
        QTest::mouseClick(Window()->toolBar(), Qt::LeftButton, Qt::NoModifier,
                          button->rect().center());
        QTRY_COMPARE_WITH_TIMEOUT(button->currentFunction(), 1 - aOffered, kPatienceMs);
    }

    VideoPanel* Tile(ulong aChannel) const {
        auto found = Window()->videoArea()->tiles().find(aChannel);
        return found == Window()->videoArea()->tiles().end() ? nullptr : found->second;
    }

    // The picture a tile should show: its participant's, by the name the roster gives.
    const Participant* Owner(VideoPanel* aTile) const {
        const QByteArray name = Window()->userInfo().GetUserName(aTile->userId());
        for (const Participant& participant : kParticipants)
            if (name == participant.nick) return &participant;
        return nullptr;
    }

    // Waits until every tile, the own one among them, shows its participant's picture and the
    // list shows every other camera open and watched, then saves the window.
    void WaitForEveryPicture() {
        auto all = [&] {
            const auto& tiles = Window()->videoArea()->tiles();
            if (tiles.size() != size_t(kCount)) return false;
            for (const auto& entry : tiles) {
                const Participant* owner = Owner(entry.second);
                if (!owner || !ShowsPicture(entry.second, owner->picture)) return false;
            }
            const std::vector<CMyUserInfoListItem*> rows = OthersRows();
            if (rows.size() != size_t(kCount - 1)) return false;
            for (CMyUserInfoListItem* row : rows)
                if (!row->CameraButton() || row->CameraButton()->GetState() != kOpenWatched)
                    return false;
            return true;
        };
        const bool shown = QTest::qWaitFor(all, kPatienceMs);
        QVERIFY(QGuiApplication::primaryScreen()
                    ->grabWindow(Window()->winId())
                    .save(ScreenshotPath(QStringLiteral("e2e_video_call_%1").arg(m_me.nick))));
        QVERIFY2(shown, m_me.nick);
    }

    void Leave() {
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
    const Participant& m_me;
    const bool m_byHand;
    QTemporaryDir m_files;
    TestConfSite m_site;
    TempSettingsFolder m_settings;
    std::unique_ptr<LoginConfig> m_dialog;  // made once the settings are open
};

// The steps every participant takes, in order; false once one failed.
bool TakePart(ClientInCall& aClient) {
    for (void (ClientInCall::*step)() :
         {&ClientInCall::Join, &ClientInCall::TurnVideoOn, &ClientInCall::OpenTheOthersVideos,
          &ClientInCall::WaitForEveryPicture}) {
        (aClient.*step)();
        if (QTest::currentTestFailed()) return false;
    }
    return true;
}

// Where the other client's conference server listens and which participant it is; set from
// its command line.
std::string g_controller;
int g_index = 0;

}  // namespace

class VideoCallE2E : public QObject {
    Q_OBJECT

private slots:
    void eachParticipantSeesTheOthersPictures() {
        TestConfServer server;
        QVERIFY(server.IsListening());
        std::vector<std::unique_ptr<QProcess>> screens;  // outlive the clients on them
        std::vector<std::unique_ptr<QProcess>> others;
        std::vector<QString> heard(kCount);
        for (int index = 1; index < kCount; ++index) {
            others.emplace_back(new QProcess);
            QProcess& other = *others.back();
            connect(&other, &QProcess::readyReadStandardOutput, [&heard, &other, index] {
                heard[index] += QString::fromUtf8(other.readAllStandardOutput());
            });
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("ASAN_OPTIONS",
                               environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
            // On X11 each other window gets a screen of its own: windows on one screen
            // overlap, and each client reads its tiles from the screen.
            if (QGuiApplication::platformName() == "xcb") {
                screens.emplace_back(new QProcess);
                const QString display = StartScreen(*screens.back(), kPatienceMs);
                QVERIFY2(!display.isEmpty(), "Xvfb did not start");
                environment.insert("DISPLAY", display);
            }
            other.setProcessEnvironment(environment);
            other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            other.start(QCoreApplication::applicationFilePath(),
                        {"--other-client", QString::fromStdString(server.ControllerAddress()),
                         QString::number(index)});
            QVERIFY(other.waitForStarted(kPatienceMs));
        }

        ClientInCall me(server.ControllerAddress(), 0);
        if (!TakePart(me)) return;
        for (int index = 1; index < kCount; ++index)
            QTRY_VERIFY2_WITH_TIMEOUT(heard[index].contains("\nshows all\n"),
                                      qPrintable(heard[index]), kPatienceMs);
        // The first closes its camera; the others stop showing its last picture, and show it
        // again once it opens.
        QElapsedTimer sinceClose;
        sinceClose.start();
        me.PressVideoButton(0);  // "关闭视频"
        for (int index = 1; index < kCount; ++index)
            QTRY_VERIFY2_WITH_TIMEOUT(heard[index].contains("\nsaw it closed\n"),
                                      qPrintable(heard[index]), kPatienceMs);
        std::printf("the others saw the camera closed after %lld ms\n",
                    static_cast<long long>(sinceClose.elapsed()));
        me.PressVideoButton(1);  // "打开视频"
        for (int index = 1; index < kCount; ++index)
            QTRY_VERIFY2_WITH_TIMEOUT(heard[index].contains("\nsaw it again\n"),
                                      qPrintable(heard[index]), kPatienceMs);
        for (auto& other : others) other->closeWriteChannel();
        for (auto& other : others) {
            QVERIFY(other->waitForFinished(kPatienceMs));
            QCOMPARE(other->exitCode(), 0);
        }
        for (auto& screen : screens) {
            screen->terminate();
            screen->waitForFinished(kPatienceMs);
        }
        me.Leave();
    }
};

// Another participant, in its own process.
class OtherClient : public QObject {
    Q_OBJECT

private slots:
    void showsEveryPictureUntilItsInputCloses() {
        ClientInCall me(g_controller, g_index);
        if (!TakePart(me)) return;
        std::printf("\nshows all\n");
        std::fflush(stdout);
        me.SeeTheFirstClosed();
        if (QTest::currentTestFailed()) return;
        std::printf("\nsaw it closed\n");
        std::fflush(stdout);
        me.SeeTheFirstAgain();
        if (QTest::currentTestFailed()) return;
        std::printf("\nsaw it again\n");
        std::fflush(stdout);
        // Only the reading thread touches the input stream: another thread asking it would
        // wait on the stream's lock while the reader is blocked in its read.
        static std::atomic<bool> ended{false};
        std::thread([] {
            while (std::getchar() != EOF) {
            }
            ended = true;
        }).detach();
        QTRY_VERIFY_WITH_TIMEOUT(ended, kPatienceMs * 3);
        me.Leave();
    }
};

int main(int argc, char** argv) {
    TestHome home;
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
    const bool otherClient = argc == 4 && std::string(argv[1]) == "--other-client";
    if (otherClient) {
        g_controller = argv[2];
        g_index = std::atoi(argv[3]);
        if (g_index < 1 || g_index >= kCount) return 2;
    }
    QApplication app(argc, argv);
    if (otherClient) {
        OtherClient test;
        return QTest::qExec(&test, QStringList{QString::fromLocal8Bit(argv[0])});
    }
    VideoCallE2E test;
    return QTest::qExec(&test, argc, argv);
}

#include "VideoCall_xvfb_e2e.moc"
