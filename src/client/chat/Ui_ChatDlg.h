/*
 * Builds the chat window's child widgets and its fixed light look. setupUi must run before the
 * pointers are used; it creates the widgets as children of the form, so the form deletes them. It
 * gives them sizes but no positions, and it connects no slots, so placing and connecting are left
 * to the window that owns the form.
 */
#ifndef CLIENT_CHAT_UI_CHATDLG_H
#define CLIENT_CHAT_UI_CHATDLG_H

#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QKeySequence>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

// The chat window's form: the widgets whose object names the window's slots follow. The
// window lays them out itself.
class Ui_ChatDlg {
public:
    QFrame* line = nullptr;
    QComboBox* userComList = nullptr;
    QPushButton* saveAsBtn = nullptr;
    QPushButton* sendMsgBtn = nullptr;

    void setupUi(QWidget* form) {
        if (form->objectName().isEmpty()) form->setObjectName("ChatDlg");
        form->resize(524, 440);
        form->setMinimumSize(400, 280);
        // Backgrounds and text colours are set together and for all colour groups, so a dark
        // desktop theme cannot leave light text on this light background.
        QPalette palette = form->palette();
        const QColor background(246, 246, 246);
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
            palette.setColor(QPalette::All, role, background);
        }
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            palette.setColor(QPalette::All, role, Qt::black);
        }
        form->setPalette(palette);

        line = new QFrame(form);
        line->setObjectName("line");
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setStyleSheet("color: rgb(209, 209, 209);");

        userComList = new QComboBox(form);
        userComList->setObjectName("userComList");
        userComList->setMinimumContentsLength(7);

        saveAsBtn = new QPushButton(form);
        saveAsBtn->setObjectName("saveAsBtn");
        saveAsBtn->setFixedSize(18, 18);
        saveAsBtn->setFocusPolicy(Qt::NoFocus);
        saveAsBtn->setFlat(true);
        saveAsBtn->setAutoDefault(false);
        saveAsBtn->setText(QString());
        // Without padding and border the 18 by 18 icon fills the 18 by 18 button exactly.
        saveAsBtn->setStyleSheet("padding:0px;margin:0px;border:0px;");
        QIcon icon;
        icon.addFile(":/src/skin/chat/saveoff.png", QSize(), QIcon::Selected, QIcon::On);
        saveAsBtn->setIcon(icon);
        saveAsBtn->setIconSize(QSize(18, 18));

        sendMsgBtn = new QPushButton(form);
        sendMsgBtn->setObjectName("sendMsgBtn");
        sendMsgBtn->setFixedSize(80, 24);
        sendMsgBtn->setFocusPolicy(Qt::NoFocus);
        sendMsgBtn->setDefault(false);
        sendMsgBtn->setText(QString::fromUtf8("发送"));
        // Must follow setText, which replaces a button's shortcut with the text's mnemonic or
        // clears it. The modifier limits the shortcut to the keypad's Enter key.
        sendMsgBtn->setShortcut(QKeySequence(Qt::KeypadModifier | Qt::Key_Enter));

        form->setWindowTitle("Form");
    }
};

#endif
