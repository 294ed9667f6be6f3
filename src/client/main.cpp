// The client program: the settings, the local-video holder and the login and join dialog,
// which binds the library to the conference window.
#include <QApplication>

extern "C" {
#include <libavdevice/avdevice.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
}

#include "client/login/CAppConfig.h"
#include "client/login/ClientLanguage.h"
#include "client/login/ClientLog.h"
#include "client/login/LoginConfig.h"
#include "client/mainwindow/MyselfVideoHolder.h"

namespace {

// FFmpeg 4 registered its formats and filters by hand; from 5 on only the devices remain.
void registerFfmpeg() {
#if LIBAVFORMAT_VERSION_MAJOR < 59
    av_register_all();
#endif
    avdevice_register_all();
#if LIBAVFILTER_VERSION_MAJOR < 8
    avfilter_register_all();
#endif
}

}  // namespace

int main(int argc, char* argv[]) {
    ClientLanguage::PrepareSystemLocale();
    QApplication app(argc, argv);
    ClientLog::Install();
    ClientLanguage::Install();
    registerFfmpeg();
    if (!MyselfVideoHolder::_self) {
        MyselfVideoHolder::_self = new MyselfVideoHolder;
    }
    g_pAppConfig = CAppConfig::GetAppConfigInstance();

    LoginConfig dialog(nullptr);
    dialog.show();
    app.exec();
    // The main window, the local-video holder and the library are left to the exit handlers.
    CAppConfig::Destory();
    return 0;
}
