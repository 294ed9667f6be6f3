// Every process "bash scripts/run.sh --guests" starts ends when the run ends, however it ends:
// confdesk closed, the terminal's Ctrl-C (SIGINT to the terminal's whole process group), a
// SIGTERM to run.sh, or a SIGTERM to run.sh while confdesk does not stop. confdesk here is this
// program (run.sh starts it in confdesk's place with "--stand-in DIR"), which only stays until
// told to close; the back end and its guests are the real ones.
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <vector>

#include "support/ProcessIdentity.h"

namespace {

const int kPatienceMs = 60000;
// run.sh waits this long for what it started before killing it, after asking it to stop.
const int kStopBoundMs = 25000;

// The stand-in confdesk: says it is up, and closes once the test asks.
int StandIn(const QString& aDir, bool aStubborn) {
    if (aStubborn) signal(SIGTERM, SIG_IGN);
    std::printf("stand-in up\n");
    std::fflush(stdout);
    while (!QFile::exists(aDir + "/close")) usleep(50 * 1000);
    return 0;
}

}  // namespace

class DemoStopsE2E : public QObject {
    Q_OBJECT

private slots:
    void everyProcessEndsWithTheRun_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("confdesk closed") << "close";
        QTest::newRow("Ctrl-C in its terminal") << "interrupt";
        QTest::newRow("SIGTERM to run.sh") << "terminate";
        QTest::newRow("SIGTERM while confdesk hangs") << "stubborn";
    }

    void everyProcessEndsWithTheRun() {
        QFETCH(QString, how);
        QTemporaryDir dir, settings, state;
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("CONFDESK_BUILD", CONFDESK_BUILD_DIR);
        environment.insert("CONFDESK_CLIENT", QCoreApplication::applicationFilePath());
        environment.insert("XDG_CONFIG_HOME", settings.path());
        environment.insert("XDG_STATE_HOME", state.path());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::MergedChannels);
        // A terminal's Ctrl-C goes to its foreground process group: the run leads one of its own.
        run.start("setsid", {"bash", CONFDESK_SOURCE_DIR "/scripts/run.sh", "--guests",
                             how == "stubborn" ? "--stubborn-stand-in" : "--stand-in", dir.path()});
        QString output;
        auto says = [&](const QString& aText) {
            output += QString::fromUtf8(run.readAll());
            return output.contains(aText);
        };
        QVERIFY2(QTest::qWaitFor([&] { return says("stand-in up\n") || !run.processId(); },
                                 kPatienceMs) &&
                     says("stand-in up\n"),
                 qPrintable(output));

        // Everything the run has started by now: the back end, its servers and guests, confdesk.
        const pid_t script = pid_t(run.processId());
        const std::vector<ProcessIdentity> started = ProcessIdentity::Descendants(script);
        QVERIFY2(started.size() >= 7, qPrintable(QString::number(started.size())));

        QElapsedTimer sinceStop;
        sinceStop.start();
        if (how == "close") QFile(dir.path() + "/close").open(QIODevice::WriteOnly);
        if (how == "interrupt") kill(-script, SIGINT);
        if (how == "terminate" || how == "stubborn") kill(script, SIGTERM);
        const bool ended = run.waitForFinished(kPatienceMs);
        const qint64 stopMs = sinceStop.elapsed();
        output += QString::fromUtf8(run.readAll());
        QVERIFY2(ended, qPrintable(output));

        QStringList left;
        for (const ProcessIdentity& process : started)
            if (process.Running()) left << QString::fromStdString(process.Describe());
        for (const ProcessIdentity& process : started)
            if (process.Running()) kill(process.pid, SIGKILL);
        QVERIFY2(left.isEmpty(), qPrintable("still running: " + left.join("; ") + "\n" + output));
        // Only a process that will not stop costs the wait for it.
        QVERIFY2(stopMs < (how == "stubborn" ? 2 * kStopBoundMs : kStopBoundMs),
                 qPrintable(QString::number(stopMs)));
        if (how == "stubborn")
            QVERIFY2(output.contains("killing what did not stop"), qPrintable(output));
        qInfo("%s: run.sh ended %lld ms after the stop, with %zu processes", qPrintable(how),
              stopMs, started.size());
    }
};

int main(int argc, char** argv) {
    if (argc == 3 &&
        (QByteArray(argv[1]) == "--stand-in" || QByteArray(argv[1]) == "--stubborn-stand-in"))
        return StandIn(QString::fromUtf8(argv[2]), QByteArray(argv[1]) == "--stubborn-stand-in");
    QCoreApplication app(argc, argv);
    DemoStopsE2E test;
    return QTest::qExec(&test, argc, argv);
}

#include "DemoStops_e2e.moc"
