// The windows keep answering while the client waits: during a join (with its real pauses),
// during a leave, and while a site that accepted the connection says nothing. The window is
// sent an event every 50 ms; no two of them may come more than 200 ms apart.
#include <openssl/crypto.h>

#include <QApplication>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>
#include <memory>

#include "client/login/CLineEdit.h"
#include "client/login/LoginConfig.h"
#include "client/mainwindow/MainForm.h"
#include "client/support/EventGapMeter.h"
#include "client/support/LeaveDialogAnswer.h"
#include "client/support/LoopbackSiteReplies.h"
#include "client/support/Screenshot.h"
#include "client/support/TempSettingsFolder.h"
#include "support/SilentSite.h"
#include "support/TestConfServer.h"
#include "support/TestConfSite.h"
#include "support/TestHome.h"

namespace {

const int kPatienceMs = 30000;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers slow every step many times over, the library's and Qt's alike, so there the
// flows run for what the sanitizers check and the gaps are measured in the plain build only.
const bool kGapsCount = false;
#else
const bool kGapsCount = true;
#endif
const qint64 kLongestGapMs = 200;
// Pings that cover well over a second of waiting on the site.
const int kPingsWhileSilent = 25;

}  // namespace

class ResponsiveE2E : public QObject {
    Q_OBJECT

private:
    template <typename T>
    static T* Child(LoginConfig& dialog, const char* name) {
        T* child = dialog.findChild<T*>(QString::fromLatin1(name));
        if (!child) qFatal("no %s", name);
        return child;
    }
    static int Page(LoginConfig& dialog) {
        return Child<QStackedWidget>(dialog, "stackedWidget")->currentIndex();
    }
    static void Type(LoginConfig& dialog, const char* field, const QString& text) {
        Child<CLineEdit>(dialog, field)->setText(text);
    }
    static void Click(LoginConfig& dialog, const char* button) {
        QTest::mouseClick(Child<QPushButton>(dialog, button), Qt::LeftButton);
    }
    static void TearDown(LoginConfig& dialog) {
        MainForm* window = dialog.mainWindow();
        window->hide();
        dialog.finishSiteRequests();
        releaseSDK();
        delete window;
    }

private slots:
    // The loading page shows while the site is silent; its cancel, and then the dialog's own
    // close, leave it at once, and the late end of the request changes nothing.
    void ASilentSiteLeavesTheDialogAnsweringAndLeavingTheLoadingPageAbandonsIt() {
        std::unique_ptr<SilentSite> silent(new SilentSite);
        QVERIFY(silent->Started());
        TempSettingsFolder settings;
        settings.Open();
        LoginConfig dialog(nullptr);
        dialog.setJoinPause(0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        Type(dialog, "siteEdit", QStringLiteral("127.0.0.1:%1").arg(silent->Port()));
        Type(dialog, "confIdEdit", "123456");
        {
            EventGapMeter meter(&dialog);
            Click(dialog, "Confirm");
            QCOMPARE(Page(dialog), 5);
            QTRY_VERIFY_WITH_TIMEOUT(silent->Accepted() >= 1, kPatienceMs);
            QTRY_VERIFY_WITH_TIMEOUT(meter.Delivered() >= kPingsWhileSilent, kPatienceMs);
            QVERIFY(dialog.busy());
            QCOMPARE(Page(dialog), 5);
            SaveScreenshot(&dialog, "responsive_silent_site_loading");
            Click(dialog, "loadingCancel");
            QCOMPARE(Page(dialog), 0);
            QVERIFY(!dialog.busy() && dialog.confirmReady);

            // Again, and this time the dialog is closed while it waits.
            const int pings = meter.Delivered();
            Click(dialog, "Confirm");
            QCOMPARE(Page(dialog), 5);
            QTRY_VERIFY_WITH_TIMEOUT(meter.Delivered() >= pings + kPingsWhileSilent, kPatienceMs);
            dialog.close();
            QVERIFY(!dialog.busy());
            QVERIFY2(!kGapsCount || meter.WorstGapMs() <= kLongestGapMs,
                     qPrintable(QString::number(meter.WorstGapMs())));
        }
        // The site goes, the requests end in failure; their answers were abandoned.
        silent.reset();
        dialog.finishSiteRequests();
        QCoreApplication::processEvents();
        QCOMPARE(Page(dialog), 0);
        TearDown(dialog);
    }

    void JoiningAndLeavingLeaveTheWindowsAnswering() {
        TestConfServer server;
        QVERIFY(server.IsListening());
        TestConfSite site(loopbacksite::SiteFor(server));
        QVERIFY(site.Started());
        site.SetNext("getConfInfo", loopbacksite::ConfInfo("", false));
        TempSettingsFolder settings;
        settings.Open();
        LoginConfig dialog(nullptr);  // with its own pauses before the join
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        Type(dialog, "siteEdit", QStringLiteral("127.0.0.1:%1").arg(site.Port()));
        Type(dialog, "confIdEdit", "123456");
        Type(dialog, "nickEdit", "Nick");
        MainForm* window = dialog.mainWindow();
        {
            EventGapMeter meter(&dialog);
            Click(dialog, "Confirm");
            QCOMPARE(Page(dialog), 5);
            QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), kPatienceMs);
            QVERIFY2(!kGapsCount || meter.WorstGapMs() <= kLongestGapMs,
                     qPrintable(QString::number(meter.WorstGapMs())));
            // The two pauses alone last two seconds.
            QVERIFY(meter.Delivered() >= 20);
        }
        QVERIFY(!dialog.isVisible());
        {
            EventGapMeter meter(window);
            LeaveDialogAnswer confirm(true, kPatienceMs);
            window->close();
            QTRY_VERIFY_WITH_TIMEOUT(dialog.isVisible(), kPatienceMs);
            QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), kPatienceMs);
            QCOMPARE(confirm.answered(), 1);
            QVERIFY2(!kGapsCount || meter.WorstGapMs() <= kLongestGapMs,
                     qPrintable(QString::number(meter.WorstGapMs())));
        }
        QCOMPARE(Page(dialog), 2);
        TearDown(dialog);
    }
};

int main(int argc, char** argv) {
    TestHome home;
    // The cipher library loads its settings once, keeping error state on the loading thread.
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
    QApplication app(argc, argv);
    ResponsiveE2E test;
    return QTest::qExec(&test, argc, argv);
}

#include "Responsive_xvfb_e2e.moc"
