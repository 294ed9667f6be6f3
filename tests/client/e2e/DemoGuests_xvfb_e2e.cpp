// The demonstration as the README tells a newcomer to run it, and three people in it:
// "bash scripts/run.sh --guests" starts the back end with its three guests (one talks, one
// presents whiteboards with marks, one sends video from a file camera) and a confdesk; the
// second and the third person join from other terminals with the commands that first run
// prints, each at a screen of its own. Every confdesk here is this program, which run.sh starts
// in confdesk's place (CONFDESK_CLIENT) with "--person NAME DIR" after its own options, with the
// settings folder and library home run.sh gives it; it works its window as the person would
// and says on its standard output what it saw. The whole demonstration runs beside a sound
// server of the test's own, as a person's desktop has one: the first person hears the talker's
// tone there, played by this confdesk alone (the guests stand in for people at other desks and
// play to no one) and never at full scale; the others play to no device. The first person sees
// the camera's moving picture and, like the others, the presenter's whiteboard with both marks
// and everyone in the list. When the first person leaves, the back end and the guests stop,
// and each run's logs stay where it said they would.
#include <errno.h>
#include <openssl/crypto.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedWidget>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/ds/CMyDocViewLabel.h"
#include "client/ds/CToolbar_Doc.h"
#include "client/login/CAppConfig.h"
#include "client/login/CLineEdit.h"
#include "client/login/LoginConfig.h"
#include "client/mainwindow/Frm_Ds.h"
#include "client/mainwindow/MainForm.h"
#include "client/mainwindow/VideoWidget.h"
#include "client/roster/CMyUserInfoListItem.h"
#include "client/roster/Frm_UserInfo.h"
#include "client/support/LeaveDialogAnswer.h"
#include "client/support/MonitorRecording.h"
#include "client/support/Screenshot.h"
#include "client/support/XvfbScreen.h"
#include "client/toolbar/CMyButton.h"
#include "client/video/VideoPanel.h"
#include "support/ProcessIdentity.h"
#include "support/PulseServer.h"
#include "support/TestHome.h"
#include "support/ToneAnalysis.h"

