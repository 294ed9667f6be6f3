/*
 * Runs the audio page: device lists and volumes that are passed to the conference engine, and two
 * local tests played and recorded through Qt. The speaker test plays a built-in sound; the
 * microphone test records to a file and then plays it back. The buttons' texts hold the state of
 * the tests, so each step must set the text that the next click expects. The three sound paths
 * share m_format, and two 100 ms timers drive the level bars. Tests end by stopping the device
 * first and closing its file afterwards, since the device works on the open file.
 */
#include "client/settings/audioDialog.h"

#include <QAudioInput>
#include <QAudioOutput>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTimer>
#include <cstdlib>
#include <cstring>

#include "client/settings/SettingsOption.h"
#include "client/settings/Ui_audioDialog.h"
#include "h/SDKInterfaces/interfaces.h"

namespace {
const char* const kNoOutputFormat = "Raw audio format not supported by backend, cannot play audio.";
const char* const kNearestInputFormat = "Default format not supported, trying to use the nearest.";
// The engine's volumes run from 0 to 255; the sliders from 0 to 100.
int EngineVolume(int value) { return static_cast<int>(value * 2.55); }

// May be null; the callers in this file check it before use and then skip the engine call.
IAudio* Audio() { return ConfComponents().getAudio(); }
}  // namespace

// RecordingPath runs in the initialiser list, before the members after m_recording exist, so it
// must not use them.
audioDialog::audioDialog(QWidget* parent)
    : QDialog(parent),
      ui(new Ui_audioDialog),
      m_testSound(":/src/res/wave_cn.pcm"),
      m_levelSound(":/src/res/wave_cn_level.pcm"),
      m_recording(RecordingPath()),
      m_outputLevelTimer(new QTimer(this)),
      m_inputLevelTimer(new QTimer(this)) {
    ui->setupUi(this);
    SettingsOption::FitTexts(this);
    ui->prompt->hide();
    // No window type is among the flags, so with a parent the page is embedded in it. The hide
    // that follows keeps it from appearing together with the parent.
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    hide();
    connect(m_outputLevelTimer, &QTimer::timeout, this, &audioDialog::systimer);
    connect(m_inputLevelTimer, &QTimer::timeout, this, &audioDialog::systimerInput);
    selectFormat();
    // Adding the first entry makes it current and runs the list's slot, so filling the lists also
    // hands device 0 to the engine and records its name as the first choice.
    updateInputDevices();
    updateOutputDevices();
    // The slider already stands at 50, so a stored value other than that changes it and runs the
    // slot, which passes the volume on to the engine.
    SettingsOption::LoadSlider(ui->OutputVolume, "OutputVolume", 50);
    SettingsOption::LoadSlider(ui->InputVolume, "InputVolume", 50);
    // The three hidden options can't be clicked, yet their stored states are loaded and their
    // slots run as for visible boxes.
    ui->autoMicrophone->hide();
    SettingsOption::LoadCheckBox(ui->autoMicrophone, "autoMicrophone");
    ui->StartOutputAudio->hide();
    SettingsOption::LoadCheckBox(ui->StartOutputAudio, "StartOutputAudio");
    ui->DisableMicro->hide();
    SettingsOption::LoadCheckBox(ui->DisableMicro, "DisableMicro");
}

// The recording is the user's voice: it goes with the page.
audioDialog::~audioDialog() {
    // Both calls touch the form's buttons, so they belong in the destructor's body, while the form
    // still exists.
    endSpeakerTest();
    endPlayback();
    if (m_recorder) {
        m_recorder->stop();
        // The recorder was created without a parent, so nobody else deletes it. It is stopped
        // first because it writes into m_recording, which is closed below.
        delete m_recorder;
        m_recorder = nullptr;
    }
    m_outputLevelTimer->stop();
    m_inputLevelTimer->stop();
    m_testSound.close();
    m_levelSound.close();
    m_recording.close();
    QFile::remove(m_recording.fileName());
}

// Prefers the user's runtime folder and falls back to the cache folder on systems that report
// none. The folder is limited to its owner; the execute right is needed to enter it.
QString audioDialog::RecordingPath() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString folder = base + QStringLiteral("/brenvik");
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder + QStringLiteral("/testinput.raw");
}

// 16-bit mono at 16000 samples a second, which is 32000 bytes per second. The sounds are handled
// as raw bytes, so nothing in the stream would reveal a wrong format except the way it sounds.
void audioDialog::selectFormat() {
    m_format.setCodec("audio/pcm");
    m_format.setSampleRate(16000);
    m_format.setChannelCount(1);
    m_format.setSampleSize(16);
    m_format.setByteOrder(QAudioFormat::LittleEndian);
    m_format.setSampleType(QAudioFormat::SignedInt);
}

