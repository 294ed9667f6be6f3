#ifndef AUDIODIALOG_H
#define AUDIODIALOG_H

#include <QAudio>
#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QDialog>
#include <QFile>
#include <QStringList>
#include <memory>

class QAudioInput;
class QAudioOutput;
class QTimer;
class Ui_audioDialog;

// The settings window's audio page: the voice engine's speakers and microphones and their
// volumes, and two local tests through the machine's own audio devices: the speaker test plays
// the program's test sound, the microphone test records into a private file and plays it back.
// GUI thread only.
class audioDialog : public QDialog {
    Q_OBJECT

public:
    explicit audioDialog(QWidget* parent);
    ~audioDialog() override;

    // Ends a speaker test and a playback; a recording goes on.
    void stopOutputAndInput();
    Ui_audioDialog* form() const { return ui.get(); }
    // Where the microphone test records: a file of this user's in a folder only they may enter.
    static QString RecordingPath();

signals:
    void disableMicroChange(int newValue);
    void startOutputAudioChange(int newValue);
    void outputDeviceChange(QString deviceName);
    void inputDeviceChange(QString deviceName);
    void outputVolumeChange(int newValue);
    void inputVolumeChange(int newValue);
    void autoMicrophoneChange(int newValue);

private slots:
    void on_btnTestAudio_clicked();
    void on_OutputVolume_valueChanged(int value);
    void on_InputVolume_valueChanged(int value);
    void on_autoMicrophone_stateChanged(int state);
    void on_StartOutputAudio_stateChanged(int state);
    void on_DisableMicro_stateChanged(int state);
    void on_LoudSpeakerList_currentIndexChanged(int index);
    void on_MicroList_currentIndexChanged(int index);
    void TestOutputStateChanged(QAudio::State newState);
    void handleInStateChanged(QAudio::State newState);
    void handleOutStateChanged(QAudio::State newState);
    void on_btnInputTest_clicked();
    void systimer();
    void systimerInput();

private:
    void selectFormat();
    void updateInputDevices();
    void updateOutputDevices();
    void endSpeakerTest();
    void endPlayback();
    void showLevel(QFile& file, class QProgressBar* bar);
    static QAudioDeviceInfo Chosen(QAudio::Mode mode, const QStringList& choices);

    std::unique_ptr<Ui_audioDialog> ui;
    QAudioOutput* m_testOutput = nullptr;
    QFile m_testSound;
    QFile m_levelSound;
    QFile m_recording;
    QAudioInput* m_recorder = nullptr;
    QAudioOutput* m_playback = nullptr;
    // The speakers and microphones chosen on the page, in order; the last one the machine has
    // is the local tests' device, else its default one. Resolved only when a test needs it: the
    // machine's audio devices can take seconds to answer, which a join must not wait for.
    QStringList m_outputChoices;
    QStringList m_inputChoices;
    QAudioFormat m_format;
    QTimer* m_outputLevelTimer;
    QTimer* m_inputLevelTimer;
};

#endif  // AUDIODIALOG_H
