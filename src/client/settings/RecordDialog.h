#ifndef RECORDDIALOG_H
#define RECORDDIALOG_H

#include <QDialog>
#include <memory>

class Ui_RecordDialog;

// A settings page of where recordings are saved. The settings window keeps it out of sight.
// GUI thread only.
class RecordDialog : public QDialog {
    Q_OBJECT

public:
    explicit RecordDialog(QWidget* parent);
    ~RecordDialog() override;

    Ui_RecordDialog* form() const { return ui.get(); }
    // What "open folder" would open: the folder named, when it is an existing folder.
    static bool CanOpenFolder(const QString& path);

signals:
    void showFilePathChange(int newValue);
    void saveFilePathChange(QString path);

private slots:
    void on_showFilePath_stateChanged(int state);
    void on_saveFilePathEdit_textChanged(QString text);
    void on_btnopenFolderPath_clicked();
    void on_btnselectFilePath_clicked();

private:
    std::unique_ptr<Ui_RecordDialog> ui;
};

#endif  // RECORDDIALOG_H
