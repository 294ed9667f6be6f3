#include "client/settings/RecordDialog.h"

#include <QDebug>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QUrl>

#include "client/login/CAppConfig.h"
#include "client/settings/SettingsOption.h"
#include "client/settings/Ui_RecordDialog.h"

RecordDialog::RecordDialog(QWidget* parent) : QDialog(parent), ui(new Ui_RecordDialog) {
    ui->setupUi(this);
    SettingsOption::FitTexts(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    hide();
    ui->saveFilePathEdit->setMinimumHeight(23);
    ui->saveFilePathEdit->setTextMargins(25, 0, 0, 0);
    auto* icon = new QLabel;
    icon->setMaximumSize(21, 21);
    icon->setCursor(Qt::ArrowCursor);
    icon->setPixmap(QPixmap(":/src/skin/set/fileicon.png"));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(5, 0, 1, 0);
    row->addWidget(icon);
    row->addSpacerItem(new QSpacerItem(150, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ui->saveFilePathEdit->setLayout(row);
    ui->btnselectFilePath->setStyleSheet(
        "QPushButton{background-color:#50a1ff;color:white;border-radius:5px;border:0px groove "
        "gray;border-style:outset;}QPushButton:hover{background-color:#4490f7;color:white;}"
        "QPushButton:pressed{background-color:#50a1ff;border-style:inset;}");
    ui->btnopenFolderPath->setStyleSheet(
        "QPushButton{background-color:#ffffff;color:black;border-radius:5px;border:0px groove "
        "gray;border-style:outset;}");
    QMap<QString, QString>& settings = g_pAppConfig->configMap;
    if (!settings.contains("saveFilePath")) {
        settings.insert("saveFilePath", "/");
        ui->saveFilePathEdit->setText("/");
    } else {
        ui->saveFilePathEdit->setText(settings.value("saveFilePath"));
    }
    SettingsOption::LoadCheckBox(ui->showFilePath, "showFilePath");
}

RecordDialog::~RecordDialog() = default;

void RecordDialog::on_showFilePath_stateChanged(int state) {
    SettingsOption::StoreCheckState("showFilePath", state);
    emit showFilePathChange(state);
}

void RecordDialog::on_saveFilePathEdit_textChanged(QString text) {
    g_pAppConfig->configMap.insert("saveFilePath", text);
    emit saveFilePathChange(text);
}

bool RecordDialog::CanOpenFolder(const QString& path) {
    const QFileInfo folder(path);
    return !path.isEmpty() && folder.exists() && folder.isDir();
}

// The text is the user's to type: only an existing folder is handed to the desktop, never a
// file, which the desktop would open or run.
void RecordDialog::on_btnopenFolderPath_clicked() {
    const QString path = ui->saveFilePathEdit->text();
    if (!CanOpenFolder(path)) {
        qDebug() << "路径不存在";
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

void RecordDialog::on_btnselectFilePath_clicked() {
    QFileDialog chooser(this, QString(), QString(), QString());
    chooser.setWindowTitle(QString::fromUtf8("保存路径"));
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setDirectory("/");
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return;
    const QString chosen = chooser.selectedFiles().front();
    g_pAppConfig->configMap.insert("saveFilePath", chosen);
    ui->saveFilePathEdit->setText(chosen);
}
