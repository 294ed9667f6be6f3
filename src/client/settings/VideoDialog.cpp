/*
 * Connects the form to the shared camera holder and to the stored settings. A change in the camera
 * list refills the chooser; the chooser's own index signal then opens the selected camera through
 * the holder. Ticking an option stores its state first and then emits a signal with it. The slots
 * are already connected when setupUi returns, so filling and loading in the constructor runs them
 * too.
 */
#include "client/settings/VideoDialog.h"

#include "client/mainwindow/MyselfVideoHolder.h"
#include "client/settings/SettingsOption.h"
#include "client/settings/Ui_VideoDialog.h"
#include "client/video/MyselfVideoPanel.h"

namespace {
// The holder is created on first use and then shared through the static pointer. Like the rest of
// the page this belongs to the GUI thread, since nothing guards the creation.
MyselfVideoHolder* Holder() {
    if (!MyselfVideoHolder::_self) MyselfVideoHolder::_self = new MyselfVideoHolder;
    return MyselfVideoHolder::_self;
}
}  // namespace

VideoDialog::VideoDialog(QWidget* parent) : QDialog(parent), ui(new Ui_VideoDialog) {
    ui->setupUi(this);
    SettingsOption::FitTexts(this);
    // These flags contain no window type, so with a parent the dialog becomes a widget inside it
    // instead of a window of its own.
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    hide();
    connect(Holder(), &MyselfVideoHolder::cameraUpdate, this, &VideoDialog::onCameraUpdate);
    m_preview = new MyselfVideoPanel(0, 0, ui->openGLWidget);
    m_preview->resize(400, 224);
    ui->label->show();
    onCameraUpdate();
    SettingsOption::LoadCheckBox(ui->usingImage, "usingImage");
    SettingsOption::LoadCheckBox(ui->joinCloseVideo, "joinCloseVideo");
    SettingsOption::LoadCheckBox(ui->alwayshowName, "alwayshowName");
    // The option is not offered, but its stored state is still loaded and announced.
    ui->autoVideoQuality->hide();
    SettingsOption::LoadCheckBox(ui->autoVideoQuality, "autoVideoQuality");
}

// Defined here, where the form's type is complete; the header only declares it, and unique_ptr
// needs the full type to delete it.
VideoDialog::~VideoDialog() = default;

void VideoDialog::on_usingImage_stateChanged(int state) {
    SettingsOption::StoreCheckState("usingImage", state);
    emit usingImageChange(state);
}

void VideoDialog::on_joinCloseVideo_stateChanged(int state) {
    SettingsOption::StoreCheckState("joinCloseVideo", state);
    emit joinCloseVideoChange(state);
}

void VideoDialog::on_alwayshowName_stateChanged(int state) {
    SettingsOption::StoreCheckState("alwayshowName", state);
    emit alwayshowNameChange(state);
}

void VideoDialog::on_autoVideoQuality_stateChanged(int state) {
    SettingsOption::StoreCheckState("autoVideoQuality", state);
    emit autoVideoQualityChange(state);
}

void VideoDialog::onCameraUpdate() {
    // Emptying a filled list signals index -1, which the index slot ignores.
    ui->comCamera->clear();
    const QStringList cameras = Holder()->cameras;
    // Without a camera the chooser says so, as the preview under it does, and offers nothing.
    ui->comCamera->setEnabled(!cameras.isEmpty());
    if (cameras.isEmpty()) {
        ui->comCamera->addItem(QString::fromUtf8(MyselfVideoPanel::kNoCamera));
        ui->label->show();
        return;
    }
    ui->label->hide();
    // The first item added to an empty combo box becomes current by itself, which already runs the
    // index slot and opens that camera if it is not the current one.
    for (const QString& camera : cameras) ui->comCamera->addItem(camera);
    ui->comCamera->setCurrentIndex(0);
}

void VideoDialog::on_comCamera_currentIndexChanged(int index) {
    // The disabled state marks the "no camera" line: it is set before that line is added, so its
    // text is not taken for a camera's name.
    if (index < 0 || !ui->comCamera->isEnabled()) return;
    const QString camera = ui->comCamera->itemText(index);
    MyselfVideoHolder* holder = Holder();
    // Refilling the list selects an entry again; this check keeps a camera that is already running
    // from being closed and reopened.
    if (camera == holder->currentCamera()) return;
    holder->close();
    holder->open(camera);
}
