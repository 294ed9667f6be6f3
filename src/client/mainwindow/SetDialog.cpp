/*
 * Gives the settings window its object name and a starting size.
 */
#include "client/mainwindow/SetDialog.h"

SetDialog::SetDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("SetDialog");
    resize(600, 500);
}
