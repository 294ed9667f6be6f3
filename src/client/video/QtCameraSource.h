#ifndef QTCAMERASOURCE_H
#define QTCAMERASOURCE_H

#include <QCameraInfo>
#include <memory>

#include "client/video/CameraSource.h"

class QCamera;
class CameraSurface;

// The machine's camera through Qt Multimedia. Its pictures are taken from a video surface set
// as the camera's viewfinder, which every Qt camera backend feeds (a probe on a hidden
// viewfinder gets nothing from some). GUI thread only.
class QtCameraSource : public CameraSource {
    Q_OBJECT

public:
    explicit QtCameraSource(const QCameraInfo& info);
    ~QtCameraSource() override;

    void start() override;
    void stop() override;

private:
    QCameraInfo m_info;
    std::unique_ptr<CameraSurface> m_surface;
    std::unique_ptr<QCamera> m_camera;
};

#endif  // QTCAMERASOURCE_H
