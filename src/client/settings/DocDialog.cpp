#include "client/settings/DocDialog.h"

#include "client/settings/SettingsOption.h"
#include "client/settings/Ui_DocDialog.h"

DocDialog::DocDialog(QWidget* parent) : QDialog(parent), ui(new Ui_DocDialog) {
    ui->setupUi(this);
    SettingsOption::FitTexts(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    hide();
    SettingsOption::LoadCheckBox(ui->isSwitchDocView, "SwitchDocView");
    SettingsOption::LoadCheckBox(ui->isPPTSupportFlash, "PPTSupportFlash");
}

DocDialog::~DocDialog() = default;

void DocDialog::on_isSwitchDocView_stateChanged(int state) {
    SettingsOption::StoreCheckState("SwitchDocView", state);
    emit switchDocViewChange(state);
}

void DocDialog::on_isPPTSupportFlash_stateChanged(int state) {
    SettingsOption::StoreCheckState("PPTSupportFlash", state);
    emit PPTSupportFlashChange(state);
}
