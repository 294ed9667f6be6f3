#ifndef XVFB_SCREEN_H
#define XVFB_SCREEN_H

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>

// Starts an X server for one more window, of the given size ("WIDTHxHEIGHT"), and returns its
// display (":N"), or "" when it did not start within aPatienceMs. The server picks the display
// itself (-displayfd): a free one drawn by looking, as xvfb-run -a does, races with every program
// that starts a server at the same moment, and the loser's window never comes up.
inline QString StartScreen(QProcess& aScreen, int aPatienceMs,
                           const QString& aSize = QStringLiteral("1280x1024")) {
    aScreen.start("Xvfb", {"-displayfd", "1", "-screen", "0", aSize + QStringLiteral("x24"),
                           "-nolisten", "tcp"});
    if (!aScreen.waitForStarted(aPatienceMs)) return QString();
    QByteArray number;
    QElapsedTimer waited;
    waited.start();
    while (!number.endsWith('\n') && waited.elapsed() < aPatienceMs)
        if (aScreen.waitForReadyRead(100)) number += aScreen.readAllStandardOutput();
    return number.endsWith('\n') ? ":" + QString::fromLatin1(number.trimmed()) : QString();
}

#endif
