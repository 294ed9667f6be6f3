#ifndef LOGIN_DIALOG_FIXTURE_H
#define LOGIN_DIALOG_FIXTURE_H

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "client/fakesdk/FakeConfManager.h"
#include "client/fakesdk/FakeSdk.h"
#include "client/login/CLineEdit.h"
#include "client/login/LoginConfig.h"
#include "client/mainwindow/MainForm.h"
#include "client/support/TempSettingsFolder.h"

// The login and join dialog over the fake library, with its settings in a temporary folder
// and no pause before joins; a click returns once the site's answers have come in. Tearing it down
// releases the fake library.
class LoginDialogFixture {
public:
    explicit LoginDialogFixture(const QByteArray& settingsFile = QByteArray()) {
        FakeSdk::Reset();
        if (!settingsFile.isEmpty()) {
            m_settings.WriteFile(settingsFile);
        }
        m_settings.Open();
        m_dialog.reset(new LoginConfig(nullptr));
        m_dialog->setJoinPause(0);
        m_dialog->show();
    }
    // The library goes first: its thread's last reports then reach a dialog that still exists.
    ~LoginDialogFixture() {
        m_dialog->finishSiteRequests();
        releaseSDK();
        MainForm* window = m_dialog->mainWindow();
        m_dialog.reset();
        delete window;
        FakeSdk::Reset();
    }

    LoginConfig* Dialog() const { return m_dialog.get(); }
    TempSettingsFolder& Settings() { return m_settings; }
    QString Setting(const QString& key) const { return g_pAppConfig->configMap.value(key); }
    bool HasSetting(const QString& key) const { return g_pAppConfig->configMap.contains(key); }

    CLineEdit* Field(const char* name) const {
        CLineEdit* edit = m_dialog->findChild<CLineEdit*>(QString::fromLatin1(name));
        if (!edit) {
            qFatal("no field %s", name);
        }
        return edit;
    }
    QPushButton* Button(const char* name) const {
        QPushButton* button = m_dialog->findChild<QPushButton*>(QString::fromLatin1(name));
        if (!button) {
            qFatal("no button %s", name);
        }
        return button;
    }
    QLabel* Label(const char* name) const {
        QLabel* label = m_dialog->findChild<QLabel*>(QString::fromLatin1(name));
        if (!label) {
            qFatal("no label %s", name);
        }
        return label;
    }
    int Page() const {
        return m_dialog->findChild<QStackedWidget*>("stackedWidget")->currentIndex();
    }
    void Type(const char* field, const QString& text) { Field(field)->setText(text); }
    // Clicks, then lets the site requests and the pause that follow run out.
    void Click(const char* button) {
        QTest::mouseClick(Button(button), Qt::LeftButton);
        Settle();
    }
    void Settle() { QTRY_VERIFY_WITH_TIMEOUT(!m_dialog->busy(), 10000); }

    // The manager calls the flow made (set-up and sinks left out), in order.
    static std::vector<std::string> FlowCalls() {
        std::vector<std::string> flow;
        for (const std::string& call : FakeSdk::Calls()) {
            for (const char* name :
                 {"SetSite(", "Login(", "GetConfInfoEx(", "JoinConf(", "LeaveConf("}) {
                if (call.rfind(name, 0) == 0) {
                    flow.push_back(call);
                }
            }
        }
        return flow;
    }

    // Clicks the button named ok of each modal notice that opens, while the calls run, and
    // records the class of each.
    class NoticeAnswerer {
    public:
        NoticeAnswerer() {
            QObject::connect(&m_poll, &QTimer::timeout, [this] {
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal) {
                    m_last = nullptr;
                    return;
                }
                if (modal == m_last) {
                    return;
                }
                QPushButton* ok = modal->findChild<QPushButton*>("okbtn");
                if (!ok || !modal->isVisible()) {
                    return;
                }
                m_last = modal;
                m_seen << QString::fromLatin1(modal->metaObject()->className());
                QTest::mouseClick(ok, Qt::LeftButton);
            });
            m_poll.start(5);
        }
        QStringList Seen() const { return m_seen; }

    private:
        QTimer m_poll;
        QWidget* m_last = nullptr;
        QStringList m_seen;
    };

private:
    TempSettingsFolder m_settings;
    std::unique_ptr<LoginConfig> m_dialog;
};

#endif