// Row i must stay device i, because the list's slot passes the row to the engine as the device
// number. Don't sort, filter or insert rows here. Without an engine, or when the count can't be
// had, the list stays empty.
void audioDialog::updateInputDevices() {
    ui->MicroList->clear();
    IAudio* audio = Audio();
    int count = 0;
    if (!audio || !audio->GetRecordDeviceNum(count)) return;
    for (int i = 0; i < count; ++i) {
        char name[128] = {};
        audio->GetRecordDeviceName(i, name);
        // strnlen stops at the buffer's 128 bytes, so a name that fills it without a closing zero
        // is not read past the end.
        ui->MicroList->addItem(QString::fromUtf8(name, int(strnlen(name, sizeof name))));
    }
}

// Follows the same rule as the input list: the row is the engine's device number.
void audioDialog::updateOutputDevices() {
    ui->LoudSpeakerList->clear();
    IAudio* audio = Audio();
    int count = 0;
    if (!audio || !audio->GetPlayoutDeviceNum(count)) return;
    for (int i = 0; i < count; ++i) {
        char name[128] = {};
        audio->GetPlayoutDeviceName(i, name);
        ui->LoudSpeakerList->addItem(QString::fromUtf8(name, int(strnlen(name, sizeof name))));
    }
}

// Finds the Qt device for the user's choices, which are names in the order they were picked,
// newest last. It walks back to the latest name that Qt knows too: with choices A, B and only A
// present, it returns A. If no name matches, or nothing was chosen, it returns the system's
// default device. Among devices of the same name the last one listed wins.
QAudioDeviceInfo audioDialog::Chosen(QAudio::Mode mode, const QStringList& choices) {
    const QList<QAudioDeviceInfo> devices = QAudioDeviceInfo::availableDevices(mode);
    for (auto choice = choices.crbegin(); choice != choices.crend(); ++choice) {
        for (auto device = devices.crbegin(); device != devices.crend(); ++device)
            if (device->deviceName() == *choice) return *device;
    }
    return mode == QAudio::AudioOutput ? QAudioDeviceInfo::defaultOutputDevice()
                                       : QAudioDeviceInfo::defaultInputDevice();
}

void audioDialog::on_LoudSpeakerList_currentIndexChanged(int index) {
    // Index -1 comes when the list is cleared; it names no device and must not enter the choices.
    if (index < 0) return;
    m_outputChoices.append(ui->LoudSpeakerList->itemText(index));
    if (m_testOutput) {
        m_testOutput->stop();
        if (!Chosen(QAudio::AudioOutput, m_outputChoices).isFormatSupported(m_format)) {
            qDebug() << kNoOutputFormat;
            return;
        }
        // A running test starts over from the beginning of the sound after a switch.
        m_testSound.seek(0);
        m_testOutput->start(&m_testSound);
    }
    if (IAudio* audio = Audio()) audio->SetPlayoutDevice(index);
}

void audioDialog::on_MicroList_currentIndexChanged(int index) {
    if (index < 0) return;
    m_inputChoices.append(ui->MicroList->itemText(index));
    if (m_recorder) {
        m_recorder->stop();
        const QAudioDeviceInfo input = Chosen(QAudio::AudioInput, m_inputChoices);
        if (!input.isFormatSupported(m_format)) {
            qDebug() << kNearestInputFormat;
            m_format = input.nearestFormat(m_format);
        }
        m_recorder->start(&m_recording);
    }
    if (IAudio* audio = Audio()) audio->SetRecordDevice(index);
}

void audioDialog::on_OutputVolume_valueChanged(int value) {
    SettingsOption::StoreValue("OutputVolume", value);
    // Qt takes a volume from 0.0 to 1.0, the engine its own scale: a slider at 50 gives 0.5 here
    // and 127 there, as 127.5 is cut off. The divisor must be a floating number, or values below
    // 100 would become 0.
    if (m_testOutput) m_testOutput->setVolume(value / 100.0);
    if (IAudio* audio = Audio()) audio->SetPlayoutVolume(EngineVolume(value));
}

void audioDialog::on_InputVolume_valueChanged(int value) {
    SettingsOption::StoreValue("InputVolume", value);
    // Reaches a recording in progress; a later one reads the slider when it starts.
    if (m_recorder) m_recorder->setVolume(value / 100.0);
    if (IAudio* audio = Audio()) audio->SetRecordVolume(EngineVolume(value));
}

