#ifndef CLIENT_DIALOGS_CALLRESPONSEDLG_H
#define CLIENT_DIALOGS_CALLRESPONSEDLG_H

#include <QDialog>
#include <QTimer>
#include <memory>

#include "client/dialogs/Ui_CallResponsedlg.h"

// The roll-call question: a countdown of the seconds left and a button that answers the
// caller. Its one-second timer ticks for the dialog's whole life, hidden or not, so the first
// tick after a roll call starts comes within a second of it. Lives on the GUI thread.
class CallResponsedlg : public QDialog {
    Q_OBJECT
public:
    explicit CallResponsedlg(QWidget* parent = nullptr);
    ~CallResponsedlg() override;

    void call_Response(bool bStart, int nSeconds, unsigned long dwCallerID);
    void setTimLabel(int seconds);

    const Ui_CallResponsedlg& form() const { return *ui; }
    int remainingSeconds() const { return m_remaining; }

public slots:
    void time_slot();
    void on_Enter_Button_clicked();

private:
    std::unique_ptr<Ui_CallResponsedlg> ui;
    int m_remaining = 0;
    bool m_start = false;
    unsigned long m_callerId = 0;
    QTimer* m_timer = nullptr;
};

#endif
