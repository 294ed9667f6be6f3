#ifndef SCREENSHOT_H
#define SCREENSHOT_H

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

// Where NAME.png goes in the build tree's test-artifacts folder, for a person to look at.
inline QString ScreenshotPath(const QString& name) {
    QString folder = qEnvironmentVariable("CONFDESK_TEST_ARTIFACTS");
    if (folder.isEmpty()) {
        folder = QDir::tempPath() + QStringLiteral("/confdesk-test-artifacts");
    }
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + QStringLiteral(".png");
}

// Saves what a widget shows there; returns whether the picture was written.
inline bool SaveScreenshot(QWidget* widget, const QString& name) {
    return widget->grab().save(ScreenshotPath(name));
}

#endif
