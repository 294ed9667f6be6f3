#ifndef MYSELF_VIDEO_HOLDER_H
#define MYSELF_VIDEO_HOLDER_H

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "client/video/Camera.h"

class CUserInfo;

// The one owner of the local camera, made by the program entry and never replaced. Every
// picture reaches it twice: as RGB for the preview delegates of the local tiles, and as
// YUV 4:2:0, queued and handed on by a sender thread of its own to the library. It also asks the
// library for the local video channel when the first camera is listed or the last one goes while
// the user is enrolled. GUI thread, but for the camera's read thread (showLocal, sendData) and
// the sender thread.
class MyselfVideoHolder : public QObject {
    Q_OBJECT

public:
    using Delegate = std::function<void(const unsigned char* data, unsigned int length)>;

    // Frames waiting to be sent; a frame that finds more than this many flushes them all.
    static constexpr size_t kMaxQueuedBeforeFlush = 4;

    MyselfVideoHolder();
    ~MyselfVideoHolder() override;

    bool open(const QString& name);
    bool open(const QString& name, int width, int height);
    void close();
    QString currentCamera() const { return current; }

    // The camera's read thread.
    void showLocal(const unsigned char* data, unsigned int length, int width, int height);
    void sendData(const unsigned char* data, unsigned int length, int width, int height);

    void addLocalDelegate(const void* owner, Delegate delegate);
    // Removes the first delegate of the owner.
    void removeLocalDelegate(const void* owner);
    size_t queuedFrames();

    static MyselfVideoHolder* _self;

    int frameRate = 30;
    std::atomic<int> width{320};
    std::atomic<int> height{240};
    int sourceWidth = 0;
    int sourceHeight = 0;
    int mirror = 0;
    bool opened = false;
    bool disabled = false;  // start without video: open() does nothing while set
    bool enrolled = false;
    CUserInfo* userInfo = nullptr;
    Camera camera;
    QString current;
    QStringList cameras;

signals:
    void resolutionChanged(int width, int height);
    void cameraUpdate();

public slots:
    void onDisableDevice(int disable);
    void onMirrorMyvideo(int mirror);
    void onAutosetMyvideo(int autoset);
    void onNewCamera(QString device_name, QString description);
    void onRemoveCamera(QString device_name, QString description);
    void onEnrollCompleted();

private slots:
    void onSourceVideoResolutionChanged(int w, int h);

private:
    struct DataItem {
        std::vector<unsigned char> data;
        int width;
        int height;
    };

    void send_proc();
    void stopSending();
    void createLocalChannel();

    std::mutex m_delegatesMutex;
    std::list<std::pair<const void*, Delegate>> m_delegates;  // guarded by m_delegatesMutex
    int m_lastWidth = 0;                                      // camera's read thread
    int m_lastHeight = 0;                                     // camera's read thread

    std::mutex m_queueMutex;
    std::condition_variable m_queued;
    std::list<std::shared_ptr<DataItem>> m_queue;  // guarded by m_queueMutex
    bool m_stopping = false;                       // guarded by m_queueMutex
    bool m_sending = false;                        // guarded by m_queueMutex
    std::condition_variable m_sent;
    std::thread m_sendThread;
};

#endif
