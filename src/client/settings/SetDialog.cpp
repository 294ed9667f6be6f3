#include "client/settings/SetDialog.h"

#include <QCloseEvent>
#include <QDebug>

#include "client/login/CAppConfig.h"
#include "client/settings/DocDialog.h"
#include "client/settings/Ui_SetDialog.h"
#include "client/settings/VideoDialog.h"
#include "client/settings/aboutDialog.h"
#include "client/settings/audioDialog.h"

namespace {
const QString kSkin = QStringLiteral(":/src/skin/set/");

void Relay(const char* slot, const QVariant& value) {
    qDebug().noquote()
        << QStringLiteral("SetDialog::%1 : %2").arg(QLatin1String(slot), value.toString());
}
}  // namespace

SetDialog::SetDialog(QWidget* parent)
    : QDialog(parent),
      ui(new Ui_SetDialog),
      m_about(nullptr),
      m_document(nullptr),
      m_video(nullptr),
      m_audio(nullptr) {
    ui->setupUi(this);
    m_about = new aboutDialog(this);
    m_document = new DocDialog(this);
    m_video = new VideoDialog(this);
    m_audio = new audioDialog(this);

    connect(m_document, &DocDialog::switchDocViewChange, this, &SetDialog::setSwitchDocViewChange);
    connect(m_document, &DocDialog::PPTSupportFlashChange, this,
            &SetDialog::setPPTSupportFlashChange);
    connect(m_video, &VideoDialog::joinCloseVideoChange, this, &SetDialog::setJoincloseVidioChange);
    connect(m_video, &VideoDialog::alwayshowNameChange, this, &SetDialog::setAlwayshowNameChange);
    connect(m_video, &VideoDialog::usingImageChange, this, &SetDialog::setUsingImageChange);
    connect(m_video, &VideoDialog::autoVideoQualityChange, this,
            &SetDialog::setAutoVideoQualityChange);
    connect(m_audio, &audioDialog::disableMicroChange, this, &SetDialog::setDisableMicroChange);
    connect(m_audio, &audioDialog::startOutputAudioChange, this,
            &SetDialog::setStartOutputAudioChange);
    connect(m_audio, &audioDialog::outputDeviceChange, this, &SetDialog::setOutputDeviceName);
    connect(m_audio, &audioDialog::inputDeviceChange, this, &SetDialog::setInputDeviceName);
    connect(m_audio, &audioDialog::outputVolumeChange, this, &SetDialog::setOutputVolumeChange);
    connect(m_audio, &audioDialog::inputVolumeChange, this, &SetDialog::setInputVolumeChange);
    connect(m_audio, &audioDialog::autoMicrophoneChange, this, &SetDialog::setAutoMicrophoneChange);

    ui->audioSet->raise();
    ui->aboutSet->raise();
    ui->documentSet->raise();
    ui->limitSet->setEnabled(true);
    ui->limitSet->hide();
    ui->recordSet->setEnabled(true);
    ui->recordSet->hide();
    ui->videoSet->raise();
    ui->audioSet->setToolTip(QStringLiteral("音频"));
    ui->aboutSet->setToolTip(QStringLiteral("关于"));
    ui->documentSet->setToolTip(QStringLiteral("文档"));
    ui->videoSet->setToolTip(QStringLiteral("视频"));
    showPage(m_audio, 550, QStringLiteral("音频"), QStringLiteral("audioSet"));
}

SetDialog::~SetDialog() = default;

void SetDialog::showPage(QDialog* page, int height, const QString& title, const QString& button) {
    for (QDialog* other : {static_cast<QDialog*>(m_about), static_cast<QDialog*>(m_document),
                           static_cast<QDialog*>(m_video), static_cast<QDialog*>(m_audio)})
        if (other != page) other->hide();
    page->show();
    page->move(0, 60);
    setFixedSize(600, height);
    setWindowTitle(title);
    setBtnIcon(button);
}

void SetDialog::on_audioSet_clicked() {
    showPage(m_audio, 550, QStringLiteral("音频"), QStringLiteral("audioSet"));
}

void SetDialog::on_videoSet_clicked() {
    showPage(m_video, 450, QStringLiteral("视频"), QStringLiteral("videoSet"));
}

