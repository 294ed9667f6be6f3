#ifndef CLIENT_ROSTER_UI_FRM_USERINFO_H
#define CLIENT_ROSTER_UI_FRM_USERINFO_H

#include <QMetaObject>
#include <QPushButton>
#include <QWidget>

// The participant list's form: its two buttons; the slots are connected by name.
class Ui_Frm_UserInfo {
public:
    QPushButton* btnVideo = nullptr;
    QPushButton* btnAudio = nullptr;

    void setupUi(QWidget* form) {
        if (form->objectName().isEmpty()) form->setObjectName("Frm_UserInfo");
        form->resize(524, 398);
        btnVideo = new QPushButton(form);
        btnVideo->setObjectName("btnVideo");
        btnVideo->setGeometry(250, 350, 122, 34);
        btnVideo->setText(QString::fromUtf8("关闭所有视频"));
        btnAudio = new QPushButton(form);
        btnAudio->setObjectName("btnAudio");
        btnAudio->setGeometry(382, 350, 122, 34);
        btnAudio->setText(QString::fromUtf8("关闭所有音频"));
        form->setWindowTitle(QString::fromUtf8("人员列表"));
        QMetaObject::connectSlotsByName(form);
    }
};

#endif
