#ifndef UI_MINORMAX_H
#define UI_MINORMAX_H

#include <QWidget>

// The minimised bar's form: it names and sizes the bar and creates no child widgets.
class Ui_minormax {
public:
    void setupUi(QWidget* minormax) {
        if (minormax->objectName().isEmpty()) minormax->setObjectName("minormax");
        minormax->resize(96, 33);
        minormax->setStyleSheet(QString());
        minormax->setWindowTitle("Form");
    }
};

#endif  // UI_MINORMAX_H
