/*
 * Builds the widgets of a dialog that holds an invitation text with buttons captioned cancel and
 * copy. One call of setupUi creates them as children of the dialog passed in, fills the pointers
 * and then connects the dialog's slots. No layout is used, so positions are pixels in a dialog of
 * fixed size.
 */
#ifndef UI_INVITEASK_H
#define UI_INVITEASK_H

#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

// The invitation dialog's form, at fixed places; its slots are connected by object name.
class Ui_InviteAsk {
public:
    // Unset until setupUi has run. The dialog, as parent, deletes the widgets, so nothing here
    // frees them.
    QLabel* label;
    QTextEdit* askInvi;
    QPushButton* pushButton;
    QPushButton* pushButton_2;
    QPushButton* send_btn;

    void setupUi(QDialog* InviteAsk) {
        if (InviteAsk->objectName().isEmpty()) InviteAsk->setObjectName("InviteAsk");
        InviteAsk->resize(529, 292);
        InviteAsk->setFixedSize(529, 292);
        InviteAsk->setStyleSheet("background-color: rgb(250, 250, 250);");
        InviteAsk->setWindowTitle("InviteAsk");

        label = new QLabel(InviteAsk);
        label->setObjectName("label");
        label->setGeometry(20, 10, 81, 16);
        label->setStyleSheet("font: 14pt \".SF NS Text\"; color: #000000;");
        label->setText("邀请内容：");

        askInvi = new QTextEdit(InviteAsk);
        askInvi->setObjectName("askInvi");
        askInvi->setGeometry(20, 40, 491, 181);
        askInvi->setStyleSheet("background-color: #f6f6f6; border: 1px solid #d1d1d1;");
        QTextCharFormat paragraph;
        paragraph.setFontFamily(".SF NS Text");
        paragraph.setFontPointSize(13);
        askInvi->setCurrentCharFormat(paragraph);

        pushButton = new QPushButton(InviteAsk);
        pushButton->setObjectName("pushButton");
        pushButton->setGeometry(340, 240, 61, 41);
        pushButton->setFlat(true);
        pushButton->setText("取消");
        pushButton->setStyleSheet(
            "QPushButton{background-color: white; color: #50a1ff; border-radius: 5px; border: "
            "0px;}");

        pushButton_2 = new QPushButton(InviteAsk);
        pushButton_2->setObjectName("pushButton_2");
        // Ends at x 521 (410 + 111), inside the width of 529, and starts 9 pixels after the cancel
        // button's end at 401.
        pushButton_2->setGeometry(410, 240, 111, 41);
        pushButton_2->setText("复制邀请内容");
        pushButton_2->setStyleSheet(
            "QPushButton{background-color: #50a1ff; color: white; border-radius: 5px; border: 0px;}"
            "QPushButton:hover{background-color: #4490f7;}"
            "QPushButton:pressed{background-color: #1c78f5; border-style: inset;}");

        // Kept at its place without a picture: none of the client's pictures belongs here.
        send_btn = new QPushButton(InviteAsk);
        send_btn->setObjectName("send_btn");
        send_btn->setGeometry(20, 261, 31, 21);
        send_btn->setFlat(true);

        QFont font("PingFang SC", 14);
        font.setWeight(12);
        // The casts give the list a single element type, without which the loop could not deduce
        // it. The label's style sheet font takes precedence over this one.
        for (QWidget* widget :
             {static_cast<QWidget*>(label), static_cast<QWidget*>(askInvi),
              static_cast<QWidget*>(pushButton), static_cast<QWidget*>(pushButton_2)})
            widget->setFont(font);

        // Has to come last: it matches slots named like on_pushButton_clicked to children that
        // already exist, so changing an object name drops its connection.
        QMetaObject::connectSlotsByName(InviteAsk);
    }
};

#endif  // UI_INVITEASK_H
