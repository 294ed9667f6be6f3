/*
 * Passes the video library's callbacks on to the client as Qt signals. Most callbacks emit
 * directly on the calling thread, so a receiver living on the GUI thread gets them queued through
 * a default connection. Pictures differ: OnVideoData posts the emit to the GUI thread and blocks
 * until that call has run or been dropped.
 */
#include "client/mainwindow/VideoSinkImpl.h"

#include <QDebug>
#include <QThread>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// The decoder thread's wait for the GUI thread to be done with its picture.
class PictureTaken {
public:
    void set() {
        std::lock_guard<std::mutex> hold(m_lock);
        m_taken = true;
        m_changed.notify_one();
    }
    void wait() {
        std::unique_lock<std::mutex> hold(m_lock);
        // The flag makes the order of set and wait irrelevant: if set came first, this returns at
        // once, and a spurious wake-up goes back to sleep.
        m_changed.wait(hold, [this] { return m_taken; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_taken = false;
};

}  // namespace

VideoSinkImpl::VideoSinkImpl() = default;

void VideoSinkImpl::OnVideoData(const unsigned char* frame, int length, int channel) {
    // Posting from the sink's own thread and then waiting would deadlock, since that thread could
    // not run the posted call.
    if (QThread::currentThread() == thread()) {
        emit receiveVideData(frame, length, channel);
        return;
    }
    auto taken = std::make_shared<PictureTaken>();
    {
        // Set when the posted call is gone: after it ran, or dropped with the sink.
        std::shared_ptr<void> whenGone(nullptr, [taken](void*) { taken->set(); });
        m_toGui.post([this, frame, length, channel, whenGone] {
            emit receiveVideData(frame, length, channel);
        });
    }
    // The inner block has already released this thread's copy of whenGone; if it were still held
    // here, the deleter would not run and the wait would not end.
    taken->wait();
}

void VideoSinkImpl::OnOpenVideo(int open) {
    qDebug("VideoSinkImpl::OnOpenVideo");
    emit openVideo(open);
}

void VideoSinkImpl::OnNewVideo(unsigned long user, unsigned long channel) {
    emit newVideo(user, channel);
}

void VideoSinkImpl::OnVideoClose(unsigned long channel) {
    qDebug("VideoSinkImpl::OnVideoClose");
    emit closeVideo(channel);
}

void VideoSinkImpl::OnDeviceUpdate(unsigned long user, unsigned long channel, int state) {
    qDebug("VideoSinkImpl::OnDeviceUpdate");
    emit deviceUpdate(user, channel, state);
}

void VideoSinkImpl::OnResolutionChanged(unsigned long channel, int width, int height) {
    qDebug("VideoSinkImpl::OnResolutionChanged");
    emit onMyResolutionChanged(channel, width, height);
}

// Kept apart from OnResolutionChanged, which emits onMyResolutionChanged instead.
void VideoSinkImpl::OnChangeResolution(unsigned long channel, int width, int height) {
    emit changeResolution(channel, width, height);
}

void VideoSinkImpl::OnChannelLiveUpdate(unsigned long channel, int live) {
    qDebug("VideoSinkImpl::OnChannelLiveUpdate");
    emit channelLiveUpdate(channel, live != 0);
}

void VideoSinkImpl::OnEnrollCompleted() { emit enrollCompleted(); }

void VideoSinkImpl::OnChannelPauseUpdate(unsigned long channel, int paused) {
    emit channelPauseUpdate(channel, paused != 0);
}
