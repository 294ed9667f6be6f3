#ifndef UI_FRM_DS_H
#define UI_FRM_DS_H

#include <QCoreApplication>
#include <QWidget>

// The document panel's form: only its name, size and title; the panel builds its children.
class Ui_Frm_Ds {
public:
    void setupUi(QWidget* Frm_Ds) {
        if (Frm_Ds->objectName().isEmpty()) Frm_Ds->setObjectName("Frm_Ds");
        Frm_Ds->resize(400, 300);
        Frm_Ds->setWindowTitle(QCoreApplication::translate("Frm_Ds", "Form", nullptr));
    }
};

#endif
