#include "client/dialogs/LeaveDialog.h"

#include <QCloseEvent>
#include <QFont>

#include "client/dialogs/DialogLook.h"
#include "client/dialogs/TextRoom.h"

LeaveDialog::LeaveDialog(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui_LeaveDialog>()) {
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setWindowTitle(QString::fromUtf8("离开会议"));

    QFont font = DialogLook::TextFont(16);
    ui->confirmbtn->setFont(font);
    ui->canclebtn->setFont(font);
    ui->label->setFont(font);
    font.setPointSize(14);
    ui->label_2->setFont(font);

    ui->confirmbtn->setStyleSheet(DialogLook::BlueButtonStyle());
    ui->canclebtn->setStyleSheet(DialogLook::LinkButtonStyle());
    // Both lines stand centred over the dialog, so that a line grown to its text stays inside.
    for (QLabel* line : {ui->label, ui->label_2}) {
        line->setAlignment(Qt::AlignCenter);
        line->setGeometry(0, line->y(), width(), line->height());
    }
    TextRoom::FitAll(this);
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
