#ifndef FILECAMERASOURCE_H
#define FILECAMERASOURCE_H

#include <QElapsedTimer>
#include <QTimer>

#include "client/video/CameraSource.h"
#include "client/video/Y4mReader.h"

// A camera that plays a Y4M file in a loop at the file's own frame rate, for tests and
// demonstrations: its pictures go the way a real camera's go, as 4:2:0 frames. A file that
// cannot be read delivers nothing and says why once in the log. GUI thread only.
class FileCameraSource : public CameraSource {
    Q_OBJECT

public:
    explicit FileCameraSource(const QString& path);

    void start() override;
    void stop() override;

private:
    void deliverNext();
    void scheduleNext();

    QString m_path;
    Y4mReader m_reader;
    QTimer m_timer;
    // Pictures are due at multiples of the frame period from the start, so the rate holds
    // however late a single tick comes.
    QElapsedTimer m_clock;
    qint64 m_delivered = 0;
};

#endif  // FILECAMERASOURCE_H
