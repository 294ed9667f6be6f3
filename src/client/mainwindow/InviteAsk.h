#ifndef INVITEASK_H
#define INVITEASK_H

#include <QDialog>

class Ui_InviteAsk;

// Composes an invitation to the current conference as editable text from the settings of the
// moment it is made and the site the library knows, so that the user can add a note and copy the
// whole. GUI thread only.
class InviteAsk : public QDialog {
    Q_OBJECT

public:
    explicit InviteAsk(QWidget* parent);
    ~InviteAsk() override;

    QString joinLink() const { return m_joinLink; }
    QString text() const;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on_pushButton_2_clicked();
    void on_pushButton_clicked();
    void on_send_btn_clicked();
    void on_askInvi_selectionChanged();

private:
    static QString siteName();
    void writeInvitation();

    Ui_InviteAsk* ui;
    QString m_userName;
    QString m_confName;
    QString m_startTime;
    QString m_endTime;
    QString m_site;
    QString m_confId;
    QString m_confPwd;
    QString m_joinLink;
};

#endif  // INVITEASK_H
