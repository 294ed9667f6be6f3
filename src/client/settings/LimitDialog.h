#ifndef LIMITDIALOG_H
#define LIMITDIALOG_H

#include <QDialog>
#include <memory>

class Ui_LimitDialog;

// A settings page of the attendees' sharing permissions, stored and announced like the video
// page's options. The settings window keeps it out of sight. GUI thread only.
class LimitDialog : public QDialog {
    Q_OBJECT

public:
    explicit LimitDialog(QWidget* parent);
    ~LimitDialog() override;

    Ui_LimitDialog* form() const { return ui.get(); }

signals:
    void shareDocChange(int newValue);
    void switchDocORWhiteChange(int newValue);
    void isNoteChange(int newValue);
    void saveDocORWhiteChange(int newValue);

private slots:
    void on_isShareDoc_stateChanged(int state);
    void on_switchDocORWhite_stateChanged(int state);
    void on_isNote_stateChanged(int state);
    void on_saveDocORWhite_stateChanged(int state);

private:
    std::unique_ptr<Ui_LimitDialog> ui;
};

#endif  // LIMITDIALOG_H
