#ifndef CAPP_CONFIG_H
#define CAPP_CONFIG_H

#include <QMap>
#include <QString>

// The client's settings: one ordered map of keys to values, read from "info_config.ini" when the
// instance is made and written back whole by WriteConfig. Users read and assign entries of
// configMap directly. Lives on the GUI thread; it has no lock.
class CAppConfig {
public:
    static CAppConfig* GetAppConfigInstance();
    static void Destory();

    // The settings folder, made when missing: $XDG_CONFIG_HOME/brenvik, or ~/.config/brenvik.
    QString getConfigPath();
    // The value of "confId", or empty; never adds the key.
    QString getConfId();
    // Rewrites the file from the map, sorted by key. The conference password stays in memory.
    void WriteConfig();

    QMap<QString, QString> configMap;

private:
    CAppConfig();
    void readConfig();

    static CAppConfig* m_pAppConfigInstance;
};

// Set once at start-up; every window reaches the settings through it.
extern CAppConfig* g_pAppConfig;

#endif
