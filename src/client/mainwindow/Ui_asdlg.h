#ifndef UI_ASDLG_H
#define UI_ASDLG_H

#include <QWidget>

// The desktop viewer's form: it names and sizes the viewer; the viewer builds its bar itself.
class Ui_asdlg {
public:
    void setupUi(QWidget* asdlg) {
        if (asdlg->objectName().isEmpty()) asdlg->setObjectName("asdlg");
        asdlg->resize(400, 300);
        asdlg->setWindowTitle("Form");
    }
};

#endif  // UI_ASDLG_H
