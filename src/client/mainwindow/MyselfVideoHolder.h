#ifndef MYSELF_VIDEO_HOLDER_H
#define MYSELF_VIDEO_HOLDER_H

#include <QObject>
#include <QString>
#include <functional>
#include <list>
#include <mutex>
#include <utility>

class CUserInfo;

// The local-video holder, one for the process, made by the program entry and never deleted.
// It keeps the local picture's size and the preview delegates of the local tiles; the camera
// capture that feeds them is still to come. Lives on the GUI thread; the delegates are called on
// the camera's read thread.
class MyselfVideoHolder : public QObject {
    Q_OBJECT

public:
    using Delegate = std::function<void(const unsigned char* data, unsigned int length)>;

    MyselfVideoHolder();

    bool open(const QString& name);
    bool open(const QString& name, int width, int height);
    void close();

    void addLocalDelegate(const void* owner, Delegate delegate);
    // Removes the first delegate of the owner.
    void removeLocalDelegate(const void* owner);
    // Hands one local RGB picture to every preview delegate, in the order they were added.
    void showLocal(const unsigned char* data, unsigned int length, int width, int height);

    static MyselfVideoHolder* _self;

    int width = 320;
    int height = 240;
    bool opened = false;
    bool disabled = false;  // start without video: open() does nothing while set
    bool enrolled = false;
    CUserInfo* userInfo = nullptr;

signals:
    void resolutionChanged(int width, int height);

public slots:
    void onEnrollCompleted();
    void onAutosetMyvideo(int state);
    void onDisableDevice(int state);
    void onMirrorMyvideo(int state);
    void onNewCamera(QString id, QString name);
    void onRemoveCamera(QString id, QString name);

private:
    std::mutex m_delegatesMutex;
    std::list<std::pair<const void*, Delegate>> m_delegates;
    int m_lastWidth = 0;
    int m_lastHeight = 0;
};

#endif
