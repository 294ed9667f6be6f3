#ifndef SETDIALOG_H
#define SETDIALOG_H

#include <QDialog>

// The conference settings window. Its pages are still to come; it offers the conference window
// the change signals, each carrying a check-box state (0 or 2). GUI thread only.
class SetDialog : public QDialog {
    Q_OBJECT

public:
    explicit SetDialog(QWidget* parent);

signals:
    void alwayshowNameChange(int state);
    void autoVideoQualityChange(int state);
    void joinCloseVideoChange(int state);
    void usingImageChange(int state);
    void PPTSupportFlashChange(int state);
    void switchDocViewChange(int state);
};

#endif  // SETDIALOG_H
