#include "client/dialogs/LeaveDialog.h"

#include <QCloseEvent>
#include <QFont>

namespace {

const char kConfirmStyle[] =
    "QPushButton{background-color:#50a1ff;color:white;border-radius:5px;border:0px groove "
    "gray;border-style:outset;}QPushButton:hover{background-color:#4490f7;color:white;}"
    "QPushButton:pressed{background-color:#50a1ff;border-style:inset;}";
const char kCancelStyle[] =
    "QPushButton{background-color:white;color:#50a1ff;border-radius:5px;border:0px groove "
    "gray;border-style:no}";

}  // namespace

LeaveDialog::LeaveDialog(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui_LeaveDialog>()) {
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setWindowTitle(QString::fromUtf8("离开会议"));

    QFont font("PingFang SC", 16, 12);
    ui->confirmbtn->setFont(font);
    ui->canclebtn->setFont(font);
    ui->label->setFont(font);
    font.setPointSize(14);
    ui->label_2->setFont(font);

    ui->confirmbtn->setStyleSheet(kConfirmStyle);
    ui->canclebtn->setStyleSheet(kCancelStyle);
}

LeaveDialog::~LeaveDialog() = default;

void LeaveDialog::on_confirmbtn_clicked() {
    m_chosen = true;
    emit chooseConfirm();
    close();
}

void LeaveDialog::on_canclebtn_clicked() {
    m_chosen = true;
    emit chooseCancel();
    close();
}

void LeaveDialog::showEvent(QShowEvent* event) {
    m_chosen = false;
    QDialog::showEvent(event);
}

void LeaveDialog::closeEvent(QCloseEvent* event) {
    // Only the close box still has to report: a confirm followed by a cancel would undo the
    // leave the user just asked for.
    if (!m_chosen) emit chooseCancel();
    m_chosen = true;
    event->accept();
}
