#ifndef OVER_CONF_H
#define OVER_CONF_H

#include <QDialog>

class Ui_OverConf;

// The modal notice that the host ended the conference. GUI thread.
class OverConf : public QDialog {
    Q_OBJECT

public:
    explicit OverConf(QWidget* parent = nullptr);
    ~OverConf() override;

private slots:
    void on_okbtn_clicked();

private:
    Ui_OverConf* ui;
};

#endif
