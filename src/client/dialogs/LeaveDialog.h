#ifndef CLIENT_DIALOGS_LEAVEDIALOG_H
#define CLIENT_DIALOGS_LEAVEDIALOG_H

#include <QDialog>
#include <memory>

#include "client/dialogs/Ui_LeaveDialog.h"

// Asks the user to confirm leaving the conference and reports the one choice made: confirm
// emits chooseConfirm() once; cancel or the window's close box emit chooseCancel() once.
// Lives on the GUI thread.
class LeaveDialog : public QDialog {
    Q_OBJECT
public:
    explicit LeaveDialog(QWidget* parent = nullptr);
    ~LeaveDialog() override;

    const Ui_LeaveDialog& form() const { return *ui; }

signals:
    void chooseConfirm();
    void chooseCancel();

public slots:
    void on_confirmbtn_clicked();
    void on_canclebtn_clicked();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<Ui_LeaveDialog> ui;
    bool m_chosen = false;  // a button has reported this showing's choice
};

#endif