void audioDialog::on_autoMicrophone_stateChanged(int state) {
    // Stored before it is announced, so a receiver that looks the setting up already finds the new
    // state.
    SettingsOption::StoreCheckState("autoMicrophone", state);
    emit autoMicrophoneChange(state);
}

void audioDialog::on_StartOutputAudio_stateChanged(int state) {
    SettingsOption::StoreCheckState("StartOutputAudio", state);
    emit startOutputAudioChange(state);
}

void audioDialog::on_DisableMicro_stateChanged(int state) {
    SettingsOption::StoreCheckState("DisableMicro", state);
    emit disableMicroChange(state);
}

// A click either starts or stops the test, depending on the button's present text. A test that
// runs to its end gets back to the starting text through TestOutputStateChanged.
void audioDialog::on_btnTestAudio_clicked() {
    const QString text = ui->btnTestAudio->text();
    if (text == QStringLiteral("检测")) {
        ui->prompt->show();
        m_testSound.open(QIODevice::ReadOnly);
        m_levelSound.open(QIODevice::ReadOnly);
        if (!Chosen(QAudio::AudioOutput, m_outputChoices).isFormatSupported(m_format)) {
            qDebug() << kNoOutputFormat;
            return;
        }
        m_testOutput = new QAudioOutput(QAudioDeviceInfo::defaultOutputDevice(), m_format, this);
        m_testOutput->setVolume(ui->OutputVolume->value() / 100.0);
        // Connected before the start, so that the first state changes are seen as well.
        connect(m_testOutput, &QAudioOutput::stateChanged, this,
                &audioDialog::TestOutputStateChanged);
        m_testOutput->start(&m_testSound);
        m_outputLevelTimer->start(100);
        ui->btnTestAudio->setText(QStringLiteral("停止"));
    } else if (text == QStringLiteral("停止")) {
        ui->prompt->hide();
        endSpeakerTest();
    }
}

// Leaves the prompt as it is.
void audioDialog::endSpeakerTest() {
    // The timer goes first, because its tick reads the file closed on the next line.
    m_outputLevelTimer->stop();
    m_levelSound.close();
    if (m_testOutput) {
        // Stopping reports StoppedState to TestOutputStateChanged while the pointer is still set,
        // so that slot can read the error. It doesn't call back here for that state, so there is
        // no loop.
        m_testOutput->stop();
        // This function can be running inside a signal of this very object, when the sound has
        // ended. Deleting it at once would destroy the sender under its own call; deleteLater
        // waits for the event loop.
        m_testOutput->deleteLater();
        m_testOutput = nullptr;
    }
    // Closed only after the output has stopped reading from it.
    m_testSound.close();
    ui->btnTestAudio->setText(QStringLiteral("检测"));
    ui->OutputGrade->setValue(0);
}

void audioDialog::endPlayback() {
    // With no playback there is nothing to end, and the button's text is left alone, so a
    // recording in progress keeps its state.
    if (!m_playback) return;
    m_playback->stop();
    // Deferred for the same reason as in the speaker test: the idle signal of the playback leads
    // here.
    m_playback->deleteLater();
    m_playback = nullptr;
    m_recording.close();
    ui->btnInputTest->setText(QStringLiteral("开始"));
}

void audioDialog::TestOutputStateChanged(QAudio::State newState) {
    if (newState == QAudio::StoppedState) {
        // The speaker test's own ending also passes through this state, so it is merely logged.
        if (m_testOutput && m_testOutput->error() != QAudio::NoError) qDebug() << "Error handling";
    } else if (newState == QAudio::IdleState) {
        // Idle means that the output has used up the sound; the test then ends as if the user had
        // stopped it.
        qDebug() << "Finished playing (no more data)";
        if (m_testOutput) endSpeakerTest();
    }
}