namespace {

const int kPatienceMs = 40000;
const char kFirst[] = "first";
// The name the first person types over the login name the dialog offers.
const char kFirstName[] = "Ann";
// The guests' names as the site's conference shows them, and the people the first run names.
const QStringList kGuests = {"U901", "U902", "U903"};
const QStringList kJoiners = {"Bob", "Cid"};
const double kTone = 440;
const int kRate = MonitorRecording::kRate;

QString g_name;  // the person this process is, "first" for the one who started the demo
QString g_dir;   // where the test says "leave-NAME" when the person should leave

void Say(const QString& aLine) {
    std::printf("person %s %s\n", qPrintable(g_name), qPrintable(aLine));
    std::fflush(stdout);
}

// The library reads its settings at its start: the people who joined later play to no device,
// so that what the sound server plays is the first person's.
bool UseNoSpeaker() {
    const std::string home = qEnvironmentVariable("BRVK_RT_HOME").toStdString();
    if (home.empty() || (mkdir((home + "/conf").c_str(), 0700) != 0 && errno != EEXIST))
        return false;
    std::ofstream ini(home + "/conf/brvk.ini");
    ini << "[VOICE_ENGINE]\nDEVICE=null\n";
    return bool(ini);
}

// Whether the sound holds a quarter of a second that is mostly the talker's tone (a busy
// machine's late packets leave gaps in it); reads on from where the last look ended.
class ToneWatch {
public:
    bool Heard(const std::vector<int16_t>& aSound) {
        const size_t window = kRate / 4;
        for (; m_from + window <= aSound.size(); m_from += kRate / 20)
            if (toneanalysis::ToneShare(aSound, m_from, window, kTone, kRate) > 0.4) return true;
        return false;
    }

private:
    size_t m_from = 0;
};

// The processes that play to the sound server, by the numbers its streams give.
QStringList PlayingProcesses() {
    QProcess list;
    list.start("pactl", {"list", "sink-inputs"});
    if (!list.waitForFinished(kPatienceMs)) return {"pactl did not answer"};
    QStringList players;
    const QRegularExpression player(QStringLiteral("application\\.process\\.id = \"(\\d+)\""));
    for (auto found = player.globalMatch(QString::fromUtf8(list.readAllStandardOutput()));
         found.hasNext();)
        players << found.next().captured(1);
    return players;
}

// The visible rows of the participant list (the list keeps hidden data rows too), by name.
std::map<QString, CMyUserInfoListItem*> Rows(MainForm* aWindow) {
    std::map<QString, CMyUserInfoListItem*> rows;
    for (CMyUserInfoListItem* item :
         aWindow->participantList()->findChildren<CMyUserInfoListItem*>())
        if (item->ListItem()) rows[item->UserName()] = item;
    return rows;
}

// The picture a tile shows on the screen (a tile paints each picture once, so the screen is
// read rather than the widget drawn again).
QImage OnScreen(QWidget* aTile) {
    const QPoint at = aTile->mapTo(aTile->window(), QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(aTile->window()->winId(), at.x(), at.y(), aTile->width(), aTile->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The camera's test picture has bars of many colours: a blank or single-coloured tile has not.
int Colours(const QImage& aPicture) {
    std::set<QRgb> seen;
    for (int y = 0; y < aPicture.height(); y += 4)
        for (int x = 0; x < aPicture.width(); x += 4) seen.insert(aPicture.pixel(x, y) & 0xE0E0E0);
    return int(seen.size());
}

// Whether a pixel within a few of the page point (aX, aY) shows the colour: the mark's line
// is three page units wide, which the page's scale may make a single pixel.
bool MarkNear(CMyDocViewLabel* aView, int aX, int aY, QColor aColour) {
    const QImage page = aView->grab().toImage();
    const QPoint at(int(aX / aView->GetScale()), int(aY / aView->GetScale()));
    for (int dy = -3; dy <= 3; ++dy) {
        const QColor seen = page.pixelColor(at.x(), at.y() + dy);
        if (qAbs(seen.red() - aColour.red()) < 40 && qAbs(seen.green() - aColour.green()) < 40 &&
            qAbs(seen.blue() - aColour.blue()) < 40)
            return true;
    }
    return false;
}

}  // namespace

// A person's waits fail once, at their deadline (QTRY's would wait twice as long again to say
// how long it would have taken), well within what the test waits for the person.
#define WAIT_FOR(condition) \
    QVERIFY2(QTest::qWaitFor([&] { return bool(condition); }, kPatienceMs), #condition)
#define WAIT_LONG(condition) \
    QVERIFY2(QTest::qWaitFor([&] { return bool(condition); }, kPatienceMs * 3), #condition)

// One person in the demonstration, in the confdesk process run.sh started.
class PersonInTheDemo : public QObject {
    Q_OBJECT

private slots:
    void joinsAndSeesEveryone() {
        Say("home=" + qEnvironmentVariable("BRVK_RT_HOME") +
            " settings=" + qEnvironmentVariable("XDG_CONFIG_HOME"));
        g_pAppConfig = CAppConfig::GetAppConfigInstance();
        LoginConfig dialog(nullptr);
        dialog.setJoinPause(0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The short page of the stored site, with the conference and the name run.sh stored.
        QCOMPARE(dialog.findChild<CLineEdit*>("shortConfIdEdit")->text(), QStringLiteral("123456"));
        CLineEdit* nick = dialog.findChild<CLineEdit*>("shortNickEdit");
        if (g_name == kFirst) {
            nick->selectAll();
            QTest::keyClicks(nick, kFirstName);
        }
        QCOMPARE(nick->text(), g_name == kFirst ? QString(kFirstName) : g_name);
        WAIT_FOR(!dialog.busy());
        QTest::mouseClick(dialog.findChild<QPushButton*>("startConf"), Qt::LeftButton);
        WAIT_FOR(!dialog.busy());
        QCOMPARE(dialog.findChild<QStackedWidget*>("stackedWidget")->currentIndex(), 1);
        dialog.findChild<CLineEdit*>("confPwdEdit")->setText(QStringLiteral("pw"));
        QTest::mouseClick(dialog.findChild<QPushButton*>("ConfirmCon"), Qt::LeftButton);
        MainForm* window = nullptr;
        WAIT_FOR((window = dialog.mainWindow()) && window->isVisible());
        window->setWindowState(Qt::WindowNoState);
        window->move(0, 0);
        window->resize(1200, 760);
        Say("joined");

        // The three guests and the three people, each under their name.
        auto everyone = [&] {
            const auto rows = Rows(window);
            for (const QString& name : kGuests + kJoiners + QStringList{kFirstName})
                if (!rows.count(name)) return false;
            return rows.size() == 6;
        };
        const bool all = QTest::qWaitFor(everyone, kPatienceMs);
        QStringList names;
        for (const auto& row : Rows(window)) names << row.first;
        QVERIFY2(all, qPrintable(names.join(", ")));

        if (g_name == kFirst) {
            WatchesTheCamera(window);
            if (QTest::currentTestFailed()) return;
            HearsTheTalker();
            if (QTest::currentTestFailed()) return;
        }
        SeesThePage(window);
        if (QTest::currentTestFailed()) return;
        Say("saw all");

        WAIT_LONG(QFile::exists(g_dir + "/leave-" + g_name));
        {
            LeaveDialogAnswer confirm(true, kPatienceMs);
            window->onToorBarButtonClicked(QStringLiteral("退出"));
        }
        WAIT_FOR(dialog.isVisible());
        window->hide();
        dialog.finishSiteRequests();
        releaseSDK();
        delete window;
        Say("left");
    }

private:
    // The camera guest's row offers its camera: opened there, its tile shows the moving test
    // picture.
    void WatchesTheCamera(MainForm* aWindow) {
        CMyUserInfoListItem* row = nullptr;
        WAIT_FOR((row = Rows(aWindow)["U903"]) && row->VideoChannel() != 0 && row->CameraButton());
        const ulong channel = row->VideoChannel();
        auto tile = [&]() -> VideoPanel* {
            auto found = aWindow->videoArea()->tiles().find(channel);
            return found == aWindow->videoArea()->tiles().end() ? nullptr : found->second;
        };
        for (int click = 0; click < 2 && !tile(); ++click)
            QTest::mouseClick(row->CameraButton(), Qt::LeftButton);
        QVERIFY(tile());
        QImage before;
        const bool moving = QTest::qWaitFor(
            [&] {
                const QImage now = OnScreen(tile());
                const bool shown = Colours(now) >= 6 && !before.isNull() && now != before;
                if (Colours(now) >= 6) before = now;
                return shown;
            },
            kPatienceMs);
        QVERIFY(QGuiApplication::primaryScreen()
                    ->grabWindow(aWindow->winId())
                    .save(ScreenshotPath("e2e_demo_guests_camera")));
        QVERIFY2(moving, "the camera's tile shows no moving picture");
    }

    // The tone comes once in every eight seconds of the talker's loop. Three players of one
    // talker would add up past what a sample holds.
    void HearsTheTalker() {
        MonitorRecording monitor(kPatienceMs);
        QVERIFY(monitor.Started());
        ToneWatch tone;
        WAIT_LONG(tone.Heard(monitor.Heard()));
        QCOMPARE(PlayingProcesses(),
                 QStringList{QString::number(QCoreApplication::applicationPid())});
        int peak = 0;
        for (int16_t sample : monitor.Stop()) peak = std::max(peak, std::abs(int(sample)));
        QVERIFY2(peak < 32767,
                 qPrintable(QStringLiteral("the sound reached full scale: %1").arg(peak)));
    }

    // The presenter's whiteboard, with the red frame and the green box it drew. One who
    // joins after the presenter turned to it opens the shared documents from the toolbar and
    // the document from its tab.
    void SeesThePage(MainForm* aWindow) {
        Frm_Ds* view = aWindow->documentView();
        CMyDocViewLabel* label = view->PageView();
        WAIT_FOR(aWindow->documentButton());
        if (!view->isVisible()) aWindow->onToorBarButtonClicked(QStringLiteral("文档共享"));
        WAIT_FOR(view->isVisible());
        CToolbar_Doc* tabs = view->findChild<CToolbar_Doc*>();
        QVERIFY(tabs);
        CMyButton* tab = nullptr;
        auto documentTab = [&] {
            for (CToolbar_Doc::Entry* entry : tabs->GetButtonList())
                if (entry->nDocType != -1) tab = entry->button;
            return tab != nullptr;
        };
        WAIT_FOR(documentTab());
        if (view->GetCurrentDocID() == 0) QTest::mouseClick(tab, Qt::LeftButton);
        WAIT_FOR(view->GetCurrentDocID() != 0);
        const bool marked = QTest::qWaitFor(
            [&] {
                return label->GetAtn() && label->GetAtn()->size() == 2 &&
                       MarkNear(label, 2000, 200, Qt::red) &&
                       MarkNear(label, 2000, 1000, QColor(0, 192, 0));
            },
            kPatienceMs);
        QVERIFY(SaveScreenshot(aWindow, "e2e_demo_guests_board_" + g_name));
        QVERIFY2(marked, qPrintable(QStringLiteral("%1 marks on the board")
                                        .arg(label->GetAtn() ? label->GetAtn()->size() : -1)));
    }
};

// The test: the three runs of run.sh as the README says, each person's lines read as they come.
class DemoGuestsE2E : public QObject {
    Q_OBJECT

    // The folder a run said it keeps its logs in, from its lines; empty when it said none.
    static QString Kept(const QString& aLines) {
        const QRegularExpression said(
            QStringLiteral("(?:^|\n)run.sh: this run's logs are kept in (\\S+)\n"));
        return said.match(aLines).captured(1);
    }

    // The last lines of a file, for a failure's message.
    static QString Tail(const QString& aPath) {
        QFile file(aPath);
        if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("(no output)");
        return QString::fromUtf8(file.readAll().right(400));
    }

    // The person of each run, in the order they start.
    static QString Name(size_t aRun) {
        return aRun == 0 ? QString(kFirst) : kJoiners[int(aRun) - 1];
    }

private slots:
    void threePeopleAndTheGuestsShareTheDemo() {
        QTemporaryDir dir;
        QTemporaryDir firstSettings;  // the first person's own settings, which run.sh leaves be
        QTemporaryDir state;          // where the runs keep their logs
        std::deque<QString> output;   // a run's lines stay where its reader appends them
        std::vector<std::unique_ptr<QProcess>> screens;  // the joiners' X servers, last to go
        // A run that is still going when the test ends is stopped as a user would stop it,
        // with a signal its script answers by stopping what it started.
        struct Runs : std::vector<std::unique_ptr<QProcess>> {
            ~Runs() {
                for (auto& run : *this) run->terminate();
                for (auto& run : *this)
                    if (!run->waitForFinished(kPatienceMs)) run->kill();
            }
        } runs;
        auto start = [&](const QString& aProgram, const QStringList& aArguments,
                         const QString& aName, const QString& aDisplay = QString()) {
            runs.emplace_back(new QProcess);
            output.emplace_back();
            QProcess& run = *runs.back();
            QString& lines = output.back();
            connect(&run, &QProcess::readyReadStandardOutput, [&run, &lines] {
                lines += QString::fromUtf8(run.readAllStandardOutput()).remove(QChar(0));
            });
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("CONFDESK_BUILD", CONFDESK_BUILD_DIR);
            environment.insert("CONFDESK_CLIENT", QCoreApplication::applicationFilePath());
            environment.insert("XDG_CONFIG_HOME", firstSettings.path());
            environment.insert("XDG_STATE_HOME", state.path());
            if (!aDisplay.isEmpty()) environment.insert("DISPLAY", aDisplay);
            environment.insert("ASAN_OPTIONS",
                               environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
            run.setProcessEnvironment(environment);
            run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            run.start(aProgram, aArguments + QStringList{"--person", aName, dir.path()});
        };
        // A test message is cut short: a failure shows what each run printed, whole, on the
        // standard error.
        struct Shown {
            std::deque<QString>& output;
            ~Shown() {
                if (!QTest::currentTestFailed()) return;
                for (const QString& lines : output)
                    std::fprintf(stderr, "--- a run printed ---\n%s\n", qPrintable(lines));
            }
        } dump{output};
        auto shown = [&](size_t aRun) { return output[aRun].right(600).toLocal8Bit(); };
        auto says = [&](size_t aRun, const QString& aLine) {
            return output[aRun].contains(aLine + "\n");
        };

        start("bash", {CONFDESK_SOURCE_DIR "/scripts/run.sh", "--guests"}, kFirst);
        // The first run prints how the others join: they join at screens of their own, as
        // people at their own desks.
        const QRegularExpression joinLine(QStringLiteral(
            "^run.sh:   (bash \\S+/scripts/run.sh --join 127\\.0\\.0\\.1:(\\d+) (\\S+))$"));
        auto matching = [&](const QRegularExpression& aPattern) {
            std::vector<QRegularExpressionMatch> found;
            for (const QString& line : output[0].split('\n'))
                if (QRegularExpressionMatch match = aPattern.match(line); match.hasMatch())
                    found.push_back(match);
            return found;
        };
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         return matching(joinLine).size() == 2 ||
                                runs[0]->state() == QProcess::NotRunning;
                     },
                     kPatienceMs * 2) &&
                     matching(joinLine).size() == 2,
                 shown(0).constData());
        quint16 sitePort = 0;
        for (int i = 0; i < 2; ++i) {
            const QRegularExpressionMatch line = matching(joinLine)[size_t(i)];
            sitePort = quint16(line.captured(2).toUInt());
            QCOMPARE(line.captured(3), kJoiners[i]);
            const QStringList words = line.captured(1).split(' ');
            QString display;
            if (QGuiApplication::platformName() == "xcb") {
                screens.emplace_back(new QProcess);
                display = StartScreen(*screens.back(), kPatienceMs);
                QVERIFY2(!display.isEmpty(), "Xvfb did not start");
            }
            start(words.first(), words.mid(1), kJoiners[i], display);
        }

        for (size_t run = 0; run < runs.size(); ++run) {
            const QString sawAll = "person " + Name(run) + " saw all";
            const bool saw = QTest::qWaitFor(
                [&] { return says(run, sawAll) || runs[run]->state() == QProcess::NotRunning; },
                kPatienceMs * 5);
            QVERIFY2(saw && says(run, sawAll), shown(run).constData());
        }

        // Each person had settings and a library home of its own.
        const QRegularExpression own(QStringLiteral("\nperson \\S+ home=(\\S+) settings=(\\S+)\n"));
        std::set<QString> homes, settings;
        for (const QString& lines : output) {
            const QRegularExpressionMatch match = own.match("\n" + lines);
            QVERIFY2(match.hasMatch(), qPrintable(lines));
            homes.insert(match.captured(1));
            settings.insert(match.captured(2));
        }
        QCOMPARE(homes.size(), size_t(3));
        QCOMPARE(settings.size(), size_t(3));

        // The guests' processes, as the first run named them, told apart from any process that
        // takes one of their numbers once they have gone.
        std::map<QString, ProcessIdentity> guests;
        for (const QRegularExpressionMatch& line : matching(QRegularExpression(
                 QStringLiteral("^run.sh: demo_guest (\\S+) user=U9\\d\\d pid=(\\d+)$"))))
            guests[line.captured(1)] = ProcessIdentity::Of(pid_t(line.captured(2).toInt()));
        QCOMPARE(guests.size(), size_t(3));
        for (const auto& guest : guests)
            QVERIFY2(guest.second.Running(), qPrintable(guest.first + " had ended already"));

        // The joiners leave, then the first person: that run ends, and the back end with it.
        for (size_t run = runs.size(); run-- > 0;) {
            const QString name = Name(run);
            QFile(dir.filePath("leave-" + name)).open(QIODevice::WriteOnly);
            QTRY_VERIFY2_WITH_TIMEOUT(runs[run]->state() == QProcess::NotRunning,
                                      shown(run).constData(), kPatienceMs);
            QVERIFY2(says(run, "person " + name + " left"), shown(run).constData());
            QCOMPARE(runs[run]->exitCode(), 0);
        }
        // The back end has stopped its guests before the first run ended.
        const QString backendLogs = Kept(output[0]) + "/backend";
        for (const auto& guest : guests)
            QVERIFY2(
                !guest.second.Running(),
                qPrintable(QStringLiteral("the guest %1 still runs: %2; its output ends: %3")
                               .arg(guest.first, QString::fromStdString(guest.second.Describe()),
                                    Tail(backendLogs + "/" + guest.first + ".out"))));

        // Each run's logs stay where it said, the library's log among them, and the back end's
        // programs' beside the first run's.
        for (const QString& lines : output) {
            const QString kept = Kept(lines);
            QVERIFY2(!kept.isEmpty(), qPrintable(lines));
            const QDir logs(kept + "/home/logs");
            QVERIFY2(!logs.entryList(QDir::Files).isEmpty(), qPrintable(kept));
            // The demo's site answers a join as a real site does: a clean join logs no error.
            for (const QString& log : logs.entryList(QDir::Files)) {
                QFile file(logs.filePath(log));
                QVERIFY(file.open(QIODevice::ReadOnly));
                QVERIFY2(!file.readAll().contains("confDownloadUrl is null"), qPrintable(log));
            }
        }
        for (const char* program : {"test_conf_server", "talker", "presenter", "camera"})
            QVERIFY2(QFile::exists(backendLogs + "/" + program + ".out"), qPrintable(program));
        QTcpSocket site;
        site.connectToHost("127.0.0.1", sitePort);
        QVERIFY2(!site.waitForConnected(kPatienceMs), "the site still answers");
    }
};

int main(int argc, char** argv) {
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
    if (argc == 4 && QByteArray(argv[1]) == "--person") {
        g_name = QString::fromUtf8(argv[2]);
        g_dir = QString::fromUtf8(argv[3]);
        if (g_name != kFirst && !UseNoSpeaker()) return 1;
        // Each line reaches the test as it is written, a failure's too; the client's own debug
        // lines stay in its log.
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
        int one = 1;
        QApplication app(one, argv);
        PersonInTheDemo person;
        return QTest::qExec(&person, one, argv);
    }
    // The first person's library home, as a user's own would be, and a desktop's sound server,
    // which every program the test starts finds through the runtime folder it names.
    TestHome home;
    PulseServer sound;
    if (!sound.Started()) {
        std::fprintf(stderr, "pulseaudio did not start: %s\n", sound.Reason().c_str());
        return 1;
    }
    QApplication app(argc, argv);
    DemoGuestsE2E test;
    return QTest::qExec(&test, argc, argv);
}

#include "DemoGuests_xvfb_e2e.moc"
