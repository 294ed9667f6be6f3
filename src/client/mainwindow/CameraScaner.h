#ifndef CAMERASCANER_H
#define CAMERASCANER_H

#include <QList>
#include <QObject>
#include <string>
#include <vector>

// One device as the scanner knows it; two are the same device when their descriptions are equal.
struct CameraInfo {
    std::string device_name;
    std::string description;
};

// Finds the machine's cameras and microphones and reports what changed since its last scan, one
// signal per device, additions before removals. A new scanner knows nothing, so its first scan
// reports every device present. GUI thread only; its signals go out during the scan.
class CameraScaner : public QObject {
    Q_OBJECT

public:
    enum DeviceType { Camera = 0, Microphone = 1 };

    explicit CameraScaner(QObject* parent);

    // Emits the differences between found and known, then makes known a copy of found.
    void updateDevice(const std::vector<CameraInfo>& found, QList<CameraInfo>& known,
                      DeviceType type);
    int toDeviceIndex(const QString& name) const;
    QString getDefaultDevice() const;
    QString getDescription(const QString& name) const;

signals:
    void newCamera(QString device_name, QString description);
    void removeCamera(QString device_name, QString description);
    void newMicrophone(QString device_name, QString description);
    void removeMicrophone(QString device_name, QString description);

public slots:
    void onTimeout();

private:
    QList<CameraInfo> m_knownCameras;
    QList<CameraInfo> m_knownMicrophones;
};

#endif  // CAMERASCANER_H
