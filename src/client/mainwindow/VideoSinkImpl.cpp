#include "client/mainwindow/VideoSinkImpl.h"

VideoSinkImpl::VideoSinkImpl() = default;

void VideoSinkImpl::OnVideoData(const unsigned char* frame, int length, int channel) {
    emit receiveVideData(frame, length, channel);
}

void VideoSinkImpl::OnOpenVideo(int open) { emit openVideo(open); }

void VideoSinkImpl::OnNewVideo(unsigned long user, unsigned long channel) {
    emit newVideo(user, channel);
}

void VideoSinkImpl::OnVideoClose(unsigned long channel) { emit closeVideo(channel); }

void VideoSinkImpl::OnDeviceUpdate(unsigned long user, unsigned long channel, int state) {
    emit deviceUpdate(user, channel, state);
}

void VideoSinkImpl::OnResolutionChanged(unsigned long channel, int width, int height) {
    emit onMyResolutionChanged(channel, width, height);
}

void VideoSinkImpl::OnChangeResolution(unsigned long channel, int width, int height) {
    emit changeResolution(channel, width, height);
}

void VideoSinkImpl::OnEnrollCompleted() { emit enrollCompleted(); }
