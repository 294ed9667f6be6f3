/*
 * Places a title, a sunken rule and two check boxes at fixed pixel positions on a dialog that the
 * caller supplies. setupUi makes each widget a child of that dialog, so Qt deletes them with it
 * and the raw pointers here must not be used afterwards. Object names come first and the
 * connecting call last, because the names are what the slots are matched by.
 */
#ifndef CLIENT_SETTINGS_UI_DOCDIALOG_H
#define CLIENT_SETTINGS_UI_DOCDIALOG_H

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QMetaObject>

// The document page's form; the slots are connected by name.
class Ui_DocDialog {
public:
    QLabel* docShareSet = nullptr;
    QFrame* line = nullptr;
    QCheckBox* isSwitchDocView = nullptr;
    QCheckBox* isPPTSupportFlash = nullptr;

    void setupUi(QDialog* page) {
        if (page->objectName().isEmpty()) page->setObjectName("DocDialog");
        page->resize(600, 210);
        QFont font;
        font.setPointSize(14);
        docShareSet = new QLabel(page);
        docShareSet->setObjectName("docShareSet");
        docShareSet->setGeometry(45, 34, 120, 20);
        docShareSet->setFont(font);
        docShareSet->setText(QString::fromUtf8("文档共享设置"));
        line = new QFrame(page);
        line->setObjectName("line");
        line->setGeometry(45, 62, 510, 2);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        isSwitchDocView = new QCheckBox(page);
        isSwitchDocView->setObjectName("isSwitchDocView");
        isSwitchDocView->setGeometry(45, 74, 250, 20);
        isSwitchDocView->setFont(font);
        isSwitchDocView->setText(QString::fromUtf8("文档共享时，自动切换到文档视图"));
        isPPTSupportFlash = new QCheckBox(page);
        isPPTSupportFlash->setObjectName("isPPTSupportFlash");
        isPPTSupportFlash->setGeometry(45, 109, 200, 20);
        isPPTSupportFlash->setFont(font);
        isPPTSupportFlash->setText(QString::fromUtf8("PPT支持动画"));
        page->setWindowTitle("Dialog");
        // Looks for slots spelled on_, the object's name, an underscore and the signal's name. The
        // compiler does not check this match, so a renamed control or slot has to be renamed on
        // both sides.
        QMetaObject::connectSlotsByName(page);
    }
};

#endif
