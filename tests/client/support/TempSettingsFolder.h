#ifndef TEMP_SETTINGS_FOLDER_H
#define TEMP_SETTINGS_FOLDER_H

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "client/login/CAppConfig.h"

// Points the client's settings folder at a fresh temporary directory for as long as it lives,
// so a test neither reads nor writes the user's own settings. Make it before the settings
// object; Open() makes that object (reading the file) and sets the program-wide pointer.
class TempSettingsFolder {
public:
    TempSettingsFolder() { qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8()); }
    ~TempSettingsFolder() { Close(); }

    QString Folder() const { return m_dir.path() + QStringLiteral("/brenvik"); }
    QString FilePath() const { return Folder() + QStringLiteral("/info_config.ini"); }

    // Writes the settings file as bytes, making the folder.
    void WriteFile(const QByteArray& bytes) const {
        QDir().mkpath(Folder());
        QFile file(FilePath());
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
    }
    QByteArray ReadFile() const {
        QFile file(FilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    CAppConfig* Open() {
        Close();
        g_pAppConfig = CAppConfig::GetAppConfigInstance();
        return g_pAppConfig;
    }
    void Close() {
        CAppConfig::Destory();
        g_pAppConfig = nullptr;
    }

private:
    QTemporaryDir m_dir;
};

#endif
