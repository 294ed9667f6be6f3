/*
 * Creates the labels and the button of the conference-ended notice at fixed positions and connects
 * the button to the dialog's slot by name.
 */
#ifndef UI_OVER_CONF_H
#define UI_OVER_CONF_H

#include <QDialog>
#include <QLabel>
#include <QPushButton>

// The form of the conference-ended notice.
class Ui_OverConf {
public:
    // Unset until setupUi runs, so it must come before any use. The dialog is the widgets' parent
    // and deletes them, not this object.
    QLabel* label;
    QLabel* label_2;
    QPushButton* okbtn;

    void setupUi(QDialog* dialog) {
        if (dialog->objectName().isEmpty()) {
            dialog->setObjectName(QStringLiteral("OverConf"));
        }
        dialog->resize(400, 168);
        // Equal limits fix the size at 400 by 168.
        dialog->setMinimumSize(400, 168);
        dialog->setMaximumSize(400, 168);
        dialog->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
        label = new QLabel(dialog);
        label->setObjectName(QStringLiteral("label"));
        label->setGeometry(130, 30, 101, 16);
        label->setStyleSheet(QStringLiteral("color: #4490f7;"));
        label_2 = new QLabel(dialog);
        label_2->setObjectName(QStringLiteral("label_2"));
        label_2->setGeometry(60, 70, 291, 16);
        label_2->setStyleSheet(QStringLiteral("color: rgb(0, 0, 0);"));
        okbtn = new QPushButton(dialog);
        okbtn->setObjectName(QStringLiteral("okbtn"));
        okbtn->setGeometry(100, 110, 180, 41);
        dialog->setWindowTitle(QStringLiteral("Dialog"));
        label->setText(QStringLiteral("会议已结束"));
        label_2->setText(QStringLiteral("主持人已经结束了该会议，所有人将会退出"));
        okbtn->setText(QStringLiteral("确定"));
        // The name lookup needs okbtn created and named, hence its place at the end.
        QMetaObject::connectSlotsByName(dialog);
    }
};

#endif
