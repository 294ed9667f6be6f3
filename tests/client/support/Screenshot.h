#ifndef SCREENSHOT_H
#define SCREENSHOT_H

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <initializer_list>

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

// Saves the screen as the user sees it; where the platform has no screen to grab (offscreen),
// the given windows are drawn where they stand instead. Returns whether the picture was written.
inline bool SaveScreenPicture(const QString& name, std::initializer_list<QWidget*> windows) {
    QScreen* screen = QGuiApplication::primaryScreen();
    QPixmap picture = screen->grabWindow(0);
    if (picture.isNull()) {
        picture = QPixmap(screen->geometry().size());
        picture.fill(Qt::black);
        QPainter painter(&picture);
        for (QWidget* window : windows) painter.drawPixmap(window->pos(), window->grab());
    }
    return picture.save(ScreenshotPath(name));
}

#endif
