#include "client/mainwindow/VideoSinkImpl.h"

#include <QDebug>

#include "client/video/HandOverOrder.h"

VideoSinkImpl::VideoSinkImpl() = default;

void VideoSinkImpl::OnVideoData(const unsigned char* frame, int length, int channel) {
    PictureHandedOver(frame);
    emit receiveVideData(frame, length, channel);
    PictureTakenOver(frame);  // the receivers are done with it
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

void VideoSinkImpl::OnChangeResolution(unsigned long channel, int width, int height) {
    emit changeResolution(channel, width, height);
}

void VideoSinkImpl::OnChannelLiveUpdate(unsigned long channel, int live) {
    qDebug("VideoSinkImpl::OnChannelLiveUpdate");
    emit channelLiveUpdate(channel, live != 0);
}

void VideoSinkImpl::OnEnrollCompleted() { emit enrollCompleted(); }
