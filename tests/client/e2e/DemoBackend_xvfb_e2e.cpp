// The demonstration as scripts/run.sh --test-site starts it: the back end of
// scripts/demo_backend.sh (the test shared-data server, the test conference server and the
// loopback site, each a process of its own) and the client with the settings the script writes
// for it. The user joins the conference the dialog offers, and the conference's shared-data
// group is joined within a second of the window coming up: documents, pictures, whiteboards
// and files can reach the others.
#include <openssl/crypto.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "client/login/CLineEdit.h"
#include "client/login/LoginConfig.h"
#include "client/mainwindow/MainForm.h"
#include "client/support/LeaveDialogAnswer.h"
#include "client/support/Screenshot.h"
#include "client/support/TempSettingsFolder.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

namespace {

const int kPatienceMs = 30000;
// A group on this machine is joined in a few round trips; the retry after a failed lookup
// comes only after 22 seconds.
const qint64 kGroupJoinMs = 1000;

const char kGroupJoined[] = "CConference::OnJoinSDGroup, group connect.";
const char kGroupFailed[] = "group can't connect!";
// What the library says of a join reply that lacks the element a real site sends.
const char kNoDownloadUrl[] = "confDownloadUrl is null";

// The back end as the script runs it, with a library home of its own; stopped as run.sh stops
// it, with SIGTERM, when this goes.
class DemoBackend {
public:
    DemoBackend() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("BRVK_RT_HOME", m_home.path());
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start("bash", {QStringLiteral(CONFDESK_SOURCE_DIR "/scripts/demo_backend.sh"),
                                 QStringLiteral(CONFDESK_BUILD_DIR)});
    }
    ~DemoBackend() {
        m_process.terminate();
        if (!m_process.waitForFinished(kPatienceMs)) m_process.kill();
    }

    // The site's address from the back end's ready line; empty when none came.
    QString Site() {
        const QRegularExpression ready(QStringLiteral("(?:^|\n)demo_backend site=(\\S+)\n"));
        const bool ended = QTest::qWaitFor(
            [&] {
                m_output += QString::fromUtf8(m_process.readAllStandardOutput());
                return ready.match(m_output).hasMatch() ||
                       m_process.state() == QProcess::NotRunning;
            },
            kPatienceMs);
        return ended ? ready.match(m_output).captured(1) : QString();
    }
    QString Output() const { return m_output; }

private:
    QTemporaryDir m_home;
    QProcess m_process;
    QString m_output;
};

}  // namespace

class DemoBackendE2E : public QObject {
    Q_OBJECT

private slots:
    void aClientOfTheDemoJoinsItsSharedDataGroupAtOnce() {
        DemoBackend backend;
        const QString site = backend.Site();
        QVERIFY2(!site.isEmpty(), qPrintable(backend.Output()));
        // The lines of the back end's three peers come before it is ready.
        for (const char* peer : {"test_sd_server ", "test_conf_server ", "test_conf_site "})
            QVERIFY2(backend.Output().contains(QLatin1String(peer)), qPrintable(backend.Output()));

        TempSettingsFolder settings;
        settings.WriteFile(QStringLiteral("confId:123456\nsite:%1\n").arg(site).toUtf8());
        settings.Open();
        LoginConfig dialog(nullptr);
        dialog.setJoinPause(0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The short page of a stored site, with the conference the script stored.
        QCOMPARE(dialog.findChild<CLineEdit*>("shortConfIdEdit")->text(), QStringLiteral("123456"));

        LogCapture log;
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.busy(), kPatienceMs);
        QTest::mouseClick(dialog.findChild<QPushButton*>("startConf"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.busy(), kPatienceMs);
        // The site's conference asks for its password, as the script's note says.
        QCOMPARE(dialog.findChild<QStackedWidget*>("stackedWidget")->currentIndex(), 1);
        dialog.findChild<CLineEdit*>("confPwdEdit")->setText(QStringLiteral("pw"));
        QElapsedTimer sinceAsked;
        sinceAsked.start();
        QTest::mouseClick(dialog.findChild<QPushButton*>("ConfirmCon"), Qt::LeftButton);
        MainForm* window = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((window = dialog.mainWindow()) && window->isVisible(),
                                 kPatienceMs);
        // The window comes only after the site's join reply was read: a clean join logged no
        // error over it.
        QVERIFY2(!log.ErrorHas(kNoDownloadUrl), log.Error().c_str());
        QElapsedTimer sinceJoin;
        sinceJoin.start();
        QTRY_VERIFY_WITH_TIMEOUT(log.InfoHas(kGroupJoined) || log.InfoHas(kGroupFailed),
                                 kPatienceMs);
        const qint64 joinedAfter = sinceJoin.elapsed();
        QVERIFY2(!log.InfoHas(kGroupFailed), "the group lookup failed");
        qInfo(
            "the shared-data group was joined %lld ms after the window came up, %lld ms after "
            "the join was asked for",
            joinedAfter, sinceAsked.elapsed());
        QVERIFY2(joinedAfter <= kGroupJoinMs, qPrintable(QString::number(joinedAfter)));
        QVERIFY(SaveScreenshot(window, "e2e_demo_joined"));

        {
            LeaveDialogAnswer confirm(true, kPatienceMs);
            window->onToorBarButtonClicked(QStringLiteral("退出"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isVisible(), kPatienceMs);
        window->hide();
        dialog.finishSiteRequests();
        releaseSDK();
        delete window;
    }
};

int main(int argc, char** argv) {
    TestHome home;
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
    QApplication app(argc, argv);
    DemoBackendE2E test;
    return QTest::qExec(&test, argc, argv);
}

#include "DemoBackend_xvfb_e2e.moc"
