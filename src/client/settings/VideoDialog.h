#ifndef VIDEODIALOG_H
#define VIDEODIALOG_H

#include <QDialog>
#include <memory>

class MyselfVideoPanel;
class Ui_VideoDialog;

// The settings window's video page: the camera choice with a live preview of the own camera,
// and four options stored at once and announced with their boxes' states. GUI thread only.
class VideoDialog : public QDialog {
    Q_OBJECT

public:
    explicit VideoDialog(QWidget* parent);
    ~VideoDialog() override;

    Ui_VideoDialog* form() const { return ui.get(); }
    MyselfVideoPanel* preview() const { return m_preview; }

signals:
    void joinCloseVideoChange(int newValue);
    void alwayshowNameChange(int newValue);
    void usingImageChange(int newValue);
    void autoVideoQualityChange(int newValue);

private slots:
    void on_usingImage_stateChanged(int state);
    void on_joinCloseVideo_stateChanged(int state);
    void on_alwayshowName_stateChanged(int state);
    void on_autoVideoQuality_stateChanged(int state);
    void on_comCamera_currentIndexChanged(int index);
    void onCameraUpdate();

private:
    std::unique_ptr<Ui_VideoDialog> ui;
    MyselfVideoPanel* m_preview = nullptr;  // a child of the form's preview host
};

#endif  // VIDEODIALOG_H
