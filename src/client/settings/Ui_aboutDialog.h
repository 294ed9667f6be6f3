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
    QLabel* makerUrl = nullptr;
    QLabel* companyName = nullptr;

    void setupUi(QDialog* page) {
        if (page->objectName().isEmpty()) page->setObjectName("aboutDialog");
        page->resize(600, 210);
        QFont font;
        font.setPointSize(14);
        QFont underlined = font;
        underlined.setUnderline(true);
        logo = new QLabel(page);
        logo->setObjectName("logo");
        logo->setGeometry(45, 34, 101, 38);
        logo->setStyleSheet("background-image: url(:/src/skin/set/logo.png);");
        version = new QLabel(page);
        version->setObjectName("version");
        version->setGeometry(45, 82, 100, 20);
        version->setFont(font);
        version->setText(QString::fromUtf8("版本：1.0.0.0"));
        makerUrl = new QLabel(page);
        makerUrl->setObjectName("makerUrl");
        makerUrl->setGeometry(45, 111, 201, 20);
        makerUrl->setFont(underlined);
        makerUrl->setText(QString::fromUtf8(
            "<p><a href=\"https://confdesk.example.org\"><span style=\"text-decoration: "
            "underline; color:#0000ff;\">https://confdesk.example.org</span></a></p>"));
        companyName = new QLabel(page);
        companyName->setObjectName("companyName");
        companyName->setGeometry(45, 140, 281, 20);
        companyName->setFont(font);
        companyName->setText(QString::fromUtf8("confdesk 的开发者"));
        page->setWindowTitle("Dialog");
        QMetaObject::connectSlotsByName(page);
    }
};

#endif
