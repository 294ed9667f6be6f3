#ifndef MAIN_FORM_FIXTURE_H
#define MAIN_FORM_FIXTURE_H

#include <QApplication>
#include <functional>

#include "client/fakesdk/FakeMedia.h"
#include "client/fakesdk/FakeSdk.h"
#include "client/mainwindow/MainForm.h"
#include "client/support/LeaveDialogAnswer.h"
#include "client/support/TempSettingsFolder.h"

// A conference window over the fake library, as the login and join dialog leaves it after a
// successful join: settings in a fresh folder, the library initialised, the window's sinks
// handed over, the window shown and joined.
struct MainFormFixture {
    TempSettingsFolder folder;
    FakeAudio audio;
    FakeVideo video;
    std::unique_ptr<MainForm> form;

    explicit MainFormFixture(const QMap<QString, QString>& settings = {{"confId", "12345678"}}) {
        folder.Open()->configMap = settings;
        FakeSdk::Reset();
        FakeSdk::SetAudio(&audio);
        FakeSdk::SetVideo(&video);
        initSDK();
        form.reset(new MainForm(nullptr));
        form->initSDK();
    }
    void Join(const QString& user = QStringLiteral("张三"), int maxUsers = 25) {
        form->setUserName(user);
        form->setWindowState(Qt::WindowNoState);
        form->show();
        form->onJoinOK();
        form->SetConfInfo(QStringLiteral("周会"), maxUsers);
    }
    ~MainFormFixture() {
        form.reset();
        releaseSDK();
        FakeSdk::SetAudio(nullptr);
        FakeSdk::SetVideo(nullptr);
    }
};

#endif
