#include "client/login/ClientLanguage.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <clocale>

namespace {
const char kTimeLocale[] = "zh_CN.UTF-8";
bool g_timeLocaleSet = false;
QByteArray g_usersTimeLocale;
bool g_usersTimeLocaleSet = false;
}  // namespace

void ClientLanguage::PrepareSystemLocale() {
    if (qEnvironmentVariableIsSet("LC_ALL")) return;
    g_usersTimeLocaleSet = qEnvironmentVariableIsSet("LC_TIME");
    g_usersTimeLocale = qgetenv("LC_TIME");
    qputenv("LC_TIME", kTimeLocale);
    g_timeLocaleSet = true;
}

bool ClientLanguage::Install() {
    // The application has read the time locale; the C library, which failed the whole
    // setlocale on a machine without China's locale, gets the user's own settings back.
    if (g_timeLocaleSet) {
        if (g_usersTimeLocaleSet)
            qputenv("LC_TIME", g_usersTimeLocale);
        else
            qunsetenv("LC_TIME");
        setlocale(LC_ALL, "");
        g_timeLocaleSet = false;
    }
    // Dates and numbers that Qt writes for the user (the file dialog's columns) as in China.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    // Owned by the application, which keeps using it as long as it lives.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), folder)) {
        qWarning() << "ClientLanguage: no Chinese translation of Qt's dialogs in" << folder;
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}
