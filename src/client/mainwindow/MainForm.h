#ifndef MAIN_FORM_H
#define MAIN_FORM_H

#include <QString>
#include <QWidget>

// The conference window as far as the login and join dialog drives it: it binds the library
// to the window and gives it back at a leave. Until the window's panels exist it holds no
// sinks. Lives on the GUI thread.
class MainForm : public QWidget {
    Q_OBJECT

public:
    explicit MainForm(QWidget* parent = nullptr);

    void initSDK();
    void releaseSDK();
    void setUserName(QString name);
    void onJoinOK();
    void SetConfInfo(QString name, int maxUsers);
    void onLeaveOK();

    QString userName() const { return m_userName; }
    QString confName() const { return m_confName; }
    int maxUsers() const { return m_maxUsers; }

private:
    QString m_userName;
    QString m_confName;
    int m_maxUsers = 0;
};

#endif