void SetDialog::on_documentSet_clicked() {
    showPage(m_document, 270, QStringLiteral("文档"), QStringLiteral("documentSet"));
}

void SetDialog::on_aboutSet_clicked() {
    showPage(m_about, 270, QStringLiteral("关于"), QStringLiteral("aboutSet"));
}

void SetDialog::setBtnIcon(QString name) {
    struct Row {
        const char* name;
        QPushButton* button;
        const char* stem;
    };
    const Row rows[] = {{"audioSet", ui->audioSet, "audio"},
                        {"aboutSet", ui->aboutSet, "about"},
                        {"documentSet", ui->documentSet, "document"},
                        {"recordSet", ui->recordSet, "record"},
                        {"videoSet", ui->videoSet, "video"}};
    bool known = false;
    for (const Row& row : rows) known = known || name == QLatin1String(row.name);
    if (!known) return;
    for (const Row& row : rows) {
        const char* state = name == QLatin1String(row.name) ? "on" : "off";
        row.button->setIcon(QIcon(kSkin + row.stem + state + ".png"));
    }
}

void SetDialog::closeEvent(QCloseEvent* event) {
    m_audio->stopOutputAndInput();
    if (g_pAppConfig) g_pAppConfig->WriteConfig();
    event->accept();
}

void SetDialog::setDisableMicroChange(int newValue) {
    Relay("setDisableMicroChange", newValue);
    emit disableMicroChange(newValue);
}
void SetDialog::setStartOutputAudioChange(int newValue) {
    Relay("setStartOutputAudioChange", newValue);
    emit startOutputAudioChange(newValue);
}
void SetDialog::setSwitchDocViewChange(int newValue) {
    Relay("setSwitchDocViewChange", newValue);
    emit switchDocViewChange(newValue);
}
void SetDialog::setPPTSupportFlashChange(int newValue) {
    Relay("setPPTSupportFlashChange", newValue);
    emit PPTSupportFlashChange(newValue);
}
void SetDialog::setShareDocChange(int newValue) {
    Relay("setShareDocChange", newValue);
    emit shareDocChange(newValue);
}
void SetDialog::setSwitchDocORWhiteChange(int newValue) {
    Relay("setSwitchDocORWhiteChange", newValue);
    emit switchDocORWhiteChange(newValue);
}
void SetDialog::setIsNoteChange(int newValue) {
    Relay("setIsNoteChange", newValue);
    emit isNoteChange(newValue);
}
void SetDialog::setSaveDocORWhiteChange(int newValue) {
    Relay("setSaveDocORWhiteChange", newValue);
    emit saveDocORWhiteChange(newValue);
}
void SetDialog::setJoincloseVidioChange(int newValue) {
    Relay("setJoincloseVidioChange", newValue);
    emit joinCloseVideoChange(newValue);
}
void SetDialog::setAlwayshowNameChange(int newValue) {
    Relay("setAlwayshowNameChange", newValue);
    emit alwayshowNameChange(newValue);
}
void SetDialog::setOutputDeviceName(QString deviceName) {
    Relay("setOutputDeviceName", deviceName);
    emit outputDeviceChange(deviceName);
}
void SetDialog::setInputDeviceName(QString deviceName) {
    Relay("setInputDeviceName", deviceName);
    emit inputDeviceChange(deviceName);
}
void SetDialog::setUsingImageChange(int newValue) {
    Relay("setUsingImageChange", newValue);
    emit usingImageChange(newValue);
}
void SetDialog::setAutoVideoQualityChange(int newValue) {
    Relay("setAutoVideoQualityChange", newValue);
    emit autoVideoQualityChange(newValue);
}
void SetDialog::setInputVolumeChange(int newValue) {
    Relay("setInputVolumeChange", newValue);
    emit inputVolumeChange(newValue);
}
void SetDialog::setOutputVolumeChange(int newValue) {
    Relay("setOutputVolumeChange", newValue);
    emit outputVolumeChange(newValue);
}
void SetDialog::setAutoMicrophoneChange(int newValue) {
    Relay("setAutoMicrophoneChange", newValue);
    emit autoMicrophoneChange(newValue);
}
