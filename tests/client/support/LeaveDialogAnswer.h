#ifndef LEAVE_DIALOG_ANSWER_H
#define LEAVE_DIALOG_ANSWER_H

#include <QApplication>
#include <QObject>
#include <QTimer>

#include "client/dialogs/LeaveDialog.h"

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
