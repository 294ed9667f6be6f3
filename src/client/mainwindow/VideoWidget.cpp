#include "client/mainwindow/VideoWidget.h"

#include <QEvent>

VideoWidget::VideoWidget(QWidget* parent) : VideoDisplayWidget(QSize(316, 179), parent) {
    if (parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
}

void VideoWidget::reset() { VideoDisplayWidget::reset(); }

bool VideoWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return false;
}
