/*
 * Runs the countdown of a roll call and sends the user's answer. The constructor lays out the
 * form, starts the timer and shows the dialog; call_Response then supplies the values that
 * time_slot counts down and the button's slot sends back.
 */
#include "client/dialogs/CallResponsedlg.h"

#include <QFont>
#include <QFontMetrics>
#include <algorithm>

#include "client/dialogs/DialogLook.h"
#include "client/dialogs/TextRoom.h"
#include "h/SDKInterfaces/interfaces.h"

CallResponsedlg::CallResponsedlg(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui_CallResponsedlg>()) {
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    ui->Enter_Button->setStyleSheet(DialogLook::BlueButtonStyle());

    QFont font = DialogLook::TextFont(20);
    ui->label->setFont(font);
    ui->label->adjustSize();
    ui->label->move(129, 64);
    font.setPointSize(14);
    ui->label_3->setFont(font);
    ui->label_3->move(137, 102);
    ui->time_label->setFont(font);
    ui->time_label->move(230, 105);
    ui->label_5->setFont(font);
    ui->label_5->move(252, 105);
    // Points are larger here than on the desktop the form was drawn for: the countdown line
    // takes the width its text needs, each part after the one before it.
    ui->label_3->adjustSize();
    // Room for three digits: label_5 is placed once, here, and does not move when the number
    // changes.
    ui->time_label->setMinimumWidth(QFontMetrics(font).horizontalAdvance("000"));
    ui->time_label->adjustSize();
    // The drawn position is the minimum: if label_3 ends at 250, the number starts at 251 instead
    // of 230.
    ui->time_label->move(std::max(230, ui->label_3->geometry().right() + 1), 105);
    ui->label_5->adjustSize();
    ui->label_5->move(std::max(252, ui->time_label->geometry().right() + 1), 105);
    ui->Enter_Button->setFont(font);
    ui->Enter_Button->move(109, 146);

    TextRoom::FitAll(this);

    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &CallResponsedlg::time_slot);
    m_timer->start(1000);
    show();
}

CallResponsedlg::~CallResponsedlg() = default;

// Replaces the values of an earlier call, but neither shows the dialog nor restarts the timer.
void CallResponsedlg::call_Response(bool bStart, int nSeconds, unsigned long dwCallerID) {
    m_start = bStart;
    m_remaining = nSeconds;
    m_callerId = dwCallerID;
    setTimLabel(nSeconds);
}

void CallResponsedlg::setTimLabel(int seconds) {
    ui->time_label->setText(QString::number(seconds));
    TextRoom::Fit(ui->time_label);
}

void CallResponsedlg::time_slot() {
    --m_remaining;
    setTimLabel(m_remaining);
    // Started with 3, the label shows 2, 1 and 0, and the third tick closes the dialog.
    if (m_remaining <= 0) close();
}

void CallResponsedlg::on_Enter_Button_clicked() {
    // Without a client nothing is sent, yet the dialog still closes.
    if (IConfClient* client = ConfComponents().getConfClient()) {
        client->CallRespose(m_start, m_remaining, m_callerId);
    }
    close();
}
