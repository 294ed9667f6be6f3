#include "client/dialogs/CallResponsedlg.h"

#include <QFont>

#include "h/SDKInterfaces/interfaces.h"

namespace {

const char kButtonStyle[] =
    "QPushButton{background-color:#50a1ff;color:white;border-radius:5px;border:0px groove "
    "gray;border-style:outset;}QPushButton:hover{background-color:#4490f7;color:white;}"
    "QPushButton:pressed{background-color:#50a1ff;border-style:inset;}";

}  // namespace

CallResponsedlg::CallResponsedlg(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui_CallResponsedlg>()) {
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    ui->Enter_Button->setStyleSheet(kButtonStyle);

    QFont font("PingFang SC", 20, 12);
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
    ui->Enter_Button->setFont(font);
    ui->Enter_Button->move(109, 146);

    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &CallResponsedlg::time_slot);
    m_timer->start(1000);
    show();
}

CallResponsedlg::~CallResponsedlg() = default;

void CallResponsedlg::call_Response(bool bStart, int nSeconds, unsigned long dwCallerID) {
    m_start = bStart;
    m_remaining = nSeconds;
    m_callerId = dwCallerID;
    setTimLabel(nSeconds);
}

void CallResponsedlg::setTimLabel(int seconds) { ui->time_label->setText(QString::number(seconds)); }

void CallResponsedlg::time_slot() {
    --m_remaining;
    setTimLabel(m_remaining);
    if (m_remaining <= 0) close();
}

void CallResponsedlg::on_Enter_Button_clicked() {
    if (IConfClient* client = ConfComponents().getConfClient()) {
        client->CallRespose(m_start, m_remaining, m_callerId);
    }
    close();
}
