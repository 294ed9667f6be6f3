/*
 * Sets up the fixed about page and leaves it hidden until its owner shows it.
 */
#include "client/settings/aboutDialog.h"

#include "client/settings/SettingsOption.h"
#include "client/settings/Ui_aboutDialog.h"

aboutDialog::aboutDialog(QWidget* parent) : QDialog(parent), ui(new Ui_aboutDialog) {
    ui->setupUi(this);
    SettingsOption::FitTexts(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    hide();
}

// Here the form's type is complete, as unique_ptr's deletion requires.
aboutDialog::~aboutDialog() = default;
