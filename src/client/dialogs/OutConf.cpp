/*
 * Shows the removal notice and emits chooseConfirm when its button is clicked, before the dialog
 * closes. The button reaches its slot by object name, through setupUi.
 */
#include "client/dialogs/OutConf.h"

#include "client/dialogs/DialogLook.h"
#include "client/dialogs/TextRoom.h"
#include "client/dialogs/Ui_OutConf.h"

OutConf::OutConf(QWidget* parent) : QDialog(parent), ui(new Ui_OutConf) {
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint & ~Qt::WindowMaximizeButtonHint);
    setWindowTitle(QStringLiteral("离开会议"));
    ui->okbtn->setFont(DialogLook::TextFont(14));
    ui->label->setFont(DialogLook::TextFont(20));
    ui->label_2->setFont(DialogLook::TextFont(14));
    ui->okbtn->setStyleSheet(DialogLook::BlueButtonStyle());
    // Measures the texts, so it has to follow the font changes above.
    TextRoom::FitAll(this);
}

OutConf::~OutConf() { delete ui; }

void OutConf::on_okbtn_clicked() {
    emit chooseConfirm();
    close();
}
