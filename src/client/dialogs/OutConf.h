#ifndef OUT_CONF_H
#define OUT_CONF_H

#include <QDialog>

class Ui_OutConf;

// The modal notice that the host removed the user from the conference. GUI thread.
class OutConf : public QDialog {
    Q_OBJECT

public:
    explicit OutConf(QWidget* parent = nullptr);
    ~OutConf() override;

signals:
    void chooseConfirm();

private slots:
    void on_okbtn_clicked();

private:
    Ui_OutConf* ui;
};

#endif
