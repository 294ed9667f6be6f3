#ifndef ABOUTDIALOG_H
#define ABOUTDIALOG_H

#include <QDialog>
#include <memory>

class Ui_aboutDialog;

// The settings window's about page: the logo, the version and the makers' name.
// GUI thread only.
class aboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit aboutDialog(QWidget* parent);
    ~aboutDialog() override;

    Ui_aboutDialog* form() const { return ui.get(); }

private:
    std::unique_ptr<Ui_aboutDialog> ui;
};

#endif  // ABOUTDIALOG_H
