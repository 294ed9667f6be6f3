#ifndef MYSELF_VIDEO_HOLDER_H
#define MYSELF_VIDEO_HOLDER_H

#include <QObject>
#include <QString>

// The local-video holder, one for the process, made by the program entry and never deleted.
// Until the camera capture exists it keeps the slots its users connect to and does nothing.
// Lives on the GUI thread.
class MyselfVideoHolder : public QObject {
    Q_OBJECT

public:
    MyselfVideoHolder();

    void close();

    static MyselfVideoHolder* _self;

public slots:
    void onEnrollCompleted();
    void onAutosetMyvideo(int state);
    void onDisableDevice(int state);
    void onMirrorMyvideo(int state);
    void onNewCamera(QString id, QString name);
    void onRemoveCamera(QString id, QString name);
};

#endif
