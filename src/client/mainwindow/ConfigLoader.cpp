#include "client/mainwindow/ConfigLoader.h"

#include "client/login/CAppConfig.h"

namespace {
void Announce(const char* key, void (ConfigLoader::*signal)(int), ConfigLoader* loader) {
    const QString value = g_pAppConfig->configMap[QString::fromLatin1(key)];
    if (value == QLatin1String("0"))
        emit(loader->*signal)(0);
    else if (value == QLatin1String("2"))
        emit(loader->*signal)(2);
}
}  // namespace

void ConfigLoader::load() {
    if (!g_pAppConfig) return;
    Announce("usingImage", &ConfigLoader::mirrorMyvideo, this);
    Announce("joinCloseVideo", &ConfigLoader::disableDevice, this);
    Announce("alwayshowName", &ConfigLoader::alwaysShowName, this);
    Announce("autoVideoQuality", &ConfigLoader::autosetMyvideo, this);
}
