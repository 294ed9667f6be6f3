#include "client/settings/LimitDialog.h"

#include "client/settings/SettingsOption.h"
#include "client/settings/Ui_LimitDialog.h"

LimitDialog::LimitDialog(QWidget* parent) : QDialog(parent), ui(new Ui_LimitDialog) {
    ui->setupUi(this);
    SettingsOption::FitTexts(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    hide();
    SettingsOption::LoadCheckBox(ui->isShareDoc, "ShareDoc");
    SettingsOption::LoadCheckBox(ui->switchDocORWhite, "switchDocORWhite");
    SettingsOption::LoadCheckBox(ui->isNote, "isNote");
    SettingsOption::LoadCheckBox(ui->saveDocORWhite, "saveDocORWhite");
}

LimitDialog::~LimitDialog() = default;

void LimitDialog::on_isShareDoc_stateChanged(int state) {
    SettingsOption::StoreCheckState("ShareDoc", state);
    emit shareDocChange(state);
}

void LimitDialog::on_switchDocORWhite_stateChanged(int state) {
    SettingsOption::StoreCheckState("switchDocORWhite", state);
    emit switchDocORWhiteChange(state);
}

void LimitDialog::on_isNote_stateChanged(int state) {
    SettingsOption::StoreCheckState("isNote", state);
    emit isNoteChange(state);
}

void LimitDialog::on_saveDocORWhite_stateChanged(int state) {
    SettingsOption::StoreCheckState("saveDocORWhite", state);
    emit saveDocORWhiteChange(state);
}
