#include "client/mainwindow/CameraScaner.h"

#include <QAudioDeviceInfo>
#include <QMetaMethod>
#include <algorithm>

#include "client/video/CameraDevices.h"

namespace {
bool SameDevice(const CameraInfo& a, const CameraInfo& b) { return a.description == b.description; }

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }
}  // namespace

CameraScaner::CameraScaner(QObject* parent) : QObject(parent) {}

void CameraScaner::onTimeout() {
    std::vector<CameraInfo> cameras;
    for (const CameraDevices::Device& device : CameraDevices::available())
        cameras.push_back({device.deviceName.toStdString(), device.description.toStdString()});
    updateDevice(cameras, m_knownCameras, Camera);
    // Asking the machine for its microphones can take long without a sound server; when nobody
    // listens to the microphone reports there is nothing to learn.
    if (!isSignalConnected(QMetaMethod::fromSignal(&CameraScaner::newMicrophone)) &&
        !isSignalConnected(QMetaMethod::fromSignal(&CameraScaner::removeMicrophone)))
        return;
    std::vector<CameraInfo> microphones;
    for (const QAudioDeviceInfo& info : QAudioDeviceInfo::availableDevices(QAudio::AudioInput))
        microphones.push_back({info.deviceName().toStdString(), info.deviceName().toStdString()});
    updateDevice(microphones, m_knownMicrophones, Microphone);
}

void CameraScaner::updateDevice(const std::vector<CameraInfo>& found, QList<CameraInfo>& known,
                                DeviceType type) {
    for (const CameraInfo& device : found) {
        const bool isKnown = std::any_of(
            known.begin(), known.end(), [&](const CameraInfo& k) { return SameDevice(k, device); });
        if (isKnown) continue;
        if (type == Camera)
            emit newCamera(Text(device.device_name), Text(device.description));
        else
            emit newMicrophone(Text(device.device_name), Text(device.description));
    }
    for (const CameraInfo& device : known) {
        const bool present = std::any_of(
            found.begin(), found.end(), [&](const CameraInfo& f) { return SameDevice(f, device); });
        if (present) continue;
        if (type == Camera)
            emit removeCamera(Text(device.device_name), Text(device.description));
        else
            emit removeMicrophone(Text(device.device_name), Text(device.description));
    }
    known = QList<CameraInfo>(found.begin(), found.end());
}

int CameraScaner::toDeviceIndex(const QString& name) const {
    for (int i = 0; i < m_knownCameras.size(); ++i)
        if (Text(m_knownCameras[i].device_name) == name) return i;
    return -1;
}

QString CameraScaner::getDefaultDevice() const {
    return m_knownCameras.isEmpty() ? QString() : Text(m_knownCameras.front().device_name);
}

QString CameraScaner::getDescription(const QString& name) const {
    for (const CameraInfo& camera : m_knownCameras)
        if (Text(camera.device_name) == name) return Text(camera.description);
    return QString();
}
