#ifndef CAMERADEVICES_H
#define CAMERADEVICES_H

#include <QList>
#include <QString>
#include <memory>

class CameraSource;

// The cameras the client can open. The machine's, through Qt Multimedia, unless the setting
// "cameraFile" names a Y4M file: then that file, played as a camera, is the only one (for tests
// and demonstrations, as the voice engine has its file device). GUI thread only.
namespace CameraDevices {

struct Device {
    QString deviceName;
    QString description;
};

// The settings key that names the file camera.
extern const char kFileSetting[];

// The cameras present now, in the order to offer them; a file camera whose file holds no
// picture the camera can play is left out, and the log says why.
QList<Device> available();
// A source for the camera of that description or device name; one that matches nothing
// delivers nothing.
std::unique_ptr<CameraSource> makeSource(const QString& name);

}  // namespace CameraDevices

#endif  // CAMERADEVICES_H
