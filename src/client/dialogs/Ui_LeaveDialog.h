/*
 * Creates the widgets of the leave confirmation inside a dialog of fixed size and connects its
 * slots by object name. The widgets are children of the dialog, which deletes them. LeaveDialog
 * adjusts fonts, button styles and label geometry afterwards, so setupUi must run first.
 */
#ifndef CLIENT_DIALOGS_UI_LEAVEDIALOG_H
#define CLIENT_DIALOGS_UI_LEAVEDIALOG_H

#include <QDialog>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>

// The leave confirmation's form; the slots are connected by name.
class Ui_LeaveDialog {
public:
    QLabel* label = nullptr;
    QLabel* label_2 = nullptr;
    QPushButton* canclebtn = nullptr;
    QPushButton* confirmbtn = nullptr;

    void setupUi(QDialog* dialog) {
        if (dialog->objectName().isEmpty()) dialog->setObjectName("LeaveDialog");
        dialog->resize(488, 234);
        // Equal minimum and maximum keep the user from resizing the dialog.
        dialog->setMinimumSize(488, 234);
        dialog->setMaximumSize(488, 234);
        dialog->setStyleSheet("background-color: rgb(255, 255, 255);");
        label = new QLabel(dialog);
        label->setObjectName("label");
        label->setGeometry(190, 40, 121, 31);
        label->setText(QString::fromUtf8("确定离开会议?"));
        label->setLayoutDirection(Qt::LeftToRight);
        // A font in a style sheet takes precedence over setFont, so this declaration decides the
        // label's font.
        label->setStyleSheet("color: rgb(85, 157, 255);\nfont: 18pt \"PingFang SC\";");
        label_2 = new QLabel(dialog);
        label_2->setObjectName("label_2");
        label_2->setGeometry(90, 100, 321, 21);
        label_2->setText(QString::fromUtf8("如果会议未结束，您仍可以通过会议号再次加入"));
        canclebtn = new QPushButton(dialog);
        canclebtn->setObjectName("canclebtn");
        canclebtn->setGeometry(270, 180, 81, 41);
        canclebtn->setText(QString::fromUtf8("取消"));
        // LeaveDialog replaces the style sheets of both buttons, so lasting colour changes belong
        // there.
        canclebtn->setStyleSheet("color: rgb(81, 150, 255);");
        canclebtn->setFlat(true);
        confirmbtn = new QPushButton(dialog);
        confirmbtn->setObjectName("confirmbtn");
        confirmbtn->setGeometry(350, 180, 113, 41);
        confirmbtn->setText(QString::fromUtf8("确定"));
        confirmbtn->setStyleSheet("color: rgb(76, 125, 255);");
        dialog->setWindowTitle("Dialog");
        // Matches slots such as on_confirmbtn_clicked to the children named above, which must
        // therefore exist by now.
        QMetaObject::connectSlotsByName(dialog);
    }
};

#endif
