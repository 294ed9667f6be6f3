/*
 * Builds the controls for choosing where recordings go: a path field, two folder buttons and a
 * check box, at fixed places on the caller's dialog. The widgets are the dialog's children and
 * live as long as it does. setupUi gives them their object names before its last call searches the
 * children for those names, so a control added here must be created above that call.
 */
#ifndef CLIENT_SETTINGS_UI_RECORDDIALOG_H
#define CLIENT_SETTINGS_UI_RECORDDIALOG_H

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>

// The recording page's form; the slots are connected by name.
class Ui_RecordDialog {
public:
    QLabel* savePath = nullptr;
    QLineEdit* saveFilePathEdit = nullptr;
    QPushButton* btnopenFolderPath = nullptr;
    QPushButton* btnselectFilePath = nullptr;
    QCheckBox* showFilePath = nullptr;

    void setupUi(QDialog* page) {
        if (page->objectName().isEmpty()) page->setObjectName("RecordDialog");
        page->resize(600, 210);
        QFont pageFont;
        pageFont.setPointSize(13);
        // Children without a font of their own would inherit these 13 points; the controls below
        // set 14 points themselves.
        page->setFont(pageFont);
        QFont font;
        font.setPointSize(14);
        savePath = new QLabel(page);
        savePath->setObjectName("savePath");
        savePath->setGeometry(45, 40, 91, 20);
        savePath->setFont(font);
        savePath->setText(QString::fromUtf8("录制保存位置"));
        saveFilePathEdit = new QLineEdit(page);
        saveFilePathEdit->setObjectName("saveFilePathEdit");
        saveFilePathEdit->setGeometry(45, 70, 505, 25);
        saveFilePathEdit->setFont(font);
        saveFilePathEdit->setCursor(Qt::IBeamCursor);
        btnopenFolderPath = new QPushButton(page);
        btnopenFolderPath->setObjectName("btnopenFolderPath");
        btnopenFolderPath->setGeometry(270, 108, 131, 34);
        btnopenFolderPath->setFont(font);
        btnopenFolderPath->setText(QString::fromUtf8("打开位置文件夹"));
        btnselectFilePath = new QPushButton(page);
        // The two buttons stand side by side: the first ends at 270 + 131 = 401, 21 pixels before
        // this one.
        btnselectFilePath->setObjectName("btnselectFilePath");
        btnselectFilePath->setGeometry(422, 108, 131, 34);
        btnselectFilePath->setMinimumHeight(34);
        btnselectFilePath->setIconSize(QSize(112, 25));
        // A push button in a dialog is auto-default from the start, so Enter could press it. This
        // switches that off for the selecting button, while btnopenFolderPath keeps Qt's setting.
        btnselectFilePath->setAutoDefault(false);
        btnselectFilePath->setDefault(false);
        btnselectFilePath->setFlat(false);
        btnselectFilePath->setFont(font);
        btnselectFilePath->setText(QString::fromUtf8("选择位置文件夹"));
        showFilePath = new QCheckBox(page);
        showFilePath->setObjectName("showFilePath");
        showFilePath->setGeometry(45, 159, 241, 20);
        showFilePath->setFont(font);
        showFilePath->setText(QString::fromUtf8("会议结束时询问录制文件保存位置"));
        page->setWindowTitle("Dialog");
        QMetaObject::connectSlotsByName(page);
    }
};

#endif
