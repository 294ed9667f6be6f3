#include "client/mainwindow/VideoDisplayWidget.h"

#include <QPainter>

VideoDisplayWidget::VideoDisplayWidget(QSize baseSize, QWidget* parent)
    : QWidget(parent), m_baseSize(baseSize) {
    setMouseTracking(true);
}

void VideoDisplayWidget::reset() { update(); }

void VideoDisplayWidget::onJoinOK() { m_bJoined = true; }

void VideoDisplayWidget::openMyVideo() {}

void VideoDisplayWidget::closeMyVideo() {}

void VideoDisplayWidget::onNewVideo(ulong, ulong, bool) {}

void VideoDisplayWidget::onCloseVideo(ulong, bool) {}

void VideoDisplayWidget::onDisplayChannelName(int) {}

void VideoDisplayWidget::onNewVideo(ulong user, ulong channel) { onNewVideo(user, channel, true); }

// The picture is the caller's only during the call; with no tiles there is nothing to copy it to.
void VideoDisplayWidget::onVideoData(const uchar*, int, int) {}

void VideoDisplayWidget::onCloseVideo(ulong channel) { onCloseVideo(channel, true); }

void VideoDisplayWidget::onResolutionChanged(ulong, int, int) {}

void VideoDisplayWidget::onVideoPanelMouseDClick(int) {}

void VideoDisplayWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(30, 30, 30));
}
