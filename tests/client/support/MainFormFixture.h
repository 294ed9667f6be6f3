#ifndef MAIN_FORM_FIXTURE_H
#define MAIN_FORM_FIXTURE_H

#include <QApplication>
#include <QTimer>
#include <functional>

#include "client/dialogs/LeaveDialog.h"
#include "client/fakesdk/FakeMedia.h"
#include "client/fakesdk/FakeSdk.h"
#include "client/mainwindow/MainForm.h"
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

// Answers the next leave dialog that shows, from the event loop its exec() runs, and counts
// the dialogs answered. Gives up, failing the wait of the caller, after the deadline.
class LeaveDialogAnswer : public QObject {
public:
    explicit LeaveDialogAnswer(bool confirm, int deadlineMs = 10000) : m_confirm(confirm) {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this, deadlineMs] {
            m_waitedMs += 10;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                LeaveDialog* dialog = qobject_cast<LeaveDialog*>(widget);
                if (!dialog) dialog = widget->findChild<LeaveDialog*>();
                if (dialog && dialog->isVisible()) {
                    ++m_answered;
                    if (m_confirm)
                        dialog->on_confirmbtn_clicked();
                    else
                        dialog->on_canclebtn_clicked();
                    return;
                }
            }
            if (m_waitedMs > deadlineMs) m_timer.stop();
        });
        m_timer.start();
    }
    int answered() const { return m_answered; }

private:
    bool m_confirm;
    int m_answered = 0;
    int m_waitedMs = 0;
    QTimer m_timer;
};

#endif
