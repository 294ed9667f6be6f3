#include "client/login/ClientLanguage.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool ClientLanguage::Install() {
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
