#ifndef DOCDIALOG_H
#define DOCDIALOG_H

#include <QDialog>
#include <memory>

class Ui_DocDialog;

// The settings window's document page: whether a newly shared document brings the document view
// forward, and whether pages show their animation steps. Each change is stored at once and
// announced with the box's state. GUI thread only.
class DocDialog : public QDialog {
    Q_OBJECT

public:
    explicit DocDialog(QWidget* parent);
    ~DocDialog() override;

    Ui_DocDialog* form() const { return ui.get(); }

signals:
    void switchDocViewChange(int newValue);
    void PPTSupportFlashChange(int newValue);

private slots:
    void on_isSwitchDocView_stateChanged(int state);
    void on_isPPTSupportFlash_stateChanged(int state);

private:
    std::unique_ptr<Ui_DocDialog> ui;
};

#endif  // DOCDIALOG_H
