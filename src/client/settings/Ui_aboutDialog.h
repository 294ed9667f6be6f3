#ifndef CLIENT_SETTINGS_UI_ABOUTDIALOG_H
#define CLIENT_SETTINGS_UI_ABOUTDIALOG_H

#include <QDialog>
#include <QLabel>
#include <QMetaObject>

// The about page's form: fixed texts only.
class Ui_aboutDialog {
public:
    QLabel* logo = nullptr;
    QLabel* version = nullptr;
    QLabel* companyName = nullptr;

    void setupUi(QDialog* page) {
        if (page->objectName().isEmpty()) page->setObjectName("aboutDialog");
        page->resize(600, 210);
        QFont font;
        font.setPointSize(14);
        logo = new QLabel(page);
        logo->setObjectName("logo");
        // The picture at its own size, its mark (28 pixels in) in line with the texts below.
        logo->setGeometry(17, 24, 101, 51);
        logo->setStyleSheet("background-image: url(:/src/skin/set/logo.png);");
        version = new QLabel(page);
        version->setObjectName("version");
        version->setGeometry(45, 82, 100, 20);
        version->setFont(font);
        version->setText(QString::fromUtf8("版本：1.0.0.0"));
        // The makers have no web site to link to: the maker line takes the link's place.
        companyName = new QLabel(page);
        companyName->setObjectName("companyName");
        companyName->setGeometry(45, 111, 281, 20);
        companyName->setFont(font);
        companyName->setText(QString::fromUtf8("confdesk 的开发者"));
        page->setWindowTitle("Dialog");
        QMetaObject::connectSlotsByName(page);
    }
};

#endif
