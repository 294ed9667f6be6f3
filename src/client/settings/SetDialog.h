#ifndef SETDIALOG_H
#define SETDIALOG_H

#include <QDialog>
#include <memory>

class Ui_SetDialog;
class aboutDialog;
class DocDialog;
class VideoDialog;
class audioDialog;

// The conference settings window: four pages (audio, video, document, about) behind a strip of
// icon buttons. The pages store each change at once; the window relays their signals under its
// own names and writes the settings file when it is closed. GUI thread only.
class SetDialog : public QDialog {
    Q_OBJECT

public:
    explicit SetDialog(QWidget* parent);
    ~SetDialog() override;

    void setBtnIcon(QString name);
    Ui_SetDialog* form() const { return ui.get(); }
    aboutDialog* aboutPage() const { return m_about; }
    DocDialog* documentPage() const { return m_document; }
    VideoDialog* videoPage() const { return m_video; }
    audioDialog* audioPage() const { return m_audio; }

signals:
    void disableMicroChange(int newValue);
    void startOutputAudioChange(int newValue);
    void switchDocViewChange(int newValue);
    void PPTSupportFlashChange(int newValue);
    void shareDocChange(int newValue);
    void switchDocORWhiteChange(int newValue);
    void isNoteChange(int newValue);
    void saveDocORWhiteChange(int newValue);
    void joinCloseVideoChange(int newValue);
    void alwayshowNameChange(int newValue);
    void outputDeviceChange(QString deviceName);
    void inputDeviceChange(QString deviceName);
    void usingImageChange(int newValue);
    void autoVideoQualityChange(int newValue);
    void inputVolumeChange(int newValue);
    void outputVolumeChange(int newValue);
    void autoMicrophoneChange(int newValue);

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void setDisableMicroChange(int newValue);
    void setStartOutputAudioChange(int newValue);
    void setSwitchDocViewChange(int newValue);
    void setPPTSupportFlashChange(int newValue);
    void setShareDocChange(int newValue);
    void setSwitchDocORWhiteChange(int newValue);
    void setIsNoteChange(int newValue);
    void setSaveDocORWhiteChange(int newValue);
    void setJoincloseVidioChange(int newValue);
    void setAlwayshowNameChange(int newValue);
    void setOutputDeviceName(QString deviceName);
    void setInputDeviceName(QString deviceName);
    void setUsingImageChange(int newValue);
    void setAutoVideoQualityChange(int newValue);
    void setInputVolumeChange(int newValue);
    void setOutputVolumeChange(int newValue);
    void setAutoMicrophoneChange(int newValue);
    void on_aboutSet_clicked();
    void on_documentSet_clicked();
    void on_videoSet_clicked();
    void on_audioSet_clicked();

private:
    void showPage(QDialog* page, int height, const QString& title, const QString& button);

    std::unique_ptr<Ui_SetDialog> ui;
    aboutDialog* m_about;
    DocDialog* m_document;
    VideoDialog* m_video;
    audioDialog* m_audio;
};

#endif  // SETDIALOG_H
