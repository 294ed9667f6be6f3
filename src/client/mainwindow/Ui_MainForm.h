#ifndef UI_MAIN_FORM_H
#define UI_MAIN_FORM_H

#include <QMetaObject>
#include <QWidget>

// The conference window's form: it names and sizes the window and creates no child widgets.
class Ui_MainForm {
public:
    void setupUi(QWidget* MainForm) {
        if (MainForm->objectName().isEmpty()) MainForm->setObjectName("MainForm");
        MainForm->resize(876, 583);
        MainForm->setWindowTitle("Form");
        QMetaObject::connectSlotsByName(MainForm);
    }
};

#endif  // UI_MAIN_FORM_H
