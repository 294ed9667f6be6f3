#include "client/video/CameraDevices.h"

#include <QCameraInfo>
#include <QDebug>
#include <QFileInfo>

#include "client/login/CAppConfig.h"
#include "client/video/FileCameraSource.h"
#include "client/video/QtCameraSource.h"
#include "client/video/Y4mReader.h"

namespace CameraDevices {

const char kFileSetting[] = "cameraFile";

namespace {

QString FileSetting() {
    return g_pAppConfig ? g_pAppConfig->configMap.value(QLatin1String(kFileSetting)) : QString();
}

QString FileDescription(const QString& path) {
    return QStringLiteral("视频文件 %1").arg(QFileInfo(path).fileName());
}

}  // namespace

QList<Device> available() {
    const QString file = FileSetting();
    if (!file.isEmpty()) {
        Y4mReader reader;
        if (!reader.open(file) || reader.nextFrame().isEmpty()) {
            qWarning().noquote() << "file camera:" << file << reader.error();
            return {};
        }
        return {{file, FileDescription(file)}};
    }
    QList<Device> cameras;
    for (const QCameraInfo& info : QCameraInfo::availableCameras())
        cameras.append({info.deviceName(), info.description()});
    return cameras;
}

// The holder names the camera by its device name until the camera list has been shown, and
// by its description after: either finds it.
std::unique_ptr<CameraSource> makeSource(const QString& name) {
    const QString file = FileSetting();
    if (!file.isEmpty() && (name == FileDescription(file) || name == file))
        return std::unique_ptr<CameraSource>(new FileCameraSource(file));
    QCameraInfo chosen{QByteArray()};
    for (const QCameraInfo& info : QCameraInfo::availableCameras()) {
        if (info.description() == name || info.deviceName() == name) {
            chosen = info;
            break;
        }
    }
    return std::unique_ptr<CameraSource>(new QtCameraSource(chosen));
}

}  // namespace CameraDevices
