/*
 * Connects the local video holder to a preview tile, creating the holder if there is none yet.
 * Pictures pass from the delegate through the videoData signal to setVideoData, while resolution
 * and camera changes arrive as the holder's own signals.
 */
#include "client/video/MyselfVideoPanel.h"

#include <QDebug>

#include "client/mainwindow/MyselfVideoHolder.h"

const char MyselfVideoPanel::kNoCamera[] = "未检测到摄像头";

MyselfVideoPanel::MyselfVideoPanel(ulong channel, ulong user, QWidget* parent)
    : VideoPanel(channel, user, parent) {
    if (!MyselfVideoHolder::_self) MyselfVideoHolder::_self = new MyselfVideoHolder;
    MyselfVideoHolder* holder = MyselfVideoHolder::_self;
    connect(holder, &MyselfVideoHolder::resolutionChanged, this,
            &MyselfVideoPanel::onResolutionChanged);
    connect(this, &MyselfVideoPanel::videoData, this, &MyselfVideoPanel::onVideoData);
    connect(holder, &MyselfVideoHolder::cameraUpdate, this, &MyselfVideoPanel::onCameraUpdate);
    holder->addLocalDelegate(this, [this](const unsigned char* data, unsigned int len) {
        videoDataDelegate(data, len);
    });
    // The signals report only later changes, so the current size and camera state are applied
    // here.
    resolutionChanged(holder->width, holder->height);
    onCameraUpdate();
}

MyselfVideoPanel::~MyselfVideoPanel() {
    // The delegate captures this panel, so it must be withdrawn before the panel goes.
    if (MyselfVideoHolder::_self) MyselfVideoHolder::_self->removeLocalDelegate(this);
}

void MyselfVideoPanel::videoDataDelegate(const unsigned char* data, unsigned int len) {
    // The limit is 921600 bytes; a picture of exactly that size passes, a longer one is dropped
    // whole.
    if (len > kMaxPictureBytes) {
        qDebug() << "MyselfVideoPanel: local picture too long, len=" << len;
        return;
    }
    emit videoData(QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(len)));
}

void MyselfVideoPanel::onResolutionChanged(int width, int height) {
    resolutionChanged(width, height);
}

void MyselfVideoPanel::onVideoData(QByteArray picture) {
    setVideoData(reinterpret_cast<const uchar*>(picture.constData()),
                 static_cast<uint>(picture.size()));
}

void MyselfVideoPanel::onCameraUpdate() {
    const bool none = MyselfVideoHolder::_self && MyselfVideoHolder::_self->cameras.isEmpty();
    setNotice(none ? QString::fromUtf8(kNoCamera) : QString());
}
