#ifndef SCREENSHOT_H
#define SCREENSHOT_H

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

// Saves what a widget shows as NAME.png in the build tree's test-artifacts folder, for a
// person to look at; returns whether the picture was written.
inline bool SaveScreenshot(QWidget* widget, const QString& name) {
    QString folder = qEnvironmentVariable("CONFDESK_TEST_ARTIFACTS");
    if (folder.isEmpty()) {
        folder = QDir::tempPath() + QStringLiteral("/confdesk-test-artifacts");
    }
    QDir().mkpath(folder);
    return widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

#endif
