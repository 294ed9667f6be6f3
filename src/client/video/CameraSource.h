#ifndef CAMERASOURCE_H
#define CAMERASOURCE_H

#include <QObject>
#include <QVideoFrame>

// Where the camera's raw pictures come from: the machine's camera through Qt Multimedia, or a
// test's frame source. Lives on the GUI thread and delivers there.
class CameraSource : public QObject {
    Q_OBJECT

public:
    ~CameraSource() override = default;
    virtual void start() = 0;
    virtual void stop() = 0;

signals:
    void frameArrived(const QVideoFrame& frame);
};

#endif  // CAMERASOURCE_H
