#ifndef CAMERASCANER_H
#define CAMERASCANER_H

#include <QObject>

// Reports the cameras found or gone since its last scan, one signal per camera. It knows no way
// of listing cameras yet, so a scan finds none. GUI thread only.
class CameraScaner : public QObject {
    Q_OBJECT

public:
    explicit CameraScaner(QObject* parent);

signals:
    void newCamera(QString name, QString description);
    void removeCamera(QString name, QString description);

public slots:
    void onTimeout();
};

#endif  // CAMERASCANER_H
