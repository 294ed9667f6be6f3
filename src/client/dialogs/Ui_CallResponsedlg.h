/*
 * Creates the roll-call dialog's widgets with their texts and first positions, then connects the
 * dialog's slots to them by object name. The pointers are null until setupUi has run, and the
 * widgets belong to the dialog. CallResponsedlg later moves all of them but label_2, the title
 * band across the top.
 */
#ifndef CLIENT_DIALOGS_UI_CALLRESPONSEDLG_H
#define CLIENT_DIALOGS_UI_CALLRESPONSEDLG_H

#include <QDialog>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>

// The roll-call question's form; the slots are connected by name.
class Ui_CallResponsedlg {
public:
    QPushButton* Enter_Button = nullptr;
    QLabel* label = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* time_label = nullptr;
    QLabel* label_5 = nullptr;
    QLabel* label_2 = nullptr;

    void setupUi(QDialog* dialog) {
        // A name the dialog already has is kept.
        if (dialog->objectName().isEmpty()) dialog->setObjectName("CallResponsedlg");
        dialog->resize(400, 191);
        dialog->setStyleSheet("background-color: rgb(255, 255, 255);");
        Enter_Button = new QPushButton(dialog);
        Enter_Button->setObjectName("Enter_Button");
        Enter_Button->setGeometry(130, 130, 182, 34);
        Enter_Button->setText(QString::fromUtf8("确定"));
        label = new QLabel(dialog);
        label->setObjectName("label");
        label->setGeometry(140, 50, 111, 21);
        label->setText(QString::fromUtf8("主持人发起点名"));
        label->setStyleSheet("color: rgb(28, 119, 255);");
        label_3 = new QLabel(dialog);
        label_3->setObjectName("label_3");
        label_3->setGeometry(130, 90, 91, 21);
        label_3->setText(QString::fromUtf8("响应剩余时间："));
        // Mirrors the default left alignment, so the text ends at the label's right edge, next to
        // the number.
        label_3->setLayoutDirection(Qt::RightToLeft);
        time_label = new QLabel(dialog);
        time_label->setObjectName("time_label");
        // Gets no text here; setTimLabel fills it in.
        time_label->setGeometry(220, 90, 21, 16);
        label_5 = new QLabel(dialog);
        label_5->setObjectName("label_5");
        label_5->setGeometry(250, 90, 21, 16);
        label_5->setText(QString::fromUtf8("秒"));
        label_2 = new QLabel(dialog);
        label_2->setObjectName("label_2");
        label_2->setGeometry(0, 0, 401, 30);
        label_2->setText(QString::fromUtf8("点名"));
        // Overrides the white background inherited from the dialog's style sheet.
        label_2->setStyleSheet("background-color: rgb(229, 227, 229);");
        label_2->setAlignment(Qt::AlignCenter);
        dialog->setWindowTitle("Dialog");
        // Has to come last: it finds only children that already exist and carry their object
        // names.
        QMetaObject::connectSlotsByName(dialog);
    }
};

#endif
