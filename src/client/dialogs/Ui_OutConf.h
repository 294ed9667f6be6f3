/*
 * Creates the two labels and the button of the removal notice at fixed positions and connects the
 * button to the dialog's slot by name.
 */
#ifndef UI_OUT_CONF_H
#define UI_OUT_CONF_H

#include <QDialog>
#include <QLabel>
#include <QPushButton>

// The form of the removal notice.
class Ui_OutConf {
public:
    // The pointers hold no value until setupUi assigns them. The widgets are children of the
    // dialog, so deleting this object does not delete them.
    QPushButton* okbtn;
    QLabel* label;
    QLabel* label_2;

    void setupUi(QDialog* dialog) {
        if (dialog->objectName().isEmpty()) {
            dialog->setObjectName(QStringLiteral("OutConf"));
        }
        dialog->resize(400, 168);
        // Equal limits fix the size at 400 by 168.
        dialog->setMinimumSize(400, 168);
        dialog->setMaximumSize(400, 168);
        dialog->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
        okbtn = new QPushButton(dialog);
        okbtn->setObjectName(QStringLiteral("okbtn"));
        okbtn->setGeometry(100, 110, 191, 41);
        label = new QLabel(dialog);
        label->setObjectName(QStringLiteral("label"));
        label->setGeometry(130, 20, 151, 20);
        label->setStyleSheet(QStringLiteral("color: #4490f7;"));
        label_2 = new QLabel(dialog);
        label_2->setObjectName(QStringLiteral("label_2"));
        label_2->setGeometry(40, 60, 331, 20);
        label_2->setStyleSheet(QStringLiteral("color: rgb(1, 1, 1);"));
        dialog->setWindowTitle(QStringLiteral("Dialog"));
        okbtn->setText(QStringLiteral("确定"));
        label->setText(QStringLiteral("您已被请出会议"));
        label_2->setText(QStringLiteral("您已被主持人请出会议，如有任何问题请联系主持人"));
        // Runs after okbtn has its name, or on_okbtn_clicked would stay unconnected.
        QMetaObject::connectSlotsByName(dialog);
    }
};

#endif