// The button goes round three steps: 开始 records, 播放 ends the recording and plays it, 停止 ends the
// playback and leads back to 开始. A playback that reaches its end takes the last step by itself.
void audioDialog::on_btnInputTest_clicked() {
    qDebug() << "runPath = " << m_recording.fileName();
    const QString text = ui->btnInputTest->text();
    if (text == QStringLiteral("开始")) {
        m_recording.close();
        // Truncating drops the previous recording. If the file can't be opened, the text stays and
        // the next click tries again.
        if (!m_recording.open(QIODevice::ReadWrite | QIODevice::Truncate)) return;
        // Narrows the new file to its owner before any sound is written to it.
        m_recording.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        const QAudioDeviceInfo input = Chosen(QAudio::AudioInput, m_inputChoices);
        if (!input.isFormatSupported(m_format)) {
            qDebug() << kNearestInputFormat;
            // The changed format is kept in the member, not in a local, because the playback must
            // read the raw file in the format it was recorded in.
            m_format = input.nearestFormat(m_format);
        }
        m_recorder = new QAudioInput(input, m_format);
        m_recorder->setVolume(ui->InputVolume->value() / 100.0);
        connect(m_recorder, &QAudioInput::stateChanged, this, &audioDialog::handleInStateChanged);
        m_recorder->start(&m_recording);
        ui->btnInputTest->setText(QStringLiteral("播放"));
        m_inputLevelTimer->start(100);
    } else if (text == QStringLiteral("播放")) {
        if (m_recorder) {
            // The recorder must be finished before its file is closed and reopened. It can be
            // deleted at once here, since this call comes from the button and not from the
            // recorder's signal.
            m_recorder->stop();
            delete m_recorder;
            m_recorder = nullptr;
        }
        m_inputLevelTimer->stop();
        ui->InputGrade->setValue(0);
        // Closing and reopening puts the position back at the start and leaves the file readable
        // only.
        m_recording.close();
        m_recording.open(QIODevice::ReadOnly);
        const QAudioDeviceInfo output = Chosen(QAudio::AudioOutput, m_outputChoices);
        if (!output.isFormatSupported(m_format)) {
            qDebug() << kNoOutputFormat;
            return;
        }
        m_playback = new QAudioOutput(output, m_format);
        m_playback->setVolume(ui->OutputVolume->value() / 100.0);
        connect(m_playback, &QAudioOutput::stateChanged, this, &audioDialog::handleOutStateChanged);
        m_playback->start(&m_recording);
        ui->btnInputTest->setText(QStringLiteral("停止"));
    } else if (text == QStringLiteral("停止")) {
        endPlayback();
    }
}

void audioDialog::handleInStateChanged(QAudio::State newState) {
    if (newState == QAudio::ActiveState) {
        qDebug() << "Started recording - read from IO device";
    } else if (newState == QAudio::StoppedState) {
        // The recorder's pointer is still set when stop reports this state, because the callers
        // clear it after stopping; that is what allows the error to be read.
        if (m_recorder && m_recorder->error() != QAudio::NoError)
            qDebug() << "Error handling";
        else
            qDebug() << "Finished recording";
    }
}

void audioDialog::handleOutStateChanged(QAudio::State newState) {
    if (newState == QAudio::StoppedState) {
        if (m_playback && m_playback->error() != QAudio::NoError) qDebug() << "Error handling";
    } else if (newState == QAudio::IdleState) {
        // The whole recording has been played. The pointer is cleared and the button made ready
        // for a new recording.
        endPlayback();
    }
}

// The meters follow the sound loosely: 20 of 256 samples, scaled by a random factor.
void audioDialog::showLevel(QFile& file, QProgressBar* bar) {
    // 256 samples are 512 bytes, or 16 ms at 16000 samples a second. The zeros matter: a short or
    // failed read leaves the rest as silence instead of random memory.
    qint16 samples[256] = {};
    file.read(reinterpret_cast<char*>(samples), sizeof samples);
    const QTime now = QTime::currentTime();
    // The clock seeds the generator with the milliseconds passed in the current minute, 0 to
    // 59999, so ticks 100 ms apart get different factors.
    QRandomGenerator random(static_cast<quint32>(now.msec() + 1000 * now.second()));
    const int factor = static_cast<int>(random.generate() % 99) + 1;
    // The factor lies between 1 and 99. A sample of 3000 with factor 50 gives 150000 / 32767, so
    // 4. The loudest, -32768 with 99, gives 99, which fits the bar's range, and the product stays
    // far below an int's limit.
    for (int i = 0; i < 20; ++i) bar->setValue(std::abs(samples[i] * factor) / 32767);
}

void audioDialog::systimer() { showLevel(m_levelSound, ui->OutputGrade); }

void audioDialog::systimerInput() { showLevel(m_recording, ui->InputGrade); }

void audioDialog::stopOutputAndInput() {
    // The text and the pointer must both say that a test is running. If neither does, nothing
    // happens, so the call can be repeated.
    if (ui->btnTestAudio->text() == QStringLiteral("停止") && m_testOutput) endSpeakerTest();
    if (ui->btnInputTest->text() == QStringLiteral("停止") && m_playback) endPlayback();
}
