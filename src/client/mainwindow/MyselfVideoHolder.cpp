#include "client/mainwindow/MyselfVideoHolder.h"

#include <QDebug>
#include <exception>

#include "client/roster/CUserInfo.h"
#include "client/video/DefaultVidleoFilter.h"
#include "client/video/LocalUser.h"
#include "client/video/MirrorVideoFilter.h"
#include "h/SDKInterfaces/interfaces.h"

MyselfVideoHolder* MyselfVideoHolder::_self = nullptr;

// The send copy of a picture is made before its preview runs: the camera calls its consumers
// in ascending format order.
MyselfVideoHolder::MyselfVideoHolder() : QObject(nullptr) {
    camera.setFrameCallback(Camera::RGB24, [this](const unsigned char* data, unsigned int length,
                                                  int w, int h) { showLocal(data, length, w, h); });
    camera.setFrameCallback(Camera::YUV420P,
                            [this](const unsigned char* data, unsigned int length, int w, int h) {
                                sendData(data, length, w, h);
                            });
    connect(&camera, &Camera::sourceVideoResolutionChanged, this,
            &MyselfVideoHolder::onSourceVideoResolutionChanged);
    m_sendThread = std::thread(&MyselfVideoHolder::send_proc, this);
}

MyselfVideoHolder::~MyselfVideoHolder() {
    close();
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_stopping = true;
    }
    m_queued.notify_all();
    m_sendThread.join();
}

bool MyselfVideoHolder::open(const QString& name) {
    if (disabled || opened) return true;
    if (cameras.isEmpty()) return false;
    QString chosen = name.isEmpty() ? current : name;
    if (current != chosen) current = chosen;
    if (!camera.open(chosen.toUtf8().constData(), frameRate, width, height)) return false;
    onMirrorMyvideo(mirror);
    opened = true;
    return true;
}

bool MyselfVideoHolder::open(const QString& name, int newWidth, int newHeight) {
    width = newWidth;
    height = newHeight;
    return open(name);
}

// The local tiles go blank: they get an empty picture, which no tile accepts.
void MyselfVideoHolder::close() {
    if (!opened) return;
    current.clear();
    camera.close();
    stopSending();
    m_lastWidth = 0;
    m_lastHeight = 0;
    showLocal(nullptr, 0, 0, 0);
    opened = false;
    disabled = false;
}

void MyselfVideoHolder::addLocalDelegate(const void* owner, Delegate delegate) {
    std::lock_guard<std::mutex> lock(m_delegatesMutex);
    m_delegates.emplace_back(owner, std::move(delegate));
}

void MyselfVideoHolder::removeLocalDelegate(const void* owner) {
    std::lock_guard<std::mutex> lock(m_delegatesMutex);
    for (auto it = m_delegates.begin(); it != m_delegates.end(); ++it) {
        if (it->first == owner) {
            m_delegates.erase(it);
            return;
        }
    }
}

// A new size is announced before the first picture of that size, through the same queue the
// tiles' pictures take, so a tile never sees a picture before its size.
void MyselfVideoHolder::showLocal(const unsigned char* data, unsigned int length, int w, int h) {
    std::lock_guard<std::mutex> lock(m_delegatesMutex);
    if (w != m_lastWidth || h != m_lastHeight) {
        width = w;
        height = h;
        emit resolutionChanged(w, h);
        m_lastWidth = w;
        m_lastHeight = h;
    }
    for (auto& entry : m_delegates) entry.second(data, length);
}

// A sender that falls behind loses its whole backlog, so the picture sent is always recent.
void MyselfVideoHolder::sendData(const unsigned char* data, unsigned int length, int w, int h) {
    auto item = std::make_shared<DataItem>(DataItem{{data, data + length}, w, h});
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (m_queue.size() > kMaxQueuedBeforeFlush) m_queue.clear();
        m_queue.push_back(std::move(item));
    }
    m_queued.notify_one();
}

size_t MyselfVideoHolder::queuedFrames() {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_queue.size();
}

// Never holds the queue's lock while the library encodes.
void MyselfVideoHolder::send_proc() {
    for (;;) {
        std::shared_ptr<DataItem> item;
        {
            std::unique_lock<std::mutex> lock(m_queueMutex);
            m_queued.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping) return;
            item = std::move(m_queue.front());
            m_queue.pop_front();
            m_sending = true;
        }
        if (IVideo* video = ConfComponents().getVideo())
            video->SendMyVideoData(item->data.data(), static_cast<int>(item->data.size()), false,
                                   item->width, item->height, false);
        {
            std::lock_guard<std::mutex> lock(m_queueMutex);
            m_sending = false;
        }
        m_sent.notify_all();
    }
}

// The camera has stopped, so nothing is queued any more; what is queued is dropped, and a send
// on its way is waited for: the library may go right after a close, as at a leave.
void MyselfVideoHolder::stopSending() {
    std::unique_lock<std::mutex> lock(m_queueMutex);
    m_queue.clear();
    m_sent.wait(lock, [this] { return !m_sending; });
}

void MyselfVideoHolder::onNewCamera(QString device_name, QString description) {
    qDebug() << "onNewCamera:" << device_name;
    if (current.isEmpty()) current = device_name;
    const bool first = cameras.isEmpty();
    cameras.append(description);
    if (first && enrolled) createLocalChannel();
    emit cameraUpdate();
}

void MyselfVideoHolder::onRemoveCamera(QString device_name, QString description) {
    qDebug() << "onRemoveCamera:" << device_name;
    if (description == current) {
        close();
        current.clear();
    }
    cameras.removeOne(description);
    if (cameras.isEmpty() && enrolled && userInfo) {
        const ulong channel = userInfo->GetChannelId(LocalUserId());
        if (IVideo* video = ConfComponents().getVideo()) video->RemoveLocalChannel(channel);
    }
    emit cameraUpdate();
}

void MyselfVideoHolder::onEnrollCompleted() {
    enrolled = true;
    if (!cameras.isEmpty()) createLocalChannel();
}

// The channel comes with the camera as it stands, so that nobody is told of a picture that
// does not come.
void MyselfVideoHolder::createLocalChannel() {
    IVideo* video = ConfComponents().getVideo();
    if (!video) return;
    video->SetLocalChannelPaused(!opened);
    video->CreateLocalChannel(1);
}

void MyselfVideoHolder::onMirrorMyvideo(int newMirror) {
    qDebug() << "onMirrorMyvideo";
    try {
        if (newMirror != 0) {
            mirror = 1;
            camera.setVideoFitler(new MirrorVideoFilter);
        } else {
            mirror = 0;
            camera.setVideoFitler(new DefaultVidleoFilter);
        }
    } catch (const std::exception& error) {
        qDebug() << error.what();
    }
}

void MyselfVideoHolder::onDisableDevice(int disable) { disabled = disable != 0; }

// The automatic video quality has no effect on capture.
void MyselfVideoHolder::onAutosetMyvideo(int) {}

void MyselfVideoHolder::onSourceVideoResolutionChanged(int w, int h) {
    sourceWidth = w;
    sourceHeight = h;
}
