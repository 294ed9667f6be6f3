/*
 * Shows the conference-ended notice, whose button merely closes it. The slot is found by object
 * name, so renaming either the slot or okbtn breaks the connection.
 */
#include "client/dialogs/OverConf.h"

#include "client/dialogs/DialogLook.h"
#include "client/dialogs/TextRoom.h"
#include "client/dialogs/Ui_OverConf.h"

OverConf::OverConf(QWidget* parent) : QDialog(parent), ui(new Ui_OverConf) {
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint & ~Qt::WindowMaximizeButtonHint);
    setWindowTitle(QStringLiteral("离开会议"));
    ui->label->setFont(DialogLook::TextFont(20));
    ui->label_2->setFont(DialogLook::TextFont(14));
    ui->okbtn->setFont(DialogLook::TextFont(14));
    ui->okbtn->setStyleSheet(DialogLook::BlueButtonStyle());
    // Comes last because it measures texts in the fonts set above.
    TextRoom::FitAll(this);
}

OverConf::~OverConf() { delete ui; }

void OverConf::on_okbtn_clicked() { close(); }
